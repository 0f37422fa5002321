#include "app/SelectionReplacer.h"

#include "models/ReplacementError.h"
#include "services/ClipboardManager.h"
#include "utilities/FailureMessage.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupText.h"
#include "views/popup/ReplaceSelectionButton.h"

#include <QPointer>

SelectionReplacer::SelectionReplacer(ClipboardManager &clipboard, WindowActivation &windows,
                                     ExplanationPopupController &popup, QObject *parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_windows(windows)
    , m_popup(popup)
{
    connect(&m_popup, &ExplanationPopupController::replaceSelectionRequested, this,
            &SelectionReplacer::replace);
}

void SelectionReplacer::beginRun(const CustomAction &action)
{
    ++m_run;
    m_action = action;
    m_window.reset();
    PopupState &state = m_popup.popupState();
    state.setIsReplacing(false);
    // A screen region has no selection, whatever the desktop.
    state.setReplaceUnavailableReason(action.inputType == CustomAction::InputType::screenCapture
                                          ? ReplacementError::screenRegion().errorDescription()
                                          : m_windows.unavailableReason());
}

ActionRun::TextSource SelectionReplacer::trackingWindow(ActionRun::TextSource source)
{
    const QPointer<SelectionReplacer> self(this);
    const int run = m_run;
    return [self, run, source = std::move(source)](
               const CancellationToken &token,
               std::function<void(const QString &, std::exception_ptr)> done) {
        source(token, [self, run, done](const QString &text, std::exception_ptr error) {
            if (self && self->m_run == run && !error) {
                // The copy went to the window that has the focus now.
                self->m_window = self->m_windows.focusedWindow();
                PopupState &state = self->m_popup.popupState();
                if (!self->m_window && state.replaceUnavailableReason().isEmpty())
                    state.setReplaceUnavailableReason(
                        ReplacementError::noWindow().errorDescription());
            }
            done(text, error);
        });
    };
}

void SelectionReplacer::onAnswerEnded()
{
    if (!m_action || !m_action->replacesSelection)
        return;
    // After the popup's final update, which is on its way.
    const int run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            if (m_run == run)
                replace();
        },
        Qt::QueuedConnection);
}

void SelectionReplacer::replace()
{
    PopupState &state = m_popup.popupState();
    if (!state.replaceUnavailableReason().isEmpty())
        return showError(state.replaceUnavailableReason());
    // A cut-off answer, or none: nothing to put in the selection's place.
    if (!ReplaceSelectionButton::canReplace(state) || !m_window)
        return;
    state.setIsReplacing(true);
    state.setError(std::nullopt); // that of an attempt before
    const QPointer<SelectionReplacer> self(this);
    const int run = m_run;
    m_clipboard.replaceSelection(
        m_windows,
        { *m_window, replacementText(state.conversationHistory(), state.originalText()) },
        [self, run](std::exception_ptr error) {
            if (self)
                self->finishReplacement(run, error);
        });
}

void SelectionReplacer::finishReplacement(int run, std::exception_ptr error)
{
    // The popup shows another run by now: nothing of this one belongs there.
    if (run != m_run)
        return;
    m_popup.popupState().setIsReplacing(false);
    if (error)
        return showError(failureMessage(error));
    // Done: the answer is where the user works, and the popup would only stand in the way.
    m_popup.dismiss();
}

void SelectionReplacer::showError(const QString &message)
{
    PopupState &state = m_popup.popupState();
    state.setErrorDetails({});
    state.setError(message);
}
