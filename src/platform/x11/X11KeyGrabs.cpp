#include "platform/x11/X11KeyGrabs.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyMapping.h"
#include "platform/x11/X11ModifierMap.h"

#include <array>
#include <map>
#include <vector>

namespace {

constexpr xcb_keysym_t numLockKeysym = 0xff7f; // XK_Num_Lock

} // namespace

class X11KeyGrabs::HeldGrab : public HotkeyGrabs::ScopedGrab
{
public:
    HeldGrab(std::weak_ptr<X11KeyGrabs *> owner, Grab grab)
        : m_owner(std::move(owner))
        , m_grab(grab)
    { }
    ~HeldGrab() override
    {
        if (const std::shared_ptr<X11KeyGrabs *> owner = m_owner.lock())
            (*owner)->release(m_grab);
    }

private:
    std::weak_ptr<X11KeyGrabs *> m_owner;
    Grab m_grab;
};

X11KeyGrabs::X11KeyGrabs(X11Connection &connection)
    : m_connection(connection)
    , m_listener(connection, [this](xcb_generic_event_t *event) { return handleEvent(event); })
{ }

X11KeyGrabs::~X11KeyGrabs()
{
    m_self.reset();
    for (const Grab &grab : m_grabs)
        ungrab(grab);
    for (const auto &[grab, handler] : m_heldGrabs) {
        if (m_grabs.count(grab) == 0)
            ungrab(grab);
    }
    m_connection.flush();
}

QList<HotkeyCombo> X11KeyGrabs::setGrabs(const QList<HotkeyGrab> &grabs)
{
    m_numLockMask = numLockMask();
    // One grab per distinct key and modifier state; several combinations can share one.
    std::map<Grab, HotkeyCombo> wanted;
    for (const HotkeyGrab &each : grabs) {
        const HotkeyCombo &combo = each.combo;
        const std::optional<quint8> keycode = X11KeyMapping::keycodeFromKeyCode(combo.keyCode);
        if (!keycode)
            continue;
        wanted.emplace(Grab { *keycode, X11KeyMapping::stateFromModifierFlags(combo.modifiers) },
                       combo);
    }

    for (auto it = m_grabs.begin(); it != m_grabs.end();) {
        if (wanted.count(*it) == 0) {
            if (m_heldGrabs.count(*it) == 0)
                ungrab(*it);
            it = m_grabs.erase(it);
        } else {
            ++it;
        }
    }
    QList<HotkeyCombo> taken;
    for (const auto &[key, combo] : wanted) {
        if (m_grabs.count(key) != 0)
            continue;
        if (grab(key))
            m_grabs.insert(key);
        else
            taken << combo;
    }
    m_connection.flush();
    return taken;
}

std::unique_ptr<HotkeyGrabs::ScopedGrab> X11KeyGrabs::grabWhileHeld(const HotkeyCombo &combo,
                                                                    PressHandler handler)
{
    const std::optional<quint8> keycode = X11KeyMapping::keycodeFromKeyCode(combo.keyCode);
    if (!keycode)
        return nullptr;
    const Grab key { *keycode, X11KeyMapping::stateFromModifierFlags(combo.modifiers) };
    if (m_heldGrabs.count(key) != 0)
        return nullptr;
    m_numLockMask = numLockMask();
    // A combination of the set is ours already.
    if (m_grabs.count(key) == 0 && !grab(key))
        return nullptr;
    m_connection.flush();
    m_heldGrabs.emplace(key, std::move(handler));
    return std::make_unique<HeldGrab>(m_self, key);
}

void X11KeyGrabs::release(const Grab &grab)
{
    m_heldGrabs.erase(grab);
    if (m_grabs.count(grab) == 0) {
        ungrab(grab);
        m_connection.flush();
    }
}

bool X11KeyGrabs::grab(const Grab &grab)
{
    // The server matches the whole modifier state: grab each Caps Lock / Num Lock variant.
    const std::array<uint16_t, 4> lockVariants = { 0, X11KeyMapping::StateBit::lock, m_numLockMask,
                                                   uint16_t(X11KeyMapping::StateBit::lock
                                                            | m_numLockMask) };
    std::set<uint16_t> variants(lockVariants.begin(), lockVariants.end());
    xcb_connection_t *connection = m_connection.connection();
    std::vector<xcb_void_cookie_t> cookies;
    for (uint16_t variant : variants) {
        // Not owner events: a hotkey must not also reach one of our own text fields.
        cookies.push_back(xcb_grab_key_checked(connection, 0, m_connection.root(),
                                               uint16_t(grab.second | variant), grab.first,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool ok = true;
    for (xcb_void_cookie_t cookie : cookies) {
        // BadAccess: another client holds this combination.
        if (XcbReply<xcb_generic_error_t>(xcb_request_check(connection, cookie)))
            ok = false;
    }
    if (!ok) {
        // Keep none of a partly taken combination: ours would then depend on the lock keys.
        for (uint16_t variant : variants)
            xcb_ungrab_key(connection, grab.first, m_connection.root(),
                           uint16_t(grab.second | variant));
    }
    return ok;
}

void X11KeyGrabs::ungrab(const Grab &grab)
{
    const std::set<uint16_t> variants = { 0, X11KeyMapping::StateBit::lock, m_numLockMask,
                                          uint16_t(X11KeyMapping::StateBit::lock | m_numLockMask) };
    for (uint16_t variant : variants)
        xcb_ungrab_key(m_connection.connection(), grab.first, m_connection.root(),
                       uint16_t(grab.second | variant));
}

uint16_t X11KeyGrabs::numLockMask()
{
    // The modifier that carries Num_Lock; Mod2 on almost every layout.
    if (const std::optional<xcb_keycode_t> keycode = m_connection.keycodeOfKeysym(numLockKeysym)) {
        X11ModifierMap map;
        map.load(m_connection.connection());
        if (map.stateBitOf(*keycode) != 0)
            return map.stateBitOf(*keycode);
    }
    return X11KeyMapping::StateBit::mod2;
}

bool X11KeyGrabs::handleEvent(xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    // Our windows get their key events for themselves; for the root window only grabs report.
    if (key->event != m_connection.root())
        return false;
    if (type != XCB_KEY_PRESS)
        return true;
    const InputEvent press { InputEventType::keyDown,
                             X11KeyMapping::keyCodeFromKeycode(key->detail),
                             X11KeyMapping::modifierFlagsFromState(key->state) };
    const auto held = m_heldGrabs.find(
        Grab { key->detail, X11KeyMapping::stateFromModifierFlags(press.modifierFlags) });
    // A copy: the handler may release its own grab.
    const PressHandler handler = held != m_heldGrabs.end() ? held->second : m_handler;
    if (handler)
        handler(press);
    return true;
}
