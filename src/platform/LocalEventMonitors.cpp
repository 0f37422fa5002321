#include "platform/LocalEventMonitors.h"

#include "models/CustomAction.h"
#include "platform/KeyCodeMapping.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

namespace {

// Keys of events that carry no native scan code (synthesised by Qt itself or by tests).
quint16 keyCodeFromQtKey(int key)
{
    static const std::map<int, quint16> keys = {
        { Qt::Key_A, 0 },       { Qt::Key_S, 1 },          { Qt::Key_D, 2 },
        { Qt::Key_F, 3 },       { Qt::Key_H, 4 },          { Qt::Key_G, 5 },
        { Qt::Key_Z, 6 },       { Qt::Key_X, 7 },          { Qt::Key_C, 8 },
        { Qt::Key_V, 9 },       { Qt::Key_B, 11 },         { Qt::Key_Q, 12 },
        { Qt::Key_W, 13 },      { Qt::Key_E, 14 },         { Qt::Key_R, 15 },
        { Qt::Key_Y, 16 },      { Qt::Key_T, 17 },         { Qt::Key_1, 18 },
        { Qt::Key_2, 19 },      { Qt::Key_3, 20 },         { Qt::Key_4, 21 },
        { Qt::Key_6, 22 },      { Qt::Key_5, 23 },         { Qt::Key_Equal, 24 },
        { Qt::Key_9, 25 },      { Qt::Key_7, 26 },         { Qt::Key_Minus, 27 },
        { Qt::Key_8, 28 },      { Qt::Key_0, 29 },         { Qt::Key_BracketRight, 30 },
        { Qt::Key_O, 31 },      { Qt::Key_U, 32 },         { Qt::Key_BracketLeft, 33 },
        { Qt::Key_I, 34 },      { Qt::Key_P, 35 },         { Qt::Key_Return, 36 },
        { Qt::Key_L, 37 },      { Qt::Key_J, 38 },         { Qt::Key_Apostrophe, 39 },
        { Qt::Key_K, 40 },      { Qt::Key_Semicolon, 41 }, { Qt::Key_Backslash, 42 },
        { Qt::Key_Comma, 43 },  { Qt::Key_Slash, 44 },     { Qt::Key_N, 45 },
        { Qt::Key_M, 46 },      { Qt::Key_Period, 47 },    { Qt::Key_Tab, 48 },
        { Qt::Key_Space, 49 },  { Qt::Key_QuoteLeft, 50 }, { Qt::Key_Backspace, 51 },
        { Qt::Key_Escape, 53 }, { Qt::Key_Left, 123 },     { Qt::Key_Right, 124 },
        { Qt::Key_Down, 125 },  { Qt::Key_Up, 126 },
    };
    const auto found = keys.find(key);
    return found == keys.end() ? KeyCodeMapping::unknownKeyCode : found->second;
}

quint64 modifierFlagsFromQt(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ModifierFlag::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= ModifierFlag::control;
    if (modifiers & Qt::AltModifier)
        flags |= ModifierFlag::option;
    if (modifiers & Qt::MetaModifier)
        flags |= ModifierFlag::command;
    return flags;
}

std::optional<InputEvent> inputEventFromEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return LocalEventMonitors::inputEventFromKeyEvent(*static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const quint64 flags = modifierFlagsFromQt(mouse->modifiers());
        if (mouse->button() == Qt::LeftButton)
            return InputEvent { InputEventType::leftMouseDown, 0, flags };
        if (mouse->button() == Qt::RightButton)
            return InputEvent { InputEventType::rightMouseDown, 0, flags };
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

LocalEventMonitors::LocalEventMonitors(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

LocalEventMonitors::~LocalEventMonitors()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void LocalEventMonitors::addMonitor(MonitorToken token, quint64 mask,
                                    EventMonitors::LocalHandler handler)
{
    m_monitors[token] = Monitor { mask, std::move(handler) };
}

bool LocalEventMonitors::removeMonitor(MonitorToken token)
{
    return m_monitors.erase(token) > 0;
}

InputEvent LocalEventMonitors::inputEventFromKeyEvent(const QKeyEvent &event)
{
    quint16 keyCode = keyCodeFromQtKey(event.key());
    // Qt's xcb and Wayland plugins both report XKB keycodes, which are evdev codes + 8.
    if (event.nativeScanCode() > 8) {
        keyCode = KeyCodeMapping::keyCodeFromEvdev(static_cast<int>(event.nativeScanCode()) - 8)
                      .value_or(KeyCodeMapping::unknownKeyCode);
    }
    return InputEvent { InputEventType::keyDown, keyCode, modifierFlagsFromQt(event.modifiers()) };
}

bool LocalEventMonitors::eventFilter(QObject *watched, QEvent *event)
{
    // An input event goes to its QWindow first and is then passed on to widgets, and through
    // this filter again at each step: look at it once, at the window.
    if (m_monitors.empty() || !watched->isWindowType())
        return false;
    const std::optional<InputEvent> input = inputEventFromEvent(event);
    if (!input)
        return false;

    const quint64 bit = quint64(1) << static_cast<int>(input->type);
    std::vector<MonitorToken> tokens;
    for (const auto &[token, monitor] : m_monitors) {
        if (monitor.mask & bit)
            tokens.push_back(token);
    }
    // A handler may add or remove monitors, its own included.
    for (MonitorToken token : tokens) {
        const auto found = m_monitors.find(token);
        if (found == m_monitors.end())
            continue;
        const EventMonitors::LocalHandler handler = found->second.handler;
        if (!handler(*input))
            return true;
    }
    return false;
}
