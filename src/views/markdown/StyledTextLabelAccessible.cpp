#include "views/markdown/StyledTextLabelAccessible.h"

#include "views/markdown/StyledTextLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("StyledTextLabel") && object && object->isWidgetType())
        return new StyledTextLabelAccessible(static_cast<StyledTextLabel *>(object));
    return nullptr;
}
} // namespace

StyledTextLabelAccessible::StyledTextLabelAccessible(StyledTextLabel *label)
    : QAccessibleWidget(label, QAccessible::Paragraph)
{ }

void StyledTextLabelAccessible::install()
{
    // Qt keeps one entry per factory, however often it is installed.
    QAccessible::installFactory(&createInterface);
}

StyledTextLabel *StyledTextLabelAccessible::label() const
{
    return static_cast<StyledTextLabel *>(widget());
}

void *StyledTextLabelAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString StyledTextLabelAccessible::text(QAccessible::Text type) const
{
    // The label draws its text itself: without this the reader finds an empty filler.
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(type);
}

QAccessible::State StyledTextLabelAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.selectableText = true;
    state.multiLine = true;
    return state;
}

void StyledTextLabelAccessible::selection(int selectionIndex, int *startOffset,
                                          int *endOffset) const
{
    if (selectionIndex == 0 && label()->hasSelectedText()) {
        *startOffset = label()->selectionStart();
        *endOffset = label()->selectionEnd();
    } else {
        *startOffset = *endOffset = 0;
    }
}

int StyledTextLabelAccessible::selectionCount() const
{
    return label()->hasSelectedText() ? 1 : 0;
}

void StyledTextLabelAccessible::addSelection(int startOffset, int endOffset)
{
    // One selection at most: a new one replaces it.
    setSelection(0, startOffset, endOffset);
}

void StyledTextLabelAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        label()->clearSelection();
}

void StyledTextLabelAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int start = qBound(0, qMin(startOffset, endOffset), characterCount());
    const int end = qBound(0, qMax(startOffset, endOffset), characterCount());
    label()->setSelection(start, end - start);
}

int StyledTextLabelAccessible::cursorPosition() const
{
    return label()->selectionEnd();
}

void StyledTextLabelAccessible::setCursorPosition(int position)
{
    // The label has no caret of its own; an empty selection marks the place.
    label()->setSelection(qBound(0, position, characterCount()), 0);
}

QString StyledTextLabelAccessible::text(int startOffset, int endOffset) const
{
    const QString whole = label()->text();
    const int start = qBound(0, startOffset, int(whole.size()));
    const int end = endOffset < 0 ? int(whole.size()) : qBound(start, endOffset, int(whole.size()));
    return whole.mid(start, end - start);
}

int StyledTextLabelAccessible::characterCount() const
{
    return int(label()->text().size());
}

QRect StyledTextLabelAccessible::characterRect(int offset) const
{
    const QTextDocument *document = label()->document();
    const int position = label()->documentPosition(offset);
    const QTextBlock block = document->findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!block.isValid() || !layout)
        return {};
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    const qreal x = line.cursorToX(inBlock);
    const qreal nextX = line.cursorToX(inBlock + 1);
    const QPointF origin = layout->position() + QPointF(label()->contentsRect().topLeft());
    const QRectF local(origin + QPointF(qMin(x, nextX), line.y()),
                       QSizeF(qMax(1.0, qAbs(nextX - x)), line.height()));
    return QRect(label()->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

int StyledTextLabelAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPointF local = label()->mapFromGlobal(point) - label()->contentsRect().topLeft();
    return label()->textPosition(
        qMax(0, label()->document()->documentLayout()->hitTest(local, Qt::FuzzyHit)));
}

void StyledTextLabelAccessible::scrollToSubstring(int, int)
{
    // A label shows all of its text; the conversation around it does the scrolling.
}

QString StyledTextLabelAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
