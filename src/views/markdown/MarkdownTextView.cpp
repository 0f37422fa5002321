#include "views/markdown/MarkdownTextView.h"

#include "views/markdown/MarkdownBlockViews.h"
#include "views/markdown/OmissionNote.h"

#include <QEvent>

namespace {

constexpr int preferredWidth = 380;

} // namespace

// The blocks are placed by hand rather than by a QVBoxLayout: a box layout re-reads every item
// whenever one of them changes, which makes each streamed chunk cost the whole answer. Here an
// unchanged block costs one cached height-for-width lookup.
MarkdownTextView::MarkdownTextView(QWidget *parent)
    : QWidget(parent)
    , m_note(new OmissionNote(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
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
    updateBlockViews(m_parser.parse(m_markdown));
    m_cachedHeightWidth = -1;
    layoutBlocks();
    updateGeometry();
}

void MarkdownTextView::updateBlockViews(const QList<MarkdownBlock> &blocks)
{
    const qsizetype shown = qMin<qsizetype>(blocks.size(), maxShownBlocks);
    qsizetype first = qMin(m_parser.unchangedBlockCount(), m_blocks.size());
    while (first < shown && first < m_blocks.size() && blocks[first] == m_blocks[first])
        ++first;

    for (qsizetype i = first; i < shown; ++i) {
        if (i < m_blockViews.size()) {
            if (markdown::updateBlockView(m_blockViews[i], m_blocks[i], blocks[i]))
                continue;
            delete m_blockViews[i];
            m_blockViews[i] = createBlockView(blocks[i]);
        } else {
            m_blockViews.append(createBlockView(blocks[i]));
        }
        m_minimumWidth = -1; // a new view; the minimum widths of the others do not change
    }
    while (m_blockViews.size() > shown) {
        delete m_blockViews.takeLast();
        m_minimumWidth = -1;
    }
    m_note->setNote(blocks.size() > shown
                        ? OmissionNote::firstShown(shown, blocks.size(), tr("blocks"))
                        : QString());
    m_blocks = blocks;
}

QWidget *MarkdownTextView::createBlockView(const MarkdownBlock &block)
{
    QWidget *view = markdown::createBlockView(block, this);
    // At its width before it is shown: shown unsized, a view first lays out its text at the
    // width of its size hint, only to do it again at ours.
    view->resize(width(), view->heightForWidth(width()));
    view->setVisible(markdown::isShownBlock(block)); // the layout counts it from now on
    return view;
}

// The block views, then the note when it is shown.
QList<QWidget *> MarkdownTextView::stackedViews() const
{
    QList<QWidget *> views;
    views.reserve(m_blockViews.size() + 1);
    for (QWidget *view : m_blockViews) {
        if (!view->isHidden())
            views.append(view);
    }
    if (!m_note->isHidden())
        views.append(m_note);
    return views;
}

int MarkdownTextView::heightForWidth(int width) const
{
    if (width == m_cachedHeightWidth)
        return m_cachedHeight;
    int height = 0;
    bool first = true;
    for (QWidget *view : stackedViews()) {
        height += (first ? 0 : blockSpacing) + view->heightForWidth(width);
        first = false;
    }
    m_cachedHeightWidth = width;
    m_cachedHeight = height;
    return height;
}

void MarkdownTextView::layoutBlocks()
{
    const int width = this->width();
    int y = 0;
    bool first = true;
    for (QWidget *view : stackedViews()) {
        if (!first)
            y += blockSpacing;
        const QRect geometry(0, y, width, view->heightForWidth(width));
        if (view->geometry() != geometry)
            view->setGeometry(geometry);
        y += geometry.height();
        first = false;
    }
}

QSize MarkdownTextView::sizeHint() const
{
    // The width it has once a layout sized it, before that a fixed preferred width: the
    // blocks' own hints are computed at other widths, and a height-for-width layout asks for
    // the height at the hinted width too, so any other width would lay every block out again.
    const int width =
        testAttribute(Qt::WA_Resized) && this->width() > 0 ? this->width() : preferredWidth;
    return { width, heightForWidth(width) };
}

QSize MarkdownTextView::minimumSizeHint() const
{
    if (m_minimumWidth < 0) {
        m_minimumWidth = 0;
        for (QWidget *view : stackedViews())
            m_minimumWidth = qMax(m_minimumWidth, view->minimumSizeHint().width());
    }
    return { m_minimumWidth, 0 };
}

bool MarkdownTextView::event(QEvent *event)
{
    // The first frame of a view shows its text, and so does a grab before it is shown.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        renderPendingMarkdown();
    // A block view changed its own size (a grown list, a palette or font change).
    if (event->type() == QEvent::LayoutRequest) {
        m_cachedHeightWidth = -1;
        layoutBlocks();
        updateGeometry();
        return true;
    }
    return QWidget::event(event);
}

void MarkdownTextView::resizeEvent(QResizeEvent *event)
{
    layoutBlocks();
    QWidget::resizeEvent(event);
}
