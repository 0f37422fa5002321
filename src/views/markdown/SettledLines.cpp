#include "views/markdown/SettledLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// Whether the text fixes the direction of its paragraph (the first strong character does), so
// that a block of the paragraph's later lines can be given the same direction.
bool hasStrongDirection(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL;
    });
}

} // namespace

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
    qsizetype before = 0;
    while (before < m_breaks.size() && breakPosition(before) < documentPosition)
        ++before;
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
    qsizetype kept = 0;
    while (kept < m_breaks.size() && isSettled(kept, changePosition))
        ++kept;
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
    if (wordEnd(last, line.textStart(), textStart) > changePosition
        || !m_document.characterAt(documentStart - 1).isSpace()
        || !hasStrongDirection(QStringView(last.text()).left(line.textStart())))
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
