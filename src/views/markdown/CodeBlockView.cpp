#include "views/markdown/CodeBlockView.h"

#include "views/widgets/DesktopStyle.h"
#include "views/widgets/RoundedBox.h"

#include "views/markdown/MarkdownStyle.h"
#include "views/markdown/StyledTextLabel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

CodeBlockView::CodeBlockView(const QString &code, const QString &language,
                             const QSet<QString> &hiddenLanguages, QWidget *parent)
    : QWidget(parent)
    , m_hiddenLanguages(hiddenLanguages)
    , m_languageLabel(new QLabel(this))
    , m_box(new RoundedBox(6, &markdown::codeBackgroundColor, this))
    , m_codeLabel(new StyledTextLabel(m_box))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_languageLabel->setFont(DesktopStyle::systemFont(10, QFont::Medium));
    m_languageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_languageLabel);

    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    m_codeLabel->setBaseFont(markdown::monospacedFont(12));
    boxLayout->addWidget(m_codeLabel);
    layout->addWidget(m_box);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    applyColors();
    setCode(code, language);
}

void CodeBlockView::setCode(const QString &code, const QString &language)
{
    m_language = language;
    // The label does not wrap: a fence line of any length must not widen the popup.
    constexpr qsizetype maxShownLanguageLength = 80;
    m_languageLabel->setText(language.size() > maxShownLanguageLength
                                 ? language.left(maxShownLanguageLength) + QChar(0x2026)
                                 : language);
    m_languageLabel->setVisible(isLanguageLabelShown());
    m_codeLabel->setPlainText(code);
}

bool CodeBlockView::isLanguageLabelShown() const
{
    return !m_language.isEmpty() && !m_hiddenLanguages.contains(m_language.toLower());
}

void CodeBlockView::applyColors()
{
    QPalette labelPalette = m_languageLabel->palette();
    labelPalette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette()));
    m_languageLabel->setPalette(labelPalette);
}

void CodeBlockView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}
