#pragma once

#include "views/widgets/CardBackdrop.h"

#include <QDialog>

#include <functional>

// A sheet over a window: a frameless dialog that holds one card-drawn view, blocks its parent
// window while shown, and hangs from the top of the parent's card. Closing it other than
// through its view (the window manager's close, Escape on the dialog itself) calls `onClose`.
class SheetWindow : public QDialog
{
    Q_OBJECT
public:
    SheetWindow(QWidget *content, qreal cornerRadius, CardBackdrop::Kind backdrop, QWidget *parent);

    QWidget *content() const { return m_content; }
    // Shows the sheet centred on `anchor` (in global coordinates), its top at the anchor's top.
    void present(const QRect &anchor);

    std::function<void()> onClose;

public Q_SLOTS:
    void reject() override;

private:
    QWidget *m_content;
};
