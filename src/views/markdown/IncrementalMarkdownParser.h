#pragma once

#include "views/markdown/MarkdownBlock.h"
#include "views/markdown/MarkdownParser.h"

#include <QList>
#include <QString>
#include <QStringList>

// Gives the same blocks as parseMarkdownContent, but when a text only grows at its end (a
// streamed answer) it re-reads only from the last block whose rule could have looked at the
// changed line, so a chunk costs about the size of the last block instead of the whole answer.
class IncrementalMarkdownParser
{
public:
    const QList<MarkdownBlock> &parse(const QString &markdown);

    // Blocks before this index are known to be unchanged by the last parse().
    qsizetype unchangedBlockCount() const { return m_unchangedBlockCount; }

private:
    void parseAll(const QString &markdown);

    QString m_markdown;
    QStringList m_lines;
    qsizetype m_lastLineStart = 0; // offset of the last line in m_markdown
    QList<markdown::ParseCheckpoint> m_checkpoints;
    QList<MarkdownBlock> m_blocks;
    qsizetype m_unchangedBlockCount = 0;
    bool m_hasParsed = false;
};
