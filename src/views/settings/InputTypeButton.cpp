#include "views/settings/InputTypeButton.h"

#include "utilities/BrimlarkColors.h"
#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int symbolSize = 12;
constexpr int spacing = 6;
constexpr QMargins padding { 12, 8, 12, 8 };
} // namespace

InputTypeButton::InputTypeButton(const QString &title, const QString &symbolName,
                                 const QString &tooltip, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbolName(symbolName)
{
    setText(title);
    setToolTip(tooltip);
    setFont(DesktopStyle::systemFont(12));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One choice of two, for screen readers too: a radio button that is checked or not.
    setCheckable(true);
    setAutoExclusive(true);
}

QSize InputTypeButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(DesktopStyle::withoutMnemonic(text()));
    const int height = std::max(symbolSize, fontMetrics().height());
    return QSize(symbolSize + spacing + textWidth, height).grownBy(padding);
}

void InputTypeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape,
                     isChecked() ? brimlarkPurple() : DesktopStyle::textBackground(palette()));
    if (hasFocus()) {
        painter.setPen(QPen(brimlarkPurple().lighter(130), 1.5));
        painter.drawPath(shape);
    }

    const QColor foreground =
        isChecked() ? QColor(Qt::white) : DesktopStyle::primaryText(palette());
    const int textWidth = fontMetrics().horizontalAdvance(DesktopStyle::withoutMnemonic(text()));
    const int contentWidth = symbolSize + spacing + textWidth;
    const int left = (width() - contentWidth) / 2;
    const QIcon icon = popupSymbolIcon(m_symbolName, symbolSize, foreground);
    icon.paint(&painter, QRect(left, (height() - symbolSize) / 2, symbolSize, symbolSize));
    painter.setPen(foreground);
    painter.drawText(QRect(left + symbolSize + spacing, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | DesktopStyle::mnemonicTextFlag(*this),
                     text());
}
