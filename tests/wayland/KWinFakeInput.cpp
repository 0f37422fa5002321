#include "KWinFakeInput.h"

#include "fake-input-client.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// keyboard_key came with version 4, pointer_motion_absolute with 3.
constexpr uint32_t boundVersion = 4;

} // namespace

KWinFakeInput::KWinFakeInput()
    : m_display(wl_display_connect(nullptr))
{
    if (!m_display)
        return;
    m_registry = wl_display_get_registry(m_display);
    static const wl_registry_listener listener = { &onGlobal, &onGlobalRemove };
    wl_registry_add_listener(m_registry, &listener, this);
    wl_display_roundtrip(m_display);
    if (!m_input)
        return;
    // KWin ignores the events of a device that has not said who it is.
    org_kde_kwin_fake_input_authenticate(m_input, "Brimlark tests", "pressing keys, pointing");
    wl_display_roundtrip(m_display);
}

KWinFakeInput::~KWinFakeInput()
{
    if (m_input)
        org_kde_kwin_fake_input_destroy(m_input);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

void KWinFakeInput::pressChord(std::initializer_list<uint32_t> keys)
{
    for (const uint32_t key : keys)
        sendKey(key, true);
    std::vector<uint32_t> reversed(keys);
    std::reverse(reversed.begin(), reversed.end());
    for (const uint32_t key : reversed)
        sendKey(key, false);
}

void KWinFakeInput::sendKey(uint32_t key, bool isPressed)
{
    if (!m_input)
        return;
    org_kde_kwin_fake_input_keyboard_key(
        m_input, key, isPressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(m_display);
}

void KWinFakeInput::moveTo(QPoint position)
{
    if (!m_input)
        return;
    org_kde_kwin_fake_input_pointer_motion_absolute(m_input, wl_fixed_from_int(position.x()),
                                                    wl_fixed_from_int(position.y()));
    wl_display_roundtrip(m_display);
}

void KWinFakeInput::pressLeftButton(bool isPressed)
{
    if (!m_input)
        return;
    org_kde_kwin_fake_input_button(m_input, BTN_LEFT,
                                   isPressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                             : WL_POINTER_BUTTON_STATE_RELEASED);
    wl_display_roundtrip(m_display);
}

void KWinFakeInput::onGlobal(void *data, wl_registry *registry, uint32_t name,
                             const char *interface, uint32_t version)
{
    auto *self = static_cast<KWinFakeInput *>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0
        && version >= boundVersion) {
        self->m_input = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, boundVersion));
    }
}
