#include "views/widgets/MinimumSizeFollowsContent.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

MinimumSizeFollowsContent::MinimumSizeFollowsContent(QWidget &window, int minimumWidth)
    : QObject(&window)
    , m_window(window)
    , m_minimumWidth(minimumWidth)
{
    window.installEventFilter(this);
    update();
}

bool MinimumSizeFollowsContent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window
        && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        update();
    return false;
}

void MinimumSizeFollowsContent::update()
{
    const QLayout *layout = m_window.layout();
    if (!layout)
        return;
    const int minimumWidth = std::max(m_minimumWidth, layout->totalMinimumSize().width());
    const int width = std::max(m_window.width(), minimumWidth);
    const int height = layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width)
                                                   : layout->totalMinimumSize().height();
    // Grows the window at once when it is smaller.
    m_window.setMinimumSize(minimumWidth, height);
}
