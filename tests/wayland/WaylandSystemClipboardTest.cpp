// The Wayland backend's systemClipboard against sway's data control, with wl-copy and wl-paste as
// the other clients.

#include "x11/X11TestSupport.h"

#include "platform/PlatformServices.h"
#include "platform/SystemClipboard.h"
#include "platform/wayland/WaylandPipeReader.h"

#include <QProcess>

#include <gtest/gtest.h>

using X11Test::run;
using X11Test::waitUntil;

namespace {

class WaylandSystemClipboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_platform = PlatformServices::create();
        ASSERT_EQ(m_platform->backendName(), QStringLiteral("wayland"));
        ASSERT_TRUE(systemClipboard().readsSelectedTextFromPrimary());
    }

    SystemClipboard &systemClipboard() { return m_platform->systemClipboard(); }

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
        SystemClipboard::ContentsRead read = SystemClipboard::ContentsRead::tooSlow;
        std::optional<QString> text;
    };

    TextRead readPrimary()
    {
        std::optional<TextRead> result;
        systemClipboard().readText(
            SystemClipboard::Selection::primary,
            [&](SystemClipboard::ContentsRead read, std::optional<QString> text) {
                result = TextRead { read, std::move(text) };
            });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
        return result.value_or(TextRead {});
    }

    std::unique_ptr<PlatformServices> m_platform;
};

TEST_F(WaylandSystemClipboardTest, PrimaryTextIsReadWholeUpToTheBound)
{
    // Larger than a pipe's buffer, so the transfer takes many reads.
    const QByteArray large = QByteArray("Grüße ").repeated(500000);
    const QByteArray tooLarge(WaylandPipeReader::maximumBytes + 1, 'x');
    const struct
    {
        QByteArray offered;
        SystemClipboard::ContentsRead read;
        std::optional<QString> expected;
    } cases[] = {
        { "fox", SystemClipboard::ContentsRead::whole, QStringLiteral("fox") },
        { large, SystemClipboard::ContentsRead::whole, QString::fromUtf8(large) },
        { tooLarge, SystemClipboard::ContentsRead::tooLarge, std::nullopt },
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
            return result.read == SystemClipboard::ContentsRead::whole && !result.text;
        },
        3000));
}

TEST_F(WaylandSystemClipboardTest, ClipboardContentsRoundTripByteForByte)
{
    const quint64 before = systemClipboard().changeCount();
    offer({ QStringLiteral("--type"), QStringLiteral("text/html") }, "<b>fox</b>");
    ASSERT_TRUE(waitUntil([&] { return systemClipboard().changeCount() > before; }));

    std::optional<SystemClipboard::Contents> saved;
    SystemClipboard::ContentsRead read = SystemClipboard::ContentsRead::tooSlow;
    systemClipboard().readContents(
        [&](SystemClipboard::ContentsRead result, SystemClipboard::Contents contents) {
            read = result;
            saved = contents;
        });
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }, 5000));
    EXPECT_EQ(read, SystemClipboard::ContentsRead::whole);
    ASSERT_TRUE(saved->contains(QStringLiteral("text/html")));
    EXPECT_EQ(saved->value(QStringLiteral("text/html")).data, QByteArray("<b>fox</b>"));

    offer({}, "something else");
    bool written = false;
    systemClipboard().writeContents(*saved, [&] { written = true; });
    ASSERT_TRUE(waitUntil([&] { return written; }));
    EXPECT_EQ(run(QStringLiteral("wl-paste"),
                  { QStringLiteral("--no-newline"), QStringLiteral("--type"),
                    QStringLiteral("text/html") }),
              QByteArray("<b>fox</b>"));
}

} // namespace
