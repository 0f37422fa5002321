#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

#include <optional>

class QScreen;
class RegionPicker;

// What a screen action's tests share, whatever the desktop draws the screen with.
namespace ScreenActionTest {

// A fullscreen window of dark text on white, so that a test knows where the text is on the
// screen it frames.
class ShownTextWindow
{
public:
    struct Layout
    {
        int pixelSize = 16;
        Qt::Alignment alignment = Qt::AlignCenter;
        // Around the text, inside the window.
        int margin = 0;
        // The window's screen; the primary one when null.
        QScreen *screen = nullptr;
    };

    // Shows `text` and waits until the window covers its screen; false when it did not.
    bool show(const QString &text, const Layout &layout);
    // The text's bounding box in global coordinates, with room around it for a drag to frame.
    QRect textBox() const;
    // Changes what the window shows; textBox() stays the box of the text that show() put there.
    void changeText(const QString &text) { m_label.setText(text); }
    void hide() { m_label.hide(); }

private:
    QLabel m_label;
    QString m_text;
    Layout m_layout;
};

// The region the user has drawn so far on any of the picker's overlays.
std::optional<QRect> drawnRegion(const RegionPicker &picker);
// Whether a drag from `box.topLeft()` to `box.bottomRight()` has drawn its region.
bool hasDrawn(const RegionPicker &picker, const QRect &box);
// The prompt the default screen action sends for `readText`.
QString screenPrompt(const QString &readText);

} // namespace ScreenActionTest
