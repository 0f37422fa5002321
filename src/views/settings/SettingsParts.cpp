#include "views/settings/SettingsParts.h"

#include "views/popup/PopupStyle.h"
#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace SettingsParts {

QWidget *header(const QString &title, std::function<void()> onClose, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("header"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setFont(DesktopStyle::systemFont(13, QFont::DemiBold));
    layout->addWidget(titleLabel);
    layout->addStretch();

    constexpr int closeSymbolSize = 14;
    auto *close = new QToolButton(header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setIcon(popupSymbolIcon(QStringLiteral("xmark.circle.fill"), closeSymbolSize,
                                   DesktopStyle::secondaryText(header->palette())));
    close->setIconSize(QSize(closeSymbolSize, closeSymbolSize));
    close->setToolTip(QStringLiteral("Close (Escape)"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    QObject::connect(close, &QToolButton::clicked, header, [onClose] { onClose(); });
    layout->addWidget(close);
    return header;
}

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(DesktopStyle::systemFont(12, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
    label->setPalette(palette);
    return label;
}

QPushButton *smallButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(DesktopStyle::systemFont(12));
    button->setAutoDefault(false);
    return button;
}

QLabel *warningLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setFont(DesktopStyle::systemFont(11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PopupStyle::orange().darker(125));
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace SettingsParts
