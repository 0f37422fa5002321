#include "models/BrimlarkError.h"

#include <QCoreApplication>

BrimlarkError::BrimlarkError(Kind kind, const QString &payload, const QString &details)
    : m_kind(kind)
    , m_payload(payload)
    , m_details(details)
    , m_what(errorDescription().toUtf8())
{ }

BrimlarkError BrimlarkError::apiError(const QString &message, const QString &details)
{
    return BrimlarkError(Kind::apiError, message, details);
}

BrimlarkError BrimlarkError::keyUnavailable(const QString &problem)
{
    return BrimlarkError(Kind::keyUnavailable, problem);
}

QString BrimlarkError::errorDescription() const
{
    switch (m_kind) {
    case Kind::apiError:
        return QCoreApplication::translate("BrimlarkError", "API error: %1").arg(m_payload);
    case Kind::noAPIKey:
        return QCoreApplication::translate(
            "BrimlarkError", "API key not configured. Please set your OpenAI API key in settings.");
    case Kind::noTextSelected:
        return QCoreApplication::translate(
            "BrimlarkError", "No text selected. Please highlight some text and try again.");
    case Kind::clipboardEmpty:
        return QCoreApplication::translate("BrimlarkError",
                                           "Clipboard is empty. Please select some text first.");
    case Kind::invalidResponse:
        return QCoreApplication::translate("BrimlarkError", "Invalid response from API");
    case Kind::accessibilityNotGranted:
        return QCoreApplication::translate(
            "BrimlarkError",
            "Brimlark cannot read the selected text in this session. Log in to "
            "an X11 session (for example \"GNOME on Xorg\" on the login "
            "screen), or use a Wayland desktop that shares the selection (KDE "
            "Plasma, sway), and try again.");
    case Kind::keysHeld:
        return QCoreApplication::translate(
            "BrimlarkError", "Keys are still held down. Release all keys and try again.");
    case Kind::clipboardTooLarge:
        return QCoreApplication::translate(
            "BrimlarkError",
            "The clipboard holds more than Brimlark can save and restore "
            "(64 MiB), so it did not copy the selection and left the clipboard "
            "as it was. Copy something smaller, or clear the clipboard, and try "
            "again.");
    case Kind::clipboardTooSlow:
        return QCoreApplication::translate(
            "BrimlarkError",
            "The application that owns the clipboard did not hand over its "
            "contents within 5 seconds, so Brimlark did not copy the selection "
            "and left the clipboard as it was. Try again, or copy something "
            "else first.");
    case Kind::selectionTooLarge:
        return QCoreApplication::translate(
            "BrimlarkError",
            "The selected text is larger than Brimlark can read, so nothing was "
            "sent. Select less text and try again.");
    case Kind::selectionTooSlow:
        return QCoreApplication::translate(
            "BrimlarkError",
            "The application that holds the selected text did not hand it over "
            "in time, so nothing was sent. Try again.");
    case Kind::copyOutOfReach:
        return QCoreApplication::translate(
            "BrimlarkError",
            "The focused window did not copy its selection, so nothing was "
            "sent. Brimlark runs on X11 inside a Wayland session and can copy "
            "only from X11 windows: select the text in an X11 window, or start "
            "Brimlark with its Wayland backend (without BRIMLARK_PLATFORM=x11).");
    case Kind::keyUnavailable:
        return m_payload;
    }
    Q_UNREACHABLE();
}
