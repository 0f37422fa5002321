#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class OmissionNote;
class QLabel;
class QVBoxLayout;
class StyledTextLabel;

// The shared body of the bullet and numbered lists: one row per item, a marker beside the
// item's inline-styled text. Rows whose item did not change are kept as they are. A list too
// long for the popup shows its first items and a note.
class ListBlockView : public QWidget
{
    Q_OBJECT

public:
    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }

    static constexpr int maxShownItems = 200;

    int rowCount() const { return int(m_rows.size()); }
    OmissionNote *omissionNote() const { return m_note; }
    QLabel *markerLabel(int row) const { return m_rows.at(row).marker; }
    StyledTextLabel *itemLabel(int row) const { return m_rows.at(row).text; }

protected:
    explicit ListBlockView(QWidget *parent);

    virtual QString markerText(int row) const = 0;
    virtual void configureMarker(QLabel *marker) const = 0;

private:
    struct Row
    {
        QWidget *widget;
        QLabel *marker;
        StyledTextLabel *text;
    };

    Row createRow(int row);

    QVBoxLayout *m_layout;
    QStringList m_items;
    QList<Row> m_rows;
    OmissionNote *m_note;
};
