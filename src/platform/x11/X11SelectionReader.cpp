#include "platform/x11/X11SelectionReader.h"

#include "platform/x11/X11Connection.h"

#include <cstdint>

namespace {

constexpr int stepTimeoutMilliseconds = 1000;

} // namespace

X11SelectionReader::X11SelectionReader(X11Connection &connection)
    : m_connection(connection)
    , m_window(connection.createHelperWindow(XCB_EVENT_MASK_PROPERTY_CHANGE))
    , m_property(connection.atom("BRIMLARK_SELECTION"))
    , m_incrAtom(connection.atom("INCR"))
    , m_listener(connection, [this](xcb_generic_event_t *event) { return handleEvent(event); })
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(stepTimeoutMilliseconds);
    m_timeout.callOnTimeout([this] { finish(std::nullopt); });
}

X11SelectionReader::~X11SelectionReader()
{
    xcb_destroy_window(m_connection.connection(), m_window);
    m_connection.flush();
}

void X11SelectionReader::read(xcb_atom_t selection, xcb_atom_t target, Done done)
{
    m_queue.push_back(Request { selection, target, std::move(done) });
    if (!m_isBusy)
        startNext();
}

void X11SelectionReader::startNext()
{
    if (m_queue.empty())
        return;
    m_isBusy = true;
    m_isIncremental = false;
    const Request &request = m_queue.front();
    xcb_delete_property(m_connection.connection(), m_window, m_property);
    xcb_convert_selection(m_connection.connection(), m_window, request.selection, request.target,
                          m_property, XCB_CURRENT_TIME);
    m_connection.flush();
    m_timeout.start();
}

void X11SelectionReader::finish(std::optional<Result> result)
{
    m_timeout.stop();
    m_isBusy = false;
    m_isIncremental = false;
    if (m_queue.empty())
        return;
    const Done done = std::move(m_queue.front().done);
    m_queue.pop_front();
    // Start the next read first: `done` may queue more.
    startNext();
    done(std::move(result));
}

std::optional<X11SelectionReader::Result> X11SelectionReader::takeProperty()
{
    std::optional<Result> result =
        m_connection.readProperty(m_window, m_property, X11Connection::PropertyRead::remove);
    m_connection.flush();
    return result;
}

bool X11SelectionReader::handleEvent(xcb_generic_event_t *event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_SELECTION_NOTIFY) {
        auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
        if (notify->requestor != m_window)
            return false;
        if (!m_isBusy || m_isIncremental || notify->target != m_queue.front().target)
            return true; // the late answer to a read that has timed out
        if (notify->property == XCB_NONE) {
            finish(std::nullopt);
            return true;
        }
        std::optional<Result> result = takeProperty();
        if (result && result->type == m_incrAtom) {
            // Deleting the property (done by takeProperty) asks the owner for the first chunk.
            m_isIncremental = true;
            m_incremental = Result {};
            m_timeout.start();
            return true;
        }
        finish(std::move(result));
        return true;
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
        if (notify->window != m_window)
            return false;
        if (!m_isIncremental || notify->atom != m_property
            || notify->state != XCB_PROPERTY_NEW_VALUE)
            return true;
        std::optional<Result> chunk = takeProperty();
        if (!chunk) {
            finish(std::nullopt);
            return true;
        }
        if (chunk->data.isEmpty()) {
            finish(std::move(m_incremental));
            return true;
        }
        m_incremental.type = chunk->type;
        m_incremental.format = chunk->format;
        m_incremental.data += chunk->data;
        m_timeout.start();
        return true;
    }
    return false;
}
