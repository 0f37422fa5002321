#include "views/markdown/MarkdownTextView.h"

#include <QEvent>

MarkdownTextView::MarkdownTextView(QWidget *parent)
    : BlockStackView(parent)
{
    m_renderTimer.setSingleShot(true);
    m_renderTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_renderTimer, &QTimer::timeout, this, &MarkdownTextView::render);
}

void MarkdownTextView::setMarkdown(const QString &markdown)
{
    // Only the text is kept (shared, not copied) until its frame comes.
    if (markdown == m_markdown && !m_markdown.isNull())
        return;
    m_markdown = markdown;
    if (m_renderTimer.isActive())
        return;
    const qint64 since = m_sinceRender.isValid() ? m_sinceRender.elapsed() : frameMilliseconds;
    m_renderTimer.start(
        int(qBound(qint64(0), frameMilliseconds - since, qint64(frameMilliseconds))));
}

void MarkdownTextView::renderPendingMarkdown()
{
    if (m_renderTimer.isActive())
        render();
}

void MarkdownTextView::render()
{
    m_renderTimer.stop();
    m_sinceRender.start();
    const QList<MarkdownBlock> &blocks = m_parser.parse(m_markdown);
    setBlocks(blocks, m_parser.unchangedBlockCount());
}

bool MarkdownTextView::event(QEvent *event)
{
    // The first frame of a view shows its text, and so does a grab before it is shown.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        renderPendingMarkdown();
    return BlockStackView::event(event);
}
