#pragma once

#include <QAccessibleWidget>

class PopupPanel;

// The popup panel as a screen reader sees it: a window of its own (a frameless tool window
// is otherwise an anonymous filler at the top of the application).
class PopupPanelAccessible : public QAccessibleWidget
{
public:
    explicit PopupPanelAccessible(PopupPanel *panel);

    // Makes every PopupPanel answer through this interface; safe to call repeatedly.
    static void install();
};
