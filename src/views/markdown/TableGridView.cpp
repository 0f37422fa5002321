#include "views/markdown/TableGridView.h"

#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/MarkdownPatterns.h"
#include "views/markdown/MarkdownStyle.h"
#include "views/markdown/OmissionNote.h"
#include "views/markdown/RuleLine.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/widgets/DesktopStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QColor halfOpacity(QColor color)
{
    color.setAlphaF(color.alphaF() / 2);
    return color;
}

} // namespace

TableGridView::TableGridView(const QStringList &headers, const QList<QStringList> &rows,
                             int columnCount, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_note(new OmissionNote(this))
{
    // The outline is drawn on the outermost pixel; rows and rules stay inside it.
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_note);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setTable(headers, rows, columnCount);
}

void TableGridView::setTable(const QStringList &headers, const QList<QStringList> &rows,
                             int columnCount)
{
    columnCount = qMax(0, columnCount);
    if (headers != m_headers || columnCount != m_columnCount || !m_headerRow.widget) {
        removeAllRows();
        m_headers = headers;
        m_columnCount = columnCount;
        m_rows.clear();
        if (columnCount > 0) {
            m_headerRow = createRow(headers, true, false);
            addRowWidget(m_headerRow.widget);
            m_headerRule = new RuleLine(Qt::Horizontal, this);
            addRowWidget(m_headerRule);
            m_headerRule->show();
        }
    }
    if (columnCount == 0) {
        m_rows = rows;
        updateNote();
        update();
        return;
    }
    const qsizetype shownRows = qMin<qsizetype>(rows.size(), maxShownRows);
    for (qsizetype r = 0; r < shownRows; ++r) {
        if (r == m_bodyRows.size()) {
            m_bodyRows.append(createRow(rows[r], false, r > 0));
            if (m_bodyRows.last().ruleAbove)
                addRowWidget(m_bodyRows.last().ruleAbove);
            addRowWidget(m_bodyRows.last().widget);
        } else if (rows[r] != m_rows[r]) {
            setRowCells(m_bodyRows[r], rows[r]);
        }
    }
    while (m_bodyRows.size() > shownRows) {
        const Row row = m_bodyRows.takeLast();
        delete row.ruleAbove;
        delete row.widget;
    }
    m_rows = rows;
    updateNote();
    applyBorderColor();
}

void TableGridView::addRowWidget(QWidget *widget)
{
    m_layout->insertWidget(m_layout->indexOf(m_note), widget); // the note stays last
}

void TableGridView::updateNote()
{
    const bool columnsCut = m_columnCount > maxShownColumns;
    const bool rowsCut = m_columnCount > 0 && m_rows.size() > maxShownRows;
    QStringList parts;
    if (columnsCut)
        parts.append(OmissionNote::firstShown(maxShownColumns, m_columnCount,
                                              OmissionNote::Omitted::columns));
    if (rowsCut)
        parts.append(
            OmissionNote::firstShown(maxShownRows, m_rows.size(), OmissionNote::Omitted::rows));
    m_note->setNote(parts.join(u' '));
}

TableGridView::Row TableGridView::createRow(const QStringList &cells, bool isHeader,
                                            bool withRuleAbove)
{
    Row row;
    if (withRuleAbove)
        row.ruleAbove = new RuleLine(Qt::Horizontal, this);
    row.widget = new QWidget(this);
    auto *layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int verticalPadding = isHeader ? 6 : 5;
    const int columns = shownColumnCount();
    for (int c = 0; c < columns; ++c) {
        auto *cell = new StyledTextLabel(row.widget);
        cell->setBaseFont(DesktopStyle::systemFont(12, isHeader ? QFont::DemiBold : QFont::Normal));
        cell->setContentsMargins(10, verticalPadding, 10, verticalPadding);
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        cell->setSizePolicy(policy);
        layout->addWidget(cell, 1, Qt::AlignVCenter);
        row.cells.append(cell);
        if (c < columns - 1) {
            auto *rule = new RuleLine(Qt::Vertical, row.widget);
            layout->addWidget(rule);
            row.columnRules.append(rule);
        }
    }
    setRowCells(row, cells);
    row.widget->show();
    if (row.ruleAbove)
        row.ruleAbove->show();
    return row;
}

void TableGridView::setRowCells(Row &row, const QStringList &cells)
{
    for (qsizetype c = 0; c < row.cells.size(); ++c) {
        const QString text =
            c < cells.size() ? markdown::trimmedLine(cells[c]).toString() : QString();
        row.cells[c]->setRuns(parseInlineMarkdown(text));
    }
}

void TableGridView::removeAllRows()
{
    for (const Row &row : std::as_const(m_bodyRows)) {
        delete row.ruleAbove;
        delete row.widget;
    }
    m_bodyRows.clear();
    delete m_headerRow.widget;
    m_headerRow = {};
    delete m_headerRule;
    m_headerRule = nullptr;
}

QColor TableGridView::borderColor() const
{
    return markdown::tableBorderColor(palette());
}

void TableGridView::applyBorderColor()
{
    const QColor border = borderColor();
    const QColor light = halfOpacity(border);
    for (RuleLine *rule : std::as_const(m_headerRow.columnRules))
        rule->setColor(border);
    if (m_headerRule)
        m_headerRule->setColor(border);
    for (qsizetype r = 0; r < m_bodyRows.size(); ++r) {
        if (m_bodyRows[r].ruleAbove)
            m_bodyRows[r].ruleAbove->setColor(light);
        for (RuleLine *rule : std::as_const(m_bodyRows[r].columnRules))
            rule->setColor(light);
    }
    update();
}

StyledTextLabel *TableGridView::cellLabel(int row, int column) const
{
    const Row *found = row < 0    ? &m_headerRow
        : row < m_bodyRows.size() ? &m_bodyRows[row]
                                  : nullptr;
    if (!found || column < 0 || column >= found->cells.size())
        return nullptr;
    return found->cells[column];
}

QList<RuleLine *> TableGridView::rules() const
{
    return findChildren<RuleLine *>();
}

void TableGridView::paintEvent(QPaintEvent *)
{
    if (m_columnCount == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    QRectF outline(rect());
    if (m_note->isVisibleTo(this))
        outline.setBottom(m_note->geometry().top());
    painter.drawRoundedRect(outline.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void TableGridView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyBorderColor();
    QWidget::changeEvent(event);
}
