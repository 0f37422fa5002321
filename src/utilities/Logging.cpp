#include "utilities/Logging.h"

// Warnings and worse by default; debug and info lines are chatter for whoever turns them on.
Q_LOGGING_CATEGORY(lcApp, "brimlark.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcActions, "brimlark.actions", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAutostart, "brimlark.autostart", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCapture, "brimlark.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHotkeys, "brimlark.hotkeys", QtWarningMsg)
Q_LOGGING_CATEGORY(lcKeyring, "brimlark.keyring", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNetwork, "brimlark.network", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlatform, "brimlark.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "brimlark.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdates, "brimlark.updates", QtWarningMsg)

void useBrimlarkMessageStyle()
{
    // Qt keeps QT_MESSAGE_PATTERN over this when the variable is set.
    qSetMessagePattern(QStringLiteral("%{if-debug}%{category}: %{endif}"
                                      "%{if-info}%{category}: %{endif}"
                                      "%{if-warning}brimlark: %{endif}"
                                      "%{if-critical}brimlark: %{endif}"
                                      "%{if-fatal}brimlark: %{endif}"
                                      "%{message}"));
}
