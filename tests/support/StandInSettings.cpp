#include "support/StandInSettings.h"

#include "support/ChatStandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace StandInSettings {

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/brimlark/brimlark.conf");
}

bool writeSettingsFor(const ChatStandIn &standIn, const QByteArray &extraLines)
{
    QFile settings(settingsFilePath());
    QDir().mkpath(QFileInfo(settings).absolutePath());
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    settings.write("apiBaseURL = " + standIn.baseURL().toString().toUtf8() + "\n"
                   + "caCertificates = " + standIn.caCertificatesPath().toUtf8() + "\n"
                   + extraLines);
    return settings.flush();
}

} // namespace StandInSettings
