#include "views/markdown/MarkdownBlock.h"

bool MarkdownBlock::operator==(const MarkdownBlock &other) const
{
    return kind == other.kind && level == other.level && text == other.text && items == other.items
        && code == other.code && language == other.language && headers == other.headers
        && rows == other.rows && columnCount == other.columnCount && children == other.children;
}

MarkdownBlock MarkdownBlock::heading(int level, const QString &text)
{
    MarkdownBlock block;
    block.kind = Kind::heading;
    block.level = level;
    block.text = text;
    return block;
}

MarkdownBlock MarkdownBlock::paragraph(const QString &text)
{
    MarkdownBlock block;
    block.kind = Kind::paragraph;
    block.text = text;
    return block;
}

MarkdownBlock MarkdownBlock::bulletList(const QList<MarkdownListItem> &items)
{
    MarkdownBlock block;
    block.kind = Kind::bulletList;
    block.items = items;
    return block;
}

MarkdownBlock MarkdownBlock::numberedList(const QList<MarkdownListItem> &items)
{
    MarkdownBlock block;
    block.kind = Kind::numberedList;
    block.items = items;
    return block;
}

MarkdownBlock MarkdownBlock::codeBlock(const QString &code, const QString &language)
{
    MarkdownBlock block;
    block.kind = Kind::codeBlock;
    block.code = code;
    block.language = language;
    return block;
}

MarkdownBlock MarkdownBlock::table(const QStringList &headers, const QList<QStringList> &rows)
{
    MarkdownBlock block;
    block.kind = Kind::table;
    block.headers = headers;
    block.rows = rows;
    block.columnCount = int(headers.size());
    return block;
}

MarkdownBlock MarkdownBlock::quote(const QList<MarkdownBlock> &children)
{
    MarkdownBlock block;
    block.kind = Kind::quote;
    block.children = children;
    return block;
}

QSet<QString> markdownHiddenLanguages()
{
    static const QSet<QString> languages { QStringLiteral("markdown"),  QStringLiteral("md"),
                                           QStringLiteral("text"),      QStringLiteral("txt"),
                                           QStringLiteral("plaintext"), QString() };
    return languages;
}
