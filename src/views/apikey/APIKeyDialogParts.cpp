#include "views/apikey/APIKeyDialogParts.h"

#include "views/widgets/DesktopStyle.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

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

QPushButton *linkButton(const QString &text, const QUrl &url, qreal size, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    QFont font = DesktopStyle::systemFont(size);
    font.setUnderline(true);
    button->setFont(font);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(url.toString());
    // No bevel, but a frame while it has the focus, as a link in a browser.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid transparent; padding: 0 1px; color: palette(link); }"
        "QPushButton:focus { border-color: palette(highlight); }"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, button,
                     [url] { QDesktopServices::openUrl(url); });
    return button;
}

} // namespace APIKeyDialogParts
