#include "platform/LocalEventMonitors.h"

#include "models/HotkeyCombo.h"
#include "platform/KeyCodeMapping.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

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
    m_monitors.add(token, mask, std::move(handler));
}

bool LocalEventMonitors::removeMonitor(MonitorToken token)
{
    return m_monitors.remove(token);
}

InputEvent LocalEventMonitors::inputEventFromKeyEvent(const QKeyEvent &event)
{
    quint16 keyCode = KeyCodeMapping::keyCodeFromQtKey(event.key());
    // Qt's xcb and Wayland plugins both report XKB keycodes, which are evdev codes + 8.
    if (event.nativeScanCode() > 8) {
        keyCode = KeyCodeMapping::keyCodeFromEvdev(static_cast<int>(event.nativeScanCode()) - 8)
                      .value_or(KeyCode::unknown);
    }
    return InputEvent { InputEventType::keyDown, keyCode, modifierFlagsFromQt(event.modifiers()) };
}

bool LocalEventMonitors::eventFilter(QObject *watched, QEvent *event)
{
    // An input event goes to its QWindow first and is then passed on to widgets, and through
    // this filter again at each step: look at it once, at the window.
    if (m_monitors.isEmpty() || !watched->isWindowType())
        return false;
    const std::optional<InputEvent> input = inputEventFromEvent(event);
    if (!input)
        return false;
    const bool passes =
        m_monitors.deliver(input->type, [&](const EventMonitors::LocalHandler &handler) {
            return handler(*input).has_value();
        });
    return !passes;
}
