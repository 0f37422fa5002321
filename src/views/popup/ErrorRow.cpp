#include "views/popup/ErrorRow.h"

#include "utilities/DesktopStyle.h"
#include "views/popup/PopupStyle.h"
#include "views/popup/PopupSymbols.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int symbolSize = 14;
} // namespace

ErrorRow::ErrorRow(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *symbol = new QLabel(this);
    symbol->setPixmap(popupSymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), symbolSize,
                                      PopupStyle::orange())
                          .pixmap(QSize(symbolSize, symbolSize), devicePixelRatioF()));
    layout->addWidget(symbol, 0, Qt::AlignTop);
    m_message->setObjectName(QStringLiteral("errorText"));
    m_message->setFont(DesktopStyle::systemFont(13));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message, 1, Qt::AlignTop);
}

QString ErrorRow::text() const
{
    return m_message->text();
}

void ErrorRow::setText(const QString &text)
{
    m_message->setText(text);
}
