#include "platform/x11/X11SelectionReader.h"

#include "platform/x11/X11Connection.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
    m_timeout.callOnTimeout([this] { onTimeout(); });
}

X11SelectionReader::~X11SelectionReader()
{
    xcb_destroy_window(m_connection.connection(), m_window);
    m_connection.flush();
}

void X11SelectionReader::read(xcb_atom_t selection, xcb_atom_t target, Limits limits, Done done)
{
    m_queue.push_back(Request { selection, target, limits, std::move(done) });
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
    restartTimeout();
}

void X11SelectionReader::restartTimeout()
{
    const qint64 untilDeadline = m_queue.front().limits.deadline.remainingTime();
    m_timeout.start(untilDeadline < 0 ? stepTimeoutMilliseconds
                                      : std::min<qint64>(untilDeadline, stepTimeoutMilliseconds));
}

void X11SelectionReader::onTimeout()
{
    if (m_queue.front().limits.deadline.hasExpired() || m_isIncremental)
        finish(Status::tooSlow);
    else
        finish(Status::refused);
}

void X11SelectionReader::finish(Status status, Result result)
{
    m_timeout.stop();
    m_isBusy = false;
    m_isIncremental = false;
    m_incremental = Result {};
    if (m_queue.empty())
        return;
    const Done done = std::move(m_queue.front().done);
    m_queue.pop_front();
    // Start the next read first: `done` may queue more.
    startNext();
    done(status, std::move(result));
}

std::optional<X11SelectionReader::Result> X11SelectionReader::takeProperty(qsizetype maxBytes)
{
    const quint32 readBytes =
        quint32(std::min<qint64>(qint64(maxBytes) + 4, std::numeric_limits<quint32>::max()));
    std::optional<Result> result =
        m_connection.readProperty(m_window, m_property, X11Connection::PropertyRead::remove,
                                  XCB_GET_PROPERTY_TYPE_ANY, readBytes);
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
            finish(Status::refused);
            return true;
        }
        const qsizetype maxBytes = m_queue.front().limits.maxBytes;
        std::optional<Result> result = takeProperty(maxBytes);
        if (!result) {
            finish(Status::refused);
            return true;
        }
        if (result->type == m_incrAtom) {
            // The owner announces a lower bound of the size: no need to wait for the data.
            if (result->data.size() >= 4
                && qint64(*reinterpret_cast<const quint32 *>(result->data.constData()))
                    > maxBytes) {
                finish(Status::tooLarge);
                return true;
            }
            // Deleting the property (done by takeProperty) asks the owner for the first chunk.
            m_isIncremental = true;
            m_incremental = Result {};
            restartTimeout();
            return true;
        }
        if (result->data.size() > maxBytes)
            finish(Status::tooLarge);
        else
            finish(Status::received, std::move(*result));
        return true;
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
        if (notify->window != m_window)
            return false;
        if (!m_isIncremental || notify->atom != m_property
            || notify->state != XCB_PROPERTY_NEW_VALUE)
            return true;
        const qsizetype room = m_queue.front().limits.maxBytes - m_incremental.data.size();
        std::optional<Result> chunk = takeProperty(room);
        if (!chunk) {
            finish(Status::tooSlow);
            return true;
        }
        if (chunk->data.isEmpty()) {
            finish(Status::received, std::move(m_incremental));
            return true;
        }
        if (chunk->data.size() > room) {
            finish(Status::tooLarge);
            return true;
        }
        m_incremental.type = chunk->type;
        m_incremental.format = chunk->format;
        m_incremental.data += chunk->data;
        restartTimeout();
        return true;
    }
    return false;
}
