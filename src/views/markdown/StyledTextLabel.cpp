#include "views/markdown/StyledTextLabel.h"

#include "views/markdown/MarkdownStyle.h"
#include "views/widgets/DesktopStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace {

// Answers come from outside; a link may only send the user to a web page or a mail program.
bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

constexpr int hintWidth = 300;

} // namespace

StyledTextLabel::StyledTextLabel(QWidget *parent)
    : QWidget(parent)
    , m_document(new QTextDocument(this))
    , m_settledLines(*m_document)
    , m_baseFont(DesktopStyle::systemFont(13))
{
    m_document->setUndoRedoEnabled(false);
    m_document->setDocumentMargin(0);
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);
    m_document->setDefaultFont(m_baseFont);
    m_heightCache.fill({ -1, 0 });

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    // Text that grows by a line paints the new line, not the ones above; a new width wraps
    // everything anew (resizeEvent).
    setAttribute(Qt::WA_StaticContents);
}

void StyledTextLabel::setPlainText(const QString &text)
{
    if (m_isPlain && text == m_text)
        return;
    m_text = text;
    m_runs = text.isEmpty() ? QList<InlineRun>() : QList<InlineRun> { { text, {}, {} } };
    showRuns(Content::plain);
}

void StyledTextLabel::setRuns(const QList<InlineRun> &runs)
{
    if (!m_isPlain && runs == m_runs)
        return;
    m_text = inlinePlainText(runs);
    m_runs = runs;
    showRuns(Content::styled);
}

void StyledTextLabel::setBaseFont(const QFont &font)
{
    if (font == m_baseFont && font.pixelSize() == m_baseFont.pixelSize())
        return;
    m_baseFont = font;
    m_document->setDefaultFont(font);
    rebuildDocument();
}

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Lines longer than the limit end in an ellipsis: laying out one that has no break
// opportunity costs the square of its length.
QList<InlineRun> runsWithLinesCut(const QList<InlineRun> &runs, qsizetype limit)
{
    QList<InlineRun> shown;
    shown.reserve(runs.size());
    qsizetype lineLength = 0;
    bool cutting = false; // skipping the rest of a cut line
    for (const InlineRun &run : runs) {
        const QString &text = run.text;
        QString kept;
        bool changed = cutting;
        qsizetype keepFrom = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isLineBreak(text[i])) {
                if (cutting)
                    keepFrom = i;
                cutting = false;
                lineLength = 0;
            } else if (cutting) {
                continue;
            } else if (lineLength == limit) {
                kept += QStringView(text).mid(keepFrom, i - keepFrom);
                kept += QChar(0x2026);
                changed = true;
                cutting = true;
            } else {
                ++lineLength;
            }
        }
        if (!changed) {
            shown.append(run);
            continue;
        }
        if (!cutting)
            kept += QStringView(text).mid(keepFrom);
        if (!kept.isEmpty())
            shown.append({ kept, run.styles, run.link });
    }
    return shown;
}

} // namespace

