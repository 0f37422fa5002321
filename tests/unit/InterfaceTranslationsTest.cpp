// The program's catalogues as the program loads them: the language chosen from the user's list,
// Qt's own catalogue beside it, and the default actions, whose stored names stay English.
#include "app/InterfaceTranslations.h"
#include "app/ActionLookup.h"
#include "platform/PlatformServices.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "support/CustomActionPrinting.h"
#include "support/FakeHotkeyGrabs.h"
#include "support/InMemoryPreferencesStore.h"
#include "views/settings/ActionEditorView.h"
#include "views/settings/ActionRow.h"
#include "views/settings/ActionsSettingsView.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

QString quitEntry()
{
    return QCoreApplication::translate("TrayMenu", "&Quit");
}

QString qtDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

TEST(InterfaceTranslations, TheFirstLanguageOfTheUsersListThatTheProgramHasWins)
{
    const struct
    {
        QStringList languages;
        const char *quit;
    } cases[] = {
        { { "de-DE" }, "&Beenden" },
        { { "de-AT", "de" }, "&Beenden" },
        { { "fr-CA", "fr" }, "&Quitter" },
        { { "es-ES", "es", "fr" }, "&Quitter" },
        // English first is English, even with another language the program has after it.
        { { "en-GB", "en", "de" }, "&Quit" },
        { { "es-ES" }, "&Quit" },
        { { "C" }, "&Quit" },
        { {}, "&Quit" },
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.languages.join(u',').toStdString());
        const InterfaceTranslations translations(testCase.languages, qtDirectory());
        EXPECT_EQ(quitEntry(), QString::fromUtf8(testCase.quit));
    }
    EXPECT_EQ(quitEntry(), QStringLiteral("&Quit")) << "a catalogue outlived its translations";
}

TEST(InterfaceTranslations, EnglishHasItsPluralFormsAndGermanItsOwnAndQtsTexts)
{
    const auto retry = [](int seconds) {
        return QCoreApplication::translate("ServiceErrorText", "Try again in %n second(s).",
                                           nullptr, seconds);
    };
    {
        const InterfaceTranslations english({ QStringLiteral("en-US") }, qtDirectory());
        EXPECT_EQ(retry(1), QStringLiteral("Try again in 1 second."));
        EXPECT_EQ(retry(20), QStringLiteral("Try again in 20 seconds."));
    }
    const InterfaceTranslations german({ QStringLiteral("de-DE") }, qtDirectory());
    EXPECT_EQ(retry(1), QStringLiteral("Versuchen Sie es in 1 Sekunde erneut."));
    EXPECT_EQ(retry(20), QStringLiteral("Versuchen Sie es in 20 Sekunden erneut."));
    // Qt's standard buttons and context menus, from Debian's qt6-translations-l10n.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

class GermanActionsTest : public testing::Test
{
protected:
    GermanActionsTest()
        : m_translations({ QStringLiteral("de") }, qtDirectory())
        , m_actions(m_preferences)
    {
        qputenv("BRIMLARK_PLATFORM", "null");
        m_platform = PlatformServices::create();
        m_hotkeys =
            std::make_unique<HotkeyManager>(m_actions, m_platform->eventMonitors(), m_grabs);
    }
    ActionEditorView::Services editorServices()
    {
        return { m_platform->eventMonitors(), *m_hotkeys, m_actions };
    }

    InterfaceTranslations m_translations;
    InMemoryPreferencesStore m_preferences;
    CustomActionManager m_actions;
    std::unique_ptr<PlatformServices> m_platform;
    FakeHotkeyGrabs m_grabs;
    std::unique_ptr<HotkeyManager> m_hotkeys;
};

TEST_F(GermanActionsTest, ADefaultShowsItsNameTranslatedUntilTheUserRenamesIt)
{
    CustomAction edited = CustomAction::defaultTranslate;
    edited.isDefault = false;
    edited.hotkey = { KeyCode::e, ModifierFlag::control | ModifierFlag::shift };
    CustomAction renamed = CustomAction::defaultExplainScreen;
    renamed.isDefault = false;
    renamed.name = QStringLiteral("Read the screen");
    CustomAction namedLikeADefault {
        QUuid::createUuid(),      CustomAction::defaultTranslate.name,    {},
        QStringLiteral("{text}"), CustomAction::InputType::textSelection, false
    };
    EXPECT_EQ(CustomAction::defaultExplainText.displayName(),
              QStringLiteral("Markierten Text erklären"));
    EXPECT_EQ(edited.displayName(), QStringLiteral("Ins Englische übersetzen"));
    EXPECT_EQ(renamed.displayName(), QStringLiteral("Read the screen"));
    EXPECT_EQ(namedLikeADefault.displayName(), QStringLiteral("Translate to English"));

    // `brimlark --action` finds a default by its stored name and by the name the menu shows.
    const QList<CustomAction> actions = CustomAction::defaultActions();
    EXPECT_EQ(actionMatching(actions, QStringLiteral("Translate to English"))->id,
              CustomAction::translateID);
    EXPECT_EQ(actionMatching(actions, QStringLiteral("ins englische übersetzen"))->id,
              CustomAction::translateID);
}

TEST_F(GermanActionsTest, TheEditorKeepsADefaultsStoredNameUnlessItIsChanged)
{
    QList<CustomAction> saved;
    ActionEditorView editor(CustomAction::defaultTranslate, editorServices());
    editor.onSave = [&](const CustomAction &action) { saved << action; };
    auto *name = editor.findChild<QLineEdit *>(QStringLiteral("nameField"));
    auto *save = editor.findChild<QPushButton *>(QStringLiteral("saveButton"));
    ASSERT_TRUE(name && save);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Aktion bearbeiten"));
    EXPECT_EQ(name->text(), QStringLiteral("Ins Englische übersetzen"));
    save->click();
    name->setText(QStringLiteral("Ins Deutsche übersetzen"));
    save->click();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].name, QStringLiteral("Translate to English"));
    EXPECT_EQ(saved[1].name, QStringLiteral("Ins Deutsche übersetzen"));
}

TEST_F(GermanActionsTest, TheActionsWindowIsWideEnoughForItsLongestRow)
{
    ActionsSettingsView view(m_actions, editorServices(), [] {});
    view.show();
    QCoreApplication::processEvents();
    const auto *list = view.findChild<QScrollArea *>(QStringLiteral("actionList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(view.rows().size(), 3);
    for (const ActionRow *row : view.rows()) {
        EXPECT_GE(row->width(), row->minimumSizeHint().width());
        EXPECT_LE(row->mapTo(list->viewport(), QPoint(row->width(), 0)).x(),
                  list->viewport()->width())
            << "the row runs out of the window";
    }
}

} // namespace
