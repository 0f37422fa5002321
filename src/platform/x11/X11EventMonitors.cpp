#include "platform/x11/X11EventMonitors.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyMapping.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xinput.h>

namespace {

struct RawEventMask
{
    xcb_input_event_mask_t header;
    uint32_t mask;
};

// Whether one of this program's visible windows is under the pointer: such a press is local.
bool isPointerOverOwnWindow()
{
    const QPoint pointer = QCursor::pos();
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->frameGeometry().contains(pointer))
            return true;
    }
    return false;
}

} // namespace

X11EventMonitors::X11EventMonitors(X11Connection &connection)
    : m_connection(connection)
    , m_listener(connection, [this](xcb_generic_event_t *event) { return handleEvent(event); })
{ }

X11EventMonitors::~X11EventMonitors()
{
    if (m_selected)
        selectRawEvents(false);
}

std::optional<MonitorToken> X11EventMonitors::addGlobalMonitor(quint64 mask, GlobalHandler handler)
{
    if (!m_connection.hasXInput2())
        return std::nullopt;
    if (!m_selected) {
        if (!selectRawEvents(true))
            return std::nullopt;
        m_selected = true;
        m_modifierMap.load(m_connection.connection());
        m_keysDown = X11ModifierMap::queryKeysDown(m_connection.connection());
    }
    const MonitorToken token = m_nextToken++;
    m_global.add(token, mask, std::move(handler));
    return token;
}

std::optional<MonitorToken> X11EventMonitors::addLocalMonitor(quint64 mask, LocalHandler handler)
{
    const MonitorToken token = m_nextToken++;
    m_local.addMonitor(token, mask, std::move(handler));
    return token;
}

void X11EventMonitors::removeMonitor(MonitorToken token)
{
    if (m_local.removeMonitor(token))
        return;
    m_global.remove(token);
    if (m_global.isEmpty() && m_selected) {
        selectRawEvents(false);
        m_selected = false;
    }
}

bool X11EventMonitors::selectRawEvents(bool enable)
{
    RawEventMask mask {};
    mask.header.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.header.mask_len = 1;
    if (enable) {
        mask.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
            | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    }
    const XcbReply<xcb_generic_error_t> error(
        xcb_request_check(m_connection.connection(),
                          xcb_input_xi_select_events_checked(
                              m_connection.connection(), m_connection.root(), 1, &mask.header)));
    return !error;
}

bool X11EventMonitors::handleEvent(xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY && m_selected) {
        m_modifierMap.load(m_connection.connection());
        return false;
    }
    if (type != XCB_GE_GENERIC || !m_selected)
        return false;
    auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
    if (generic->extension != m_connection.xinputOpcode())
        return false;

    switch (generic->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS: {
        auto *raw = reinterpret_cast<xcb_input_raw_key_press_event_t *>(event);
        const auto keycode = static_cast<uint8_t>(raw->detail);
        // The modifier state of a press is the one before it.
        const quint16 state = m_modifierMap.stateOf(m_keysDown);
        m_keysDown.set(keycode);
        // A press into one of our own windows is for the local monitors.
        if (!QGuiApplication::focusWindow()) {
            deliver(InputEvent { InputEventType::keyDown,
                                 X11KeyMapping::keyCodeFromKeycode(keycode),
                                 X11KeyMapping::modifierFlagsFromState(state) });
        }
        return true;
    }
    case XCB_INPUT_RAW_KEY_RELEASE: {
        auto *raw = reinterpret_cast<xcb_input_raw_key_release_event_t *>(event);
        m_keysDown.reset(static_cast<uint8_t>(raw->detail));
        return true;
    }
    case XCB_INPUT_RAW_BUTTON_PRESS: {
        auto *raw = reinterpret_cast<xcb_input_raw_button_press_event_t *>(event);
        const quint64 flags =
            X11KeyMapping::modifierFlagsFromState(m_modifierMap.stateOf(m_keysDown));
        // Buttons 1 and 3 are the left and right buttons; the others scroll or go back.
        if ((raw->detail == 1 || raw->detail == 3) && !isPointerOverOwnWindow()) {
            deliver(InputEvent { raw->detail == 1 ? InputEventType::leftMouseDown
                                                  : InputEventType::rightMouseDown,
                                 0, flags });
        }
        return true;
    }
    default:
        return false;
    }
}

void X11EventMonitors::deliver(const InputEvent &event)
{
    m_global.deliver(event.type, [&event](const GlobalHandler &handler) {
        handler(event);
        return true;
    });
}
