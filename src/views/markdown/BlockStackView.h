#pragma once

#include "views/markdown/MarkdownBlock.h"

#include <QList>
#include <QWidget>

class OmissionNote;

// Blocks stacked 8 pixels apart inside the contents margins, one view each. It takes the width
// it is offered and exactly the height its content needs. New blocks that extend the shown ones
// keep the views of the blocks that did not change, so a streamed chunk costs about the size of
// the last block. More blocks than a popup can hold show the first ones and a note.
class BlockStackView : public QWidget
{
    Q_OBJECT

public:
    explicit BlockStackView(QWidget *parent = nullptr);

    // The views of the first `unchangedCount` blocks are known to show them already.
    void setBlocks(const QList<MarkdownBlock> &blocks, qsizetype unchangedCount = 0);
    QList<MarkdownBlock> blocks() const { return m_blocks; }
    OmissionNote *omissionNote() const { return m_note; }
    int blockViewCount() const { return int(m_blockViews.size()); }
    QWidget *blockView(int index) const { return m_blockViews.at(index); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int blockSpacing = 8;
    static constexpr int maxShownBlocks = 500;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateBlockViews(const QList<MarkdownBlock> &blocks, qsizetype unchangedCount);
    QWidget *createBlockView(const MarkdownBlock &block);
    void layoutBlocks();
    QList<QWidget *> stackedViews() const;

    QList<MarkdownBlock> m_blocks; // what the views show
    QList<QWidget *> m_blockViews;
    OmissionNote *m_note;
    mutable int m_minimumWidth = -1;
    mutable int m_cachedHeightWidth = -1;
    mutable int m_cachedHeight = 0;
};
