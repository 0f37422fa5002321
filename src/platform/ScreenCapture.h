#pragma once

#include <QImage>
#include <QList>
#include <QRect>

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

    virtual ~ScreenCapture() = default;

    // Whether the program may read the screen at all.
    virtual bool canCaptureScreen() = 0;
    // One image of every screen, taken before anything of ours covers them; empty when the
    // screens cannot be read.
    virtual QList<FrozenScreen> freezeScreens() = 0;
    // Sends every key and pointer event to `window` (pointer events over our other windows
    // still go to those), so that they do not reach the application below. False when another
    // client holds the keyboard or the pointer, or `window` is not on screen yet.
    virtual bool grabInput(QWindow &window) = 0;
    // Ends the grab and gives the keyboard focus back to the window that had it at grabInput.
    virtual void releaseInput() = 0;
};
