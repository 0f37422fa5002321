#include "views/settings/SettingsParts.h"

#include "views/popup/PopupStyle.h"
#include "views/widgets/DesktopStyle.h"

#include <QLabel>
#include <QPushButton>

namespace SettingsParts {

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
    // Also outside a dialog, where Qt's buttons would answer Space only.
    button->setAutoDefault(true);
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
