#pragma once

#include "platform/SystemClipboard.h"
#include "services/SelectionSourceSetting.h"
#include "services/SelectionReplacement.h"
#include "utilities/Cancellation.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>

class InputAccess;
class FrontApplication;
class SelectionCapture;
class SyntheticKeyboard;

// Obtains the text selected in the focused application: saves the clipboard, sends the
// application its copy shortcut, reads the text the copy left on the clipboard and puts the
// saved clipboard back. A copy that lands after its capture has given up (or was cancelled) is
// still covered with the saved clipboard, for lateCopyTimeout. Where the user chose it (or the
// platform can do nothing else), it reads the highlighted text from PRIMARY instead: no key is
// sent and the clipboard is left alone.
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

    // The capture ends as soon as the clipboard's owner changes, which mostly takes a few
    // milliseconds; a busy application (a heavy web page) may take this long.
    static constexpr std::chrono::milliseconds copyTimeout { 1000 };
    // How long after the capture gave up its copy is still covered with the saved clipboard.
    static constexpr std::chrono::milliseconds lateCopyTimeout { 5000 };
    // The user is still holding the hotkey when the capture starts; after this long with a key
    // still down the capture fails with keysHeld.
    static constexpr std::chrono::milliseconds keyReleaseTimeout { 2000 };
    static constexpr std::chrono::milliseconds keyReleasePollInterval { 10 };
    // Some browsers ignore a key press of zero length.
    static constexpr std::chrono::milliseconds copyKeyHoldTime { 40 };

    // Copy shortcuts of ours whose copy has not landed, with the clipboard they replace.
    struct PendingCopies
    {
        SystemClipboard::Contents saved;
        int count = 0;
        // After this a new clipboard is no longer taken for one of our copies.
        QDeadlineTimer deadline;
        // One has landed and still has to be covered with `saved`.
        bool isCopyOnClipboard = false;

        bool isEmpty() const { return count <= 0 || deadline.hasExpired(); }
    };

    // Watches the clipboard's changes (SystemClipboard has one change handler) while it lives.
    ClipboardManager(InputAccess &inputAccess, SystemClipboard &systemClipboard,
                     SyntheticKeyboard &keyboard, FrontApplication &frontApplication,
                     QObject *parent = nullptr);
    ~ClipboardManager() override;

    // Asynchronous; `completion` runs once, on the main thread, never inside this call.
    // Captures run one after the other, each from its save to its restore: one that is asked
    // for while another runs (or while a late copy is being covered) starts when that has
    // ended. A capture cancelled while it awaits its copy ends at once; the next one takes its
    // saved clipboard over, and covers that copy too should it land before its own.
    void captureSelectedText(const CancellationToken &token, Completion completion);

    // Where the captures that start from now on take the text from.
    void setSelectionSource(SelectionSourceSetting::Source source) { m_selectionSource = source; }
    // The source in force: PRIMARY also where the platform reads the selection only from there.
    SelectionSourceSetting::Source selectionSource() const;
    // Puts `target.text` where the selection of `target.window` is, through the clipboard and
    // the window's paste shortcut, and puts the clipboard back afterwards (SelectionReplacement).
    // Queued with the captures, so that no two of them save and restore the clipboard at once,
    // and started only once no late copy of an earlier capture can land any more. `done` runs
    // once, on the main thread, never inside this call.
    void replaceSelection(WindowActivation &windows, SelectionReplacement::Target target,
                          SelectionReplacement::Ended done);

    // The copy command for a focused window of this WM_CLASS (instance and class).
    static CopyCommand copyCommandFor(const QStringList &windowClass);

private:
    struct Replacement
    {
        WindowActivation *windows;
        SelectionReplacement::Target target;
        SelectionReplacement::Ended done;
    };
    struct Request
    {
        CancellationToken token;
        Completion completion;
        std::optional<Replacement> replacement {};
    };

    void startNext();
    void startReplacement(Replacement replacement);
    void onClipboardChanged();
    // Takes over the copies a capture left pending.
    void watch(PendingCopies pending);
    void putBack(const SystemClipboard::Contents &saved);

    InputAccess &m_inputAccess;
    SystemClipboard &m_systemClipboard;
    SyntheticKeyboard &m_keyboard;
    FrontApplication &m_frontApplication;
    SelectionSourceSetting::Source m_selectionSource = SelectionSourceSetting::Source::copy;
    std::deque<Request> m_waiting;
    QPointer<SelectionCapture> m_capture;
    QPointer<SelectionReplacement> m_replacement;
    // Between captures; a running one holds them itself.
    PendingCopies m_pending;
    QTimer m_pendingExpiry;
    int m_putBacksUnderWay = 0;
};
