#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The system clipboard with every representation of its contents and a change counter.
// Reads and writes are asynchronous because the contents live in another process; callbacks run
// on the main thread.
class SystemClipboard
{
public:
    enum class Selection {
        clipboard,
        primary, // the X11 selection that holds whatever text is highlighted
    };

    // One representation as the owner offered it, kept byte for byte.
    struct Representation
    {
        QByteArray data;
        // How the data is tagged on the wire (on X11 the property type and unit size).
        QByteArray encoding;
        int unitBits = 8;

        friend bool operator==(const Representation &, const Representation &) = default;
    };
    // Type name (on X11 the target name, e.g. "text/html", "UTF8_STRING") to its data.
    using Contents = QMap<QString, Representation>;

    // `text` in the representations applications paste plain text from.
    static Contents plainText(const QString &text)
    {
        const Representation utf8 { text.toUtf8(), {}, 8 };
        return { { QStringLiteral("UTF8_STRING"), utf8 },
                 { QStringLiteral("text/plain;charset=utf-8"), utf8 } };
    }

    // The clipboard is read whole or not at all: the owner is another program, and contents cut
    // short would be put back as if they were the user's.
    static constexpr qsizetype maxContentsBytes = qsizetype(64) * 1024 * 1024;
    static constexpr std::chrono::milliseconds maxContentsReadTime { 5000 };
    enum class ContentsRead {
        whole,
        // Its representations together hold more than maxContentsBytes.
        tooLarge,
        // The owner did not hand them over within maxContentsReadTime.
        tooSlow,
    };

    virtual ~SystemClipboard() = default;

    // Raised whenever the clipboard's contents are replaced, by anyone; a write of ours raises
    // it before its `done` runs.
    virtual quint64 changeCount() const = 0;
    // Runs `handler` on the main thread each time another program replaces the clipboard, once
    // changeCount() has risen (where the platform cannot tell, also for writes of ours). An
    // empty handler removes it.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
    // Every data representation of the clipboard; empty when it holds nothing. `contents` is
    // empty unless `read` is ContentsRead::whole.
    virtual void readContents(std::function<void(ContentsRead read, Contents contents)> done) = 0;
    // Replaces the clipboard with `contents`; empty contents leave the clipboard empty.
    virtual void writeContents(const Contents &contents, std::function<void()> done) = 0;
    // The plain text of `selection`, or std::nullopt when it holds none. `read` says whether the
    // owner handed the text over within the platform's bounds; `text` is std::nullopt unless
    // `read` is ContentsRead::whole.
    using TextReadDone = std::function<void(ContentsRead read, std::optional<QString> text)>;
    virtual void readText(Selection selection, TextReadDone done) = 0;
    // Whether the text selected in the focused application is read from PRIMARY, with no copy
    // shortcut and the clipboard left alone: where PRIMARY can be read whoever has the focus
    // but no keys can be posted (Wayland's data control).
    virtual bool readsSelectedTextFromPrimary() const { return false; }

    // Runs on the main thread each time another program has asked for contents we wrote:
    // `isData` when it has been handed one data representation whole (it pasted them, or saved
    // them as clipboard managers do), else it asked only which formats there are. `requestor`
    // names the asking client as WindowActivation::isRequestorOf takes it, 0 where the
    // platform does not tell.
    using DeliveryHandler = std::function<void(quint64 requestor, bool isData)>;
    // An empty handler removes it. Where the platform reports no deliveries it is never run.
    virtual void setDeliveryHandler(DeliveryHandler) { }
};
