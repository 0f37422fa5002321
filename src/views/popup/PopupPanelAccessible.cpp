#include "views/popup/PopupPanelAccessible.h"

#include "views/popup/PopupPanel.h"

namespace {
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("PopupPanel") && object && object->isWidgetType())
        return new PopupPanelAccessible(static_cast<PopupPanel *>(object));
    return nullptr;
}
} // namespace

PopupPanelAccessible::PopupPanelAccessible(PopupPanel *panel)
    : QAccessibleWidget(panel, QAccessible::Window)
{ }

void PopupPanelAccessible::install()
{
    // Qt keeps one entry per factory, however often it is installed.
    QAccessible::installFactory(&createInterface);
}
