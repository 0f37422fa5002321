#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The program's own failures: configuration, capture and service responses. Each kind has one
// fixed message; the pipelines show it as the popup's error.
class BrimlarkError : public std::exception
{
public:
    enum class Kind {
        apiError,
        noAPIKey,
        noTextSelected,
        clipboardEmpty,
        invalidResponse,
        accessibilityNotGranted,
        // The user kept holding keys, so no copy shortcut could be sent without mixing with them.
        keysHeld,
        // The clipboard could not be saved whole before the copy, so no copy was made.
        clipboardTooLarge,
        clipboardTooSlow,
        // The selected text itself could not be read whole, so nothing was sent.
        selectionTooLarge,
        selectionTooSlow,
        // The copy did not come from the focused window, which is out of the backend's reach
        // (a Wayland window while the X11 backend runs on Xwayland), so nothing was sent.
        copyOutOfReach,
        // A key may be stored but the key store could not be read (locked, not running).
        keyUnavailable,
    };

    // `details`: further lines shown under the message, such as the service's own words.
    static BrimlarkError apiError(const QString &message, const QString &details = {});
    static BrimlarkError noAPIKey() { return BrimlarkError(Kind::noAPIKey); }
    static BrimlarkError noTextSelected() { return BrimlarkError(Kind::noTextSelected); }
    static BrimlarkError clipboardEmpty() { return BrimlarkError(Kind::clipboardEmpty); }
    static BrimlarkError invalidResponse() { return BrimlarkError(Kind::invalidResponse); }
    static BrimlarkError accessibilityNotGranted()
    {
        return BrimlarkError(Kind::accessibilityNotGranted);
    }
    static BrimlarkError keysHeld() { return BrimlarkError(Kind::keysHeld); }
    static BrimlarkError clipboardTooLarge() { return BrimlarkError(Kind::clipboardTooLarge); }
    static BrimlarkError clipboardTooSlow() { return BrimlarkError(Kind::clipboardTooSlow); }
    static BrimlarkError selectionTooLarge() { return BrimlarkError(Kind::selectionTooLarge); }
    static BrimlarkError selectionTooSlow() { return BrimlarkError(Kind::selectionTooSlow); }
    static BrimlarkError copyOutOfReach() { return BrimlarkError(Kind::copyOutOfReach); }
    // `problem` says why the store could not be read and what to do about it.
    static BrimlarkError keyUnavailable(const QString &problem);

    Kind kind() const { return m_kind; }
    QString payload() const { return m_payload; }
    // The fixed message of the kind; the same for every error of that kind and payload.
    QString errorDescription() const;
    // What the service said beyond the fixed message, line by line; empty for most errors.
    QString details() const { return m_details; }
    const char *what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const BrimlarkError &a, const BrimlarkError &b)
    {
        return a.m_kind == b.m_kind && a.m_payload == b.m_payload && a.m_details == b.m_details;
    }

private:
    explicit BrimlarkError(Kind kind, const QString &payload = {}, const QString &details = {});

    Kind m_kind;
    QString m_payload;
    QString m_details;
    QByteArray m_what;
};
