#include "platform/x11/X11SystemClipboard.h"

#include "platform/x11/X11Connection.h"

#include <QSet>
#include <QTimer>

#include <xcb/xfixes.h>

#include <memory>

namespace {

// Text targets in the order of preference, with the encoding of each.
struct TextTarget
{
    const char *name;
    bool isLatin1;
};
constexpr TextTarget textTargets[] = {
    { "UTF8_STRING", false },
    { "text/plain;charset=utf-8", false },
    { "STRING", true },
    { "text/plain", false },
};

std::optional<QString> textOf(const SystemClipboard::Representation &representation, bool isLatin1)
{
    if (representation.unitBits != 8)
        return std::nullopt;
    return isLatin1 ? QString::fromLatin1(representation.data)
                    : QString::fromUtf8(representation.data);
}

} // namespace

X11SystemClipboard::X11SystemClipboard(X11Connection &connection)
    : m_connection(connection)
    , m_reader(connection)
    , m_owner(connection)
    , m_listener(connection, [this](xcb_generic_event_t *event) { return handleEvent(event); })
{
    if (m_connection.hasXFixes()) {
        m_window = m_connection.createHelperWindow(XCB_EVENT_MASK_NO_EVENT);
        xcb_xfixes_select_selection_input(
            m_connection.connection(), m_window, m_connection.atom("CLIPBOARD"),
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        m_connection.flush();
    }
}

X11SystemClipboard::~X11SystemClipboard()
{
    if (m_window != XCB_NONE)
        xcb_destroy_window(m_connection.connection(), m_window);
}

bool X11SystemClipboard::isDataTarget(const QByteArray &name)
{
    static const QList<QByteArray> pseudoTargets = {
        "TARGETS", "MULTIPLE",         "TIMESTAMP",       "SAVE_TARGETS",
        "DELETE",  "INSERT_SELECTION", "INSERT_PROPERTY",
    };
    return !name.isEmpty() && !pseudoTargets.contains(name);
}

void X11SystemClipboard::readTargets(
    xcb_atom_t selection, X11SelectionReader::Limits limits,
    std::function<void(X11SelectionReader::Status, std::vector<xcb_atom_t>)> done)
{
    m_reader.read(selection, m_connection.atom("TARGETS"), limits,
                  [done = std::move(done)](X11SelectionReader::Status status,
                                           const X11SelectionReader::Result &result) {
                      std::vector<xcb_atom_t> targets;
                      if (status == X11SelectionReader::Status::received && result.format == 32) {
                          const auto *atoms =
                              reinterpret_cast<const xcb_atom_t *>(result.data.constData());
                          targets.assign(atoms, atoms + result.data.size() / 4);
                      }
                      done(status, std::move(targets));
                  });
}

struct X11SystemClipboard::ContentsReading
{
    std::vector<std::pair<xcb_atom_t, QString>> targets;
    std::size_t next = 0;
    qsizetype bytes = 0;
    QDeadlineTimer deadline;
    Contents contents;
    ContentsDone done;

    X11SelectionReader::Limits limits() const
    {
        return { SystemClipboard::maxContentsBytes - bytes, deadline };
    }
};

namespace {

std::optional<SystemClipboard::ContentsRead> failureOf(X11SelectionReader::Status status)
{
    switch (status) {
    case X11SelectionReader::Status::tooLarge:
        return SystemClipboard::ContentsRead::tooLarge;
    case X11SelectionReader::Status::tooSlow:
        return SystemClipboard::ContentsRead::tooSlow;
    case X11SelectionReader::Status::received:
    case X11SelectionReader::Status::refused:
        break;
    }
    return std::nullopt;
}

} // namespace

void X11SystemClipboard::readContents(ContentsDone done)
{
    if (m_owner.isOwner()) {
        QTimer::singleShot(0, [done = std::move(done), contents = m_owner.contents()] {
            done(ContentsRead::whole, contents);
        });
        return;
    }
    auto reading = std::make_shared<ContentsReading>();
    reading->deadline = QDeadlineTimer(maxContentsReadTime);
    reading->done = std::move(done);
    readTargets(
        m_connection.atom("CLIPBOARD"), reading->limits(),
        [this, reading](X11SelectionReader::Status status, std::vector<xcb_atom_t> targets) {
            if (const std::optional<ContentsRead> failure = failureOf(status)) {
                reading->done(*failure, {});
                return;
            }
            QSet<xcb_atom_t> seen;
            for (xcb_atom_t target : targets) {
                const QByteArray name = m_connection.atomName(target);
                if (isDataTarget(name) && !seen.contains(target)) {
                    seen.insert(target);
                    reading->targets.emplace_back(target, QString::fromUtf8(name));
                }
            }
            readNextTarget(reading);
        });
}

void X11SystemClipboard::readNextTarget(std::shared_ptr<ContentsReading> reading)
{
    if (reading->next == reading->targets.size()) {
        reading->done(ContentsRead::whole, std::move(reading->contents));
        return;
    }
    // One after the other, so that each read is bounded by what the ones before left.
    const auto &[target, name] = reading->targets[reading->next++];
    m_reader.read(m_connection.atom("CLIPBOARD"), target, reading->limits(),
                  [this, reading, name = name](X11SelectionReader::Status status,
                                               X11SelectionReader::Result result) {
                      if (const std::optional<ContentsRead> failure = failureOf(status)) {
                          reading->done(*failure, {});
                          return;
                      }
                      // Types without data are not kept.
                      if (status == X11SelectionReader::Status::received
                          && result.type != XCB_ATOM_NONE) {
                          reading->bytes += result.data.size();
                          reading->contents.insert(
                              name,
                              Representation { std::move(result.data),
                                               m_connection.atomName(result.type), result.format });
                      }
                      readNextTarget(reading);
                  });
}

void X11SystemClipboard::setChangeHandler(std::function<void()> handler)
{
    m_changeHandler = std::move(handler);
}

void X11SystemClipboard::setDeliveryHandler(DeliveryHandler handler)
{
    m_owner.setDeliveryHandler(std::move(handler));
}

void X11SystemClipboard::writeContents(const Contents &contents, std::function<void()> done)
{
    Contents data;
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
        if (isDataTarget(it.key().toUtf8()))
            data.insert(it.key(), it.value());
    }
    m_owner.own(data, [this, done = std::move(done)] {
        ++m_changeCount;
        done();
    });
}

