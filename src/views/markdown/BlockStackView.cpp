#include "views/markdown/BlockStackView.h"

#include "views/markdown/MarkdownBlockViews.h"
#include "views/markdown/OmissionNote.h"

#include <QEvent>

namespace {

constexpr int preferredWidth = 380;

} // namespace

// The blocks are placed by hand rather than by a QVBoxLayout: a box layout re-reads every item
// whenever one of them changes, which makes each streamed chunk cost the whole answer. Here an
// unchanged block costs one cached height-for-width lookup.
BlockStackView::BlockStackView(QWidget *parent)
    : QWidget(parent)
    , m_note(new OmissionNote(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // It draws nothing itself: growing at the bottom repaints only what is new there.
    setAttribute(Qt::WA_StaticContents);
}

void BlockStackView::setBlocks(const QList<MarkdownBlock> &blocks, qsizetype unchangedCount)
{
    const int heightBefore = heightForWidth(width());
    const int minimumWidthBefore = minimumSizeHint().width();
    updateBlockViews(blocks, unchangedCount);
    m_cachedHeightWidth = -1;
    layoutBlocks();
    // A chunk that only lengthens the last line leaves the stack as high as it was: the
    // layouts around it are not asked again, which would cost the whole conversation a look.
    if (heightForWidth(width()) != heightBefore || minimumSizeHint().width() != minimumWidthBefore)
        updateGeometry();
}

void BlockStackView::updateBlockViews(const QList<MarkdownBlock> &blocks, qsizetype unchangedCount)
{
    const qsizetype shown = qMin<qsizetype>(blocks.size(), maxShownBlocks);
    qsizetype first = qMin(unchangedCount, m_blocks.size());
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
    m_note->setNote(blocks.size() > shown ? OmissionNote::firstShown(shown, blocks.size(),
                                                                     OmissionNote::Omitted::blocks)
                                          : QString());
    m_blocks = blocks;
}

QWidget *BlockStackView::createBlockView(const MarkdownBlock &block)
{
    QWidget *view = markdown::createBlockView(block, this);
    // At its width before it is shown: shown unsized, a view first lays out its text at the
    // width of its size hint, only to do it again at ours.
    const int width = contentsRect().width();
    view->resize(width, view->heightForWidth(width));
    view->setVisible(markdown::isShownBlock(block)); // the layout counts it from now on
    return view;
}

// The block views, then the note when it is shown.
QList<QWidget *> BlockStackView::stackedViews() const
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

int BlockStackView::heightForWidth(int width) const
{
    if (width == m_cachedHeightWidth)
        return m_cachedHeight;
    const QMargins margins = contentsMargins();
    const int innerWidth = width - margins.left() - margins.right();
    int height = 0;
    bool first = true;
    for (QWidget *view : stackedViews()) {
        height += (first ? 0 : blockSpacing) + view->heightForWidth(innerWidth);
        first = false;
    }
    m_cachedHeightWidth = width;
    m_cachedHeight = height + margins.top() + margins.bottom();
    return m_cachedHeight;
}

void BlockStackView::layoutBlocks()
{
    const QRect contents = contentsRect();
    int y = contents.top();
    bool first = true;
    for (QWidget *view : stackedViews()) {
        if (!first)
            y += blockSpacing;
        const QRect geometry(contents.left(), y, contents.width(),
                             view->heightForWidth(contents.width()));
        if (view->geometry() != geometry)
            view->setGeometry(geometry);
        y += geometry.height();
        first = false;
    }
}

QSize BlockStackView::sizeHint() const
{
    // The width it has once a layout sized it, before that a fixed preferred width: the
    // blocks' own hints are computed at other widths, and a height-for-width layout asks for
    // the height at the hinted width too, so any other width would lay every block out again.
    const int width =
        testAttribute(Qt::WA_Resized) && this->width() > 0 ? this->width() : preferredWidth;
    return { width, heightForWidth(width) };
}

QSize BlockStackView::minimumSizeHint() const
{
    if (m_minimumWidth < 0) {
        m_minimumWidth = 0;
        for (QWidget *view : stackedViews())
            m_minimumWidth = qMax(m_minimumWidth, view->minimumSizeHint().width());
    }
    const QMargins margins = contentsMargins();
    return { m_minimumWidth + margins.left() + margins.right(), 0 };
}

bool BlockStackView::event(QEvent *event)
{
    // A block view changed its own size (a grown list, a palette or font change).
    if (event->type() == QEvent::LayoutRequest) {
        m_cachedHeightWidth = -1;
        layoutBlocks();
        updateGeometry();
        return true;
    }
    if (event->type() == QEvent::ContentsRectChange) {
        m_cachedHeightWidth = -1;
        layoutBlocks();
    }
    return QWidget::event(event);
}

void BlockStackView::resizeEvent(QResizeEvent *event)
{
    layoutBlocks();
    QWidget::resizeEvent(event);
}
