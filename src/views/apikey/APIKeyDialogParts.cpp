#include "views/apikey/APIKeyDialogParts.h"

#include "utilities/DesktopStyle.h"

#include <QLabel>

namespace APIKeyDialogParts {

QLabel *secondaryText(const QString &text, qreal size, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(DesktopStyle::systemFont(size));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
    label->setPalette(palette);
    return label;
}

QLabel *storeProblemLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(DesktopStyle::systemFont(11));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xd7, 0x3a, 0x31));
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace APIKeyDialogParts
