#pragma once

#include "platform/HotkeyGrabs.h"

// Key grabs that tests drive by hand: `heldElsewhere` are combinations another application
// holds; press() delivers a press as the platform would, only while it is grabbed.
class FakeHotkeyGrabs : public HotkeyGrabs
{
public:
    bool isAvailable() const override { return true; }

    QList<HotkeyCombo> setGrabs(const QList<HotkeyGrab> &grabs) override
    {
        QList<HotkeyCombo> taken;
        grabbed.clear();
        for (const HotkeyGrab &grab : grabs)
            (heldElsewhere.contains(grab.combo) ? taken : grabbed) << grab.combo;
        return taken;
    }

    void setPressHandler(PressHandler handler) override { m_handler = std::move(handler); }

    // Not needed by the tests that use this fake: as if another application held it.
    std::unique_ptr<ScopedGrab> grabWhileHeld(const HotkeyCombo &, PressHandler) override
    {
        return nullptr;
    }

    // True when the press was grabbed (and so reached no window).
    bool press(const InputEvent &event)
    {
        const HotkeyCombo combo { event.keyCode, event.modifierFlags & hotkeyModifierMask };
        if (!grabbed.contains(combo))
            return false;
        if (m_handler)
            m_handler(event);
        return true;
    }

    QList<HotkeyCombo> grabbed;
    QList<HotkeyCombo> heldElsewhere;

private:
    PressHandler m_handler;
};
