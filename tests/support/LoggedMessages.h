#pragma once

#include "support/QtPrinters.h" // readable failures for the texts collected

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects what the program's own categories (brimlark.*) log while it lives, in place of the
// lines they would write to standard error; Qt's own messages still go there. One at a time:
// the handler installed before comes back when it goes.
class LoggedMessages
{
public:
    LoggedMessages();
    ~LoggedMessages();
    LoggedMessages(const LoggedMessages &) = delete;
    LoggedMessages &operator=(const LoggedMessages &) = delete;

    // The texts logged in `category` (say "brimlark.hotkeys") at `type`, in order.
    QStringList texts(const char *category, QtMsgType type = QtWarningMsg) const;

private:
    struct Message
    {
        QString category;
        QtMsgType type;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    mutable QMutex m_mutex;
    QList<Message> m_messages;
};
