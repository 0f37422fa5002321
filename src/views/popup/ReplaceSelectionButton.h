#pragma once

#include <QPushButton>

class PopupState;

// "Replace Selection" beside "Copy Result": offered once the latest answer is complete, where
// the answer can go back to the window its text came from; otherwise disabled, with the
// reason as its tooltip. A press is reported as replaceRequested.
class ReplaceSelectionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ReplaceSelectionButton(PopupState &state, QWidget *parent = nullptr);

    // Why the button is disabled, or what it does; its tooltip.
    QString explanation() const;
    // Whether the popup's latest answer is complete and may replace the selection.
    static bool canReplace(const PopupState &state);

Q_SIGNALS:
    void replaceRequested();

private:
    void updateLook();

    PopupState &m_state;
};
