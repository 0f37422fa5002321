#include "services/CustomActionManager.h"
#include "services/settings/PreferencesStore.h"
#include "services/settings/SettingsFile.h"

#include <QMap>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/CustomActionPrinting.h"
#include "support/LoggedMessages.h"

#include <gtest/gtest.h>

namespace {

using InputType = CustomAction::InputType;

// Keeps values in memory and counts the writes of each key.
class MemoryPreferences : public PreferencesStore
{
public:
    std::optional<QByteArray> data(const QString &key) const override
    {
        return m_data.contains(key) ? std::optional(m_data.value(key)) : std::nullopt;
    }
    void setData(const QString &key, const QByteArray &value) override
    {
        m_data.insert(key, value);
        ++writes[key];
    }
    bool boolValue(const QString &key) const override { return m_bools.value(key, false); }
    void setBoolValue(const QString &key, bool value) override
    {
        m_bools.insert(key, value);
        ++writes[key];
    }
    std::optional<QString> stringValue(const QString &) const override { return std::nullopt; }

    QList<CustomAction> storedActions() const
    {
        return decodeCustomActions(m_data.value(CustomActionManager::userDefaultsKey));
    }

    QMap<QString, int> writes;

private:
    QMap<QString, QByteArray> m_data;
    QMap<QString, bool> m_bools;
};

CustomAction userAction(const QString &name, const QUuid &id = QUuid::createUuid())
{
    return CustomAction { id,
                          name,
                          { 0, ModifierFlag::command },
                          name + QStringLiteral(" {text}"),
                          InputType::textSelection,
                          false };
}

// Not a global: the records it copies are static objects of another translation unit.
QList<CustomAction> defaultList()
{
    return CustomAction::defaultActions();
}

const QString actionsKey = CustomActionManager::userDefaultsKey;
const QString initializedKey = CustomActionManager::hasInitializedKey;
const QString migratedKey = CustomActionManager::promptMigrationKey;

// Preferences as a program run before left them.
void store(MemoryPreferences &preferences, const QList<CustomAction> &actions, bool initialized,
           bool migrated)
{
    preferences.setData(actionsKey, encodeCustomActions(actions));
    if (initialized)
        preferences.setBoolValue(initializedKey, true);
    if (migrated)
        preferences.setBoolValue(migratedKey, true);
    preferences.writes.clear();
}

TEST(CustomActionManager, FirstRunSeedsTheDefaults)
{
    const QList<CustomAction> defaults = defaultList();
    MemoryPreferences preferences;
    const CustomActionManager manager(preferences);
    EXPECT_EQ(manager.actions(), defaults);
    EXPECT_EQ(preferences.storedActions(), defaults);
    EXPECT_TRUE(preferences.boolValue(initializedKey));
    EXPECT_TRUE(preferences.boolValue(migratedKey));
    EXPECT_EQ(preferences.writes.value(actionsKey), 1); // the prompts needed no update
    EXPECT_FALSE(manager.hasMissingDefaultActions());
}

TEST(CustomActionManager, LaterRunsLoadTheListAsStored)
{
    const QList<CustomAction> defaults = defaultList();
    MemoryPreferences preferences;
    const QList<CustomAction> stored = { userAction("U1"), defaults[2], userAction("U2") };
    store(preferences, stored, true, true);
    const CustomActionManager manager(preferences);
    EXPECT_EQ(manager.actions(), stored);
    EXPECT_TRUE(preferences.writes.isEmpty());
}

TEST(CustomActionManager, SeedingPutsTheDefaultsBeforeTheLoadedList)
{
    const QList<CustomAction> defaults = defaultList();
    struct Case
    {
        const char *name;
        QList<CustomAction> stored;
    };
    const CustomAction u1 = userAction("U1");
    const CustomAction u2 = userAction("U2");
    const Case cases[] = {
        { "two user actions", { u1, u2 } },
        // A crash between the list and its flag left the defaults stored without the flag:
        // seeding does not list them twice.
        { "the defaults themselves", defaults },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        MemoryPreferences preferences;
        store(preferences, testCase.stored, false, true);
        const CustomActionManager manager(preferences);
        const QList<CustomAction> expected =
            testCase.stored == defaults ? defaults : defaults + testCase.stored;
        EXPECT_EQ(manager.actions(), expected);
        EXPECT_EQ(preferences.storedActions(), expected);
        EXPECT_TRUE(preferences.boolValue(initializedKey));
    }
}

TEST(CustomActionManager, DuplicateIdentifiersKeepTheFirstOfEach)
{
    const QList<CustomAction> defaults = defaultList();
    const CustomAction u1 = userAction("U1");
    struct Case
    {
        const char *name;
        QList<CustomAction> stored;
        bool initialized;
        QList<CustomAction> expected;
    };
    const Case cases[] = {
        { "two starts that seeded at once", defaults + defaults, true, defaults },
        { "a user action twice", { u1, defaults[0], u1 }, true, { u1, defaults[0] } },
        { "seeding over a stored default", { defaults[1], u1 }, false, defaults + QList { u1 } },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        MemoryPreferences preferences;
        store(preferences, testCase.stored, testCase.initialized, true);
        const CustomActionManager manager(preferences);
        EXPECT_EQ(manager.actions(), testCase.expected);
    }

    // A copy that differs, as the editor saves an edited default, is not lost: it becomes an
    // action of its own.
    CustomAction editedExplain = defaults[0];
    editedExplain.isDefault = false;
    editedExplain.name = QStringLiteral("My explain");
    for (const bool initialized : { true, false }) {
        SCOPED_TRACE(initialized ? "loaded" : "seeded");
        MemoryPreferences preferences;
        store(preferences, { defaults[0], editedExplain }, initialized, true);
        const CustomActionManager manager(preferences);
        const QList<CustomAction> actions = manager.actions();
        ASSERT_EQ(actions.size(), initialized ? 2 : 4);
        EXPECT_EQ(actions.mid(0, actions.size() - 1),
                  initialized ? QList { defaults[0] } : defaults);
        CustomAction kept = actions.back();
        EXPECT_FALSE(kept.id.isNull());
        EXPECT_NE(kept.id, CustomAction::explainTextID);
        kept.id = editedExplain.id;
        EXPECT_EQ(kept, editedExplain);
    }
}

TEST(CustomActionManager, PromptUpdateTouchesOnlyUneditedDefaults)
{
    const QList<CustomAction> defaults = defaultList();
    CustomAction oldExplain = defaults[0];
    oldExplain.prompt = QStringLiteral("Explain: {text}");
    oldExplain.name = QStringLiteral("My explain");
    oldExplain.hotkey = { 2, ModifierFlag::control };
    CustomAction editedExplain = defaults[0]; // same identifier, saved by the editor
    editedExplain.isDefault = false;
    editedExplain.prompt = QStringLiteral("My own prompt {text}");
    CustomAction oldTranslate = defaults[2];
    oldTranslate.prompt = QString();
    CustomAction foreignDefault = userAction("X");
    foreignDefault.isDefault = true;
    const QList<CustomAction> stored = { oldExplain, editedExplain, defaults[1], oldTranslate,
                                         foreignDefault };

    MemoryPreferences preferences;
    store(preferences, stored, true, false);
    const CustomActionManager manager(preferences);

    CustomAction updatedExplain = oldExplain;
    updatedExplain.prompt = defaults[0].prompt;
    // The edited copy shares the identifier, so it was given one of its own when loaded.
    ASSERT_EQ(manager.actions().size(), 5);
    editedExplain.id = manager.actions()[1].id;
    const QList<CustomAction> expected = { updatedExplain, editedExplain, defaults[1], defaults[2],
                                           foreignDefault };
    EXPECT_EQ(manager.actions(), expected);
    EXPECT_EQ(preferences.storedActions(), expected);
    EXPECT_EQ(preferences.writes.value(actionsKey), 1);
    EXPECT_TRUE(preferences.boolValue(migratedKey));
}

TEST(CustomActionManager, PromptUpdateWithNothingToChangeOnlySetsItsFlag)
{
    const QList<CustomAction> defaults = defaultList();
    MemoryPreferences preferences;
    store(preferences, { defaults[0], userAction("U") }, true, false);
    const CustomActionManager manager(preferences);
    EXPECT_EQ(preferences.writes.value(actionsKey), 0);
    EXPECT_TRUE(preferences.boolValue(migratedKey));
}

TEST(CustomActionManager, UnreadableDataIsLoggedAndLeftAlone)
{
    const CustomAction good = userAction("Good");
    QByteArray unreadable = encodeCustomActions({ good, good });
    unreadable.replace("\"Text Selection\"", "\"Screen Capture\"");

    MemoryPreferences preferences;
    store(preferences, {}, true, true);
    preferences.setData(actionsKey, unreadable);
    preferences.writes.clear();

    const LoggedMessages logged;
    const CustomActionManager manager(preferences);

    EXPECT_TRUE(manager.actions().isEmpty());
    EXPECT_TRUE(manager.hasMissingDefaultActions());
    EXPECT_TRUE(preferences.writes.isEmpty());
    EXPECT_EQ(preferences.data(actionsKey), unreadable);
    const QStringList warnings = logged.texts("brimlark.actions");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Failed to load custom actions: action 0"))
        << qPrintable(warnings[0]);
    EXPECT_FALSE(warnings[0].contains('\n'));
}

TEST(CustomActionManager, TheFirstSaveMovesAnUnreadableListAsideInsteadOfLosingIt)
{
    MemoryPreferences preferences;
    store(preferences, {}, true, true);
    preferences.setData(actionsKey, "[{\"id\": \"typo\"}]");
    const LoggedMessages logged; // the line about the unreadable list
    CustomActionManager manager(preferences);
    EXPECT_FALSE(manager.loadProblem().isEmpty());
    EXPECT_FALSE(manager.hasKeptUnreadableList());

    manager.restoreDefaultActions();
    EXPECT_TRUE(manager.hasKeptUnreadableList());
    EXPECT_EQ(preferences.data(CustomActionManager::unreadableKey),
              QByteArray("[{\"id\": \"typo\"}]"));
    EXPECT_EQ(preferences.storedActions(), defaultList());
    // Later saves leave the kept list alone.
    manager.addAction(userAction("U"));
    EXPECT_EQ(preferences.writes.value(CustomActionManager::unreadableKey), 1);
}

TEST(CustomActionManager, UnreadableDataBeforeSeedingIsReplacedByTheDefaults)
{
    const QList<CustomAction> defaults = defaultList();
    MemoryPreferences preferences;
    preferences.setData(actionsKey, "{not json");
    const LoggedMessages logged;
    const CustomActionManager manager(preferences);
    EXPECT_EQ(logged.texts("brimlark.actions"),
              QStringList { "Failed to load custom actions: the stored data is not valid JSON" });
    EXPECT_EQ(manager.actions(), defaults);
    EXPECT_EQ(preferences.storedActions(), defaults);
    EXPECT_EQ(preferences.data(CustomActionManager::unreadableKey), QByteArray("{not json"));
    EXPECT_TRUE(manager.hasKeptUnreadableList());
}

// A manager over preferences that hold `actions` with both flags set.
struct Fixture
{
    // `addedLater` come in through addAction, so the list may hold an identifier twice (loading
    // would not keep it twice).
    explicit Fixture(const QList<CustomAction> &actions, const QList<CustomAction> &addedLater = {})
    {
        store(preferences, actions, true, true);
        manager = std::make_unique<CustomActionManager>(preferences);
        for (const CustomAction &action : addedLater)
            manager->addAction(action);
        preferences.writes.clear();
        const auto signal = &CustomActionManager::actionsChanged;
        changes = std::make_unique<QSignalSpy>(manager.get(), signal);
    }
    int actionWrites() const { return preferences.writes.value(actionsKey); }

