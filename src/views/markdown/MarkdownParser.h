#pragma once

#include "views/markdown/MarkdownBlock.h"

#include <QList>
#include <QString>
#include <QStringList>

// Splits an answer into blocks: headings, paragraphs, bullet and numbered lists (with items
// nested by indentation), fenced code, pipe tables and quotes, which hold blocks. Line-oriented;
// fenced Markdown is inlined.
QList<MarkdownBlock> parseMarkdownContent(const QString &markdown);

// Builds a table block from its lines; separator lines are dropped wherever they stand.
MarkdownBlock parseTable(const QStringList &lines);

// Splits one table line into its (untrimmed) cells.
QStringList parseTableRow(const QString &line);

namespace markdown {

// Items nested deeper than this are kept at this depth.
constexpr int maxListDepth = 5;
// A quote marker inside this many quotes is text.
constexpr int maxQuoteDepth = 5;

// Where a block rule was applied: the line and how many blocks existed before it. Parsing can
// restart at any checkpoint, since no state crosses a rule.
struct ParseCheckpoint
{
    qsizetype line = 0;
    qsizetype blockCount = 0;
};

// Applies the block rules from line `start` on, appending to `blocks` and, when given, recording
// a checkpoint before each rule.
void parseMarkdownLines(const QStringList &lines, qsizetype start, QList<MarkdownBlock> &blocks,
                        QList<ParseCheckpoint> *checkpoints = nullptr);

} // namespace markdown
