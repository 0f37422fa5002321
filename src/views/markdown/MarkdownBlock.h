#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One renderable block of an answer. A plain value: the view compares blocks to find what changed.
struct MarkdownBlock
{
    enum class Kind { heading, paragraph, bulletList, numberedList, codeBlock, table };

    Kind kind = Kind::paragraph;
    int level = 0; // headings: 1 to 3
    QString text; // heading text or paragraph source line, both inline Markdown
    QStringList items; // list items, raw inline Markdown
    QString code;
    QString language; // lower case, may be empty
    QStringList headers; // untrimmed cells
    QList<QStringList> rows; // untrimmed cells; any number per row
    int columnCount = 0;

    bool operator==(const MarkdownBlock &other) const = default;

    static MarkdownBlock heading(int level, const QString &text);
    static MarkdownBlock paragraph(const QString &text);
    static MarkdownBlock bulletList(const QStringList &items);
    static MarkdownBlock numberedList(const QStringList &items);
    static MarkdownBlock codeBlock(const QString &code, const QString &language);
    static MarkdownBlock table(const QStringList &headers, const QList<QStringList> &rows);
};

// Code block languages that get no label.
QSet<QString> markdownHiddenLanguages();
