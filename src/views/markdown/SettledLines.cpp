#include "views/markdown/SettledLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

bool SettledLines::isLeftToRightOnly(QStringView text)
{
    bool hasLeftToRight = false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            hasLeftToRight = true;
            break;
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
            return false;
        default:
            break;
        }
    }
    return hasLeftToRight;
}

SettledLines::SettledLines(QTextDocument &document)
    : m_document(document)
{ }

int SettledLines::documentPosition(int textPosition) const
{
    const auto breaksUpTo = std::upper_bound(m_breaks.cbegin(), m_breaks.cend(), textPosition);
    return textPosition + int(breaksUpTo - m_breaks.cbegin());
}

int SettledLines::wordEnd(const QTextBlock &block, int offset, int textPosition)
{
    const QString text = block.text();
    const auto space =
        std::find_if(text.cbegin() + offset, text.cend(), [](QChar c) { return c.isSpace(); });
    return textPosition + int(space - (text.cbegin() + offset));
}

int SettledLines::textPosition(int documentPosition) const
{
    // The breaks' document positions grow with their index.
    qsizetype before = 0;
    qsizetype after = m_breaks.size();
    while (before < after) {
        const qsizetype middle = (before + after) / 2;
        if (breakPosition(middle) < documentPosition)
            before = middle + 1;
        else
            after = middle;
    }
    return documentPosition - int(before);
}

bool SettledLines::isSettled(qsizetype index, int changePosition) const
{
    // The line above a break ended there because the first word after it did not fit; that
    // holds while the word is left as it is, or only grows at the end of the text.
    const QTextBlock block = m_document.findBlock(breakPosition(index) + 1);
    return wordEnd(block, 0, m_breaks[index]) <= changePosition;
}

bool SettledLines::keepBreaksBefore(QTextCursor &cursor, int changePosition)
{
    // Breaks from the change on go; of those before it, only the last one can see its first
    // word changed: each one's first word ends at the space before the next break.
    qsizetype kept =
        std::lower_bound(m_breaks.cbegin(), m_breaks.cend(), changePosition) - m_breaks.cbegin();
    if (kept > 0 && !isSettled(kept - 1, changePosition))
        --kept;
    if (kept == m_breaks.size())
        return true;
    for (qsizetype i = m_breaks.size() - 1; i >= kept; --i) {
        cursor.setPosition(breakPosition(i));
        cursor.deleteChar();
    }
    m_breaks.resize(kept);
    return false;
}

void SettledLines::addBreak(QTextCursor &cursor, int changePosition)
{
    // Only the last line stays in the last block, broken off where the line above ended at a
    // space.
    const QTextBlock last = m_document.lastBlock();
    const QTextLayout *layout = last.layout();
    if (layout->lineCount() < 2)
        return;
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    const int documentStart = last.position() + line.textStart();
    const int textStart = documentStart - int(m_breaks.size());
    // Split paragraphs set mixed directions apart at the split: only text that runs left to
    // right throughout is drawn the same either way.
    if (wordEnd(last, line.textStart(), textStart) > changePosition
        || !m_document.characterAt(documentStart - 1).isSpace() || !isLeftToRightOnly(last.text()))
        return;
    QTextBlockFormat format = last.blockFormat();
    format.setLayoutDirection(last.textDirection());
    cursor.setPosition(documentStart);
    cursor.insertBlock(format, cursor.charFormat());
    m_breaks.append(textStart);
}

void SettledLines::removeBreaks()
{
    if (m_breaks.isEmpty())
        return;
    QTextCursor cursor(&m_document);
    cursor.beginEditBlock();
    for (qsizetype i = m_breaks.size() - 1; i >= 0; --i) {
        cursor.setPosition(breakPosition(i));
        cursor.deleteChar();
    }
    cursor.endEditBlock();
    m_breaks.clear();
}

QString SettledLines::withoutBreaks(QString text, int start) const
{
    for (qsizetype i = m_breaks.size() - 1; i >= 0; --i) {
        const int offset = breakPosition(i) - start;
        if (offset >= 0 && offset < text.size())
            text.remove(offset, 1);
    }
    return text;
}