void StyledTextLabel::showRuns(Content content)
{
    const QList<InlineRun> shown = runsWithLinesCut(m_runs, maxShownLineLength);
    const bool plain = content == Content::plain;
    if (plain != m_isPlain) {
        m_isPlain = plain;
        m_shownRuns = shown;
        rebuildDocument();
        return;
    }
    // A streamed paragraph mostly grows at its end: keep the text that is still the same in
    // the same style and replace only what follows it.
    qsizetype run = 0;
    int kept = 0;
    while (run < shown.size() && run < m_shownRuns.size() && shown[run] == m_shownRuns[run])
        kept += int(m_shownRuns[run++].text.size());
    qsizetype keptInRun = 0;
    if (run < shown.size() && run < m_shownRuns.size()
        && shown[run].styles == m_shownRuns[run].styles
        && shown[run].link == m_shownRuns[run].link) {
        const QString &before = m_shownRuns[run].text;
        const QString &after = shown[run].text;
        if (after.startsWith(before)) {
            keptInRun = before.size();
        } else {
            while (keptInRun < before.size() && keptInRun < after.size()
                   && before[keptInRun] == after[keptInRun])
                ++keptInRun;
        }
    }
    const int changedFrom = kept + int(keptInRun);
    const int linesFrom = unchangedBlockStart(m_settledLines.documentPosition(changedFrom));
    const QList<LineSpan> linesBefore = lineSpans(linesFrom);
    const qreal heightBefore = m_document->size().height();
    const bool wasLaidOutAtWidth = m_document->textWidth() == textWidthFor(width());
    QTextCursor cursor(m_document);
    // One edit: the document lays its paragraph out once, not once per run.
    cursor.beginEditBlock();
    if (m_settledLines.keepBreaksBefore(cursor, changedFrom) && wasLaidOutAtWidth)
        m_settledLines.addBreak(cursor, changedFrom);
    const int documentChangedFrom = m_settledLines.documentPosition(changedFrom);
    cursor.setPosition(documentChangedFrom);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (qsizetype i = run; i < shown.size(); ++i)
        insertRun(cursor, i == run ? shown[i].text.mid(keptInRun) : shown[i].text, shown[i]);
    cursor.endEditBlock();
    keepGlyphs(linesFrom);
    m_shownRuns = shown;
    const int anchor = m_anchor;
    const int position = m_position;
    // Text that grows within its lines keeps the label's height: the layouts around it need
    // not be asked again, which would cost every block of the answer a look.
    contentChanged(wasLaidOutAtWidth && m_document->size().height() == heightBefore
                       ? Height::kept
                       : Height::changed);
    // A grown paragraph repaints what its change reaches, not the lines above it; a
    // selection cut short by the edit shows everywhere, and so does a text last laid out at
    // another width than the one it is drawn at.
    if (anchor == m_anchor && position == m_position && wasLaidOutAtWidth)
        update(changedRegion(linesFrom, linesBefore, heightBefore, documentChangedFrom));
    else
        update();
}

void StyledTextLabel::insertRun(QTextCursor &cursor, const QString &text, const InlineRun &run)
{
    if (m_isPlain)
        cursor.insertText(text, QTextCharFormat());
    else
        cursor.insertText(text, markdown::runFormat(run, m_baseFont, palette()));
}

void StyledTextLabel::rebuildDocument()
{
    m_document->clear();
    m_settledLines.forgetBreaks();
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    for (const InlineRun &run : std::as_const(m_shownRuns))
        insertRun(cursor, run.text, run);
    cursor.endEditBlock();
    keepGlyphs(0);
    contentChanged(Height::changed);
    update();
}

void StyledTextLabel::contentChanged(Height height)
{
    const int length = textLength();
    m_anchor = qMin(m_anchor, length);
    m_position = qMin(m_position, length);
    // Heights at other widths than the label's are unknown now; its own is the document's.
    m_heightCache.fill({ -1, 0 });
    if (height == Height::changed) {
        updateGeometry();
        return;
    }
    m_heightCache[0] = { width(), heightOfDocument() };
    m_nextCacheSlot = 1;
}

int StyledTextLabel::unchangedBlockStart(int documentPosition) const
{
    // A change takes out at most the break at the start of its own block (SettledLines): the
    // block above stays where it starts, and so do all the lines above it.
    const QTextBlock block = m_document->findBlock(documentPosition);
    return block.previous().isValid() ? block.previous().position() : block.position();
}

QList<StyledTextLabel::LineSpan> StyledTextLabel::lineSpans(int from) const
{
    QList<LineSpan> spans;
    for (QTextBlock block = m_document->findBlock(from); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const qreal top = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            spans.append({ block.position() + line.textStart(), line.textLength(), top + line.y(),
                           line.ascent(), line.height() });
        }
    }
    return spans;
}

