#include "utilities/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "brimlark.app")
Q_LOGGING_CATEGORY(lcActions, "brimlark.actions")
Q_LOGGING_CATEGORY(lcAutostart, "brimlark.autostart")
Q_LOGGING_CATEGORY(lcCapture, "brimlark.capture")
Q_LOGGING_CATEGORY(lcHotkeys, "brimlark.hotkeys")
Q_LOGGING_CATEGORY(lcKeyring, "brimlark.keyring")
Q_LOGGING_CATEGORY(lcNetwork, "brimlark.network")
Q_LOGGING_CATEGORY(lcPlatform, "brimlark.platform")
Q_LOGGING_CATEGORY(lcSettings, "brimlark.settings")
Q_LOGGING_CATEGORY(lcUpdates, "brimlark.updates")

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
