#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;
class QWindow;

// Reading the screen's pixels and holding the input while the user picks a region of it.
class ScreenCapture
{
public:
    // What one screen showed at one moment.
    struct FrozenScreen
    {
        // In Qt's global coordinates (logical pixels).
        QRect geometry;
        // In device pixels, with the screen's device pixel ratio.
        QImage image;
    };

    // The screens as they were, or none and why.
    struct Frozen
    {
        QList<FrozenScreen> screens;
        // Empty when the screens were read, or when the reason is nothing the user can act on.
        QString failure;
    };
    using FreezeDone = std::function<void(Frozen)>;

    virtual ~ScreenCapture() = default;

    // Whether the program may read the screen at all.
    virtual bool canCaptureScreen() = 0;
    // One image of every screen, taken before anything of ours covers them; no screens when they
    // cannot be read. `done` runs once on the main thread, possibly inside this call.
    virtual void freezeScreens(FreezeDone done) = 0;
    // Shows `overlay`, a window whose geometry is one screen's, over that whole screen and
    // above every other window.
    virtual void showCovering(QWidget &overlay) = 0;
    // Sends every key and pointer event to `window` (pointer events over our other windows
    // still go to those), so that they do not reach the application below. False when another
    // client holds the keyboard or the pointer, or `window` is not on screen yet.
    virtual bool grabInput(QWindow &window) = 0;
    // Ends the grab and gives the keyboard focus back to the window that had it at grabInput.
    virtual void releaseInput() = 0;
};
