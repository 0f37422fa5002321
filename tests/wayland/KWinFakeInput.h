#pragma once

#include <QPoint>

#include <cstdint>
#include <initializer_list>

struct org_kde_kwin_fake_input;
struct wl_display;
struct wl_registry;

// Key presses and pointer input of the test's own into KWin, through its fake-input protocol:
// they take KWin's whole input path, global shortcuts included. KWin offers the protocol only to
// a program whose desktop entry lists it (testenv.py --kwin writes one for the test).
class KWinFakeInput
{
public:
    KWinFakeInput();
    ~KWinFakeInput();
    KWinFakeInput(const KWinFakeInput &) = delete;
    KWinFakeInput &operator=(const KWinFakeInput &) = delete;

    bool isReady() const { return m_input != nullptr; }
    // Presses the keys (evdev codes) in order, as a person holds a chord, and releases them in
    // reverse order.
    void pressChord(std::initializer_list<uint32_t> keys);
    // The pointer to `position` in the output layout.
    void moveTo(QPoint position);
    // The left button down or up.
    void pressLeftButton(bool isPressed);

private:
    void sendKey(uint32_t key, bool isPressed);
    static void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version);
    static void onGlobalRemove(void *, wl_registry *, uint32_t) { }

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    org_kde_kwin_fake_input *m_input = nullptr;
};
