#include "services/HotkeyManager.h"
#include "platform/EventMonitors.h"
#include "platform/HotkeyGrabs.h"
#include "platform/PlatformServices.h"
#include "services/CustomActionManager.h"
#include "services/settings/SettingsFile.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr quint64 shift = ModifierFlag::shift;
constexpr quint64 control = ModifierFlag::control;
constexpr quint64 option = ModifierFlag::option;
constexpr quint64 command = ModifierFlag::command;

CustomAction action(const char *id, quint16 keyCode, quint64 modifiers)
{
    return { QUuid(QString::fromLatin1(id)),
             QStringLiteral("Action"),
             { keyCode, modifiers },
             QStringLiteral("{text}"),
             CustomAction::InputType::textSelection,
             false };
}

TEST(HotkeyMatching, FirstActionWithTheSameKeyAndTheSameFourModifiers)
{
    const QList<CustomAction> actions = {
        CustomAction::defaultExplainText,
        CustomAction::defaultExplainScreen,
        CustomAction::defaultTranslate,
        action("00000000-0000-0000-0000-00000000000a", 14, option | shift), // shadowed
        action("00000000-0000-0000-0000-00000000000b", 14, option | shift | command),
        // Bits outside the four are ignored on the stored side too (caps lock, function key).
        action("00000000-0000-0000-0000-00000000000c", 40, control | 0x10000 | 0x800000),
    };
    const QUuid b(QStringLiteral("00000000-0000-0000-0000-00000000000b"));
    const QUuid c(QStringLiteral("00000000-0000-0000-0000-00000000000c"));
    struct Case
    {
        quint16 keyCode;
        quint64 flags;
        std::optional<QUuid> expected;
    };
    const Case cases[] = {
        { 14, option | shift, CustomAction::explainTextID },
        { 14, option | shift | 0x10000, CustomAction::explainTextID }, // caps lock
        { 14, option | shift | 0x200000, CustomAction::explainTextID }, // numeric pad bit
        { 14, option | shift | 0x02 | 0x20, CustomAction::explainTextID }, // left/right bits
        { 14, option | shift | command, b },
        { 14, option, std::nullopt },
        { 14, option | shift | control, std::nullopt },
        { 14, shift, std::nullopt },
        { 1, option | shift, CustomAction::explainScreenID },
        { 17, option | shift, CustomAction::translateID },
        { 40, control, c },
        { 40, control | 0x10000, c },
        { 40, control | shift, std::nullopt },
        // The keypad 1 (83) is another key than the row's 1 (18).
        { 83, option | shift, std::nullopt },
        { 15, option | shift, std::nullopt },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.keyCode << "/0x" << std::hex << testCase.flags);
        EXPECT_EQ(HotkeyManager::matchingActionId(actions, testCase.keyCode, testCase.flags),
                  testCase.expected);
    }
    EXPECT_EQ(HotkeyManager::matchingActionId({}, 14, option | shift), std::nullopt);
}

// Without grabs (the null backend, as on a platform without them) presses in our own windows
// reach the manager through the local monitor, and still reach the focused field.
class HotkeyManagerLocalTest : public testing::Test
{
protected:
    HotkeyManagerLocalTest()
        : m_settings(m_folder.filePath(QStringLiteral("brimlark.conf")))
        , m_actions(m_settings)
    {
        qputenv("BRIMLARK_PLATFORM", "null");
        m_platform = PlatformServices::create();
        m_hotkeys = std::make_unique<HotkeyManager>(m_actions, m_platform->eventMonitors(),
                                                    m_platform->hotkeyGrabs());
        m_field.show();
        m_field.activateWindow();
        QCoreApplication::processEvents();
        m_field.setFocus();
    }

    QTemporaryDir m_folder;
    SettingsFile m_settings;
    CustomActionManager m_actions;
    std::unique_ptr<PlatformServices> m_platform;
    std::unique_ptr<HotkeyManager> m_hotkeys;
    QLineEdit m_field;
};

TEST_F(HotkeyManagerLocalTest, FiresFromTheEventQueueAndKeepsTheKeyPress)
{
    ASSERT_EQ(m_platform->backendName(), QStringLiteral("null"));
    ASSERT_FALSE(m_platform->hotkeyGrabs().isAvailable());
    QList<QUuid> fired;
    m_hotkeys->onActionHotkeyPressed = [&](QUuid id) { fired << id; };
    m_hotkeys->startMonitoring();
    m_hotkeys->startMonitoring(); // a second start leaves one monitor

    // A monitor installed after the manager's sees each press right after it: by then the
    // callback must not have run, and replacing it there must take effect.
    std::optional<qsizetype> firedWhenSeen;
    std::function<void(QUuid)> replacement;
    m_platform->eventMonitors().addLocalMonitor(
        InputEventMask::keyDown, [&](const InputEvent &event) -> std::optional<InputEvent> {
            firedWhenSeen = fired.size();
            if (replacement)
                m_hotkeys->onActionHotkeyPressed = replacement;
            return event;
        });

    QTest::keyClick(m_field.windowHandle(), Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(firedWhenSeen, 0) << "never called inside the monitor";
    EXPECT_EQ(fired, QList<QUuid> { CustomAction::explainTextID });
    EXPECT_EQ(m_field.text().toUpper(), QStringLiteral("E")) << "the field still gets the key";

    // Added to the store: the next press matches it, without restarting.
    const CustomAction added = action("00000000-0000-0000-0000-0000000000aa", 40, control);
    m_actions.addAction(added);
    QTest::keyClick(m_field.windowHandle(), Qt::Key_K, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, (QList<QUuid> { CustomAction::explainTextID, added.id }));

    // The callback that is set when the queued call runs is the one used.
    QList<QUuid> replaced;
    replacement = [&](QUuid id) { replaced << id; };
    QTest::keyClick(m_field.windowHandle(), Qt::Key_T, Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(replaced, QList<QUuid> { CustomAction::translateID });
    EXPECT_EQ(fired.size(), 2);
    replacement = nullptr;

    m_hotkeys->onActionHotkeyPressed = nullptr;
    QTest::keyClick(m_field.windowHandle(), Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents(); // an unset callback: nothing happens

    m_hotkeys->stopMonitoring();
    m_hotkeys->stopMonitoring();
    m_hotkeys->onActionHotkeyPressed = [&](QUuid id) { fired << id; };
    QTest::keyClick(m_field.windowHandle(), Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired.size(), 2);
}

TEST_F(HotkeyManagerLocalTest, StopBeforeStartDoesNothing)
{
    QList<QUuid> fired;
    m_hotkeys->onActionHotkeyPressed = [&](QUuid id) { fired << id; };
    m_hotkeys->stopMonitoring();
    QTest::keyClick(m_field.windowHandle(), Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired.isEmpty());

    m_hotkeys->startMonitoring();
    QTest::keyClick(m_field.windowHandle(), Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, QList<QUuid> { CustomAction::explainTextID });
}

} // namespace
