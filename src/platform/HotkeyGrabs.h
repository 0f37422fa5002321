#pragma once

#include "models/HotkeyCombo.h"
#include "platform/InputEvent.h"

#include <QList>

#include <functional>
#include <memory>

// Exclusive system-wide key combinations: a grabbed combination is delivered to this program
// only, wherever the focus is, and never also reaches the focused application.
class HotkeyGrabs
{
public:
    using PressHandler = std::function<void(const InputEvent &)>;

    virtual ~HotkeyGrabs() = default;

    // False where the platform has no grabs (then only the event monitors see hotkeys).
    virtual bool isAvailable() const = 0;
    // Makes `combos` the grabbed set: grabs what is new and releases what is gone. Returns the
    // combinations another application already holds; they stay ungrabbed.
    virtual QList<HotkeyCombo> setGrabs(const QList<HotkeyCombo> &combos) = 0;
    // Receives every press of a grabbed combination (auto-repeat included), on the main thread.
    virtual void setPressHandler(PressHandler handler) = 0;

    // A grab held for as long as this object lives.
    class ScopedGrab
    {
    public:
        virtual ~ScopedGrab() = default;
    };
    // Grabs `combo` apart from the set, whatever the lock keys, with `handler` receiving its
    // presses instead of the press handler; null where it cannot be grabbed (no grabs on this
    // platform, or another application holds the combination).
    virtual std::unique_ptr<ScopedGrab> grabWhileHeld(const HotkeyCombo &combo,
                                                      PressHandler handler) = 0;
};
