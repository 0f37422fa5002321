#include "views/settings/ActionsSettingsView.h"

#include "platform/PlatformServices.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "support/FakeHotkeyGrabs.h"
#include "support/InMemoryPreferencesStore.h"
#include "views/settings/ActionRow.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ActionsSettingsRow, DeleteMessageQuotesTheNameAsStored)
{
    EXPECT_EQ(ActionRow::deleteConfirmationMessage(QStringLiteral(" My \"odd\" action ")),
              QStringLiteral("Are you sure you want to delete \" My \"odd\" action \"? This "
                             "action cannot be undone."));
}

class ActionsSettingsViewTest : public testing::Test
{
protected:
    ActionsSettingsViewTest()
        : m_actions(m_preferences)
    {
        qputenv("BRIMLARK_PLATFORM", "null");
        m_platform = PlatformServices::create();
        m_hotkeys =
            std::make_unique<HotkeyManager>(m_actions, m_platform->eventMonitors(), m_grabs);
        m_view = std::make_unique<ActionsSettingsView>(
            m_actions,
            ActionEditorView::Services { m_platform->eventMonitors(), *m_hotkeys, m_actions },
            [this] { ++m_dismissed; });
        m_view->show();
    }

    QPushButton *button(const char *name)
    {
        return m_view->findChild<QPushButton *>(QLatin1String(name));
    }

    InMemoryPreferencesStore m_preferences;
    CustomActionManager m_actions;
    std::unique_ptr<PlatformServices> m_platform;
    FakeHotkeyGrabs m_grabs;
    std::unique_ptr<HotkeyManager> m_hotkeys;
    std::unique_ptr<ActionsSettingsView> m_view;
    int m_dismissed = 0;
};

TEST_F(ActionsSettingsViewTest, ListsTheStoreAndOffersRestoreOnlyWhileADefaultIsMissing)
{
    ASSERT_EQ(m_view->rows().size(), 3);
    EXPECT_EQ(m_view->size(), ActionsSettingsView::defaultSize);
    for (ActionRow *row : m_view->rows())
        EXPECT_NE(row->findChild<QWidget *>(QStringLiteral("defaultBadge")), nullptr);
    EXPECT_FALSE(button("restoreDefaultsButton")->isVisible());

    CustomAction edited = CustomAction::defaultExplainScreen;
    edited.isDefault = false;
    edited.name = QStringLiteral("Read the screen");
    m_actions.updateAction(edited);
    ASSERT_EQ(m_view->rows().size(), 3);
    const ActionRow *row = m_view->rows()[1];
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("name"))->text(), edited.name);
    EXPECT_EQ(row->findChild<QWidget *>(QStringLiteral("defaultBadge")), nullptr);
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("inputKind"))->text(),
              QStringLiteral("Screen Capture (OCR)"));
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("hotkey"))->text(),
              QStringLiteral("Alt+Shift+S"));
    EXPECT_TRUE(button("restoreDefaultsButton")->isVisible());

    button("restoreDefaultsButton")->click();
    EXPECT_EQ(m_view->rows().size(), 4) << "the fresh default comes back beside the edited one";
    EXPECT_FALSE(button("restoreDefaultsButton")->isVisible());
}

TEST_F(ActionsSettingsViewTest, EmptyStateUntilAnActionIsBeingAdded)
{
    for (const CustomAction &action : CustomAction::defaultActions())
        m_actions.deleteAction(action);
    EXPECT_TRUE(m_view->showsEmptyState());
    EXPECT_TRUE(button("restoreDefaultActionsButton")->isVisible());
    EXPECT_TRUE(button("restoreDefaultsButton")->isVisible());

    m_view->addNewAction();
    EXPECT_FALSE(m_view->showsEmptyState()) << "the empty list is shown under the add sheet";
    ASSERT_NE(m_view->editor(), nullptr);
    m_view->editor()->cancel();
    EXPECT_TRUE(m_view->showsEmptyState());
    EXPECT_EQ(m_view->editor(), nullptr);

    button("restoreDefaultActionsButton")->click();
    EXPECT_FALSE(m_view->showsEmptyState());
    EXPECT_EQ(m_actions.actions(), CustomAction::defaultActions());
}

TEST_F(ActionsSettingsViewTest, DeletingAsksFirstAndEscapeOrDoneDismisses)
{
    ActionRow *row = m_view->rows()[2];
    row->showDeleteConfirmation();
    QMessageBox *alert = row->deleteConfirmation();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Delete Action"));
    EXPECT_EQ(alert->text(),
              QStringLiteral("Are you sure you want to delete \"Translate to "
                             "English\"? This action cannot be undone."));
    alert->findChild<QPushButton *>(QStringLiteral("cancelDeleteButton"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_actions.actions().size(), 3);

    row->showDeleteConfirmation();
    row->deleteConfirmation()
        ->findChild<QPushButton *>(QStringLiteral("confirmDeleteButton"))
        ->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_actions.actions().size(), 2);
    EXPECT_FALSE(m_actions.getAction(CustomAction::translateID));
    EXPECT_EQ(m_view->rows().size(), 2);

    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    button("doneButton")->click();
    EXPECT_EQ(m_dismissed, 2);
}

} // namespace
