#include "platform/x11/X11SelectionOwner.h"

#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

namespace {

constexpr int handoffTimeoutMilliseconds = 2000;
constexpr int transferTimeoutMilliseconds = 5000;
constexpr qsizetype incrementalChunkBytes = 256 * 1024;

} // namespace

X11SelectionOwner::X11SelectionOwner(X11Connection &connection)
    : m_connection(connection)
    , m_window(connection.createHelperWindow(XCB_EVENT_MASK_PROPERTY_CHANGE))
    , m_clipboard(connection.atom("CLIPBOARD"))
    , m_listener(connection, [this](xcb_generic_event_t *event) { return handleEvent(event); })
{
    m_transferTimeout.setInterval(transferTimeoutMilliseconds);
    m_transferTimeout.setSingleShot(true);
    m_transferTimeout.callOnTimeout([this] { m_transfers.clear(); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &X11SelectionOwner::waitForHandoff);
}

X11SelectionOwner::~X11SelectionOwner()
{
    xcb_destroy_window(m_connection.connection(), m_window);
    m_connection.flush();
}

void X11SelectionOwner::own(const SystemClipboard::Contents &contents, std::function<void()> done)
{
    m_pendingContents = contents;
    m_pendingDone.push_back(std::move(done));
    if (m_isWaitingForTime)
        return;
    // Selection ownership needs a real server time: a zero-length append to a property of our
    // window makes the server report one.
    m_isWaitingForTime = true;
    xcb_change_property(m_connection.connection(), XCB_PROP_MODE_APPEND, m_window,
                        m_connection.atom("BRIMLARK_TIMESTAMP"), XCB_ATOM_INTEGER, 32, 0, nullptr);
    m_connection.flush();
}

void X11SelectionOwner::takeOwnership(xcb_timestamp_t time)
{
    m_isWaitingForTime = false;
    m_contents = std::move(m_pendingContents);
    m_pendingContents.clear();
    m_targets.clear();
    m_transfers.clear();
    for (auto it = m_contents.cbegin(); it != m_contents.cend(); ++it) {
        const xcb_atom_t target = m_connection.atom(it.key().toUtf8().constData());
        if (target != XCB_ATOM_NONE)
            m_targets.emplace_back(target, it.value());
    }
    xcb_connection_t *connection = m_connection.connection();
    m_isOwner = !m_targets.empty();
    m_ownedSince = time;
    xcb_set_selection_owner(connection, m_isOwner ? m_window : XCB_NONE, m_clipboard, time);
    if (m_isOwner) {
        m_isOwner = m_connection.selectionOwner(m_clipboard) == m_window;
        if (m_isOwner)
            requestHandoff();
    }
    m_connection.flush();

    const std::vector<std::function<void()>> callbacks = std::move(m_pendingDone);
    m_pendingDone.clear();
    for (const std::function<void()> &done : callbacks)
        done();
}

void X11SelectionOwner::requestHandoff()
{
    xcb_connection_t *connection = m_connection.connection();
    const xcb_atom_t manager = m_connection.atom("CLIPBOARD_MANAGER");
    const bool hasManager = m_connection.selectionOwner(manager) != XCB_NONE;
    m_isHandoffPending = hasManager;
    if (!hasManager)
        return;
    // The targets to save, as the clipboard manager convention asks.
    std::vector<xcb_atom_t> targets;
    for (const auto &[target, representation] : m_targets)
        targets.push_back(target);
    const xcb_atom_t property = m_connection.atom("BRIMLARK_SAVE_TARGETS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, m_window, property, XCB_ATOM_ATOM, 32,
                        uint32_t(targets.size()), targets.data());
    xcb_convert_selection(connection, m_window, manager, m_connection.atom("SAVE_TARGETS"),
                          property, m_ownedSince);
}

void X11SelectionOwner::waitForHandoff()
{
    if (!m_isHandoffPending || !m_isOwner)
        return;
    QEventLoop loop;
    QTimer::singleShot(handoffTimeoutMilliseconds, &loop, &QEventLoop::quit);
    QTimer poll;
    poll.callOnTimeout(&loop, [this, &loop] {
        if (!m_isHandoffPending || !m_isOwner)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
}

bool X11SelectionOwner::handleEvent(xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
        if (notify->window == m_window) {
            if (m_isWaitingForTime && notify->atom == m_connection.atom("BRIMLARK_TIMESTAMP"))
                takeOwnership(notify->time);
            return true;
        }
        const TransferKey key { notify->window, notify->atom };
        if (notify->state == XCB_PROPERTY_DELETE && m_transfers.count(key) != 0) {
            sendChunk(key);
            return !isOurWindow(notify->window);
        }
        return false;
    }
    case XCB_SELECTION_REQUEST: {
        auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
        if (request->owner != m_window)
            return false;
        serve(*request);
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        auto *clear = reinterpret_cast<xcb_selection_clear_event_t *>(event);
        if (clear->owner != m_window)
            return false;
        if (clear->selection == m_clipboard) {
            m_isOwner = false;
            m_isHandoffPending = false;
            m_contents.clear();
            m_targets.clear();
        }
        return true;
    }
    case XCB_SELECTION_NOTIFY: {
        auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
        if (notify->requestor != m_window)
            return false;
        if (notify->selection == m_connection.atom("CLIPBOARD_MANAGER"))
            m_isHandoffPending = false;
        return true;
    }
    default:
        return false;
    }
}

void X11SelectionOwner::serve(const xcb_selection_request_event_t &request)
{
    // Obsolete clients leave the property out: then the target names it.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    bool ok = false;
    if (m_isOwner && request.selection == m_clipboard
        && (request.time == XCB_CURRENT_TIME || request.time >= m_ownedSince)) {
        if (request.target == m_connection.atom("MULTIPLE"))
            ok = request.property != XCB_NONE && convertMultiple(request.requestor, property);
        else
            ok = convert(request.requestor, request.target, property);
    }
    xcb_selection_notify_event_t notify {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = ok ? property : XCB_NONE;
    xcb_send_event(m_connection.connection(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
    m_connection.flush();
    // Told only now: the requestor has its answer, whatever the handler then writes.
    const std::vector<xcb_window_t> delivered = std::exchange(m_deliveredTo, {});
    for (xcb_window_t requestor : delivered)
        reportDelivery(requestor, true);
    if (ok && delivered.empty())
        reportDelivery(request.requestor, false);
}

void X11SelectionOwner::reportDelivery(xcb_window_t requestor, bool isData)
{
    if (m_deliveryHandler && !isOurWindow(requestor))
        m_deliveryHandler(requestor, isData);
}

bool X11SelectionOwner::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    xcb_connection_t *connection = m_connection.connection();
    if (target == m_connection.atom("TARGETS")) {
        std::vector<xcb_atom_t> targets = { target, m_connection.atom("MULTIPLE"),
                                            m_connection.atom("TIMESTAMP") };
        for (const auto &[data, representation] : m_targets)
            targets.push_back(data);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM,
                            32, uint32_t(targets.size()), targets.data());
        return true;
    }
    if (target == m_connection.atom("TIMESTAMP")) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &m_ownedSince);
        return true;
    }
    for (const auto &[data, representation] : m_targets) {
        if (data != target)
            continue;
        const xcb_atom_t type = representation.encoding.isEmpty()
            ? target
            : m_connection.atom(representation.encoding.constData());
        const auto format = static_cast<uint8_t>(representation.unitBits);
        const int unitBytes = format / 8;
        const QByteArray &bytes = representation.data;
        // Our own process reads synchronously and cannot take part in INCR.
        if (bytes.size() <= qsizetype(m_connection.maximumPropertyBytes())
            || isOurWindow(requestor)) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property, type,
                                format, uint32_t(bytes.size() / unitBytes), bytes.constData());
            m_deliveredTo.push_back(requestor);
            return true;
        }
        // Too large for one request: announce an incremental transfer and send a chunk each
        // time the requestor deletes the property.
        const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, requestor, XCB_CW_EVENT_MASK, &eventMask);
        const auto size = static_cast<uint32_t>(bytes.size());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property,
                            m_connection.atom("INCR"), 32, 1, &size);
        m_transfers[TransferKey { requestor, property }] = Transfer { type, format, bytes, 0 };
        m_transferTimeout.start();
        return true;
    }
    return false;
}

