#pragma once

#include "models/HotkeyCombo.h"
#include "platform/InputEvent.h"

#include <QList>

#include <functional>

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
};
