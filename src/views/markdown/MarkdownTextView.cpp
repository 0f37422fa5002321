#include "views/markdown/MarkdownTextView.h"

#include "views/markdown/MarkdownBlockViews.h"

#include <QVBoxLayout>

MarkdownTextView::MarkdownTextView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // A scroll area stretches its widget to at least the visible height; the stretch takes
    // that room so the blocks keep the heights they need. The vertical policy is Preferred:
    // Minimum or Fixed would make the size hint, computed at another width, a bound.
    m_layout->addStretch();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MarkdownTextView::setMarkdown(const QString &markdown)
{
    if (markdown == m_markdown && !m_markdown.isNull())
        return;
    m_markdown = markdown;
    const QList<MarkdownBlock> &blocks = m_parser.parse(markdown);

    qsizetype first = qMin(m_parser.unchangedBlockCount(), m_blocks.size());
    while (first < blocks.size() && first < m_blocks.size() && blocks[first] == m_blocks[first])
        ++first;

    for (qsizetype i = first; i < blocks.size(); ++i) {
        if (i < m_blockViews.size()) {
            if (markdown::updateBlockView(m_blockViews[i], m_blocks[i], blocks[i]))
                continue;
            QWidget *replacement = markdown::createBlockView(blocks[i], this);
            delete m_layout->replaceWidget(m_blockViews[i], replacement);
            delete m_blockViews[i];
            m_blockViews[i] = replacement;
        } else {
            m_blockViews.append(markdown::createBlockView(blocks[i], this));
            m_layout->insertWidget(int(i), m_blockViews.last());
        }
    }
    while (m_blockViews.size() > blocks.size())
        delete m_blockViews.takeLast();
    m_blocks = blocks;
}