bool X11SelectionOwner::convertMultiple(xcb_window_t requestor, xcb_atom_t property)
{
    const std::optional<X11Property> request = m_connection.readProperty(requestor, property);
    if (!request || request->format != 32)
        return false;
    const auto *values = reinterpret_cast<const xcb_atom_t *>(request->data.constData());
    std::vector<xcb_atom_t> pairs(values, values + request->data.size() / 4);
    for (std::size_t index = 0; index + 1 < pairs.size(); index += 2) {
        const xcb_atom_t target = pairs[index];
        const bool converted =
            target != m_connection.atom("MULTIPLE") && convert(requestor, target, pairs[index + 1]);
        if (!converted)
            pairs[index + 1] = XCB_NONE;
    }
    xcb_change_property(m_connection.connection(), XCB_PROP_MODE_REPLACE, requestor, property,
                        request->type, 32, uint32_t(pairs.size()), pairs.data());
    return true;
}

void X11SelectionOwner::sendChunk(const TransferKey &key)
{
    Transfer &transfer = m_transfers.at(key);
    const qsizetype length =
        std::min(incrementalChunkBytes, transfer.data.size() - transfer.offset);
    const int unitBytes = transfer.format / 8;
    xcb_change_property(m_connection.connection(), XCB_PROP_MODE_REPLACE, key.first, key.second,
                        transfer.type, transfer.format, uint32_t(length / unitBytes),
                        transfer.data.constData() + transfer.offset);
    transfer.offset += length;
    // The zero-length chunk that ends the transfer has been written.
    if (length == 0) {
        m_transfers.erase(key);
        const uint32_t noEvents = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_connection.connection(), key.first, XCB_CW_EVENT_MASK,
                                     &noEvents);
    }
    m_transferTimeout.start();
    m_connection.flush();
    if (length == 0)
        reportDelivery(key.first, true);
}

bool X11SelectionOwner::isOurWindow(xcb_window_t window) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection.connection());
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}
