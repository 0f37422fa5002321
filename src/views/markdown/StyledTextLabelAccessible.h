#pragma once

#include <QAccessibleWidget>

class StyledTextLabel;

// What a screen reader learns of a block of answer text: a read-only paragraph whose name
// and text are the block's words, with its selection and character positions.
class StyledTextLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit StyledTextLabelAccessible(StyledTextLabel *label);

    // Makes every StyledTextLabel answer through this interface; safe to call repeatedly.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    StyledTextLabel *label() const;
};