void X11SystemClipboard::readText(Selection selection, TextReadDone done)
{
    if (selection == Selection::clipboard && m_owner.isOwner()) {
        std::optional<QString> text;
        for (const TextTarget &target : textTargets) {
            const auto found = m_owner.contents().constFind(QString::fromLatin1(target.name));
            if (found != m_owner.contents().constEnd()) {
                text = textOf(*found, target.isLatin1);
                break;
            }
        }
        QTimer::singleShot(0, [done = std::move(done), text] { done(ContentsRead::whole, text); });
        return;
    }
    const xcb_atom_t atom = selection == Selection::primary ? xcb_atom_t(XCB_ATOM_PRIMARY)
                                                            : m_connection.atom("CLIPBOARD");
    const X11SelectionReader::Limits limits { maxContentsBytes,
                                              QDeadlineTimer(maxContentsReadTime) };
    readTargets(
        atom, limits,
        [this, atom, limits, done = std::move(done)](X11SelectionReader::Status status,
                                                     std::vector<xcb_atom_t> targets) {
            if (const std::optional<ContentsRead> failure = failureOf(status))
                return done(*failure, std::nullopt);
            // Owners that do not list their targets mostly still speak UTF8_STRING.
            const TextTarget *chosen = &textTargets[0];
            if (!targets.empty()) {
                chosen = nullptr;
                for (const TextTarget &candidate : textTargets) {
                    const xcb_atom_t candidateAtom = m_connection.atom(candidate.name);
                    if (std::find(targets.begin(), targets.end(), candidateAtom) != targets.end()) {
                        chosen = &candidate;
                        break;
                    }
                }
            }
            if (!chosen)
                return done(ContentsRead::whole, std::nullopt);
            m_reader.read(
                atom, m_connection.atom(chosen->name), limits,
                [this, done, isLatin1 = chosen->isLatin1](
                    X11SelectionReader::Status status, const X11SelectionReader::Result &result) {
                    if (const std::optional<ContentsRead> failure = failureOf(status))
                        return done(*failure, std::nullopt);
                    if (status != X11SelectionReader::Status::received
                        || result.type == XCB_ATOM_NONE)
                        return done(ContentsRead::whole, std::nullopt);
                    // The owner may answer with another type than the one asked for.
                    const bool latin1 = result.type == XCB_ATOM_STRING
                        || (isLatin1 && result.type != m_connection.atom("UTF8_STRING"));
                    done(ContentsRead::whole,
                         textOf(Representation { result.data, {}, result.format }, latin1));
                });
        });
}

bool X11SystemClipboard::handleEvent(xcb_generic_event_t *event)
{
    if (!m_connection.hasXFixes()
        || (event->response_type & 0x7f)
            != m_connection.xfixesFirstEvent() + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->window != m_window)
        return false;
    // Counted already, when the write completed.
    if (notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
        && m_owner.isOwnWrite(notify->owner, notify->selection_timestamp))
        return true;
    ++m_changeCount;
    if (m_changeHandler)
        m_changeHandler();
    return true;
}
