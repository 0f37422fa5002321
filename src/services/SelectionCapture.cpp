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
                                   ClipboardManager::Completion completion, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_token(std::move(token))
    , m_completion(std::move(completion))
{
    m_timer.setSingleShot(true);
}

void SelectionCapture::start()
{
    if (m_platform.systemClipboard.readsSelectedTextFromPrimary()) {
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
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.readContents(
        [self](SystemClipboard::ContentsRead read, SystemClipboard::Contents contents) {
            if (self)
                self->onSaved(read, std::move(contents));
        });
}

void SelectionCapture::readPrimary()
{
    // Nothing to save or restore: no key is posted and the clipboard is never touched.
    m_stage = Stage::readingPrimary;
    m_token.onCancelled(this, [this] { cancel(); });
    if (m_stage == Stage::finished)
        return;
    finishWithPrimary();
}

void SelectionCapture::finishWithPrimary()
{
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.readText(
        SystemClipboard::Selection::primary,
        [self](SystemClipboard::ContentsRead read, std::optional<QString> text) {
            if (!self || self->m_stage == Stage::finished)
                return;
            if (const std::exception_ptr failure = selectionReadFailure(read))
                self->finish({}, failure);
            else if (text && !text->isEmpty())
                self->finish(*text, nullptr);
            else
                self->finish({}, std::make_exception_ptr(BrimlarkError::noTextSelected()));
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
    m_saved = std::move(contents);
    m_changeCountBefore = m_platform.systemClipboard.changeCount();
    const QStringList windowClass = m_platform.frontApplication.windowClass();
    m_copyCommand = ClipboardManager::copyCommandFor(windowClass);
    m_isTerminal = m_copyCommand != ClipboardManager::CopyCommand::controlC;
    if (m_copyCommand == ClipboardManager::CopyCommand::none) {
        checkClipboard();
        return;
    }
    m_stage = Stage::waitingForKeyRelease;
    m_keyReleaseClock.start();
    disconnect(&m_timer, nullptr, this, nullptr);
    connect(&m_timer, &QTimer::timeout, this, &SelectionCapture::pressCopyKey);
    pressCopyKey();
}

void SelectionCapture::pressCopyKey()
{
    // The user is mostly still holding the hotkey: the application would see its modifiers
    // together with the copy shortcut (and while its key is down, its grab takes every key).
    // So the shortcut goes out only once every key has been let go.
    if (!m_platform.keyboard.pressKeyAlone(KeyCode::c, modifiersOf(m_copyCommand))) {
        if (m_keyReleaseClock.elapsed() < ClipboardManager::keyReleaseTimeout.count())
            m_timer.start(ClipboardManager::keyReleasePollInterval);
        else
            finish({}, std::make_exception_ptr(BrimlarkError::keysHeld()));
        return;
    }
    m_stage = Stage::holdingCopyKey;
    m_isCopyKeyDown = true;
    disconnect(&m_timer, nullptr, this, nullptr);
    connect(&m_timer, &QTimer::timeout, this, &SelectionCapture::releaseCopyKey);
    m_timer.start(ClipboardManager::copyKeyHoldTime);
}

void SelectionCapture::releaseCopyKey()
{
    m_platform.keyboard.releaseKey(KeyCode::c, modifiersOf(m_copyCommand));
    m_isCopyKeyDown = false;
    m_stage = Stage::waitingForCopy;
    disconnect(&m_timer, nullptr, this, nullptr);
    connect(&m_timer, &QTimer::timeout, this, &SelectionCapture::checkClipboard);
    m_timer.start(ClipboardManager::copyWait);
}

void SelectionCapture::checkClipboard()
{
    m_stage = Stage::reading;
    if (m_isCancelled) {
        restoreAndFinish({}, nullptr);
        return;
    }
    const QPointer<SelectionCapture> self(this);
    if (m_platform.systemClipboard.changeCount() == m_changeCountBefore) {
        // The clipboard is exactly as saved, so there is nothing to put back. A terminal
        // without a copy shortcut still holds its selection in PRIMARY.
        if (m_isTerminal
            && m_platform.frontApplication.ownsSelection(SystemClipboard::Selection::primary)) {
            finishWithPrimary();
            return;
        }
        finish({}, std::make_exception_ptr(BrimlarkError::noTextSelected()));
        return;
    }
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
    // Before the copy shortcut nothing has been touched. After it, the copy may still land
    // (the application answers in its own time): the capture goes on to its restore, so the
    // clipboard is whole again before the next capture saves it.
    if (m_stage == Stage::saving || m_stage == Stage::waitingForKeyRelease
        || m_stage == Stage::readingPrimary)
        finish({}, nullptr);
}

void SelectionCapture::restoreAndFinish(const QString &text, std::exception_ptr error)
{
    m_stage = Stage::reading;
    if (m_platform.systemClipboard.changeCount() == m_changeCountBefore) {
        finish(text, error);
        return;
    }
    // Mark the run as finished for late callbacks, but complete only once restored.
    m_stage = Stage::finished;
    const QPointer<SelectionCapture> self(this);
    m_platform.systemClipboard.writeContents(m_saved, [self, text, error] {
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
    m_timer.stop();
    // Never leave a key of ours held down.
    if (m_isCopyKeyDown) {
        m_platform.keyboard.releaseKey(KeyCode::c, modifiersOf(m_copyCommand));
        m_isCopyKeyDown = false;
    }
    if (m_isCancelled)
        error = std::make_exception_ptr(CancelledError());
    const ClipboardManager::Completion completion = std::move(m_completion);
    deleteLater();
    if (completion)
        completion(m_isCancelled ? QString() : text, error);
}
