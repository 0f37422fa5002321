#pragma once

#include <QLineEdit>

// A single-line field that may take the keyboard focus inside the otherwise focus-less popup
// panel: the first click into it activates the program and the panel, so typing reaches it.
// Return and Enter submit instead of editing.
class ActivatingTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit ActivatingTextField(QWidget *parent = nullptr);

Q_SIGNALS:
    // The user pressed Return or Enter.
    void submitted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void requestKeyStatus();
};
