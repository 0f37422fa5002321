#pragma once

#include "views/markdown/IncrementalMarkdownParser.h"
#include "views/markdown/MarkdownBlock.h"

#include <QList>
#include <QString>
#include <QWidget>

// One answer rendered from Markdown: its blocks stacked 8 pixels apart. It takes the width it is
// offered and exactly the height its content needs, so a scroll area can scroll it. Setting a
// text that extends the previous one (a streamed answer) keeps the views of the blocks that did
// not change, so a chunk costs about the size of the last block.
class MarkdownTextView : public QWidget
{
    Q_OBJECT

public:
    explicit MarkdownTextView(QWidget *parent = nullptr);

    void setMarkdown(const QString &markdown);
    QString markdown() const { return m_markdown; }

    QList<MarkdownBlock> blocks() const { return m_blocks; }
    int blockViewCount() const { return int(m_blockViews.size()); }
    QWidget *blockView(int index) const { return m_blockViews.at(index); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int blockSpacing = 8;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateBlockViews(const QList<MarkdownBlock> &blocks);
    void layoutBlocks();

    IncrementalMarkdownParser m_parser;
    QString m_markdown;
    QList<MarkdownBlock> m_blocks; // what the views show
    QList<QWidget *> m_blockViews;
    mutable int m_minimumWidth = -1;
    mutable int m_cachedHeightWidth = -1;
    mutable int m_cachedHeight = 0;
};
