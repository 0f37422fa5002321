// The Wayland backend's pasteboard against sway's data control, with wl-copy and wl-paste as
// the other clients.

#include "x11/X11TestSupport.h"

#include "platform/Pasteboard.h"
#include "platform/PlatformServices.h"
#include "platform/wayland/WaylandPipeReader.h"

#include <QProcess>

#include <gtest/gtest.h>

using X11Test::run;
using X11Test::waitUntil;

namespace {

class WaylandPasteboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_platform = PlatformServices::create();
        ASSERT_EQ(m_platform->backendName(), QStringLiteral("wayland"));
        ASSERT_TRUE(pasteboard().readsSelectedTextFromPrimary());
    }

    Pasteboard &pasteboard() { return m_platform->pasteboard(); }

    // wl-copy reads the data from its standard input, so sizes beyond a command line work.
    void offer(const QStringList &options, const QByteArray &data)
    {
        QProcess copy;
        copy.start(QStringLiteral("wl-copy"), options);
        ASSERT_TRUE(copy.waitForStarted());
        copy.write(data);
        copy.closeWriteChannel();
        ASSERT_TRUE(copy.waitForFinished(10000));
        ASSERT_EQ(copy.exitCode(), 0);
        // wl-copy has set the selection when it returns; our connection hears of it soon after.
        X11Test::pump(300);
    }

    struct TextRead
    {
        Pasteboard::ContentsRead read = Pasteboard::ContentsRead::tooSlow;
        std::optional<QString> text;
    };

    TextRead readPrimary()
    {
        std::optional<TextRead> result;
        pasteboard().readText(Pasteboard::Selection::primary,
                              [&](Pasteboard::ContentsRead read, std::optional<QString> text) {
                                  result = TextRead { read, std::move(text) };
                              });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
        return result.value_or(TextRead {});
    }

    std::unique_ptr<PlatformServices> m_platform;
};

TEST_F(WaylandPasteboardTest, PrimaryTextIsReadWholeUpToTheBound)
{
    // Larger than a pipe's buffer, so the transfer takes many reads.
    const QByteArray large = QByteArray("Grüße ").repeated(500000);
    const QByteArray tooLarge(WaylandPipeReader::maximumBytes + 1, 'x');
    const struct
    {
        QByteArray offered;
        Pasteboard::ContentsRead read;
        std::optional<QString> expected;
    } cases[] = {
        { "fox", Pasteboard::ContentsRead::whole, QStringLiteral("fox") },
        { large, Pasteboard::ContentsRead::whole, QString::fromUtf8(large) },
        { tooLarge, Pasteboard::ContentsRead::tooLarge, std::nullopt },
    };
    for (const auto &[offered, read, expected] : cases) {
        offer(
            { QStringLiteral("--primary"), QStringLiteral("--type"), QStringLiteral("text/plain") },
            offered);
        const TextRead result = readPrimary();
        EXPECT_EQ(result.read, read) << offered.size();
        EXPECT_EQ(result.text.has_value(), expected.has_value()) << offered.size();
        if (result.text && expected) {
            EXPECT_TRUE(*result.text == *expected) << offered.size();
        }
    }

    run(QStringLiteral("wl-copy"), { QStringLiteral("--primary"), QStringLiteral("--clear") });
    EXPECT_TRUE(waitUntil(
        [&] {
            const TextRead result = readPrimary();
            return result.read == Pasteboard::ContentsRead::whole && !result.text;
        },
        3000));
}

TEST_F(WaylandPasteboardTest, ClipboardContentsRoundTripByteForByte)
{
    const quint64 before = pasteboard().changeCount();
    offer({ QStringLiteral("--type"), QStringLiteral("text/html") }, "<b>fox</b>");
    ASSERT_TRUE(waitUntil([&] { return pasteboard().changeCount() > before; }));

    std::optional<Pasteboard::Contents> saved;
    Pasteboard::ContentsRead read = Pasteboard::ContentsRead::tooSlow;
    pasteboard().readContents([&](Pasteboard::ContentsRead result, Pasteboard::Contents contents) {
        read = result;
        saved = contents;
    });
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }, 5000));
    EXPECT_EQ(read, Pasteboard::ContentsRead::whole);
    ASSERT_TRUE(saved->contains(QStringLiteral("text/html")));
    EXPECT_EQ(saved->value(QStringLiteral("text/html")).data, QByteArray("<b>fox</b>"));

    offer({}, "something else");
    bool written = false;
    pasteboard().writeContents(*saved, [&] { written = true; });
    ASSERT_TRUE(waitUntil([&] { return written; }));
    EXPECT_EQ(run(QStringLiteral("wl-paste"),
                  { QStringLiteral("--no-newline"), QStringLiteral("--type"),
                    QStringLiteral("text/html") }),
              QByteArray("<b>fox</b>"));
}

} // namespace
