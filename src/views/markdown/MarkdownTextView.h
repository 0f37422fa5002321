#pragma once

#include "views/markdown/IncrementalMarkdownParser.h"
#include "views/markdown/MarkdownBlock.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

// One answer rendered from Markdown: its blocks stacked 8 pixels apart. It takes the width it is
// offered and exactly the height its content needs, so a scroll area can scroll it. Setting a
// text that extends the previous one (a streamed answer) keeps the views of the blocks that did
// not change, so a chunk costs about the size of the last block. Texts are rendered at most
// once a frame, and only the latest: a stream that outpaces the screen costs no more. An answer
// of more blocks than a popup can hold shows the first ones and a note.
class OmissionNote;

class MarkdownTextView : public QWidget
{
    Q_OBJECT

public:
    explicit MarkdownTextView(QWidget *parent = nullptr);

    // Takes the text and renders it with the next frame (at once on the next turn of the event
    // loop when the last rendering is a frame ago); a newer text replaces one not yet shown.
    void setMarkdown(const QString &markdown);
    QString markdown() const { return m_markdown; }
    // Renders a text that is still waiting for its frame now.
    void renderPendingMarkdown();
    bool hasPendingMarkdown() const { return m_renderTimer.isActive(); }

    // What is rendered: the blocks of the text, with a view for each up to maxShownBlocks.
    QList<MarkdownBlock> blocks() const { return m_blocks; }
    OmissionNote *omissionNote() const { return m_note; }
    int blockViewCount() const { return int(m_blockViews.size()); }
    QWidget *blockView(int index) const { return m_blockViews.at(index); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int blockSpacing = 8;
    static constexpr int frameMilliseconds = 16;
    static constexpr int maxShownBlocks = 500;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void updateBlockViews(const QList<MarkdownBlock> &blocks);
    QWidget *createBlockView(const MarkdownBlock &block);
    void layoutBlocks();
    QList<QWidget *> stackedViews() const;

    IncrementalMarkdownParser m_parser;
    QString m_markdown; // the latest text, rendered or pending
    QTimer m_renderTimer;
    QElapsedTimer m_sinceRender;
    QList<MarkdownBlock> m_blocks; // what the views show
    QList<QWidget *> m_blockViews;
    OmissionNote *m_note;
    mutable int m_minimumWidth = -1;
    mutable int m_cachedHeightWidth = -1;
    mutable int m_cachedHeight = 0;
};
