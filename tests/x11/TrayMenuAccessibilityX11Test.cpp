// The program binary's tray menu as a screen reader meets it: opened by a later start
// (`brimlark --show-menu`), driven with real key presses, and heard through the real AT-SPI
// accessibility bus, which the screen reader switched on (see tests/support/screen_reader.py).
#include "X11TestSupport.h"
#include "services/XdgAutostartLoginItem.h"
#include "support/QtPrinters.h"
#include "support/SyncKeychain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using X11Test::waitUntil;

namespace {

QStringList namesOf(const QJsonArray &nodes)
{
    QStringList names;
    for (const QJsonValue &node : nodes)
        names << node[QStringLiteral("name")].toString();
    return names;
}

QJsonObject named(const QJsonArray &nodes, const QString &name)
{
    for (const QJsonValue &node : nodes) {
        if (node[QStringLiteral("name")].toString().startsWith(name))
            return node.toObject();
    }
    return {};
}

bool hasState(const QJsonObject &node, const char *state)
{
    return node[QStringLiteral("states")].toArray().contains(QLatin1String(state));
}

QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/") + QLatin1String(XdgAutostartLoginItem::entryFileName);
}

class TrayMenuAccessibilityX11Test : public testing::Test
{
protected:
    void SetUp() override
    {
        m_screenReader.start(QStringLiteral("/usr/bin/python3"),
                             { QStringLiteral(BRIMLARK_SCREEN_READER) });
        ASSERT_TRUE(waitUntil([&] { return !heard(QStringLiteral("listening")).isEmpty(); }, 10000))
            << "the screen reader does not listen";
        // With a key stored no welcome window comes up and takes the keyboard.
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-accessibility-test")));
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
        ASSERT_TRUE(m_program.waitForStarted());
        X11Test::pump(1500);
    }
    void TearDown() override
    {
        m_program.terminate();
        m_program.waitForFinished(5000);
        m_screenReader.terminate();
        m_screenReader.waitForFinished(5000);
    }

    // What the screen reader has heard so far of `kind`, oldest first.
    QList<QJsonObject> heard(const QString &kind)
    {
        while (m_screenReader.canReadLine()) {
            const QJsonObject line = QJsonDocument::fromJson(m_screenReader.readLine()).object();
            m_events.append(line);
        }
        QList<QJsonObject> matching;
        for (const QJsonObject &event : std::as_const(m_events)) {
            if (event[QStringLiteral("event")].toString() == kind)
                matching.append(event);
        }
        return matching;
    }
    // The menu that shows after `brimlark --show-menu`.
    QJsonObject showMenu()
    {
        const qsizetype before = heard(QStringLiteral("menu")).size();
        X11Test::run(QStringLiteral(BRIMLARK_PROGRAM), { QStringLiteral("--show-menu") });
        waitUntil([&] { return heard(QStringLiteral("menu")).size() > before; }, 5000);
        const QList<QJsonObject> menus = heard(QStringLiteral("menu"));
        return menus.size() > before ? menus.last() : QJsonObject();
    }
    // The object that takes the focus after the press of `key`.
    QJsonObject focusAfter(const QString &key)
    {
        const qsizetype before = heard(QStringLiteral("focus")).size();
        X11Test::xdotool({ QStringLiteral("key"), key });
        waitUntil([&] { return heard(QStringLiteral("focus")).size() > before; });
        const QList<QJsonObject> focus = heard(QStringLiteral("focus"));
        return focus.size() > before ? focus.last() : QJsonObject();
    }

    QProcess m_screenReader;
    QProcess m_program;
    QList<QJsonObject> m_events;
};

TEST_F(TrayMenuAccessibilityX11Test, ItIsAMenuWhoseEntriesTakeTheFocusAndTellTheirCheckMarks)
{
    X11Test::moveMouse({ 300, 200 });
    const QJsonObject menu = showMenu();
    ASSERT_FALSE(menu.isEmpty()) << "no popup menu showed";
    EXPECT_EQ(menu[QStringLiteral("name")].toString(), QStringLiteral("Brimlark Menu"));
    QJsonArray entries;
    for (const QJsonValue &child : menu[QStringLiteral("children")].toArray()) {
        if (child[QStringLiteral("role")].toString() != QStringLiteral("separator"))
            entries.append(child);
    }
    // The access keys' markers are no part of the names; the hotkeys are.
    EXPECT_EQ(
        namesOf(entries),
        QStringList({ "Explain Selected Text\tAlt+Shift+E", "Explain Screen Region\tAlt+Shift+S",
                      "Translate to English\tAlt+Shift+T", "Manage Actions...", "Set API Key...",
                      "Read Selection Directly", "Launch at Login", "Check for Updates...",
                      "About Brimlark", "Quit" }));
    for (const QJsonValue &entry : std::as_const(entries))
        EXPECT_EQ(entry[QStringLiteral("role")].toString(), QStringLiteral("menu item"));
    EXPECT_FALSE(hasState(named(entries, QStringLiteral("Check for Updates...")), "enabled"))
        << "no update feed is configured";

    // The arrows move the focus from entry to entry, as the screen reader follows it.
    const QJsonObject first = focusAfter(QStringLiteral("Down"));
    ASSERT_FALSE(first.isEmpty()) << "Down focuses nothing";
    EXPECT_EQ(first[QStringLiteral("name")].toString(),
              QStringLiteral("Explain Selected Text\tAlt+Shift+E"));
    EXPECT_EQ(first[QStringLiteral("role")].toString(), QStringLiteral("menu item"));
    EXPECT_TRUE(hasState(first, "focused"));
    EXPECT_EQ(first[QStringLiteral("parent")][QStringLiteral("role")].toString(),
              QStringLiteral("popup menu"));
    const QJsonObject second = focusAfter(QStringLiteral("Down"));
    EXPECT_EQ(second[QStringLiteral("name")].toString(),
              QStringLiteral("Explain Screen Region\tAlt+Shift+S"));
    X11Test::saveScreenshot(QStringLiteral("tray-menu-focus"));

    // Launch at Login (the first start registered the program) and Set API Key... (a key is
    // stored; the mark follows the keyring's answer) carry their check marks as states.
    const QJsonArray now = second[QStringLiteral("parent")][QStringLiteral("children")].toArray();
    EXPECT_TRUE(hasState(named(now, QStringLiteral("Launch at Login")), "checked"));
    EXPECT_TRUE(hasState(named(now, QStringLiteral("Set API Key...")), "checked"));
    EXPECT_FALSE(hasState(named(now, QStringLiteral("Explain Selected Text")), "checked"));
    EXPECT_FALSE(hasState(named(now, QStringLiteral("Read Selection Directly")), "checked"))
        << "the selection is copied by default";

    // An access key chooses its entry, which closes the menu.
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("l") });
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(autostartEntry()); }));
    const QJsonObject again = showMenu();
    ASSERT_FALSE(again.isEmpty()) << "the menu did not show again";
    EXPECT_FALSE(hasState(
        named(again[QStringLiteral("children")].toArray(), QStringLiteral("Launch at Login")),
        "checked"));
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
}

} // namespace
