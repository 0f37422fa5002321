#pragma once

#include <QMetaObject>
#include <QNetworkReply>

// Drops the connection and deletes the reply once the current signal has returned: aborting
// from inside one of the reply's own signals (the status at metaDataChanged) upsets
// QNetworkReply.
inline void abortAndDeleteLater(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
}
