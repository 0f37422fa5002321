#include "models/ReplacementError.h"

ReplacementError::ReplacementError(Kind kind, const QString &payload)
    : m_kind(kind)
    , m_payload(payload)
    , m_what(errorDescription().toUtf8())
{ }

QString ReplacementError::errorDescription() const
{
    switch (m_kind) {
    case Kind::screenRegion:
        return tr("This answer is about a screen region, so there is no selection to replace. "
                  "Use Copy Result and paste it yourself.");
    case Kind::noWindow:
        return tr("Brimlark does not know which window the text came from, so it did not "
                  "replace anything. Use Copy Result and paste it yourself.");
    case Kind::windowGone:
        return tr("The window the text came from has been closed, so there is no selection to "
                  "replace.");
    case Kind::focusRefused:
        return tr("The window the text came from could not be brought back to the front, so "
                  "the answer was not pasted. Your clipboard is as it was.");
    case Kind::noPasteShortcut:
        return tr("The window the text came from has no paste shortcut for the clipboard, so "
                  "the answer was not pasted. Use Copy Result and paste it yourself.");
    case Kind::keysHeld:
        return tr("Keys are still held down, so the answer was not pasted. Release all keys "
                  "and try again. Your clipboard is as it was.");
    case Kind::clipboardTooLarge:
        return tr("The clipboard holds more than Brimlark can save and restore (64 MiB), so it "
                  "did not paste the answer and left the clipboard as it was.");
    case Kind::clipboardTooSlow:
        return tr("The application that owns the clipboard did not hand over its contents "
                  "within 5 seconds, so Brimlark did not paste the answer and left the "
                  "clipboard as it was.");
    case Kind::notPasted:
        return tr("The window did not take the answer within 2 seconds of its paste shortcut, "
                  "so nothing was replaced. Your clipboard is as it was.");
    case Kind::unavailable:
        return m_payload;
    }
    Q_UNREACHABLE();
}
