#include "views/popup/PopupHeader.h"

#include "views/popup/PopupStyle.h"
#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"

#include <QPainter>
#include <QTextLayout>
#include <QToolButton>

namespace {
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 12;
constexpr int spacing = 8;
constexpr int closeSymbolSize = 14;
constexpr int maximumLines = 2;
} // namespace

PopupHeader::PopupHeader(QWidget *parent)
    : QWidget(parent)
    , m_closeButton(new QToolButton(this))
{
    setFont(DesktopStyle::systemFont(12, QFont::Medium));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setIcon(popupSymbolIcon(QStringLiteral("xmark.circle.fill"), closeSymbolSize,
                                           DesktopStyle::secondaryText(palette())));
    m_closeButton->setIconSize(QSize(closeSymbolSize, closeSymbolSize));
    m_closeButton->setToolTip(tr("Close (Escape)"));
    m_closeButton->setCursor(Qt::ArrowCursor);
    m_closeButton->setAccessibleName(tr("Close"));
    m_closeButton->setFocusPolicy(Qt::TabFocus);
    m_closeButton->setStyleSheet(PopupStyle::symbolButtonStyleSheet(closeSymbolSize));
    m_closeButton->setFixedSize(closeSymbolSize, closeSymbolSize);
    connect(m_closeButton, &QToolButton::clicked, this, &PopupHeader::closeRequested);
}

void PopupHeader::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Painted, not a label: a screen reader learns the asked-about text from the name.
    setAccessibleName(text);
    updateGeometry();
    update();
}

QWidget *PopupHeader::closeButton() const
{
    return m_closeButton;
}

QRect PopupHeader::textArea(int width) const
{
    const int textWidth = width - 2 * horizontalPadding - spacing - closeSymbolSize;
    return { horizontalPadding, verticalPadding, qMax(1, textWidth), 0 };
}

QStringList PopupHeader::visibleLines(int textWidth) const
{
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textWidth);
        if (lines.size() == maximumLines - 1) {
            // The last visible line takes the rest of the text, elided at its end.
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(fontMetrics().elidedText(rest, Qt::ElideRight, textWidth));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int PopupHeader::heightForWidth(int width) const
{
    const int lines = qMax(1, int(visibleLines(textArea(width).width()).size()));
    const int textHeight = qMax(lines * fontMetrics().lineSpacing(), closeSymbolSize);
    return textHeight + 2 * verticalPadding;
}

QSize PopupHeader::sizeHint() const
{
    return { 300, heightForWidth(300) };
}

QSize PopupHeader::minimumSizeHint() const
{
    return { 2 * horizontalPadding + spacing + closeSymbolSize,
             fontMetrics().lineSpacing() + 2 * verticalPadding };
}

void PopupHeader::resizeEvent(QResizeEvent *event)
{
    m_closeButton->move(width() - horizontalPadding - closeSymbolSize, verticalPadding);
    QWidget::resizeEvent(event);
}

void PopupHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(DesktopStyle::secondaryText(palette()));
    const QRect area = textArea(width());
    int y = area.y();
    for (const QString &line : visibleLines(area.width())) {
        painter.drawText(QRect(area.x(), y, area.width(), fontMetrics().lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += fontMetrics().lineSpacing();
    }
}
