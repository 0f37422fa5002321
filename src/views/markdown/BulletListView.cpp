#include "views/markdown/BulletListView.h"

#include <QLabel>

BulletListView::BulletListView(const QStringList &items, QWidget *parent)
    : ListBlockView(parent)
{
    setItems(items);
}

QString BulletListView::markerText(int) const
{
    return QStringLiteral("\u2022");
}

void BulletListView::configureMarker(QLabel *) const { }
