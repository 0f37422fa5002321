#pragma once

#include "platform/SystemClipboard.h"
#include "platform/wayland/WaylandPipeReader.h"

#include <QByteArrayList>

#include <map>
#include <memory>

class WaylandConnection;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

// CLIPBOARD and PRIMARY through the compositor's data-control protocol, which lets a client
// read and set the seat's selections without having the keyboard focus. Representations are
// keyed by MIME type and kept byte for byte. The change counter follows every new clipboard
// selection, ours included.
class WaylandSystemClipboard : public SystemClipboard
{
public:
    // Null when the compositor offers no data control (version 2 carries PRIMARY) or no seat.
    static std::unique_ptr<WaylandSystemClipboard> create(WaylandConnection &connection);
    ~WaylandSystemClipboard() override;

    quint64 changeCount() const override { return m_changeCount; }
    void setChangeHandler(std::function<void()> handler) override
    {
        m_changeHandler = std::move(handler);
    }
    void readContents(std::function<void(ContentsRead, Contents)> done) override;
    void writeContents(const Contents &contents, std::function<void()> done) override;
    void readText(Selection selection, TextReadDone done) override;
    bool readsSelectedTextFromPrimary() const override { return true; }
    // Each request for our clipboard's data, once its transfer has the data (requestor 0; the
    // list of formats goes out with the selection, unasked).
    void setDeliveryHandler(DeliveryHandler handler) override
    {
        m_deliveryHandler = std::move(handler);
    }

private:
    struct Offer
    {
        zwlr_data_control_offer_v1 *offer = nullptr;
        QByteArrayList mimeTypes;
    };
    struct Source
    {
        zwlr_data_control_source_v1 *source = nullptr;
        Contents contents;
    };

    WaylandSystemClipboard(WaylandConnection &connection, zwlr_data_control_manager_v1 *manager);
    // Reads one representation of the current offer of `selection`; fails when that offer has
    // gone.
    void receive(Selection selection, const QByteArray &mimeType, WaylandPipeReader::Done done);
    std::shared_ptr<Offer> &offerOf(Selection selection);
    void takeOffer(Selection selection, zwlr_data_control_offer_v1 *offer);

    static void onDataOffer(void *data, zwlr_data_control_device_v1 *device,
                            zwlr_data_control_offer_v1 *offer);
    static void onSelection(void *data, zwlr_data_control_device_v1 *device,
                            zwlr_data_control_offer_v1 *offer);
    static void onPrimarySelection(void *data, zwlr_data_control_device_v1 *device,
                                   zwlr_data_control_offer_v1 *offer);
    static void onFinished(void *data, zwlr_data_control_device_v1 *device);
    static void onOfferMimeType(void *data, zwlr_data_control_offer_v1 *offer,
                                const char *mimeType);
    static void onSend(void *data, zwlr_data_control_source_v1 *source, const char *mimeType,
                       int32_t fd);
    static void onCancelled(void *data, zwlr_data_control_source_v1 *source);

    WaylandConnection &m_connection;
    zwlr_data_control_manager_v1 *m_manager;
    zwlr_data_control_device_v1 *m_device = nullptr;
    // Offers announced but not yet named as a selection, by their proxy.
    std::map<zwlr_data_control_offer_v1 *, std::shared_ptr<Offer>> m_announced;
    std::shared_ptr<Offer> m_clipboard;
    std::shared_ptr<Offer> m_primary;
    std::unique_ptr<Source> m_source;
    quint64 m_changeCount = 0;
    std::function<void()> m_changeHandler;
    DeliveryHandler m_deliveryHandler;
};
