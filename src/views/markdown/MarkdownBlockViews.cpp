#include "views/markdown/MarkdownBlockViews.h"

#include "utilities/DesktopStyle.h"
#include "views/markdown/BulletListView.h"
#include "views/markdown/CodeBlockView.h"
#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/MarkdownStyle.h"
#include "views/markdown/NumberedListView.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/markdown/TableGridView.h"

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
    if (block.kind == MarkdownBlock::Kind::Heading) {
        label->setBaseFont(headingFont(block.level));
        label->setPlainText(block.text); // headings are shown literally
    } else {
        label->setBaseFont(DesktopStyle::systemFont(13));
        label->setRuns(parseInlineMarkdown(block.text));
    }
}

} // namespace

QWidget *createBlockView(const MarkdownBlock &block, QWidget *parent)
{
    QWidget *view = nullptr;
    switch (block.kind) {
    case MarkdownBlock::Kind::Heading:
    case MarkdownBlock::Kind::Paragraph: {
        auto *label = new StyledTextLabel(parent);
        showText(label, block);
        view = label;
        break;
    }
    case MarkdownBlock::Kind::BulletList:
        view = new BulletListView(block.items, parent);
        break;
    case MarkdownBlock::Kind::NumberedList:
        view = new NumberedListView(block.items, parent);
        break;
    case MarkdownBlock::Kind::CodeBlock:
        view = new CodeBlockView(block.code, block.language, markdownHiddenLanguages(), parent);
        break;
    case MarkdownBlock::Kind::Table:
        view = new TableGridView(block.headers, block.rows, block.columnCount, parent);
        break;
    }
    // Shown at once (a table of separators only shows nothing), so the layout counts it now.
    view->setVisible(block.kind != MarkdownBlock::Kind::Table || block.columnCount > 0);
    return view;
}

bool updateBlockView(QWidget *view, const MarkdownBlock &shown, const MarkdownBlock &block)
{
    const bool isText =
        block.kind == MarkdownBlock::Kind::Heading || block.kind == MarkdownBlock::Kind::Paragraph;
    if (shown.kind != block.kind && !isText)
        return false;
    switch (block.kind) {
    case MarkdownBlock::Kind::Heading:
    case MarkdownBlock::Kind::Paragraph:
        if (shown.kind != MarkdownBlock::Kind::Heading
            && shown.kind != MarkdownBlock::Kind::Paragraph)
            return false;
        showText(static_cast<StyledTextLabel *>(view), block);
        return true;
    case MarkdownBlock::Kind::BulletList:
    case MarkdownBlock::Kind::NumberedList:
        static_cast<ListBlockView *>(view)->setItems(block.items);
        return true;
    case MarkdownBlock::Kind::CodeBlock:
        static_cast<CodeBlockView *>(view)->setCode(block.code, block.language);
        return true;
    case MarkdownBlock::Kind::Table:
        static_cast<TableGridView *>(view)->setTable(block.headers, block.rows, block.columnCount);
        view->setVisible(block.columnCount > 0);
        return true;
    }
    return false;
}

} // namespace markdown
