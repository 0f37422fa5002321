#include "views/popup/ErrorRow.h"

#include "views/popup/PopupStyle.h"
#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int symbolSize = 14;
} // namespace

ErrorRow::ErrorRow(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_details(new QLabel(this))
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
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_message);
    m_details->setObjectName(QStringLiteral("errorDetails"));
    m_details->setFont(DesktopStyle::systemFont(12));
    m_details->setWordWrap(true);
    m_details->setTextFormat(Qt::PlainText); // the service's words are never markup
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = m_details->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
    m_details->setPalette(palette);
    m_details->hide();
    texts->addWidget(m_details);
    layout->addLayout(texts, 1);
}

QString ErrorRow::text() const
{
    return m_message->text();
}

void ErrorRow::setText(const QString &text)
{
    m_message->setText(text);
}

void ErrorRow::setDetails(const QString &details)
{
    m_details->setText(details);
    m_details->setVisible(!details.isEmpty());
}
