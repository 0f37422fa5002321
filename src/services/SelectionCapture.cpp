#include "services/SelectionCapture.h"

#include "models/BrimlarkError.h"
#include "models/HotkeyCombo.h"
#include "platform/FrontApplication.h"
#include "platform/InputAccess.h"
#include "platform/SyntheticKeyboard.h"

#include <QPointer>

namespace {

quint64 modifiersOf(ClipboardManager::CopyCommand command)
{
    return command == ClipboardManager::CopyCommand::controlShiftC
        ? ModifierFlag::control | ModifierFlag::shift
        : ModifierFlag::control;
}

// Text cut short would be sent as if it were the whole selection.
std::exception_ptr selectionReadFailure(SystemClipboard::ContentsRead read)
{
    switch (read) {
    case SystemClipboard::ContentsRead::tooLarge:
        return std::make_exception_ptr(BrimlarkError::selectionTooLarge());
    case SystemClipboard::ContentsRead::tooSlow:
        return std::make_exception_ptr(BrimlarkError::selectionTooSlow());
    case SystemClipboard::ContentsRead::whole:
        break;
    }
    return nullptr;
}

} // namespace

SelectionCapture::SelectionCapture(Platform platform, CancellationToken token,
                                   ClipboardManager::PendingCopies pending, Ended ended,
                                   QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_token(std::move(token))
    , m_pending(std::move(pending))
    , m_ended(std::move(ended))
{
    m_keyTimer.setSingleShot(true);
    m_copyTimer.setSingleShot(true);
    connect(&m_copyTimer, &QTimer::timeout, this, &SelectionCapture::finishWithoutCopy);
}

void SelectionCapture::start(SelectionSourceSetting::Source source)
{
    // Reading PRIMARY posts no key, so it needs no access to the input either.
    if (source == SelectionSourceSetting::Source::primary) {
        readPrimary();
        return;
    }
    if (!m_platform.inputAccess.isProcessTrusted()) {
        // Nothing else happens: no keystroke, the clipboard is not touched.
        m_stage = Stage::reading;
        QTimer::singleShot(0, this, [this] {
            finish({}, std::make_exception_ptr(BrimlarkError::accessibilityNotGranted()));
        });
        return;
    }
    m_token.onCancelled(this, [this] { cancel(); });
    if (m_stage == Stage::finished)
        return;
    if (m_pending.isEmpty()) {
        save();
        return;
    }
    m_savedChangeCount = m_platform.systemClipboard.changeCount();
    prepareCopy();
}

void SelectionCapture::readPrimary()
{
    // Nothing to save or restore: no key is posted and the clipboard is never touched.
    m_stage = Stage::readingPrimary;
    m_token.onCancelled(this, [this] { cancel(); });
    if (m_stage == Stage::finished)
        return;
    finishWithPrimary(std::make_exception_ptr(BrimlarkError::noTextSelected()));
}

void SelectionCapture::finishWithPrimary(std::exception_ptr nothingSelected)
{
    m_stage = Stage::readingPrimary;
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.readText(
        SystemClipboard::Selection::primary,
        [self, nothingSelected](SystemClipboard::ContentsRead read, std::optional<QString> text) {
            if (!self || self->m_stage == Stage::finished)
                return;
            if (const std::exception_ptr failure = selectionReadFailure(read))
                self->finish({}, failure);
            else if (text && !text->isEmpty())
                self->finish(*text, nullptr);
            else
                self->finish({}, nothingSelected);
        });
}

void SelectionCapture::save()
{
    m_stage = Stage::saving;
    m_savedChangeCount = m_platform.systemClipboard.changeCount();
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.readContents(
        [self](SystemClipboard::ContentsRead read, SystemClipboard::Contents contents) {
            if (self)
                self->onSaved(read, std::move(contents));
        });
}

void SelectionCapture::onSaved(SystemClipboard::ContentsRead read,
                               SystemClipboard::Contents contents)
{
    if (m_stage != Stage::saving)
        return;
    // A copy now would replace contents that could not be put back whole.
    if (read == SystemClipboard::ContentsRead::tooLarge)
        return finish({}, std::make_exception_ptr(BrimlarkError::clipboardTooLarge()));
    if (read == SystemClipboard::ContentsRead::tooSlow)
        return finish({}, std::make_exception_ptr(BrimlarkError::clipboardTooSlow()));
    m_pending.saved = std::move(contents);
    prepareCopy();
}

void SelectionCapture::prepareCopy()
{
    const QStringList windowClass = m_platform.frontApplication.windowClass();
    m_copyCommand = ClipboardManager::copyCommandFor(windowClass);
    m_isTerminal = m_copyCommand != ClipboardManager::CopyCommand::controlC;
    if (m_copyCommand == ClipboardManager::CopyCommand::none) {
        finishWithoutCopy();
        return;
    }
    m_stage = Stage::waitingForKeyRelease;
    m_keyReleaseClock.start();
    disconnect(&m_keyTimer, nullptr, this, nullptr);
    connect(&m_keyTimer, &QTimer::timeout, this, &SelectionCapture::pressCopyKey);
    pressCopyKey();
}

void SelectionCapture::pressCopyKey()
{
    if (m_pending.isCopyOnClipboard) {
        putBackBeforeCopy();
        return;
    }
    // Another program replaced the clipboard after it was saved: that is what to put back.
    if (m_platform.systemClipboard.changeCount() != m_savedChangeCount && !m_hasSavedAgain) {
        m_hasSavedAgain = true;
        save();
        return;
    }
    // The user is mostly still holding the hotkey: the application would see its modifiers
    // together with the copy shortcut (and while its key is down, its grab takes every key).
    // So the shortcut goes out only once every key has been let go.
    if (!m_platform.keyboard.pressKeyAlone(KeyCode::c, modifiersOf(m_copyCommand))) {
        if (m_keyReleaseClock.elapsed() < ClipboardManager::keyReleaseTimeout.count())
            m_keyTimer.start(ClipboardManager::keyReleasePollInterval);
        else
            finish({}, std::make_exception_ptr(BrimlarkError::keysHeld()));
        return;
    }
    m_stage = Stage::waitingForCopy;
    m_isCopyKeyDown = true;
    ++m_pending.count;
    m_pending.deadline =
        QDeadlineTimer(ClipboardManager::copyTimeout + ClipboardManager::lateCopyTimeout);
    disconnect(&m_keyTimer, nullptr, this, nullptr);
    connect(&m_keyTimer, &QTimer::timeout, this, &SelectionCapture::releaseCopyKey);
    m_keyTimer.start(ClipboardManager::copyKeyHoldTime);
    m_copyTimer.start(ClipboardManager::copyTimeout);
}

void SelectionCapture::putBackBeforeCopy()
{
    m_stage = Stage::puttingBack;
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.writeContents(m_pending.saved, [self] {
        if (!self || self->m_stage == Stage::finished)
            return;
        self->m_pending.isCopyOnClipboard = false;
        self->m_savedChangeCount = self->m_platform.systemClipboard.changeCount();
        if (self->m_isCancelled) {
            self->finish({}, nullptr);
            return;
        }
        self->m_stage = Stage::waitingForKeyRelease;
        self->pressCopyKey();
    });
}

void SelectionCapture::releaseCopyKey()
{
    m_platform.keyboard.releaseKey(KeyCode::c, modifiersOf(m_copyCommand));
    m_isCopyKeyDown = false;
}

void SelectionCapture::onClipboardChanged()
{
    switch (m_stage) {
    case Stage::saving:
    case Stage::waitingForKeyRelease:
    case Stage::readingPrimary:
        // Not while our copy shortcut is awaited: a copy asked for earlier, or another program.
        if (!m_pending.isEmpty()) {
            --m_pending.count;
            m_pending.isCopyOnClipboard = true;
        }
        return;
    case Stage::waitingForCopy:
        --m_pending.count;
        readCopy();
        return;
    case Stage::puttingBack:
    case Stage::reading:
    case Stage::finished:
        // Covered by the restore under way, or by the one that follows the read.
        if (m_pending.count > 0)
            --m_pending.count;
        return;
    }
}

void SelectionCapture::finishWithoutCopy()
{
    m_copyTimer.stop();
    // The clipboard is as saved: nothing to put back. A terminal without a copy shortcut still
    // holds its selection in PRIMARY.
    if (m_isTerminal
        && m_platform.frontApplication.ownsSelection(SystemClipboard::Selection::primary)) {
        finishWithPrimary(noCopyError());
        return;
    }
    finish({}, noCopyError());
}

void SelectionCapture::readCopy()
{
    m_stage = Stage::reading;
    m_copyTimer.stop();
    // Where windows out of our reach can have the focus, the compositor's own clipboard turns
    // up whenever one of ours is focused: only the focused application's copy is the selection.
    if (!m_platform.frontApplication.reachesEveryWindow()
        && !m_platform.frontApplication.ownsSelection(SystemClipboard::Selection::clipboard)) {
        restoreAndFinish({}, std::make_exception_ptr(BrimlarkError::copyOutOfReach()));
        return;
    }
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.readText(
        SystemClipboard::Selection::clipboard,
        [self](SystemClipboard::ContentsRead read, std::optional<QString> text) {
            if (!self || self->m_stage == Stage::finished)
                return;
            if (const std::exception_ptr failure = selectionReadFailure(read)) {
                self->restoreAndFinish({}, failure);
            } else if (!text || text->isEmpty()) {
                self->restoreAndFinish({},
                                       std::make_exception_ptr(BrimlarkError::clipboardEmpty()));
            } else {
                self->restoreAndFinish(*text, nullptr);
            }
        });
}

void SelectionCapture::cancel()
{
    if (m_stage == Stage::finished)
        return;
    m_isCancelled = true;
    // Before the copy shortcut nothing has been touched. While the copy is awaited, it may
    // still land (the application answers in its own time): the manager puts the clipboard
    // back then, as it does for every late copy. A read or a restore under way is finished,
    // so the clipboard is whole again before the next capture saves it.
    if (m_stage == Stage::saving || m_stage == Stage::waitingForKeyRelease
        || m_stage == Stage::readingPrimary || m_stage == Stage::waitingForCopy)
        finish({}, nullptr);
}

void SelectionCapture::restoreAndFinish(const QString &text, std::exception_ptr error)
{
    // Marks the run as finished for late callbacks, but completes only once restored.
    m_stage = Stage::finished;
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.writeContents(m_pending.saved, [self, text, error] {
        if (self) {
            self->m_stage = Stage::reading;
            self->finish(text, error);
        }
    });
}

void SelectionCapture::finish(const QString &text, std::exception_ptr error)
{
    if (m_stage == Stage::finished)
        return;
    m_stage = Stage::finished;
    m_keyTimer.stop();
    m_copyTimer.stop();
    // Never leave a key of ours held down.
    if (m_isCopyKeyDown) {
        m_platform.keyboard.releaseKey(KeyCode::c, modifiersOf(m_copyCommand));
        m_isCopyKeyDown = false;
    }
    if (m_isCancelled)
        error = std::make_exception_ptr(CancelledError());
    const Ended ended = std::move(m_ended);
    deleteLater();
    if (ended)
        ended(m_isCancelled ? QString() : text, error, std::move(m_pending));
}

std::exception_ptr SelectionCapture::noCopyError() const
{
    return std::make_exception_ptr(m_platform.frontApplication.reachesEveryWindow()
                                       ? BrimlarkError::noTextSelected()
                                       : BrimlarkError::copyOutOfReach());
}
