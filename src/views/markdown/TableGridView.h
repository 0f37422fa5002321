#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class OmissionNote;
class QVBoxLayout;
class RuleLine;
class StyledTextLabel;

// A pipe table: a header row, a rule, then the body rows with lighter rules between them, in a
// rounded outline. Every row has exactly columnCount cells, of equal width, with wrapped text
// styled as inline Markdown.
// A table too large for the popup shows its first columns and rows, with a note below saying
// how much is left out (the copied answer has all of it).
class TableGridView : public QWidget
{
    Q_OBJECT

public:
    // Without a border colour the table uses the primary text colour at 30 % opacity.
    TableGridView(const QStringList &headers, const QList<QStringList> &rows, int columnCount,
                  QWidget *parent = nullptr);

    void setTable(const QStringList &headers, const QList<QStringList> &rows, int columnCount);
    int columnCount() const { return m_columnCount; }

    // The colour of the rules and the frame, from the palette.
    QColor borderColor() const;

    static constexpr int maxShownColumns = 16;
    static constexpr int maxShownRows = 200;
    int shownColumnCount() const { return qMin(m_columnCount, maxShownColumns); }
    // Says what is not shown; hidden when the whole table is.
    OmissionNote *omissionNote() const { return m_note; }

    // The displayed cell; row -1 is the header row.
    StyledTextLabel *cellLabel(int row, int column) const;
    QList<RuleLine *> rules() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Row
    {
        RuleLine *ruleAbove = nullptr; // between body rows
        QWidget *widget = nullptr;
        QList<StyledTextLabel *> cells;
        QList<RuleLine *> columnRules;
    };

    Row createRow(const QStringList &cells, bool isHeader, bool withRuleAbove);
    void setRowCells(Row &row, const QStringList &cells);
    void removeAllRows();
    void applyBorderColor();
    void updateNote();
    void addRowWidget(QWidget *widget);

    QVBoxLayout *m_layout;
    QStringList m_headers;
    QList<QStringList> m_rows;
    int m_columnCount = 0;
    Row m_headerRow;
    RuleLine *m_headerRule = nullptr;
    QList<Row> m_bodyRows;
    OmissionNote *m_note;
};
