#pragma once

#include "views/markdown/MarkdownBlock.h"

#include <QList>
#include <QWidget>

class OmissionNote;
class QLabel;
class QVBoxLayout;
class StyledTextLabel;

// The shared body of the bullet and numbered lists: one row per item, a marker beside the
// item's inline-styled text. A nested item starts where the text of the item above it begins;
// numbers count from 1 in each run of numbered siblings. Rows whose item did not change keep
// their text. A list too long for the popup shows its first items and a note.
class ListBlockView : public QWidget
{
    Q_OBJECT

public:
    void setItems(const QList<MarkdownListItem> &items);
    QList<MarkdownListItem> items() const { return m_items; }

    static constexpr int maxShownItems = 200;
    // Numbers stand right-aligned in a column this wide, so that their full stops line up.
    static constexpr int numberColumnWidth = 20;
    static constexpr int markerSpacing = 8;

    int rowCount() const { return int(m_rows.size()); }
    OmissionNote *omissionNote() const { return m_note; }
    QLabel *markerLabel(int row) const { return m_rows.at(row).marker; }
    StyledTextLabel *itemLabel(int row) const { return m_rows.at(row).text; }
    // How far in from the leading side the row's marker starts.
    int rowIndent(int row) const { return m_rows.at(row).indent; }

protected:
    explicit ListBlockView(QWidget *parent);

    void changeEvent(QEvent *event) override;

private:
    struct Row
    {
        QWidget *widget;
        QLabel *marker;
        StyledTextLabel *text;
        int indent = 0;
    };

    Row createRow();
    // Shows the marker `indent` pixels in and returns where the row's text begins.
    int showMarker(Row &row, const MarkdownListItem &item, const QString &text, int indent);
    void applyIndent(const Row &row);

    QVBoxLayout *m_layout;
    QList<MarkdownListItem> m_items;
    QList<Row> m_rows;
    OmissionNote *m_note;
};
