#pragma once

#include "platform/SystemClipboard.h"
#include "platform/WindowActivation.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>

class SyntheticKeyboard;

// One replacement of the selection in another application's window with a text: saves the
// clipboard, puts the text on it, focuses the window again, sends it its paste shortcut and,
// once the window has taken the text, puts the saved clipboard back. Every wait is bounded, and
// the clipboard is put back on every way out once it has been replaced. Deletes itself when it
// has completed.
class SelectionReplacement : public QObject
{
    Q_OBJECT

public:
    struct Platform
    {
        SystemClipboard &systemClipboard;
        SyntheticKeyboard &keyboard;
        WindowActivation &windows;
    };
    struct Target
    {
        WindowActivation::Window window;
        QString text;
    };
    // `error` is null on success, else a ReplacementError.
    using Ended = std::function<void(std::exception_ptr error)>;

    // How long the window manager may take to focus the window again.
    static constexpr std::chrono::milliseconds activationTimeout { 1000 };
    static constexpr std::chrono::milliseconds focusPollInterval { 10 };
    // How long the window may take to ask for the text after its paste shortcut; a busy
    // browser page answers within a few hundred milliseconds.
    static constexpr std::chrono::milliseconds pasteTimeout { 2000 };
    // Once the window has taken the text, the clipboard is put back when it has asked nothing
    // more for this long: a browser reads the formats and the text more than once, and drops
    // its paste when the clipboard changes in the middle. Within pasteTimeout all the same.
    static constexpr std::chrono::milliseconds pasteSettleTime { 250 };
    // Writing the clipboard is a round trip to the display server: done long before this.
    static constexpr std::chrono::milliseconds clipboardWriteTimeout { 2000 };

    SelectionReplacement(Platform platform, Target target, Ended ended, QObject *parent);
    ~SelectionReplacement() override;

    void start();

private:
    enum class Stage {
        saving,
        writing,
        activating,
        waitingForKeyRelease,
        waitingForPaste,
        restoring,
        finished,
    };

    void onSaved(SystemClipboard::ContentsRead read, SystemClipboard::Contents contents);
    void onTextWritten();
    void checkFocus();
    void pressPasteKey();
    void releasePasteKey();
    void onDelivered(quint64 requestor, bool isData);
    // Puts the saved clipboard back, then finishes with `error`.
    void restoreAndFinish(std::exception_ptr error);
    // Writes the clipboard, then runs `next`; a write still under way after
    // clipboardWriteTimeout is given up on with onWriteOverdue.
    void writeClipboard(const SystemClipboard::Contents &contents,
                        void (SelectionReplacement::*next)());
    void onWriteOverdue();
    // Ends the way the restore was started for.
    void finishRestored();
    // Finishes from the event loop, so that the caller of start() never sees the end inside it.
    void finishSoon(std::exception_ptr error);
    void finish(std::exception_ptr error);

    Platform m_platform;
    Target m_target;
    Ended m_ended;
    Stage m_stage = Stage::saving;
    quint64 m_pasteModifiers = 0;
    SystemClipboard::Contents m_saved;
    std::exception_ptr m_restoreError;
    bool m_isPasteKeyDown = false;
    bool m_isPasted = false;
    int m_writeSerial = 0;
    void (SelectionReplacement::*m_afterWrite)() = nullptr;
    QElapsedTimer m_clock;
    QDeadlineTimer m_pasteDeadline;
    QTimer m_keyTimer;
    QTimer m_pasteTimer;
    QTimer m_writeTimer;
};
