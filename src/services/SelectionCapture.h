#pragma once

#include "platform/SystemClipboard.h"
#include "services/ClipboardManager.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// One run of ClipboardManager::captureSelectedText. Deletes itself when it has completed.
class SelectionCapture : public QObject
{
    Q_OBJECT

public:
    struct Platform
    {
        InputAccess &inputAccess;
        SystemClipboard &systemClipboard;
        SyntheticKeyboard &keyboard;
        FrontApplication &frontApplication;
    };
    // Runs once, with the copies of ours that are still on their way when the capture ended.
    using Ended = std::function<void(const QString &text, std::exception_ptr error,
                                     ClipboardManager::PendingCopies pending)>;

    // `pending`: copies an earlier capture asked for that have not landed; the clipboard is
    // still the one saved with them, so it is not saved again.
    SelectionCapture(Platform platform, CancellationToken token,
                     ClipboardManager::PendingCopies pending, Ended ended, QObject *parent);

    void start(SelectionSourceSetting::Source source);
    // Another program has replaced the clipboard.
    void onClipboardChanged();

private:
    enum class Stage {
        readingPrimary,
        saving,
        waitingForKeyRelease,
        // A late copy of an earlier capture is being covered with the saved clipboard.
        puttingBack,
        // The copy shortcut went out; the capture waits for the clipboard's owner to change.
        waitingForCopy,
        reading,
        finished,
    };

    // The highlighted text, PRIMARY: no copy shortcut, nothing to save or restore.
    void readPrimary();
    // Ends the capture with PRIMARY's text, or with `nothingSelected`.
    void finishWithPrimary(std::exception_ptr nothingSelected);
    void save();
    void onSaved(SystemClipboard::ContentsRead read, SystemClipboard::Contents contents);
    // Picks the copy shortcut for the focused application and sends it.
    void prepareCopy();
    // Sends the copy shortcut once the user holds no key, for at most keyReleaseTimeout.
    void pressCopyKey();
    void putBackBeforeCopy();
    void releaseCopyKey();
    // No copy within copyTimeout, or no copy shortcut at all.
    void finishWithoutCopy();
    void readCopy();
    // Ends at once, except while the clipboard is being read or put back: then once restored.
    void cancel();
    // Puts the saved clipboard back over the copy, then completes.
    void restoreAndFinish(const QString &text, std::exception_ptr error);
    void finish(const QString &text, std::exception_ptr error);
    std::exception_ptr noCopyError() const;

    Platform m_platform;
    CancellationToken m_token;
    ClipboardManager::PendingCopies m_pending;
    Ended m_ended;
    Stage m_stage = Stage::saving;
    // The clipboard's change count when its saved contents were read (or put back).
    quint64 m_savedChangeCount = 0;
    ClipboardManager::CopyCommand m_copyCommand = ClipboardManager::CopyCommand::controlC;
    bool m_isTerminal = false;
    bool m_isCopyKeyDown = false;
    bool m_isCancelled = false;
    bool m_hasSavedAgain = false;
    QElapsedTimer m_keyReleaseClock;
    QTimer m_keyTimer;
    QTimer m_copyTimer;
};
