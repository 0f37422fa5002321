#pragma once

#include "views/markdown/MarkdownBlock.h"

class QWidget;

namespace markdown {

// The widget that shows one block, not yet shown.
QWidget *createBlockView(const MarkdownBlock &block, QWidget *parent);

// False for a block that shows nothing (a table of separator lines only, an empty quote).
bool isShownBlock(const MarkdownBlock &block);

// Brings a view made for `shown` up to `block` in place; false when it cannot (another kind of
// block), and the caller replaces the view.
bool updateBlockView(QWidget *view, const MarkdownBlock &shown, const MarkdownBlock &block);

} // namespace markdown
