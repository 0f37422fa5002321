#include "views/widgets/WindowAccessible.h"

#include <QWidget>

namespace {
// Asked with each class name of an object, most derived first: "QWidget" comes up only for
// widgets that no interface of their own class (QDialog, QMenu, ...) claimed before.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    return widget->isWindow() ? new WindowAccessible(widget) : nullptr;
}
} // namespace

WindowAccessible::WindowAccessible(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window)
{ }

void WindowAccessible::install()
{
    // Qt keeps one entry per factory, however often it is installed.
    QAccessible::installFactory(&createInterface);
}
