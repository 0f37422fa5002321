#include "views/tray/MenuItemButton.h"

#include "views/popup/PopupSymbols.h"
#include "views/tray/MenuItemButtonStyle.h"
#include "views/widgets/DesktopStyle.h"

#include <QEnterEvent>
#include <QPainter>

namespace {
constexpr qreal trailingTextSize = 12;
constexpr int trailingSpacing = 8;
} // namespace

MenuItemButton::MenuItemButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MenuItemButton::setTrailingText(const QString &text)
{
    m_trailingText = text;
    updateGeometry();
    update();
}

void MenuItemButton::setTrailingSymbol(const std::optional<Symbol> &symbol)
{
    m_trailingSymbol = symbol;
    update();
}

QSize MenuItemButton::sizeHint() const
{
    const int textHeight = fontMetrics().height();
    const int trailingHeight = QFontMetrics(DesktopStyle::systemFont(trailingTextSize)).height();
    const int height = std::max(textHeight, trailingHeight) + MenuItemButtonStyle::padding.top()
        + MenuItemButtonStyle::padding.bottom();
    return { 220, height };
}

void MenuItemButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool highlighted = m_isHovered && isEnabled();
    MenuItemButtonStyle::paintBackground(painter, QRectF(rect()), highlighted);

    const QRect content = rect().marginsRemoved(MenuItemButtonStyle::padding);
    QColor foreground = MenuItemButtonStyle::foreground(highlighted, palette());
    if (!isEnabled())
        foreground = palette().color(QPalette::Disabled, QPalette::WindowText);

    int trailingWidth = 0;
    if (m_trailingSymbol) {
        const Symbol &symbol = *m_trailingSymbol;
        const QColor color = symbol.color.value_or(foreground);
        const QIcon icon = popupSymbolIcon(symbol.name, symbol.size, color);
        const QRect box(content.right() - symbol.size + 1, content.center().y() - symbol.size / 2,
                        symbol.size, symbol.size);
        icon.paint(&painter, box);
        trailingWidth = symbol.size;
    } else if (!m_trailingText.isEmpty()) {
        const QFont font = DesktopStyle::systemFont(trailingTextSize);
        painter.setFont(font);
        QColor color = highlighted ? foreground : DesktopStyle::secondaryText(palette());
        if (!isEnabled())
            color = foreground;
        painter.setPen(color);
        trailingWidth = QFontMetrics(font).horizontalAdvance(m_trailingText);
        painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, m_trailingText);
    }

    painter.setFont(font());
    painter.setPen(foreground);
    const QRect textRect =
        content.adjusted(0, 0, trailingWidth > 0 ? -(trailingWidth + trailingSpacing) : 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

void MenuItemButton::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void MenuItemButton::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void MenuItemButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void MenuItemButton::setHovered(bool isHovered)
{
    if (m_isHovered == isHovered)
        return;
    m_isHovered = isHovered;
    update();
}
