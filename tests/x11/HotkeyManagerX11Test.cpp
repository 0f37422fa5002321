#include "X11TestSupport.h"

#include "platform/EventMonitors.h"
#include "platform/HotkeyGrabs.h"
#include "platform/InputAccess.h"
#include "platform/PlatformServices.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "services/settings/SettingsFile.h"
#include "support/LoggedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using X11Test::FrontApp;
using X11Test::xdotool;

namespace {

constexpr quint64 optionShift = 0xA0000;

class HotkeyManagerX11Test : public testing::Test
{
protected:
    HotkeyManagerX11Test()
        : m_settings(m_folder.filePath(QStringLiteral("brimlark.conf")))
        , m_actions(m_settings)
        , m_platform(PlatformServices::create())
        , m_hotkeys(m_actions, m_platform->eventMonitors(), m_platform->hotkeyGrabs())
    {
        m_hotkeys.onActionHotkeyPressed = [this](QUuid id) { m_fired << id; };
    }

    // Presses `keys` (xdotool's notation) and gives the actions fired within a moment.
    QList<QUuid> press(const QString &keys)
    {
        m_fired.clear();
        xdotool({ QStringLiteral("key"), keys });
        X11Test::pump(400);
        return m_fired;
    }

    QTemporaryDir m_folder;
    SettingsFile m_settings;
    CustomActionManager m_actions;
    std::unique_ptr<PlatformServices> m_platform;
    HotkeyManager m_hotkeys;
    QList<QUuid> m_fired;
};

TEST_F(HotkeyManagerX11Test, UsesTheX11Backend)
{
    ASSERT_EQ(m_platform->backendName(), QStringLiteral("x11"));
    EXPECT_TRUE(m_platform->inputAccess().isProcessTrusted());
}

TEST_F(HotkeyManagerX11Test, DefaultHotkeyFiresAndDoesNotReachTheFocusedField)
{
    FrontApp front({});
    ASSERT_TRUE(front.isReady());
    m_hotkeys.startMonitoring();

    EXPECT_EQ(press(QStringLiteral("alt+shift+e")), QList<QUuid> { CustomAction::explainTextID });
    EXPECT_EQ(press(QStringLiteral("alt+shift+t")), QList<QUuid> { CustomAction::translateID });
    // The field has the focus and gets ordinary keys, but never saw the hotkeys.
    xdotool({ QStringLiteral("type"), QStringLiteral("ab") });
    EXPECT_TRUE(X11Test::waitUntil([&] { return front.text() == QLatin1String("ab"); }))
        << qPrintable(front.text());
    X11Test::saveScreenshot(QStringLiteral("hotkey-field-untouched"));

    m_hotkeys.stopMonitoring();
    EXPECT_TRUE(press(QStringLiteral("alt+shift+e")).isEmpty());
}

TEST_F(HotkeyManagerX11Test, LockKeysDoNotMatterButOtherModifiersDo)
{
    FrontApp front({});
    m_hotkeys.startMonitoring();

    xdotool({ QStringLiteral("key"), QStringLiteral("Caps_Lock") });
    EXPECT_EQ(press(QStringLiteral("alt+shift+e")), QList<QUuid> { CustomAction::explainTextID });
    xdotool({ QStringLiteral("key"), QStringLiteral("Caps_Lock") });
    xdotool({ QStringLiteral("key"), QStringLiteral("Num_Lock") });
    EXPECT_EQ(press(QStringLiteral("alt+shift+e")), QList<QUuid> { CustomAction::explainTextID });
    xdotool({ QStringLiteral("key"), QStringLiteral("Caps_Lock") });
    EXPECT_EQ(press(QStringLiteral("alt+shift+e")), QList<QUuid> { CustomAction::explainTextID });
    X11Test::saveScreenshot(QStringLiteral("hotkey-lock-keys"));
    xdotool({ QStringLiteral("key"), QStringLiteral("Caps_Lock") });
    xdotool({ QStringLiteral("key"), QStringLiteral("Num_Lock") });

    EXPECT_TRUE(press(QStringLiteral("alt+shift+super+e")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("alt+e")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("ctrl+alt+shift+e")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("shift+e")).isEmpty());
}

TEST_F(HotkeyManagerX11Test, GrabsFollowTheActionListWithoutRestart)
{
    FrontApp front({});
    m_hotkeys.startMonitoring();

    const CustomAction added { QUuid::createUuid(),
                               QStringLiteral("Added"),
                               { 40, ModifierFlag::control | ModifierFlag::option },
                               QStringLiteral("{text}"),
                               CustomAction::InputType::textSelection,
                               false };
    EXPECT_TRUE(press(QStringLiteral("ctrl+alt+k")).isEmpty());
    m_actions.addAction(added);
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+k")), QList<QUuid> { added.id });

    // Two actions with one combination: the earlier one fires, until it is deleted.
    const CustomAction duplicate { QUuid::createUuid(),
                                   QStringLiteral("Duplicate"),
                                   { 14, optionShift },
                                   QStringLiteral("{text}"),
                                   CustomAction::InputType::textSelection,
                                   false };
    m_actions.addAction(duplicate);
    EXPECT_EQ(press(QStringLiteral("alt+shift+e")), QList<QUuid> { CustomAction::explainTextID });
    m_actions.deleteAction(CustomAction::defaultExplainText);
    EXPECT_EQ(press(QStringLiteral("alt+shift+e")), QList<QUuid> { duplicate.id });

    // Edited: the old combination is released at once and reaches the field again.
    CustomAction edited = added;
    edited.hotkey = { 40, ModifierFlag::control | ModifierFlag::option | ModifierFlag::shift };
    m_actions.updateAction(edited);
    EXPECT_EQ(press(QStringLiteral("ctrl+alt+shift+k")), QList<QUuid> { added.id });
    EXPECT_TRUE(press(QStringLiteral("ctrl+alt+k")).isEmpty());
    m_actions.deleteAction(duplicate);
    EXPECT_TRUE(press(QStringLiteral("alt+shift+e")).isEmpty());
    xdotool({ QStringLiteral("type"), QStringLiteral("z") });
    EXPECT_TRUE(X11Test::waitUntil([&] { return front.text().endsWith(QLatin1Char('z')); }));
    EXPECT_TRUE(front.text().contains(QLatin1Char('E'))) << "released ⌥⇧E reaches the field";
}

TEST_F(HotkeyManagerX11Test, ATakenCombinationIsReportedOnceAndTheOthersWork)
{
    // Another program holds Alt+Shift+T system-wide.
    FrontApp other({ QStringLiteral("--grab-hotkey"), QStringLiteral("17:655360") });
    ASSERT_TRUE(other.isReady());

    const LoggedMessages logged;
    m_hotkeys.startMonitoring();
    m_hotkeys.startMonitoring();
    m_actions.addAction({ QUuid::createUuid(),
                          QStringLiteral("New"),
                          { 40, optionShift },
                          QStringLiteral("{text}"),
                          CustomAction::InputType::textSelection,
                          false });
    EXPECT_EQ(logged.texts("brimlark.hotkeys"),
              QStringList { "Hotkey ⌥⇧T (Alt+Shift+T) is already taken by another application" });

    EXPECT_EQ(press(QStringLiteral("alt+shift+e")), QList<QUuid> { CustomAction::explainTextID });
    EXPECT_TRUE(press(QStringLiteral("alt+shift+t")).isEmpty());
}

TEST_F(HotkeyManagerX11Test, HoldingAHotkeyRepeatsIt)
{
    FrontApp front({});
    m_hotkeys.startMonitoring();
    m_fired.clear();
    xdotool({ QStringLiteral("keydown"), QStringLiteral("alt+shift+e") });
    X11Test::pump(1500);
    xdotool({ QStringLiteral("keyup"), QStringLiteral("alt+shift+e") });
    X11Test::pump(200);
    EXPECT_GT(m_fired.size(), 2);
    EXPECT_EQ(m_fired.count(CustomAction::explainTextID), m_fired.size());
}

} // namespace
