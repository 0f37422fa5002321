#pragma once

#include <QObject>

class QWidget;

// Keeps a resizable window from squashing its rows. Qt gives a window the minimum height of its
// layout with one line for each wrapped text, since the window manager knows nothing of
// height-for-width: this raises the minimum height to what the layout needs at the window's
// width, whenever the content or the width changes. The minimum width is the layout's when that
// is more, as longer texts in another language need.
class MinimumSizeFollowsContent : public QObject
{
public:
    // Follows the layout of `window` (set up before or after) and keeps the window at least
    // `minimumWidth` wide. Owned by the window.
    MinimumSizeFollowsContent(QWidget &window, int minimumWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    QWidget &m_window;
    int m_minimumWidth;
};
