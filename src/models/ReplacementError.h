#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <exception>

// Why an answer did not replace the selection it was about. Each kind has one message, shown
// in the popup; what() gives the same text.
class ReplacementError : public std::exception
{
    Q_DECLARE_TR_FUNCTIONS(ReplacementError)

public:
    enum class Kind {
        // The answer is about a screen region: there is no selection.
        screenRegion,
        // No window of another application had the focus when the text was taken.
        noWindow,
        windowGone,
        // The window manager did not give the window the focus back.
        focusRefused,
        // The window's application has no clipboard paste shortcut (xterm's stock bindings).
        noPasteShortcut,
        keysHeld,
        clipboardTooLarge,
        clipboardTooSlow,
        // The window did not ask for the answer after its paste shortcut.
        notPasted,
        // The desktop gives no way to type into other windows; the payload says why.
        unavailable,
    };

    static ReplacementError screenRegion() { return ReplacementError(Kind::screenRegion); }
    static ReplacementError noWindow() { return ReplacementError(Kind::noWindow); }
    static ReplacementError windowGone() { return ReplacementError(Kind::windowGone); }
    static ReplacementError focusRefused() { return ReplacementError(Kind::focusRefused); }
    static ReplacementError noPasteShortcut() { return ReplacementError(Kind::noPasteShortcut); }
    static ReplacementError keysHeld() { return ReplacementError(Kind::keysHeld); }
    static ReplacementError clipboardTooLarge()
    {
        return ReplacementError(Kind::clipboardTooLarge);
    }
    static ReplacementError clipboardTooSlow() { return ReplacementError(Kind::clipboardTooSlow); }
    static ReplacementError notPasted() { return ReplacementError(Kind::notPasted); }
    static ReplacementError unavailable(const QString &reason)
    {
        return ReplacementError(Kind::unavailable, reason);
    }

    Kind kind() const { return m_kind; }
    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const ReplacementError &a, const ReplacementError &b)
    {
        return a.m_kind == b.m_kind && a.m_payload == b.m_payload;
    }

private:
    explicit ReplacementError(Kind kind, const QString &payload = {});

    Kind m_kind;
    QString m_payload;
    QByteArray m_what;
};
