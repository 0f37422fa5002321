#include "views/apikey/APIKeyDialogParts.h"

#include "views/widgets/DesktopStyle.h"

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

} // namespace APIKeyDialogParts
