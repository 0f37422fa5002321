#pragma once

#include "platform/SystemClipboard.h"
#include "services/ClipboardManager.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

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

    SelectionCapture(Platform platform, CancellationToken token,
                     ClipboardManager::Completion completion, QObject *parent);

    void start();

private:
    enum class Stage {
        readingPrimary,
        saving,
        waitingForKeyRelease,
        holdingCopyKey,
        waitingForCopy,
        reading,
        finished,
    };

    // Where the platform reads the selection itself: PRIMARY, no copy shortcut.
    void readPrimary();
    // Ends the capture with PRIMARY's text, or with "no text selected".
    void finishWithPrimary();
    void onSaved(SystemClipboard::ContentsRead read, SystemClipboard::Contents contents);
    // Sends the copy shortcut once the user holds no key, for at most keyReleaseTimeout.
    void pressCopyKey();
    void releaseCopyKey();
    void checkClipboard();
    // Ends at once before the copy shortcut; after it, only once the clipboard is restored.
    void cancel();
    // Puts the saved clipboard back if it has changed, then completes.
    void restoreAndFinish(const QString &text, std::exception_ptr error);
    void finish(const QString &text, std::exception_ptr error);

    Platform m_platform;
    CancellationToken m_token;
    ClipboardManager::Completion m_completion;
    Stage m_stage = Stage::saving;
    SystemClipboard::Contents m_saved;
    quint64 m_changeCountBefore = 0;
    ClipboardManager::CopyCommand m_copyCommand = ClipboardManager::CopyCommand::controlC;
    bool m_isTerminal = false;
    bool m_isCopyKeyDown = false;
    bool m_isCancelled = false;
    QElapsedTimer m_keyReleaseClock;
    QTimer m_timer;
};
