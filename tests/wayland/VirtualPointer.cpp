#include "VirtualPointer.h"

#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <wayland-client.h>

#include <QElapsedTimer>

#include <cstring>
#include <linux/input-event-codes.h>

namespace {

uint32_t now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return uint32_t(clock.elapsed());
}

} // namespace

VirtualPointer::VirtualPointer(QSize layoutSize)
    : m_layoutSize(layoutSize)
    , m_display(wl_display_connect(nullptr))
{
    if (!m_display)
        return;
    m_registry = wl_display_get_registry(m_display);
    static const wl_registry_listener listener = { &onGlobal, &onGlobalRemove };
    wl_registry_add_listener(m_registry, &listener, this);
    wl_display_roundtrip(m_display);
    if (!m_manager || !m_seat)
        return;
    m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_manager, m_seat);
    // The seat announces its new pointer capability to every client.
    wl_display_roundtrip(m_display);
}

VirtualPointer::~VirtualPointer()
{
    if (m_pointer)
        zwlr_virtual_pointer_v1_destroy(m_pointer);
    if (m_manager)
        zwlr_virtual_pointer_manager_v1_destroy(m_manager);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

void VirtualPointer::moveTo(QPoint position)
{
    if (!m_pointer)
        return;
    zwlr_virtual_pointer_v1_motion_absolute(m_pointer, now(), uint32_t(position.x()),
                                            uint32_t(position.y()), uint32_t(m_layoutSize.width()),
                                            uint32_t(m_layoutSize.height()));
    frame();
}

void VirtualPointer::press(Button button)
{
    sendButton(button, true);
}

void VirtualPointer::release(Button button)
{
    sendButton(button, false);
}

void VirtualPointer::sendButton(Button button, bool isPressed)
{
    if (!m_pointer)
        return;
    zwlr_virtual_pointer_v1_button(m_pointer, now(), button == Button::left ? BTN_LEFT : BTN_RIGHT,
                                   isPressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                             : WL_POINTER_BUTTON_STATE_RELEASED);
    frame();
}

void VirtualPointer::frame()
{
    zwlr_virtual_pointer_v1_frame(m_pointer);
    wl_display_roundtrip(m_display);
}

void VirtualPointer::onGlobal(void *data, wl_registry *registry, uint32_t name,
                              const char *interface, uint32_t version)
{
    auto *self = static_cast<VirtualPointer *>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        self->m_manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat) {
        self->m_seat = static_cast<wl_seat *>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 1u)));
    }
}
