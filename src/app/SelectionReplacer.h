#pragma once

#include "app/ActionRun.h"
#include "models/CustomAction.h"
#include "platform/WindowActivation.h"

#include <QObject>

#include <optional>

class ClipboardManager;
class ExplanationPopupController;

// Where the answers of the popup on screen may go: remembers the window the run's text came
// from, says in the popup why "Replace Selection" cannot be offered where it cannot, and pastes
// the latest answer over the selection when the user asks, or by itself once the answer of an
// action that replaces the selection is complete. Closes the popup once it has replaced it.
class SelectionReplacer : public QObject
{
    Q_OBJECT
public:
    SelectionReplacer(ClipboardManager &clipboard, WindowActivation &windows,
                      ExplanationPopupController &popup, QObject *parent = nullptr);

    // A run of `action` starts; its popup is shown next.
    void beginRun(const CustomAction &action);
    // `source` as it is, and on each text it delivers the window that has the focus then,
    // remembered as the one the text came from.
    ActionRun::TextSource trackingWindow(ActionRun::TextSource source);
    // The run's answer has ended without failing; it is in the popup once the updates posted
    // before have been carried out.
    void onAnswerEnded();
    // Pastes the latest answer over the selection; a refusal is shown in the popup.
    void replace();

private:
    void finishReplacement(int run, std::exception_ptr error);
    void showError(const QString &message);

    ClipboardManager &m_clipboard;
    WindowActivation &m_windows;
    ExplanationPopupController &m_popup;
    std::optional<CustomAction> m_action;
    std::optional<WindowActivation::Window> m_window;
    // Counts the runs, so that a replacement that ends after the next run began leaves that
    // run's popup alone.
    int m_run = 0;
};
