#include "services/SelectionReplacement.h"

#include "models/HotkeyCombo.h"
#include "models/ReplacementError.h"
#include "platform/SyntheticKeyboard.h"
#include "services/ClipboardManager.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr quint16 vKey = 9;

std::exception_ptr failure(ReplacementError error)
{
    return std::make_exception_ptr(std::move(error));
}

} // namespace

SelectionReplacement::SelectionReplacement(Platform platform, Target target, Ended ended,
                                           QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_target(std::move(target))
    , m_ended(std::move(ended))
{
    for (QTimer *timer : { &m_keyTimer, &m_pasteTimer, &m_writeTimer })
        timer->setSingleShot(true);
    connect(&m_keyTimer, &QTimer::timeout, this, &SelectionReplacement::releasePasteKey);
    connect(&m_pasteTimer, &QTimer::timeout, this, [this] {
        if (m_stage == Stage::waitingForPaste)
            restoreAndFinish(m_isPasted ? nullptr : failure(ReplacementError::notPasted()));
    });
    connect(&m_writeTimer, &QTimer::timeout, this, &SelectionReplacement::onWriteOverdue);
}

SelectionReplacement::~SelectionReplacement()
{
    if (m_stage != Stage::finished)
        m_platform.systemClipboard.setDeliveryHandler({});
}

void SelectionReplacement::start()
{
    if (!m_platform.windows.isOpen(m_target.window))
        return finishSoon(failure(ReplacementError::windowGone()));
    // The paste twin of the copy shortcut: terminals paste with Control+Shift+V.
    switch (ClipboardManager::copyCommandFor(m_platform.windows.windowClass(m_target.window))) {
    case ClipboardManager::CopyCommand::controlC:
        m_pasteModifiers = ModifierFlag::control;
        break;
    case ClipboardManager::CopyCommand::controlShiftC:
        m_pasteModifiers = ModifierFlag::control | ModifierFlag::shift;
        break;
    case ClipboardManager::CopyCommand::none:
        return finishSoon(failure(ReplacementError::noPasteShortcut()));
    }
    m_stage = Stage::saving;
    const QPointer<SelectionReplacement> self(this);
    m_platform.systemClipboard.readContents(
        [self](SystemClipboard::ContentsRead read, SystemClipboard::Contents contents) {
            if (self)
                self->onSaved(read, std::move(contents));
        });
}

void SelectionReplacement::onSaved(SystemClipboard::ContentsRead read,
                                   SystemClipboard::Contents contents)
{
    if (m_stage != Stage::saving)
        return;
    // The answer would replace contents that could not be put back whole.
    if (read == SystemClipboard::ContentsRead::tooLarge)
        return finish(failure(ReplacementError::clipboardTooLarge()));
    if (read == SystemClipboard::ContentsRead::tooSlow)
        return finish(failure(ReplacementError::clipboardTooSlow()));
    m_saved = std::move(contents);
    m_stage = Stage::writing;
    const QPointer<SelectionReplacement> self(this);
    m_platform.systemClipboard.setDeliveryHandler([self](quint64 requestor, bool isData) {
        if (self)
            self->onDelivered(requestor, isData);
    });
    writeClipboard(SystemClipboard::plainText(m_target.text), &SelectionReplacement::onTextWritten);
}

void SelectionReplacement::onTextWritten()
{
    m_stage = Stage::activating;
    m_clock.start();
    if (!m_platform.windows.hasFocus(m_target.window))
        m_platform.windows.activate(m_target.window);
    checkFocus();
}

void SelectionReplacement::checkFocus()
{
    if (m_stage != Stage::activating)
        return;
    if (!m_platform.windows.isOpen(m_target.window))
        return restoreAndFinish(failure(ReplacementError::windowGone()));
    if (m_platform.windows.hasFocus(m_target.window)) {
        m_stage = Stage::waitingForKeyRelease;
        m_clock.start();
        pressPasteKey();
        return;
    }
    if (m_clock.elapsed() >= activationTimeout.count())
        return restoreAndFinish(failure(ReplacementError::focusRefused()));
    QTimer::singleShot(focusPollInterval, this, &SelectionReplacement::checkFocus);
}

void SelectionReplacement::pressPasteKey()
{
    if (m_stage != Stage::waitingForKeyRelease)
        return;
    // As with the copy shortcut: only once the user holds no key, so that nothing they type
    // mixes with the paste.
    if (!m_platform.keyboard.pressKeyAlone(vKey, m_pasteModifiers)) {
        if (m_clock.elapsed() >= ClipboardManager::keyReleaseTimeout.count())
            return restoreAndFinish(failure(ReplacementError::keysHeld()));
        QTimer::singleShot(ClipboardManager::keyReleasePollInterval, this,
                           &SelectionReplacement::pressPasteKey);
        return;
    }
    m_isPasteKeyDown = true;
    m_stage = Stage::waitingForPaste;
    m_keyTimer.start(ClipboardManager::copyKeyHoldTime);
    m_pasteDeadline = QDeadlineTimer(pasteTimeout);
    m_pasteTimer.start(pasteTimeout);
}

void SelectionReplacement::releasePasteKey()
{
    if (!m_isPasteKeyDown)
        return;
    m_platform.keyboard.releaseKey(vKey, m_pasteModifiers);
    m_isPasteKeyDown = false;
}

void SelectionReplacement::onDelivered(quint64 requestor, bool isData)
{
    // A clipboard manager saving the answer is no paste; nor is anything before the shortcut.
    if (m_stage != Stage::waitingForPaste
        || !m_platform.windows.isRequestorOf(m_target.window, requestor))
        return;
    m_isPasted = m_isPasted || isData;
    if (m_isPasted) {
        const auto left = std::chrono::milliseconds(m_pasteDeadline.remainingTime());
        m_pasteTimer.start(std::min(pasteSettleTime, left));
    }
}

void SelectionReplacement::restoreAndFinish(std::exception_ptr error)
{
    m_stage = Stage::restoring;
    m_restoreError = error;
    m_pasteTimer.stop();
    m_platform.systemClipboard.setDeliveryHandler({});
    // Never with our key still held: the restored clipboard is not to be pasted.
    releasePasteKey();
    writeClipboard(m_saved, &SelectionReplacement::finishRestored);
}

void SelectionReplacement::finishRestored()
{
    finish(m_restoreError);
}

void SelectionReplacement::writeClipboard(const SystemClipboard::Contents &contents,
                                          void (SelectionReplacement::*next)())
{
    const int serial = ++m_writeSerial;
    m_afterWrite = next;
    m_writeTimer.start(clipboardWriteTimeout);
    const QPointer<SelectionReplacement> self(this);
    m_platform.systemClipboard.writeContents(contents, [self, serial] {
        if (!self || self->m_writeSerial != serial || self->m_stage == Stage::finished)
            return;
        self->m_writeTimer.stop();
        (self.data()->*(self->m_afterWrite))();
    });
}

void SelectionReplacement::onWriteOverdue()
{
    ++m_writeSerial; // its late completion changes nothing any more
    // Writes complete in order: the restore, asked for after the overdue answer, wins.
    if (m_stage == Stage::writing)
        restoreAndFinish(failure(ReplacementError::notPasted()));
    else if (m_stage == Stage::restoring)
        finish(m_restoreError);
}

void SelectionReplacement::finishSoon(std::exception_ptr error)
{
    m_stage = Stage::restoring; // nothing to restore; keeps late callbacks out
    QTimer::singleShot(0, this, [this, error] { finish(error); });
}

void SelectionReplacement::finish(std::exception_ptr error)
{
    if (m_stage == Stage::finished)
        return;
    m_stage = Stage::finished;
    m_keyTimer.stop();
    m_pasteTimer.stop();
    m_writeTimer.stop();
    releasePasteKey();
    m_platform.systemClipboard.setDeliveryHandler({});
    const Ended ended = std::move(m_ended);
    deleteLater();
    if (ended)
        ended(error);
}
