#include "services/ActionHotkeyRecorder.h"

#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "support/FakeEventMonitors.h"
#include "support/FakeHotkeyGrabs.h"
#include "support/InMemoryPreferencesStore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Combo = HotkeyCombo;
constexpr quint64 shift = ModifierFlag::shift;
constexpr quint64 control = ModifierFlag::control;
constexpr quint64 option = ModifierFlag::option;
constexpr quint64 command = ModifierFlag::command;
constexpr quint64 capsLock = ModifierFlag::capsLock;
constexpr quint64 function = 0x800000;

InputEvent press(quint16 keyCode, quint64 flags)
{
    return { InputEventType::keyDown, keyCode, flags };
}

TEST(HotkeyRecorderRule, TakesKeysWithAHotkeyModifierButNeverTheModifierKeys)
{
    struct Case
    {
        quint16 keyCode;
        quint64 flags;
        std::optional<Combo> recorded;
    };
    const Case cases[] = {
        { 0, shift, Combo { 0, shift } },
        { 14, option | shift | capsLock, Combo { 14, option | shift } }, // caps lock dropped
        { 14, option | shift | 0x02 | 0x20, Combo { 14, option | shift } }, // left/right bits
        { 122, command | option | function, Combo { 122, command | option } }, // F1: "?"
        { 53, control, Combo { 53, control } }, // Ctrl+Escape is a combination
        { 0, control | option | shift | command, Combo { 0, control | option | shift | command } },
        { 0, 0, std::nullopt },
        { 53, 0, std::nullopt }, // Escape alone reaches the editor
        { 0, capsLock, std::nullopt },
        { 0, function, std::nullopt },
        { 54, command, std::nullopt },
        { 56, option | shift, std::nullopt },
        { 58, option, std::nullopt },
        { 63, control, std::nullopt },
        // A key without a place in the key-code space could never be grabbed.
        { 0xFFFF, option | shift, std::nullopt },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.keyCode << "/0x" << std::hex << testCase.flags);
        EXPECT_EQ(ActionHotkeyRecorder::comboFromKeyPress(press(testCase.keyCode, testCase.flags)),
                  testCase.recorded);
    }
    for (quint16 keyCode = 54; keyCode <= 63; ++keyCode)
        EXPECT_EQ(ActionHotkeyRecorder::comboFromKeyPress(press(keyCode, option | shift)),
                  std::nullopt)
            << keyCode;
    EXPECT_EQ(ActionHotkeyRecorder::comboFromKeyPress({ InputEventType::leftMouseDown, 0, shift }),
              std::nullopt);
}

class HotkeyRecorderTest : public testing::Test
{
protected:
    HotkeyRecorderTest()
        : m_actions(m_preferences)
        , m_hotkeys(m_actions, m_monitors, m_grabs)
    {
        m_hotkeys.onActionHotkeyPressed = [this](QUuid id) { m_fired << id; };
        m_hotkeys.startMonitoring();
    }

    // A press in one of our windows; what reaches the focused widget, if anything.
    std::optional<InputEvent> typeLocally(quint16 keyCode, quint64 flags)
    {
        const std::optional<InputEvent> delivered = m_monitors.fireLocal(press(keyCode, flags));
        QCoreApplication::processEvents();
        return delivered;
    }

    InMemoryPreferencesStore m_preferences;
    CustomActionManager m_actions;
    FakeEventMonitors m_monitors;
    FakeHotkeyGrabs m_grabs;
    HotkeyManager m_hotkeys;
    QList<QUuid> m_fired;
};

TEST_F(HotkeyRecorderTest, SwallowsWhatItTakesAndTheLastPressWins)
{
    ActionHotkeyRecorder recorder(m_monitors, m_hotkeys);
    int changes = 0;
    QObject::connect(&recorder, &ActionHotkeyRecorder::recordedComboChanged, [&] { ++changes; });
    recorder.startRecording();
    EXPECT_EQ(changes, 1) << "the start clears and tells";

    // Plain letters and Escape pass through to the editor's widgets.
    EXPECT_EQ(typeLocally(0, 0), press(0, 0));
    EXPECT_EQ(typeLocally(53, 0), press(53, 0));
    EXPECT_EQ(typeLocally(56, shift), press(56, shift));
    EXPECT_EQ(recorder.recordedCombo(), std::nullopt);

    const std::optional<InputEvent> swallowed = m_monitors.fireLocal(press(0, option | shift));
    EXPECT_EQ(swallowed, std::nullopt);
    EXPECT_EQ(recorder.recordedCombo(), std::nullopt) << "published from the queue, later";
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.recordedCombo(), (Combo { 0, option | shift }));
    EXPECT_EQ(typeLocally(40, control | capsLock), std::nullopt);
    EXPECT_EQ(recorder.recordedCombo(), (Combo { 40, control }));

    recorder.stopRecording();
    EXPECT_EQ(recorder.recordedCombo(), std::nullopt);
    EXPECT_EQ(typeLocally(40, control), press(40, control)) << "nothing swallowed after a stop";
    recorder.stopRecording(); // harmless when idle
    EXPECT_EQ(m_monitors.localCount(InputEventMask::keyDown), 1) << "only the manager's is left";
}

TEST_F(HotkeyRecorderTest, APressQueuedBeforeTheStopDoesNotComeBack)
{
    ActionHotkeyRecorder recorder(m_monitors, m_hotkeys);
    recorder.startRecording();
    m_monitors.fireLocal(press(1, option));
    recorder.stopRecording();
    recorder.startRecording();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.recordedCombo(), std::nullopt);
}

TEST_F(HotkeyRecorderTest, ActionHotkeysPauseWhileRecordingSoTheirCombinationIsRecorded)
{
    ASSERT_TRUE(m_grabs.grabbed.contains(CustomAction::defaultExplainText.hotkey));
    {
        ActionHotkeyRecorder recorder(m_monitors, m_hotkeys);
        recorder.startRecording();
        EXPECT_TRUE(m_grabs.grabbed.isEmpty()) << "no grab catches the press first";
        EXPECT_FALSE(m_grabs.press(press(14, option | shift)));
        // The press reaches our window: recorded, swallowed, and no action runs.
        EXPECT_EQ(typeLocally(14, option | shift), std::nullopt);
        EXPECT_EQ(recorder.recordedCombo(), CustomAction::defaultExplainText.hotkey);
        EXPECT_TRUE(m_fired.isEmpty());

        // Changes to the list while recording do not bring the grabs back.
        m_actions.addAction({ QUuid::createUuid(),
                              QStringLiteral("New"),
                              { 40, control },
                              QStringLiteral("{text}"),
                              CustomAction::InputType::textSelection,
                              false });
        EXPECT_TRUE(m_grabs.grabbed.isEmpty());
        // The recorder is destroyed while recording: that ends the pause as well.
    }
    EXPECT_EQ(m_grabs.grabbed.size(), 4);
    EXPECT_TRUE(m_grabs.press(press(14, option | shift)));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_fired, QList<QUuid> { CustomAction::explainTextID });
    EXPECT_EQ(m_monitors.localCount(InputEventMask::keyDown), 1);
}

TEST_F(HotkeyRecorderTest, NoMonitorMeansNoReactionAndNothingBreaks)
{
    m_monitors.refuseRegistrations = true;
    ActionHotkeyRecorder recorder(m_monitors, m_hotkeys);
    recorder.startRecording();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(typeLocally(0, shift), press(0, shift));
    EXPECT_EQ(recorder.recordedCombo(), std::nullopt);
    recorder.stopRecording();
    EXPECT_FALSE(m_hotkeys.isPaused());
}

} // namespace
