#pragma once

#include <QList>
#include <QString>
#include <QStringView>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// The lines of a growing paragraph that later text can no longer change move into blocks of
// their own, so that a streamed chunk lays out only the paragraph's last line again instead of
// all of it. A block break put in at the start of a wrapped line draws exactly what the
// unbroken paragraph draws, as long as the text around it and the width stay the same and the
// paragraph runs left to right (the directions of mixed text are resolved across the whole
// paragraph); a break is taken out again as soon as a change comes near it. Positions in the text
// count no breaks; positions in the document count one character for each.
class SettledLines
{
public:
    explicit SettledLines(QTextDocument &document);

    int documentPosition(int textPosition) const;
    int textPosition(int documentPosition) const;
    bool hasBreaks() const { return !m_breaks.isEmpty(); }

    // Inside the cursor's edit block, before the text from `textPosition` on is replaced,
    // takes out the breaks the change may move; true when it took out none, so that the
    // document is still laid out as the change found it.
    bool keepBreaksBefore(QTextCursor &cursor, int textPosition);
    // Then, with the document laid out at the width it is drawn at: a break above the last
    // line, when the change leaves the first word of that line as it is or adds to it.
    void addBreak(QTextCursor &cursor, int textPosition);
    // Takes every break out, for a new width.
    void removeBreaks();
    // The document has been cleared.
    void forgetBreaks() { m_breaks.clear(); }
    // `text`, the document's text from `start`, without the breaks.
    QString withoutBreaks(QString text, int start) const;
    // Whether the text runs left to right throughout: it has left-to-right letters and no
    // right-to-left ones, no Arabic digits and no explicit direction marks.
    static bool isLeftToRightOnly(QStringView text);

private:
    int breakPosition(qsizetype index) const { return m_breaks[index] + int(index); }
    // Where the word that starts `offset` characters into the block ends, as a position in
    // the text; the block starts at `textPosition`.
    static int wordEnd(const QTextBlock &block, int offset, int textPosition);
    bool isSettled(qsizetype index, int changePosition) const;

    QTextDocument &m_document;
    QList<int> m_breaks; // text positions of the lines that start a block of ours, ascending
};
