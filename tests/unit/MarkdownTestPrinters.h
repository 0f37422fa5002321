#pragma once

#include "views/markdown/InlineRun.h"
#include "views/markdown/MarkdownBlock.h"

#include <ostream>

// Readable failure messages for the Markdown value types.
inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[';
    for (const QString &item : list)
        *out << item << ',';
    *out << ']';
}

inline void PrintTo(const MarkdownListItem &item, std::ostream *out)
{
    *out << std::string(2 * qMax(0, item.depth), ' ') << (item.isNumbered ? "1. " : "- ")
         << item.text;
}

inline void PrintTo(const QList<MarkdownListItem> &items, std::ostream *out)
{
    *out << '[';
    for (const MarkdownListItem &item : items) {
        PrintTo(item, out);
        *out << ',';
    }
    *out << ']';
}

inline void PrintTo(const MarkdownBlock &block, std::ostream *out)
{
    static const char *const kinds[] = { "Heading",   "Paragraph", "BulletList", "NumberedList",
                                         "CodeBlock", "Table",     "Quote" };
    *out << kinds[int(block.kind)] << '{';
    switch (block.kind) {
    case MarkdownBlock::Kind::heading:
        *out << block.level << ' ' << block.text;
        break;
    case MarkdownBlock::Kind::paragraph:
        *out << block.text;
        break;
    case MarkdownBlock::Kind::bulletList:
    case MarkdownBlock::Kind::numberedList:
        PrintTo(block.items, out);
        break;
    case MarkdownBlock::Kind::codeBlock:
        *out << block.language << ' ' << block.code;
        break;
    case MarkdownBlock::Kind::table:
        *out << block.columnCount << ' ';
        PrintTo(block.headers, out);
        for (const QStringList &row : block.rows)
            PrintTo(row, out);
        break;
    case MarkdownBlock::Kind::quote:
        for (const MarkdownBlock &child : block.children)
            PrintTo(child, out);
        break;
    }
    *out << '}';
}

inline void PrintTo(const InlineRun &run, std::ostream *out)
{
    *out << run.text << " styles=" << int(run.styles) << " link=" << run.link;
}
