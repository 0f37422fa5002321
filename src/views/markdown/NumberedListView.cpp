#include "views/markdown/NumberedListView.h"

#include <QLabel>

NumberedListView::NumberedListView(const QStringList &items, QWidget *parent)
    : ListBlockView(parent)
{
    setItems(items);
}

QString NumberedListView::markerText(int row) const
{
    return QString::number(row + 1) + u'.';
}

void NumberedListView::configureMarker(QLabel *marker) const
{
    marker->setFixedWidth(markerColumnWidth);
    marker->setAlignment(Qt::AlignRight | Qt::AlignTop);
}
