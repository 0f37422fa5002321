#include "app/CommandLine.h"

#include "services/settings/SettingsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QtGlobal>

namespace {

CommandLine usageError(const QString &message)
{
    CommandLine commandLine;
    commandLine.exitStatus = 1;
    commandLine.standardError =
        QStringLiteral("brimlark: %1\nTry 'brimlark --help'.\n").arg(message);
    return commandLine;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Brimlark lives in the system tray and explains or transforms selected text with a "
        "language model.\n"
        "While Brimlark runs, starting it again hands the request to the running instance: "
        "without options it opens the tray menu beside the pointer."));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") },
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption action(
        QStringLiteral("action"),
        QStringLiteral("Run the action with this name or identifier in the running instance, as "
                       "its hotkey would (for the desktop's own keyboard shortcuts)."),
        QStringLiteral("NAME|ID"));
    const QCommandLineOption showMenu(QStringLiteral("show-menu"),
                                      QStringLiteral("Open the tray menu beside the pointer."));
    const QCommandLineOption quit(QStringLiteral("quit"),
                                  QStringLiteral("Quit the running instance."));
    parser.addOptions({ help, version, action, showMenu, quit });

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }

    CommandLine commandLine;
    if (parser.isSet(help)) {
        commandLine.exitStatus = 0;
        commandLine.standardOutput = parser.helpText()
            + QStringLiteral("\nSettings are read from %1.\n"
                             "See brimlark(1) (man brimlark) for the settings, the files and the "
                             "environment.\n")
                  .arg(SettingsFile::defaultFilePath());
        return commandLine;
    }
    if (parser.isSet(version)) {
        commandLine.exitStatus = 0;
        commandLine.standardOutput =
            QStringLiteral("Brimlark %1 (Qt %2)\n")
                .arg(QCoreApplication::applicationVersion(), QLatin1String(qVersion()));
        return commandLine;
    }

    const int requests =
        int(parser.isSet(action)) + int(parser.isSet(showMenu)) + int(parser.isSet(quit));
    if (requests > 1)
        return usageError(QStringLiteral("choose only one of --action, --show-menu and --quit."));
    if (parser.values(action).size() > 1)
        return usageError(QStringLiteral("give --action only once."));
    if (parser.isSet(action)) {
        const QString name = parser.value(action);
        if (name.trimmed().isEmpty())
            return usageError(
                QStringLiteral("--action needs the name or identifier of an action."));
        commandLine.request = { InstanceRequest::Kind::runAction, name };
    } else if (parser.isSet(quit)) {
        commandLine.request = { InstanceRequest::Kind::quit, {} };
    }
    commandLine.hasExplicitRequest = requests == 1;
    return commandLine;
}
