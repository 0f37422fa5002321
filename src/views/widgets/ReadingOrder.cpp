#include "views/widgets/ReadingOrder.h"

#include <QLayout>
#include <QWidget>

namespace ReadingOrder {

namespace {

void followItems(QLayout &layout)
{
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem *item = layout.itemAt(index);
        if (QWidget *widget = item->widget()) {
            // Raising a widget moves it to the end of its parent's children. Laid-out siblings
            // do not overlap, so nothing changes on screen.
            widget->raise();
            followLayout(*widget);
        } else if (QLayout *inner = item->layout()) {
            followItems(*inner);
        }
    }
}

} // namespace

void followLayout(QWidget &root)
{
    if (QLayout *layout = root.layout()) {
        followItems(*layout);
        return;
    }
    // A scroll area's contents are in its viewport, outside any layout.
    for (QWidget *child : root.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        followLayout(*child);
}

} // namespace ReadingOrder
