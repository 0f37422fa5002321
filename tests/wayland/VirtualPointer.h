#pragma once

#include <QPoint>
#include <QSize>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

// A pointer device of the test's own on the compositor's seat (wlroots' virtual-pointer
// protocol): a headless sway has no input devices, and without a pointer on the seat no client
// gets pointer events at all.
class VirtualPointer
{
public:
    enum class Button { left, right };

    // `layoutSize`: the size of the output layout, which absolute positions are relative to.
    explicit VirtualPointer(QSize layoutSize);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer &) = delete;
    VirtualPointer &operator=(const VirtualPointer &) = delete;

    bool isReady() const { return m_pointer != nullptr; }
    void moveTo(QPoint position);
    void press(Button button);
    void release(Button button);

private:
    void sendButton(Button button, bool isPressed);
    void frame();
    static void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version);
    static void onGlobalRemove(void *, wl_registry *, uint32_t) { }

    QSize m_layoutSize;
    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *m_manager = nullptr;
    zwlr_virtual_pointer_v1 *m_pointer = nullptr;
};
