#include "views/markdown/NumberedListView.h"

NumberedListView::NumberedListView(const QList<MarkdownListItem> &items, QWidget *parent)
    : ListBlockView(parent)
{
    setItems(items);
}
