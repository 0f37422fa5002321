#include "views/markdown/IncrementalMarkdownParser.h"

#include <algorithm>

const QList<MarkdownBlock> &IncrementalMarkdownParser::parse(const QString &markdown)
{
    if (!m_hasParsed || !markdown.startsWith(m_markdown)) {
        parseAll(markdown);
        return m_blocks;
    }
    if (markdown.size() == m_markdown.size()) {
        m_unchangedBlockCount = m_blocks.size();
        return m_blocks;
    }

    // Only the old last line and what follows it can differ. A rule reads its own lines and at
    // most the line after them, so every rule that started before the last checkpoint below
    // that line read unchanged lines only.
    const qsizetype changedLine = m_lines.size() - 1;
    auto restart = std::lower_bound(m_checkpoints.begin(), m_checkpoints.end(), changedLine,
                                    [](const markdown::ParseCheckpoint &checkpoint,
                                       qsizetype line) { return checkpoint.line < line; });
    if (restart != m_checkpoints.begin())
        --restart;
    const markdown::ParseCheckpoint from =
        restart == m_checkpoints.end() ? markdown::ParseCheckpoint {} : *restart;
    m_checkpoints.erase(restart, m_checkpoints.end());
    m_blocks.resize(from.blockCount);

    m_lines.removeLast();
    m_lines.append(markdown.mid(m_lastLineStart).split(u'\n'));
    m_lastLineStart = markdown.lastIndexOf(u'\n') + 1;
    m_markdown = markdown;

    markdown::parseMarkdownLines(m_lines, from.line, m_blocks, &m_checkpoints);
    m_unchangedBlockCount = from.blockCount;
    return m_blocks;
}

void IncrementalMarkdownParser::parseAll(const QString &markdown)
{
    m_hasParsed = true;
    m_markdown = markdown;
    m_lines = markdown.split(u'\n');
    m_lastLineStart = markdown.lastIndexOf(u'\n') + 1;
    m_checkpoints.clear();
    m_blocks.clear();
    markdown::parseMarkdownLines(m_lines, 0, m_blocks, &m_checkpoints);
    m_unchangedBlockCount = 0;
}
