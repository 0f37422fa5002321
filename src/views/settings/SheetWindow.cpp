#include "views/settings/SheetWindow.h"

#include <QPainterPath>
#include <QVBoxLayout>

SheetWindow::SheetWindow(QWidget *content, qreal cornerRadius, CardBackdrop::Kind backdrop,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_content(content)
{
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(this);
    layout->addWidget(content);
    setFixedSize(content->size());
    if (backdrop == CardBackdrop::Kind::composited) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // Without a compositor the corners outside the card are cut away.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
}

void SheetWindow::present(const QRect &anchor)
{
    move(anchor.center().x() - width() / 2, anchor.top());
    show();
    raise();
    activateWindow();
}

void SheetWindow::reject()
{
    if (onClose)
        onClose();
}
