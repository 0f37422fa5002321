#pragma once

#include <QLabel>

// A small line in the secondary colour below a block that shows only part of what the answer
// holds: it says what was left out.
class OmissionNote : public QLabel
{
    Q_OBJECT

public:
    explicit OmissionNote(QWidget *parent = nullptr);

    // Shows the note with the text, or hides it when the text is empty.
    void setNote(const QString &text);

    enum class Omitted { blocks, items, rows, columns };
    // "Only the first 200 of 1,234 items are shown." with the counts in the user's locale.
    static QString firstShown(qsizetype shown, qsizetype total, Omitted omitted);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColor();
};
