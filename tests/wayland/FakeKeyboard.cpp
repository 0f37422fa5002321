#include "FakeKeyboard.h"

#include "fake-input-client.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// keyboard_key came with version 4.
constexpr uint32_t keyboardVersion = 4;

} // namespace

FakeKeyboard::FakeKeyboard()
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
    org_kde_kwin_fake_input_authenticate(m_input, "Brimlark tests", "pressing hotkeys");
    wl_display_roundtrip(m_display);
}

FakeKeyboard::~FakeKeyboard()
{
    if (m_input)
        org_kde_kwin_fake_input_destroy(m_input);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

void FakeKeyboard::pressChord(std::initializer_list<uint32_t> keys)
{
    for (const uint32_t key : keys)
        sendKey(key, true);
    std::vector<uint32_t> reversed(keys);
    std::reverse(reversed.begin(), reversed.end());
    for (const uint32_t key : reversed)
        sendKey(key, false);
}

void FakeKeyboard::sendKey(uint32_t key, bool isPressed)
{
    if (!m_input)
        return;
    org_kde_kwin_fake_input_keyboard_key(
        m_input, key, isPressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(m_display);
}

void FakeKeyboard::onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                            uint32_t version)
{
    auto *self = static_cast<FakeKeyboard *>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0
        && version >= keyboardVersion) {
        self->m_input = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, keyboardVersion));
    }
}