QRegion StyledTextLabel::changedRegion(int linesFrom, const QList<LineSpan> &before,
                                       qreal heightBefore, int position) const
{
    // A line that starts and ends where it did, before the changed text, looks as it did;
    // everything from the first other line down may have moved, wrapped or changed.
    const QList<LineSpan> after = lineSpans(linesFrom);
    qsizetype same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same]
           && after[same].start + after[same].length <= position)
        ++same;
    const qreal height = qMax(heightBefore, m_document->size().height());
    qreal top = height;
    if (same < after.size())
        top = after[same].top;
    if (same < before.size())
        top = qMin(top, before[same].top);
    const QRect contents = contentsRect();
    const auto band = [&](qreal from, qreal to, int left) {
        const int y = contents.top() + int(std::floor(from));
        return QRect(left, y, width() - left, contents.top() + int(std::ceil(to)) - y);
    };
    // The first changed line, where it stays in place, repaints only from the word the change
    // is in to its end: a token adds a few letters, not a line.
    if (same < before.size() && same < after.size() && before[same].isPlacedAs(after[same])) {
        if (const std::optional<qreal> x = unchangedUpTo(after[same], position)) {
            const qreal bottom = after[same].top + after[same].height;
            const int left = qMax(0, contents.left() + int(std::floor(*x)));
            return QRegion(band(after[same].top, bottom, left)) + band(bottom, height, 0);
        }
    }
    return band(top, height, 0);
}

std::optional<qreal> StyledTextLabel::unchangedUpTo(const LineSpan &line, int position) const
{
    // Only a line set left to right and aligned left keeps its letters in place when its end
    // changes; shaping may join or reorder the letters of one word, so the word starts over.
    const QTextBlock block = m_document->findBlock(line.start);
    if (block.textDirection() != Qt::LeftToRight
        || (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft)
        return std::nullopt;
    const int lineEnd = line.start + line.length;
    const QString text = block.text().sliced(line.start - block.position(), line.length);
    if (!SettledLines::isLeftToRightOnly(text))
        return std::nullopt;
    int wordStart = qBound(line.start, position, lineEnd);
    while (wordStart > line.start && !text[wordStart - 1 - line.start].isSpace())
        --wordStart;
    const QTextLine textLine = block.layout()->lineForTextPosition(wordStart - block.position());
    // Letters may reach a little to the left of where they start (italics, side bearings).
    return textLine.cursorToX(wordStart - block.position()) - line.height / 2;
}

void StyledTextLabel::keepGlyphs(int from) const
{
    // A layout frees its shaped glyphs once laid out unless told otherwise, and every paint
    // would shape its lines again. The blocks before `from` were told when they were new.
    for (QTextBlock block = m_document->findBlock(from); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}

qreal StyledTextLabel::textWidthFor(int width) const
{
    const QMargins margins = contentsMargins();
    return qMax(1, width - margins.left() - margins.right());
}

void StyledTextLabel::layoutForWidth(int width) const
{
    const qreal textWidth = textWidthFor(width);
    if (m_document->textWidth() == textWidth)
        return;
    // Lines settled at one width are not those of another.
    m_settledLines.removeBreaks();
    m_document->setTextWidth(textWidth);
}

int StyledTextLabel::heightOfDocument() const
{
    const QMargins margins = contentsMargins();
    return int(std::ceil(m_document->size().height())) + margins.top() + margins.bottom();
}

int StyledTextLabel::heightForWidth(int width) const
{
    // Layouts ask for several widths (size hints, the width with and without a scroll bar);
    // each miss lays the whole text out again, so a few widths are remembered.
    for (const auto &[cachedWidth, cachedHeight] : m_heightCache) {
        if (cachedWidth == width)
            return cachedHeight;
    }
    layoutForWidth(width);
    const int height = heightOfDocument();
    m_heightCache[m_nextCacheSlot] = { width, height };
    m_nextCacheSlot = (m_nextCacheSlot + 1) % int(m_heightCache.size());
    return height;
}

QSize StyledTextLabel::sizeHint() const
{
    // Asked at any other width than its own, the label would lay its text out again; its
    // height comes from heightForWidth anyway.
    const int width = this->width() > 1 ? this->width() : hintWidth;
    return { width, heightForWidth(width) };
}

QSize StyledTextLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int lineHeight = int(std::ceil(QFontMetricsF(m_baseFont).height()));
    return { margins.left() + margins.right() + 1, margins.top() + margins.bottom() + lineHeight };
}

QString StyledTextLabel::selectedText() const
{
    if (!hasSelectedText())
        return {};
    const QTextCursor cursor = selectionCursor();
    QString text = m_settledLines.withoutBreaks(cursor.selectedText(), cursor.selectionStart());
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void StyledTextLabel::setSelection(int start, int length)
{
    const int end = textLength();
    m_anchor = qBound(0, start, end);
    m_position = qBound(0, start + length, end);
    update();
}

void StyledTextLabel::selectAll()
{
    setSelection(0, textLength());
}

int StyledTextLabel::textLength() const
{
    return m_settledLines.textPosition(m_document->characterCount() - 1);
}

QTextCursor StyledTextLabel::selectionCursor() const
{
    QTextCursor cursor(m_document);
    cursor.setPosition(m_settledLines.documentPosition(m_anchor));
    cursor.setPosition(m_settledLines.documentPosition(m_position), QTextCursor::KeepAnchor);
    return cursor;
}

void StyledTextLabel::clearSelection()
{
    if (!hasSelectedText())
        return;
    m_anchor = m_position;
    update();
}

void StyledTextLabel::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void StyledTextLabel::paintEvent(QPaintEvent *event)
{
    layoutForWidth(width());
    QPainter painter(this);
    const QRect contents = contentsRect();
    painter.translate(contents.topLeft());

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, DesktopStyle::primaryText(palette()));
    // Lines outside the repainted part are not drawn at all.
    context.clip = QRectF(event->rect().translated(-contents.topLeft()));
    if (hasSelectedText()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = selectionCursor();
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    m_document->documentLayout()->draw(&painter, context);
}

int StyledTextLabel::cursorPositionAt(const QPointF &position) const
{
    layoutForWidth(width());
    const int hit = m_document->documentLayout()->hitTest(
        position - QPointF(contentsRect().topLeft()), Qt::FuzzyHit);
    return m_settledLines.textPosition(qMax(0, hit));
}

QString StyledTextLabel::linkAt(const QPointF &position) const
{
    layoutForWidth(width());
    return m_document->documentLayout()->anchorAt(position - QPointF(contentsRect().topLeft()));
}

void StyledTextLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedLink = linkAt(event->position());
    const int position = cursorPositionAt(event->position());
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = position;
    m_position = position;
    m_selecting = true;
    update();
}

void StyledTextLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QTextCursor cursor(m_document);
    cursor.setPosition(m_settledLines.documentPosition(cursorPositionAt(event->position())));
    cursor.select(QTextCursor::WordUnderCursor);
    m_anchor = m_settledLines.textPosition(cursor.anchor());
    m_position = m_settledLines.textPosition(cursor.position());
    m_pressedLink.clear();
    update();
}

void StyledTextLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        m_position = cursorPositionAt(event->position());
        update();
    }
    setCursor(linkAt(event->position()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

void StyledTextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_selecting = false;
    if (hasSelectedText()) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection())
            clipboard->setText(selectedText(), QClipboard::Selection);
    } else if (!m_pressedLink.isEmpty() && linkAt(event->position()) == m_pressedLink) {
        activateLink(m_pressedLink);
    }
    m_pressedLink.clear();
}

void StyledTextLabel::activateLink(const QString &link)
{
    emit linkActivated(link);
    const QUrl url(link);
    if (isOpenableLink(url))
        QDesktopServices::openUrl(url);
}

void StyledTextLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else {
        QWidget::keyPressEvent(event); // leaves Escape and the rest to the popup
    }
}

void StyledTextLabel::focusOutEvent(QFocusEvent *event)
{
    // One selection at a time across the answer's blocks; the context menu keeps it.
    if (event->reason() != Qt::PopupFocusReason)
        clearSelection();
    QWidget::focusOutEvent(event);
}

void StyledTextLabel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("Copy"), this, &StyledTextLabel::copy);
    copyAction->setEnabled(hasSelectedText());
    copyAction->setShortcut(QKeySequence::Copy);
    QAction *selectAllAction = menu.addAction(tr("Select All"), this, &StyledTextLabel::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

void StyledTextLabel::resizeEvent(QResizeEvent *event)
{
    if (event->size().width() != event->oldSize().width())
        update();
    QWidget::resizeEvent(event);
}

void StyledTextLabel::changeEvent(QEvent *event)
{
    // Link colours are baked into the character formats.
    if (event->type() == QEvent::PaletteChange && !m_isPlain)
        rebuildDocument();
    else if (event->type() == QEvent::ContentsRectChange) {
        contentChanged(Height::changed);
        update();
    }
    QWidget::changeEvent(event);
}
