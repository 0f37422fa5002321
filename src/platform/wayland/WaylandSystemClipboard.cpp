#include "platform/wayland/WaylandSystemClipboard.h"

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandPipeReader.h"
#include "platform/wayland/WaylandPipeWriter.h"

#include <QElapsedTimer>
#include <QTimer>

#include "wlr-data-control-unstable-v1-client.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Primary selection arrived in version 2.
constexpr quint32 dataControlVersion = 2;
// Everything the clipboard holds, read for a save, stays within this.

struct TextType
{
    const char *mimeType;
    bool isLatin1;
};
// Most specific first.
constexpr TextType textTypes[] = {
    { "text/plain;charset=utf-8", false },
    { "UTF8_STRING", false },
    { "text/plain", false },
    { "TEXT", false },
    { "STRING", true },
};

template<typename Done, typename... Args> void later(Done done, Args... args)
{
    QTimer::singleShot(0, [done = std::move(done), args...] { done(args...); });
}

std::optional<SystemClipboard::ContentsRead> failureOf(WaylandPipeReader::Status status)
{
    switch (status) {
    case WaylandPipeReader::Status::tooLarge:
        return SystemClipboard::ContentsRead::tooLarge;
    case WaylandPipeReader::Status::tooSlow:
        return SystemClipboard::ContentsRead::tooSlow;
    case WaylandPipeReader::Status::received:
    case WaylandPipeReader::Status::failed:
        break;
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<WaylandSystemClipboard>
WaylandSystemClipboard::create(WaylandConnection &connection)
{
    if (connection.globalVersion(zwlr_data_control_manager_v1_interface.name) < dataControlVersion
        || !connection.seat())
        return nullptr;
    auto *manager = static_cast<zwlr_data_control_manager_v1 *>(
        connection.bind(zwlr_data_control_manager_v1_interface, dataControlVersion));
    std::unique_ptr<WaylandSystemClipboard> systemClipboard(
        new WaylandSystemClipboard(connection, manager));
    // The first selection events come with the device.
    connection.roundTrip();
    return systemClipboard;
}

WaylandSystemClipboard::WaylandSystemClipboard(WaylandConnection &connection,
                                               zwlr_data_control_manager_v1 *manager)
    : m_connection(connection)
    , m_manager(manager)
    , m_device(zwlr_data_control_manager_v1_get_data_device(manager, connection.seat()))
{
    // A reader that closes its pipe early must not end this program.
    std::signal(SIGPIPE, SIG_IGN);
    static const zwlr_data_control_device_v1_listener listener = { &onDataOffer, &onSelection,
                                                                   &onFinished,
                                                                   &onPrimarySelection };
    zwlr_data_control_device_v1_add_listener(m_device, &listener, this);
}

WaylandSystemClipboard::~WaylandSystemClipboard()
{
    for (auto &[proxy, offer] : m_announced)
        zwlr_data_control_offer_v1_destroy(proxy);
    for (std::shared_ptr<Offer> *offer : { &m_clipboard, &m_primary }) {
        if (*offer && (*offer)->offer)
            zwlr_data_control_offer_v1_destroy((*offer)->offer);
    }
    if (m_source)
        zwlr_data_control_source_v1_destroy(m_source->source);
    if (m_device)
        zwlr_data_control_device_v1_destroy(m_device);
    zwlr_data_control_manager_v1_destroy(m_manager);
    m_connection.flush();
}

void WaylandSystemClipboard::readText(Selection selection, TextReadDone done)
{
    const std::shared_ptr<Offer> offer = offerOf(selection);
    for (const TextType &type : textTypes) {
        if (!offer || !offer->mimeTypes.contains(type.mimeType))
            continue;
        const bool isLatin1 = type.isLatin1;
        receive(selection, type.mimeType,
                [done = std::move(done), isLatin1](WaylandPipeReader::Status status,
                                                   const QByteArray &bytes) {
                    if (const std::optional<ContentsRead> failure = failureOf(status))
                        return done(*failure, std::nullopt);
                    if (status != WaylandPipeReader::Status::received)
                        return done(ContentsRead::whole, std::nullopt);
                    done(ContentsRead::whole,
                         isLatin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes));
                });
        return;
    }
    later(std::move(done), ContentsRead::whole, std::optional<QString>());
}

void WaylandSystemClipboard::readContents(std::function<void(ContentsRead, Contents)> done)
{
    const std::shared_ptr<Offer> offer = m_clipboard;
    if (!offer)
        return later(std::move(done), ContentsRead::whole, Contents());
    // One representation after the other, so that no owner is asked for everything at once.
    // The whole read shares one byte budget and one deadline: contents cut short would later
    // be put back as if they were the user's.
    auto contents = std::make_shared<Contents>();
    auto total = std::make_shared<qsizetype>(0);
    // `read` is how the representation before `index` was read.
    auto next = std::make_shared<std::function<void(qsizetype index, ContentsRead read)>>();
    QElapsedTimer elapsed;
    elapsed.start();
    *next = [this, offer, contents, total, next, elapsed,
             done = std::move(done)](qsizetype index, ContentsRead read) {
        const auto end = [next, &done](ContentsRead read, Contents result) {
            done(read, std::move(result));
            // Ends the cycle of shared pointers once this call has returned.
            QTimer::singleShot(0, [next] { *next = nullptr; });
        };
        // Contents missing a representation would be put back as if whole.
        if (read != ContentsRead::whole)
            return end(read, {});
        if (*total > maxContentsBytes)
            return end(ContentsRead::tooLarge, {});
        if (elapsed.elapsed() > maxContentsReadTime.count())
            return end(ContentsRead::tooSlow, {});
        if (index >= offer->mimeTypes.size() || offer != m_clipboard)
            return end(ContentsRead::whole, *contents);
        const QByteArray mimeType = offer->mimeTypes.at(index);
        receive(Selection::clipboard, mimeType,
                [contents, total, next, index, mimeType](WaylandPipeReader::Status status,
                                                         const QByteArray &bytes) {
                    if (status == WaylandPipeReader::Status::received) {
                        *total += bytes.size();
                        if (*total <= maxContentsBytes)
                            contents->insert(QString::fromUtf8(mimeType),
                                             Representation { bytes, mimeType, 8 });
                    }
                    (*next)(index + 1, failureOf(status).value_or(ContentsRead::whole));
                });
    };
    (*next)(0, ContentsRead::whole);
}

void WaylandSystemClipboard::writeContents(const Contents &contents, std::function<void()> done)
{
    if (!m_device)
        return later(std::move(done));
    if (m_source) {
        zwlr_data_control_source_v1_destroy(m_source->source);
        m_source.reset();
    }
    zwlr_data_control_source_v1 *source = nullptr;
    if (!contents.isEmpty()) {
        m_source = std::make_unique<Source>(
            Source { zwlr_data_control_manager_v1_create_data_source(m_manager), contents });
        source = m_source->source;
        static const zwlr_data_control_source_v1_listener listener = { &onSend, &onCancelled };
        zwlr_data_control_source_v1_add_listener(source, &listener, this);
        for (const QString &mimeType : contents.keys())
            zwlr_data_control_source_v1_offer(source, mimeType.toUtf8().constData());
    }
    zwlr_data_control_device_v1_set_selection(m_device, source);
    // Our own selection event is in once the compositor has answered.
    m_connection.roundTrip();
    later(std::move(done));
}

void WaylandSystemClipboard::receive(Selection selection, const QByteArray &mimeType,
                                     WaylandPipeReader::Done done)
{
    const std::shared_ptr<Offer> offer = offerOf(selection);
    int fds[2];
    if (!offer || !offer->offer || pipe2(fds, O_CLOEXEC) != 0)
        return later(std::move(done), WaylandPipeReader::Status::failed, QByteArray());
    zwlr_data_control_offer_v1_receive(offer->offer, mimeType.constData(), fds[1]);
    m_connection.flush();
    ::close(fds[1]);
    WaylandPipeReader::read(fds[0], std::move(done));
}

std::shared_ptr<WaylandSystemClipboard::Offer> &WaylandSystemClipboard::offerOf(Selection selection)
{
    return selection == Selection::clipboard ? m_clipboard : m_primary;
}

void WaylandSystemClipboard::takeOffer(Selection selection, zwlr_data_control_offer_v1 *proxy)
{
    std::shared_ptr<Offer> &current = offerOf(selection);
    if (current && current->offer) {
        zwlr_data_control_offer_v1_destroy(current->offer);
        // Transfers already under way keep their pipe; new ones see that it has gone.
        current->offer = nullptr;
    }
    current.reset();
    if (!proxy)
        return;
    const auto found = m_announced.find(proxy);
    if (found == m_announced.end())
        return;
    current = found->second;
    m_announced.erase(found);
}

void WaylandSystemClipboard::onDataOffer(void *data, zwlr_data_control_device_v1 *,
                                         zwlr_data_control_offer_v1 *proxy)
{
    auto *self = static_cast<WaylandSystemClipboard *>(data);
    auto offer = std::make_shared<Offer>();
    offer->offer = proxy;
    self->m_announced[proxy] = offer;
    static const zwlr_data_control_offer_v1_listener listener = { &onOfferMimeType };
    zwlr_data_control_offer_v1_add_listener(proxy, &listener, offer.get());
}

void WaylandSystemClipboard::onOfferMimeType(void *data, zwlr_data_control_offer_v1 *,
                                             const char *mimeType)
{
    // An owner could announce without end: a sane one offers a few dozen types.
    constexpr qsizetype maximumMimeTypes = 256;
    auto *offer = static_cast<Offer *>(data);
    if (offer->mimeTypes.size() < maximumMimeTypes)
        offer->mimeTypes.append(QByteArray(mimeType).left(1024));
}

void WaylandSystemClipboard::onSelection(void *data, zwlr_data_control_device_v1 *,
                                         zwlr_data_control_offer_v1 *offer)
{
    auto *self = static_cast<WaylandSystemClipboard *>(data);
    self->takeOffer(Selection::clipboard, offer);
    ++self->m_changeCount;
    if (self->m_changeHandler)
        self->m_changeHandler();
}

void WaylandSystemClipboard::onPrimarySelection(void *data, zwlr_data_control_device_v1 *,
                                                zwlr_data_control_offer_v1 *offer)
{
    static_cast<WaylandSystemClipboard *>(data)->takeOffer(Selection::primary, offer);
}

void WaylandSystemClipboard::onFinished(void *data, zwlr_data_control_device_v1 *device)
{
    // The seat has gone: the selections can no longer be reached.
    auto *self = static_cast<WaylandSystemClipboard *>(data);
    self->takeOffer(Selection::clipboard, nullptr);
    self->takeOffer(Selection::primary, nullptr);
    zwlr_data_control_device_v1_destroy(device);
    self->m_device = nullptr;
}

void WaylandSystemClipboard::onSend(void *data, zwlr_data_control_source_v1 *, const char *mimeType,
                                    int32_t fd)
{
    auto *self = static_cast<WaylandSystemClipboard *>(data);
    if (!self->m_source) {
        ::close(fd);
        return;
    }
    WaylandPipeWriter::write(fd, self->m_source->contents.value(QString::fromUtf8(mimeType)).data);
    // The writer holds its own copy: the transfer goes on whatever the clipboard holds next.
    if (self->m_deliveryHandler)
        self->m_deliveryHandler(0, true);
}

void WaylandSystemClipboard::onCancelled(void *data, zwlr_data_control_source_v1 *source)
{
    auto *self = static_cast<WaylandSystemClipboard *>(data);
    if (self->m_source && self->m_source->source == source)
        self->m_source.reset();
    zwlr_data_control_source_v1_destroy(source);
}
