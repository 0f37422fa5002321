#include "views/commands/ActionCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

namespace ActionCommands {

QString commandFor(const CustomAction &action, const QList<CustomAction> &actions,
                   const QString &program)
{
    const auto sharesName = [&action](const CustomAction &other) {
        return other.id != action.id && other.name.compare(action.name, Qt::CaseInsensitive) == 0;
    };
    const bool isAmbiguous =
        action.name.trimmed().isEmpty() || std::any_of(actions.begin(), actions.end(), sharesName);
    const QString argument = isAmbiguous ? action.id.toString(QUuid::WithoutBraces) : action.name;
    return shellQuoted(program) + QStringLiteral(" --action ") + shellQuoted(argument);
}

QString programReference()
{
    const QString running = QCoreApplication::applicationFilePath();
    const QString found = QStandardPaths::findExecutable(QStringLiteral("brimlark"));
    if (!found.isEmpty()
        && QFileInfo(found).canonicalFilePath() == QFileInfo(running).canonicalFilePath())
        return QStringLiteral("brimlark");
    return running;
}

QString bindingInstructions(const QString &currentDesktop)
{
    const QStringList desktops = currentDesktop.toLower().split(QLatin1Char(':'));
    if (desktops.contains(QLatin1String("kde"))) {
        return QCoreApplication::translate(
            "ActionCommands",
            "Open System Settings → Keyboard → Shortcuts, choose \"Add New\" → "
            "\"Command or Script...\", paste the command and record its keys.");
    }
    if (desktops.contains(QLatin1String("gnome"))) {
        return QCoreApplication::translate(
            "ActionCommands",
            "Open Settings → Keyboard → View and Customize Shortcuts → Custom "
            "Shortcuts, add a shortcut, paste the command and set its keys.");
    }
    if (desktops.contains(QLatin1String("sway"))) {
        return QCoreApplication::translate(
            "ActionCommands",
            "Add a line to ~/.config/sway/config for each action, for example "
            "bindsym Mod1+Shift+e exec COMMAND, then reload sway.");
    }
    if (desktops.contains(QLatin1String("hyprland"))) {
        return QCoreApplication::translate(
            "ActionCommands",
            "Add a line to ~/.config/hypr/hyprland.conf for each action, for "
            "example bind = ALT SHIFT, E, exec, COMMAND.");
    }
    return QCoreApplication::translate(
        "ActionCommands",
        "Open your desktop's keyboard shortcut settings, add a custom "
        "shortcut that runs the command and give it the keys you like.");
}

} // namespace ActionCommands
