#pragma once

#include "views/markdown/MarkdownBlock.h"

class QWidget;

namespace markdown {

// The widget that shows one block.
QWidget *createBlockView(const MarkdownBlock &block, QWidget *parent);

// Brings a view made for `shown` up to `block` in place; false when it cannot (another kind of
// block), and the caller replaces the view.
bool updateBlockView(QWidget *view, const MarkdownBlock &shown, const MarkdownBlock &block);

} // namespace markdown
