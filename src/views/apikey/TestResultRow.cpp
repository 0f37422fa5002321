#include "views/apikey/TestResultRow.h"

#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const QColor successGreen(0x28, 0xa7, 0x45);
const QColor failureRed(0xd7, 0x3a, 0x31);
constexpr qreal rowSize = 12;
constexpr qreal captionSize = 10;
// Room for the failure, the service's own words about it and a hint; a service that says more
// is cut (its words are already bounded to a few lines' worth).
constexpr int maximumLines = 6;
} // namespace

TestResultRow::TestResultRow(FailureFont failureFont, QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
    , m_failureFont(failureFont)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // A short text sits in the middle; a long one takes the whole width before it wraps.
    layout->addStretch(0);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    layout->addStretch(0);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
}

QString TestResultRow::text() const
{
    return m_result ? m_text->text() : QString();
}

void TestResultRow::setResult(const std::optional<TestResult> &result)
{
    m_result = result;
    if (!result) {
        hide();
        return;
    }
    const bool success = result->kind == TestResult::Kind::success;
    const QColor color = success ? successGreen : failureRed;
    const QString symbol =
        success ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill");
    m_icon->setPixmap(popupSymbolIcon(symbol, 14, color).pixmap(14, 14));
    const QFont font = DesktopStyle::systemFont(
        !success && m_failureFont == FailureFont::caption ? captionSize : rowSize);
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, color);
    m_text->setPalette(palette);
    const QString text = success ? tr("Connection successful!") : result->message;
    m_text->setText(text);
    const QFontMetrics metrics(font);
    int longestLine = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
    m_text->setMaximumSize(longestLine + 1, metrics.lineSpacing() * maximumLines + 2);
    show();
}
