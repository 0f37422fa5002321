#pragma once

#include <QAccessibleWidget>

// A window that is a plain widget (the popup panel, the actions window) as a screen reader sees
// it: a window of its own, named by its title. Qt otherwise reads it as an anonymous filler at
// the top of the application; dialogs and menus have interfaces of their own.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window);

    // Makes every such window answer through this interface; safe to call repeatedly.
    static void install();
};
