#pragma once

#include "models/CustomAction.h"

#include <QList>
#include <QWidget>

class SystemClipboard;
class PreferencesStore;

// Explains, once, how to give actions their keys in the desktop's own shortcut settings, with
// the exact command of each action and a button that copies it.
class ActionCommandsWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Reason {
        noDesktopHotkeys, // the desktop lets no program have hotkeys of its own
        hotkeysLeftUnbound, // the desktop did not bind all of ours
    };

    // "Copy" puts a command on `systemClipboard`'s clipboard: the platform's, which needs no input
    // serial of ours (Qt's clipboard on Wayland does).
    ActionCommandsWindow(const QList<CustomAction> &actions, const QString &program,
                         const QString &currentDesktop, SystemClipboard &systemClipboard,
                         Reason reason, QWidget *parent = nullptr);

    // Shows the window unless it has been shown before for this user; returns it when shown.
    // It deletes itself when closed.
    static ActionCommandsWindow *presentOnce(PreferencesStore &preferences,
                                             const QList<CustomAction> &actions,
                                             SystemClipboard &systemClipboard, Reason reason);
};
