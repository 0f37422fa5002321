#include "x11/ScreenActionSupport.h"

#include "x11/X11TestSupport.h"

#include "models/CustomAction.h"
#include "views/capture/RegionPicker.h"
#include "views/capture/RegionPickerOverlay.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace ScreenActionTest {

bool ShownTextWindow::show(const QString &text, const Layout &layout)
{
    m_text = text;
    m_layout = layout;
    QScreen *screen = layout.screen ? layout.screen : QGuiApplication::primaryScreen();
    m_label.setText(text);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(layout.pixelSize);
    m_label.setFont(font);
    m_label.setAlignment(layout.alignment);
    m_label.setContentsMargins(layout.margin, layout.margin, layout.margin, layout.margin);
    m_label.setStyleSheet(QStringLiteral("color: #202020; background: #ffffff;"));
    m_label.winId();
    m_label.windowHandle()->setScreen(screen);
    m_label.showFullScreen();
    const bool isShown = X11Test::waitUntil([&] {
        return m_label.windowHandle()->isExposed() && m_label.size() == screen->geometry().size();
    });
    // The compositor may still be drawing the first frame.
    X11Test::pump(300);
    return isShown;
}

QRect ShownTextWindow::textBox() const
{
    const QRect inside = m_label.rect().marginsRemoved(m_label.contentsMargins());
    return m_label.fontMetrics()
        .boundingRect(inside, int(m_layout.alignment), m_text)
        .adjusted(-16, -12, 16, 12)
        .translated(m_label.windowHandle()->screen()->geometry().topLeft());
}

std::optional<QRect> drawnRegion(const RegionPicker &picker)
{
    for (RegionPickerOverlay *overlay : picker.overlays()) {
        if (overlay && overlay->selection())
            return overlay->selection();
    }
    return std::nullopt;
}

bool hasDrawn(const RegionPicker &picker, const QRect &box)
{
    // The pointer's last position is the region's far corner, not a pixel past it.
    const std::optional<QRect> region = drawnRegion(picker);
    return region && region->size() == box.size() - QSize(1, 1);
}

QString screenPrompt(const QString &readText)
{
    return QString(CustomAction::defaultExplainScreen.prompt)
        .replace(QStringLiteral("{text}"), readText);
}

} // namespace ScreenActionTest
