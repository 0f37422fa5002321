#include "views/popup/ActivatingTextField.h"

#include "views/popup/PopupPanel.h"

#include <QKeyEvent>

ActivatingTextField::ActivatingTextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The popup view paints the field's rounded background.
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
}

void ActivatingTextField::requestKeyStatus()
{
    if (auto *panel = qobject_cast<PopupPanel *>(window()))
        panel->setAllowsKeyStatus(true);
}

void ActivatingTextField::mousePressEvent(QMouseEvent *event)
{
    requestKeyStatus();
    QLineEdit::mousePressEvent(event);
    // The panel could not take the focus before this click; give it to the field now.
    setFocus(Qt::MouseFocusReason);
}

void ActivatingTextField::focusInEvent(QFocusEvent *event)
{
    requestKeyStatus();
    QLineEdit::focusInEvent(event);
}

void ActivatingTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT submitted();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
