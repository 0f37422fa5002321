#pragma once

#include "utilities/Cancellation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>

class InputAccess;
class FrontApplication;
class SystemClipboard;
class SyntheticKeyboard;

// Obtains the text selected in the focused application: saves the clipboard, sends the
// application its copy shortcut, reads the text the copy left on the clipboard and puts the
// saved clipboard back.
class ClipboardManager : public QObject
{
    Q_OBJECT

public:
    // `text` is the captured text when `error` is null; otherwise `error` holds a BrimlarkError
    // or a CancelledError.
    using Completion = std::function<void(const QString &text, std::exception_ptr error)>;

    // How the focused application is asked to copy its selection.
    enum class CopyCommand {
        controlC,
        // Terminals: Control+C would interrupt the program running in them.
        controlShiftC,
        // Terminals whose stock bindings have no copy shortcut and turn every Control key into
        // a control character (xterm, rxvt): no keystroke at all; their PRIMARY selection, set
        // by selecting, holds the text.
        none,
    };

    static constexpr std::chrono::milliseconds copyWait { 150 };
    // The user is still holding the hotkey when the capture starts; after this long with a key
    // still down the capture fails with keysHeld.
    static constexpr std::chrono::milliseconds keyReleaseTimeout { 2000 };
    static constexpr std::chrono::milliseconds keyReleasePollInterval { 10 };
    // Some browsers ignore a key press of zero length.
    static constexpr std::chrono::milliseconds copyKeyHoldTime { 40 };

    ClipboardManager(InputAccess &inputAccess, SystemClipboard &systemClipboard,
                     SyntheticKeyboard &keyboard, FrontApplication &frontApplication,
                     QObject *parent = nullptr);

    // Asynchronous; `completion` runs once, on the main thread, never inside this call.
    // Captures run one after the other, each from its save to its restore: one that is asked
    // for while another runs (or a cancelled one still restores) starts when that has ended.
    void captureSelectedText(const CancellationToken &token, Completion completion);

    // The copy command for a focused window of this WM_CLASS (instance and class).
    static CopyCommand copyCommandFor(const QStringList &windowClass);

private:
    struct Request
    {
        CancellationToken token;
        Completion completion;
    };

    void startNext();

    InputAccess &m_inputAccess;
    SystemClipboard &m_systemClipboard;
    SyntheticKeyboard &m_keyboard;
    FrontApplication &m_frontApplication;
    std::deque<Request> m_waiting;
    bool m_isCapturing = false;
};