    MemoryPreferences preferences;
    std::unique_ptr<CustomActionManager> manager;
    std::unique_ptr<QSignalSpy> changes;
};

TEST(CustomActionManager, AddAppendsAndSaves)
{
    const CustomAction u1 = userAction("U1");
    Fixture fixture({ u1 });
    const CustomAction u2 = userAction("U2");
    fixture.manager->addAction(u2);
    EXPECT_EQ(fixture.manager->actions(), (QList<CustomAction> { u1, u2 }));
    EXPECT_EQ(fixture.preferences.storedActions(), fixture.manager->actions());
    EXPECT_EQ(fixture.changes->count(), 1);
}

TEST(CustomActionManager, UpdateReplacesTheFirstMatchOnly)
{
    const CustomAction twin = userAction("Twin");
    const CustomAction other = userAction("Other");
    Fixture fixture({ other, twin }, { twin });

    CustomAction edited = twin;
    edited.name = QStringLiteral("Edited");
    edited.hotkey = { 3, ModifierFlag::shift };
    edited.inputType = InputType::screenCapture;
    fixture.manager->updateAction(edited);
    const QList<CustomAction> expected = { other, edited, twin };
    EXPECT_EQ(fixture.manager->actions(), expected);
    EXPECT_EQ(fixture.preferences.storedActions(), expected);
    EXPECT_EQ(fixture.changes->count(), 1);
}

TEST(CustomActionManager, UpdateOfAnUnknownActionWritesNothing)
{
    Fixture fixture({ userAction("U1") });
    const QList<CustomAction> before = fixture.manager->actions();
    fixture.manager->updateAction(userAction("Stranger"));
    EXPECT_EQ(fixture.manager->actions(), before);
    EXPECT_EQ(fixture.actionWrites(), 0);
    EXPECT_EQ(fixture.changes->count(), 0);
}

TEST(CustomActionManager, DeleteRemovesEveryMatchAndAlwaysSaves)
{
    const CustomAction twin = userAction("Twin");
    const CustomAction u1 = userAction("U1");
    const CustomAction u2 = userAction("U2");
    Fixture fixture({ twin, u1 }, { twin, u2 });

    CustomAction renamedTwin = twin; // identity is the id, not the other fields
    renamedTwin.name = QStringLiteral("Renamed");
    fixture.manager->deleteAction(renamedTwin);
    EXPECT_EQ(fixture.manager->actions(), (QList<CustomAction> { u1, u2 }));
    EXPECT_EQ(fixture.preferences.storedActions(), (QList<CustomAction> { u1, u2 }));
    EXPECT_EQ(fixture.actionWrites(), 1);

    fixture.manager->deleteAction(userAction("Stranger"));
    EXPECT_EQ(fixture.manager->actions(), (QList<CustomAction> { u1, u2 }));
    EXPECT_EQ(fixture.actionWrites(), 2);
}

TEST(CustomActionManager, GetActionFindsTheFirstMatch)
{
    const QUuid id = QUuid::createUuid();
    const CustomAction first = userAction("First", id);
    const CustomAction second = userAction("Second", id);
    Fixture fixture({ userAction("U"), first }, { second });
    EXPECT_EQ(fixture.manager->getAction(id), first);
    EXPECT_EQ(fixture.manager->getAction(QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(fixture.manager->getAction(CustomAction::explainTextID), std::nullopt);
}

TEST(CustomActionManager, RestoreDefaultActions)
{
    const QList<CustomAction> defaults = defaultList();
    const CustomAction u1 = userAction("U1");
    const CustomAction u2 = userAction("U2");
    CustomAction editedExplain = defaults[0];
    editedExplain.isDefault = false;
    editedExplain.name = QStringLiteral("My explain");
    CustomAction renamedTranslate = defaults[2]; // still flagged default: kept as it is
    renamedTranslate.name = QStringLiteral("Übersetzen");
    CustomAction foreignDefault = userAction("X");
    foreignDefault.isDefault = true;

    struct Case
    {
        const char *name;
        QList<CustomAction> before;
        QList<CustomAction> after;
        int changes; // one per insertion, one for the sort
    };
    const Case cases[] = {
        { "one default between user actions",
          { u1, defaults[2], u2 },
          { defaults[0], defaults[1], defaults[2], u1, u2 },
          3 },
        { "all defaults after user actions",
          { u1, defaults[2], u2, defaults[1], defaults[0] },
          { defaults[0], defaults[1], defaults[2], u1, u2 },
          1 },
        { "an edited default gets a fresh copy",
          { editedExplain, defaults[1], defaults[2] },
          { defaults[0], defaults[1], defaults[2], editedExplain },
          2 },
        { "empty list", {}, defaults, 4 },
        { "only defaults, one missing", { defaults[2], defaults[0] }, defaults, 2 },
        { "edited defaults keep their fields",
          { u1, renamedTranslate },
          { defaults[0], defaults[1], renamedTranslate, u1 },
          3 },
        // A default-flagged action with a foreign identifier ranks with the first default.
        { "foreign default",
          { u2, foreignDefault, defaults[2], defaults[1], u1, defaults[0] },
          { foreignDefault, defaults[0], defaults[1], defaults[2], u2, u1 },
          1 },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Fixture fixture(testCase.before);
        fixture.manager->restoreDefaultActions();
        EXPECT_EQ(fixture.manager->actions(), testCase.after);
        EXPECT_EQ(fixture.preferences.storedActions(), testCase.after);
        EXPECT_EQ(fixture.actionWrites(), 1);
        EXPECT_EQ(fixture.changes->count(), testCase.changes);
        EXPECT_FALSE(fixture.manager->hasMissingDefaultActions());
    }
}

TEST(CustomActionManager, HasMissingDefaultActions)
{
    const QList<CustomAction> defaults = defaultList();
    CustomAction editedTranslate = defaults[2];
    editedTranslate.isDefault = false;
    struct Case
    {
        const char *name;
        QList<CustomAction> actions;
        bool missing;
    };
    const Case cases[] = {
        { "all three", defaults, false },
        { "all three after user actions", QList<CustomAction> { userAction("U") } + defaults,
          false },
        { "empty", {}, true },
        { "one deleted", { defaults[0], defaults[2] }, true },
        { "one edited", { defaults[0], defaults[1], editedTranslate }, true },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Fixture fixture(testCase.actions);
        EXPECT_EQ(fixture.manager->hasMissingDefaultActions(), testCase.missing);
    }
}

// The per-action replace option through the settings file and back, beside a line an older
// program wrote (no such key): that one still loads, with the option off.
TEST(CustomActionManager, TheReplaceOptionSurvivesTheSettingsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("brimlark.conf"));
    CustomAction fixGrammar = userAction(QStringLiteral("Fix Grammar"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hasInitializedDefaultActions = true\nhasUpdatedDefaultPrompts_v1.4 = true\n"
                   "customActions = [{\"id\":\""
                   + fixGrammar.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()
                   + "\",\"name\":\"Fix Grammar\",\"hotkey\":{\"keyCode\":0,\"modifiers\":"
                     "1048576},\"prompt\":\"Fix Grammar {text}\",\"inputType\":\"Text "
                     "Selection\",\"isDefault\":false}]\n");
    }
    {
        SettingsFile settings(path);
        CustomActionManager manager(settings);
        ASSERT_EQ(manager.actions(), QList<CustomAction> { fixGrammar });
        EXPECT_FALSE(manager.actions().first().replacesSelection);
        fixGrammar.replacesSelection = true;
        manager.updateAction(fixGrammar);
    }
    SettingsFile settings(path);
    const CustomActionManager reloaded(settings);
    EXPECT_EQ(reloaded.actions(), QList<CustomAction> { fixGrammar });
    EXPECT_TRUE(reloaded.actions().first().replacesSelection);
}

} // namespace
