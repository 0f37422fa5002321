#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One item of a list block, at its depth: 0 for the list's own items, 1 for the items nested
// under one of those, and so on. Nested items may be of the other kind than their list.
struct MarkdownListItem
{
    QString text; // raw inline Markdown
    int depth = 0;
    bool isNumbered = false;

    bool operator==(const MarkdownListItem &other) const = default;
};

// One renderable block of an answer. A plain value: the view compares blocks to find what changed.
struct MarkdownBlock
{
    enum class Kind { heading, paragraph, bulletList, numberedList, codeBlock, table, quote };

    Kind kind = Kind::paragraph;
    int level = 0; // headings: 1 to 3
    QString text; // heading text or paragraph source line, both inline Markdown
    QList<MarkdownListItem> items;
    QString code;
    QString language; // lower case, may be empty
    QStringList headers; // untrimmed cells
    QList<QStringList> rows; // untrimmed cells; any number per row
    int columnCount = 0;
    QList<MarkdownBlock> children; // the blocks inside a quote

    // Every field; not defaulted, since the comparison of `children` needs this one.
    bool operator==(const MarkdownBlock &other) const;

    static MarkdownBlock heading(int level, const QString &text);
    static MarkdownBlock paragraph(const QString &text);
    static MarkdownBlock bulletList(const QList<MarkdownListItem> &items);
    static MarkdownBlock numberedList(const QList<MarkdownListItem> &items);
    static MarkdownBlock codeBlock(const QString &code, const QString &language);
    static MarkdownBlock table(const QStringList &headers, const QList<QStringList> &rows);
    static MarkdownBlock quote(const QList<MarkdownBlock> &children);
};

// Code block languages that get no label.
QSet<QString> markdownHiddenLanguages();
