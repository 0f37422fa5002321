#include "views/markdown/MarkdownBlockViews.h"

#include "views/markdown/BulletListView.h"
#include "views/markdown/CodeBlockView.h"
#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/MarkdownStyle.h"
#include "views/markdown/NumberedListView.h"
#include "views/markdown/QuoteBlockView.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/markdown/TableGridView.h"
#include "views/widgets/DesktopStyle.h"

#include <algorithm>

namespace markdown {
namespace {

QFont headingFont(int level)
{
    switch (level) {
    case 1:
        return DesktopStyle::systemFont(17, QFont::Bold);
    case 2:
        return DesktopStyle::systemFont(15, QFont::Bold);
    default:
        return DesktopStyle::systemFont(14, QFont::DemiBold);
    }
}

void showText(StyledTextLabel *label, const MarkdownBlock &block)
{
    label->setBaseFont(block.kind == MarkdownBlock::Kind::heading ? headingFont(block.level)
                                                                  : DesktopStyle::systemFont(13));
    label->setRuns(parseInlineMarkdown(block.text));
}

} // namespace

QWidget *createBlockView(const MarkdownBlock &block, QWidget *parent)
{
    QWidget *view = nullptr;
    switch (block.kind) {
    case MarkdownBlock::Kind::heading:
    case MarkdownBlock::Kind::paragraph: {
        auto *label = new StyledTextLabel(parent);
        showText(label, block);
        view = label;
        break;
    }
    case MarkdownBlock::Kind::bulletList:
        view = new BulletListView(block.items, parent);
        break;
    case MarkdownBlock::Kind::numberedList:
        view = new NumberedListView(block.items, parent);
        break;
    case MarkdownBlock::Kind::codeBlock:
        view = new CodeBlockView(block.code, block.language, markdownHiddenLanguages(), parent);
        break;
    case MarkdownBlock::Kind::table:
        view = new TableGridView(block.headers, block.rows, block.columnCount, parent);
        break;
    case MarkdownBlock::Kind::quote:
        view = new QuoteBlockView(block.children, parent);
        break;
    }
    return view;
}

bool isShownBlock(const MarkdownBlock &block)
{
    switch (block.kind) {
    case MarkdownBlock::Kind::table:
        return block.columnCount > 0;
    case MarkdownBlock::Kind::quote:
        return std::any_of(block.children.cbegin(), block.children.cend(), isShownBlock);
    default:
        return true;
    }
}

bool updateBlockView(QWidget *view, const MarkdownBlock &shown, const MarkdownBlock &block)
{
    const bool isText =
        block.kind == MarkdownBlock::Kind::heading || block.kind == MarkdownBlock::Kind::paragraph;
    if (shown.kind != block.kind && !isText)
        return false;
    switch (block.kind) {
    case MarkdownBlock::Kind::heading:
    case MarkdownBlock::Kind::paragraph:
        if (shown.kind != MarkdownBlock::Kind::heading
            && shown.kind != MarkdownBlock::Kind::paragraph)
            return false;
        showText(static_cast<StyledTextLabel *>(view), block);
        return true;
    case MarkdownBlock::Kind::bulletList:
    case MarkdownBlock::Kind::numberedList:
        static_cast<ListBlockView *>(view)->setItems(block.items);
        return true;
    case MarkdownBlock::Kind::codeBlock:
        static_cast<CodeBlockView *>(view)->setCode(block.code, block.language);
        return true;
    case MarkdownBlock::Kind::table:
        static_cast<TableGridView *>(view)->setTable(block.headers, block.rows, block.columnCount);
        view->setVisible(isShownBlock(block));
        return true;
    case MarkdownBlock::Kind::quote:
        static_cast<QuoteBlockView *>(view)->setBlocks(block.children);
        view->setVisible(isShownBlock(block));
        return true;
    }
    return false;
}

} // namespace markdown
