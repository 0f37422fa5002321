#pragma once

#include "views/markdown/BlockStackView.h"

// A quote: its blocks in the secondary text colour, set in from a bar on the leading side.
class QuoteBlockView : public BlockStackView
{
    Q_OBJECT

public:
    explicit QuoteBlockView(const QList<MarkdownBlock> &blocks, QWidget *parent = nullptr);

    static constexpr int barWidth = 3;
    static constexpr int barSpacing = 10; // between the bar and the blocks

    // Where the bar is drawn.
    QRect barRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColor();
    void applyMargins();
};
