#pragma once

#include "models/HotkeyCombo.h"
#include "platform/InputEvent.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// One combination to grab, with the action it belongs to: desktops that bind a program's
// shortcuts by name (the GlobalShortcuts portal) list `description` and keep `id` stable.
struct HotkeyGrab
{
    HotkeyGrab(HotkeyCombo combo, QString id = {}, QString description = {})
        : combo(combo)
        , id(std::move(id))
        , description(std::move(description))
    { }

    HotkeyCombo combo;
    QString id;
    QString description;

    friend bool operator==(const HotkeyGrab &, const HotkeyGrab &) = default;
};

// Exclusive system-wide key combinations: a grabbed combination is delivered to this program
// only, wherever the focus is, and never also reaches the focused application.
class HotkeyGrabs
{
public:
    using PressHandler = std::function<void(const InputEvent &)>;

    virtual ~HotkeyGrabs() = default;

    // False where the platform has no grabs (then only the event monitors see hotkeys).
    virtual bool isAvailable() const = 0;
    // Makes `grabs` the grabbed set: grabs what is new and releases what is gone. Returns the
    // combinations another application already holds; they stay ungrabbed.
    virtual QList<HotkeyCombo> setGrabs(const QList<HotkeyGrab> &grabs) = 0;
    // Receives every press of a grabbed combination (auto-repeat included), on the main thread.
    virtual void setPressHandler(PressHandler handler) = 0;
    // Where the desktop binds the grabs itself (the GlobalShortcuts portal), it may refuse them
    // or bind none: `handler` hears of each such answer, on the main thread. Grabs of our own
    // are never refused that way.
    virtual void setUnboundHandler(std::function<void()>) { }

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
