#include "views/markdown/BulletListView.h"

BulletListView::BulletListView(const QList<MarkdownListItem> &items, QWidget *parent)
    : ListBlockView(parent)
{
    setItems(items);
}
