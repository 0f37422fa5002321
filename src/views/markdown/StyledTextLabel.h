#pragma once

#include "views/markdown/InlineRun.h"
#include "views/markdown/SettledLines.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QTextCursor;
class QTextDocument;

// Wrapped, selectable text of one block: a paragraph, heading, list item, table cell or code.
// It takes the width it is given and reports the height the text needs at that width. Long
// words break anywhere, so nothing forces the popup wider. Links open in the browser. A line
// longer than maxShownLineLength is shown up to there, with an ellipsis. Text that extends the
// current text is appended, not laid out anew, and only the lines it changed are repainted.
class StyledTextLabel : public QWidget
{
    Q_OBJECT

public:
    explicit StyledTextLabel(QWidget *parent = nullptr);

    // Literal text.
    void setPlainText(const QString &text);
    void setRuns(const QList<InlineRun> &runs);
    QString text() const { return m_text; }
    QList<InlineRun> runs() const { return m_isPlain ? QList<InlineRun>() : m_runs; }

    void setBaseFont(const QFont &font);
    QFont baseFont() const { return m_baseFont; }
    const QTextDocument *document() const { return m_document; }
    // Positions in the text (text(), the selection) and in document() differ where a streamed
    // paragraph keeps its settled lines in blocks of their own.
    int documentPosition(int textPosition) const
    {
        return m_settledLines.documentPosition(textPosition);
    }
    int textPosition(int documentPosition) const
    {
        return m_settledLines.textPosition(documentPosition);
    }

    bool hasSelectedText() const { return m_anchor != m_position; }
    int selectionStart() const { return qMin(m_anchor, m_position); }
    int selectionEnd() const { return qMax(m_anchor, m_position); }
    QString selectedText() const;
    void setSelection(int start, int length);
    void selectAll();
    void clearSelection();
    void copy() const;

    static constexpr qsizetype maxShownLineLength = 8192;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void linkActivated(const QString &link);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Content { plain, styled };
    enum class Height { kept, changed };
    // One laid-out line: where its text starts in the document, its length and its place.
    struct LineSpan
    {
        int start;
        int length;
        qreal top;
        qreal ascent;
        qreal height;
        friend bool operator==(const LineSpan &, const LineSpan &) = default;
        // Starts at the same place with the same baseline, whatever its length.
        bool isPlacedAs(const LineSpan &other) const
        {
            return start == other.start && top == other.top && ascent == other.ascent
                && height == other.height;
        }
    };

    void showRuns(Content content);
    void insertRun(QTextCursor &cursor, const QString &text, const InlineRun &run);
    void rebuildDocument();
    void contentChanged(Height height);
    // Where the lines start that a change from `documentPosition` on may move.
    int unchangedBlockStart(int documentPosition) const;
    // The lines of the blocks from the one at `from` on.
    QList<LineSpan> lineSpans(int from) const;
    // The part of the label to repaint after the text from `position` on changed; `before`
    // are the lines from `linesFrom` on as they were.
    QRegion changedRegion(int linesFrom, const QList<LineSpan> &before, qreal heightBefore,
                          int position) const;
    // Where on `line` the pixels a change from `position` on can reach begin, when the
    // letters before it stay where they are.
    std::optional<qreal> unchangedUpTo(const LineSpan &line, int position) const;
    int heightOfDocument() const;
    void keepGlyphs(int from) const;
    int textLength() const;
    QTextCursor selectionCursor() const;
    qreal textWidthFor(int width) const;
    void layoutForWidth(int width) const;
    int cursorPositionAt(const QPointF &position) const;
    QString linkAt(const QPointF &position) const;
    void activateLink(const QString &link);

    QTextDocument *m_document;
    mutable SettledLines m_settledLines;
    QFont m_baseFont;
    QString m_text;
    QList<InlineRun> m_runs;
    QList<InlineRun> m_shownRuns; // what the document holds: m_runs with long lines cut
    bool m_isPlain = true;
    mutable std::array<std::pair<int, int>, 4> m_heightCache {}; // width, height
    mutable int m_nextCacheSlot = 0;
    // The selection, as positions in the text (the document's less the breaks of
    // m_settledLines).
    int m_anchor = 0;
    int m_position = 0;
    bool m_selecting = false;
    QString m_pressedLink;
};
