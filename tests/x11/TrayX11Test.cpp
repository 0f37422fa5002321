// The tray icon and its popover in this process, docked in a real XEmbed tray (trayer) on a
// test display, with a real gnome-keyring; entries are clicked with real pointer events.
#include "X11TestSupport.h"
#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "services/CustomActionManager.h"
#include "services/LaunchAtLoginManager.h"
#include "services/XdgAutostartLoginItem.h"
#include "support/SyncKeychain.h"
#include "views/about/AboutView.h"
#include "views/about/AboutWindowController.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/APIKeyForm.h"
#include "views/apikey/APIKeyInputView.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"
#include "views/tray/MenuItemButton.h"
#include "views/tray/TrayController.h"
#include "views/tray/TrayMenuPopup.h"
#include "views/tray/TrayMenuView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

using X11Test::clickAt;
using X11Test::clickWidget;
using X11Test::moveMouse;
using X11Test::waitUntil;
using X11Test::xdotool;

namespace {

QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/") + QLatin1String(XdgAutostartLoginItem::entryFileName);
}

QWidget *visibleWindowTitled(const QString &title)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

class TrayX11Test : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_tray = new QProcess;
        s_tray->start(QStringLiteral("trayer"),
                      { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"),
                        QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                        QStringLiteral("--height"), QStringLiteral("28"),
                        QStringLiteral("--SetDockType"), QStringLiteral("true") });
        s_tray->waitForStarted();
        X11Test::pump(800);
    }
    static void TearDownTestSuite()
    {
        s_tray->terminate();
        s_tray->waitForFinished(3000);
        delete s_tray;
    }

    void SetUp() override
    {
        ASSERT_EQ(s_tray->state(), QProcess::Running) << "trayer did not start";
        // With a key stored no welcome window opens at launch (and takes the focus from the
        // popover, which closes it).
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-tray-test")));
        m_app = std::make_unique<BrimlarkApp>();
        m_app->launch();
        waitForDockedIcon();
    }

    // The tray lays its icons out after docking them: wait until the place stays put.
    void waitForDockedIcon()
    {
        QRect last;
        int stableRounds = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QRect now = trayController().iconGeometry().value_or(QRect());
                stableRounds = !now.isEmpty() && now == last ? stableRounds + 1 : 0;
                last = now;
                X11Test::pump(50);
                return stableRounds >= 6;
            },
            8000))
            << "the icon did not dock in the tray";
    }
    void TearDown() override
    {
        m_app->terminate();
        m_app.reset();
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        X11Test::pump(100);
    }

    TrayController &trayController() { return *m_app->delegate().trayController(); }
    TrayMenuPopup &popover() { return *m_app->delegate().popover(); }
    MenuItemButton *entry(const QString &text) { return popover().trayMenuView()->entry(text); }

    void openPopover()
    {
        clickAt(trayController().iconGeometry()->center());
        ASSERT_TRUE(waitUntil([&] { return popover().isShown(); }));
        X11Test::pump(200);
    }

    static inline QProcess *s_tray = nullptr;
    std::unique_ptr<BrimlarkApp> m_app;
};

TEST_F(TrayX11Test, ClickingTheIconOpensThePopoverUnderItAndItClosesAsAPopoverShould)
{
    const QRect icon = *trayController().iconGeometry();
    openPopover();
    EXPECT_EQ(popover().width(), TrayMenuView::width);
    EXPECT_GE(popover().y(), icon.bottom()) << "it hangs below the icon";
    // Centred under the icon, unless the screen's edge stops it.
    const QRect screen = popover().screen()->availableGeometry();
    EXPECT_TRUE(std::abs(popover().geometry().center().x() - icon.center().x()) <= 1
                || popover().geometry().right() == screen.right())
        << popover().geometry().x() << " for the icon at " << icon.x();
    EXPECT_TRUE(screen.contains(popover().geometry()));

    // Hovering an entry highlights it; moving away clears it again.
    MenuItemButton *about = entry(QStringLiteral("About Brimlark"));
    ASSERT_NE(about, nullptr);
    moveMouse(about->mapToGlobal(about->rect().center()));
    EXPECT_TRUE(waitUntil([&] { return about->isHovered(); }));
    X11Test::saveScreenshot(QStringLiteral("tray-popover-hover"));
    moveMouse({ 300, 500 });
    EXPECT_TRUE(waitUntil([&] { return !about->isHovered(); }));

    // A second click on the icon closes it.
    clickAt(icon.center());
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
    X11Test::pump(400);
    EXPECT_FALSE(popover().isShown()) << "the click reopened it";

    // Escape closes it.
    openPopover();
    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));

    // So does a click anywhere else.
    openPopover();
    clickAt({ 200, 600 });
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
}

TEST_F(TrayX11Test, TheWelcomeWindowOpensAtLaunchWithoutAKeyAndAnActionRunsFromThePopover)
{
    ASSERT_TRUE(SyncKeychain::remove());
    m_app->terminate();
    m_app.reset();
    for (QWidget *window : QApplication::topLevelWidgets())
        window->close();
    m_app = std::make_unique<BrimlarkApp>();
    m_app->launch();
    EXPECT_EQ(visibleWindowTitled(QStringLiteral("Welcome to Brimlark")), nullptr)
        << "the welcome window waits half a second";
    EXPECT_TRUE(waitUntil(
        [&] { return visibleWindowTitled(QStringLiteral("Welcome to Brimlark")) != nullptr; },
        3000));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("tray-welcome-window"));
    waitForDockedIcon();

    openPopover();
    X11Test::saveScreenshot(QStringLiteral("tray-popover"));
    MenuItemButton *explain = entry(CustomAction::defaultExplainText.name);
    ASSERT_NE(explain, nullptr);
    EXPECT_EQ(explain->trailingText(), QStringLiteral("Alt+Shift+E"));
    EXPECT_FALSE(entry(QStringLiteral("Set API Key..."))->trailingSymbol().has_value());
    EXPECT_FALSE(entry(QStringLiteral("Check for Updates..."))->isEnabled())
        << "no update feed is configured";
    EXPECT_TRUE(entry(QStringLiteral("Manage Actions..."))->isEnabled());

    clickWidget(explain);
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
    PopupState &state = m_app->explanationPopupController().popupState();
    ASSERT_TRUE(waitUntil([&] { return state.error().has_value(); }));
    EXPECT_EQ(state.error(),
              QStringLiteral("API key not configured. Click the Brimlark icon in the system tray "
                             "to set up your API key."));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("tray-action-without-key"));
}

TEST_F(TrayX11Test, SavingAKeyInTheSheetShowsTheCheckMark)
{
    ASSERT_TRUE(SyncKeychain::remove());
    openPopover();
    clickWidget(entry(QStringLiteral("Set API Key...")));
    ASSERT_TRUE(waitUntil([&] { return popover().sheet() && popover().sheet()->isVisible(); }));
    auto *sheet = qobject_cast<APIKeyInputView *>(popover().sheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(popover().isShown()) << "the popover stays open under its sheet";
    ASSERT_TRUE(waitUntil([&] { return sheet->form()->keyField()->lineEdit()->hasFocus(); }));

    xdotool({ QStringLiteral("type"), QStringLiteral("sk-typed-in-the-sheet") });
    ASSERT_TRUE(waitUntil([&] {
        return sheet->form()->keyField()->text() == QStringLiteral("sk-typed-in-the-sheet");
    }));
    X11Test::saveScreenshot(QStringLiteral("tray-api-key-sheet"));
    const QPointer<QWidget> watched(sheet);
    clickWidget(sheet->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !watched; }));

    EXPECT_EQ(SyncKeychain::key(), QStringLiteral("sk-typed-in-the-sheet"));
    EXPECT_TRUE(popover().isShown());
    ASSERT_TRUE(waitUntil(
        [&] { return entry(QStringLiteral("Set API Key..."))->trailingSymbol().has_value(); }));
    EXPECT_EQ(entry(QStringLiteral("Set API Key..."))->trailingSymbol()->name,
              QStringLiteral("checkmark.circle.fill"));
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("tray-popover-key-stored"));

    // Escape in the sheet cancels it and leaves the key alone.
    clickWidget(entry(QStringLiteral("Set API Key...")));
    ASSERT_TRUE(waitUntil([&] { return popover().sheet() && popover().sheet()->isVisible(); }));
    const QPointer<QWidget> second(popover().sheet());
    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    ASSERT_TRUE(waitUntil([&] { return !second; }));
    EXPECT_EQ(SyncKeychain::key(), QStringLiteral("sk-typed-in-the-sheet"));
}

TEST_F(TrayX11Test, LaunchAtLoginTogglesTheAutostartEntryAndItsCheckMark)
{
    // The first run of this test session registered the program.
    LaunchAtLoginManager &launchAtLogin = m_app->launchAtLoginManager();
    if (!launchAtLogin.isEnabled())
        launchAtLogin.toggle();
    ASSERT_TRUE(QFile::exists(autostartEntry()));
    openPopover();
    MenuItemButton *toggle = entry(QStringLiteral("Launch at Login"));
    ASSERT_TRUE(toggle->trailingSymbol().has_value());

    clickWidget(toggle);
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(autostartEntry()); }));
    EXPECT_FALSE(toggle->trailingSymbol().has_value());
    EXPECT_TRUE(popover().isShown()) << "the popover stays open";
    X11Test::saveScreenshot(QStringLiteral("tray-launch-at-login-off"));

    clickWidget(toggle);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(autostartEntry()); }));
    EXPECT_TRUE(toggle->trailingSymbol().has_value());
    QFile file(autostartEntry());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nExec=" + QCoreApplication::applicationFilePath().toUtf8()
                                        + "\n"));
}

TEST_F(TrayX11Test, AboutOpensAfterThePopoverClosedAndIsShownAgainWhereItWas)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLARK_VERSION));
    openPopover();
    clickWidget(entry(QStringLiteral("About Brimlark")));
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
    AboutWindowController &about = m_app->aboutWindowController();
    ASSERT_TRUE(waitUntil([&] { return about.window() && about.window()->isVisible(); }));
    QWidget *window = about.window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Brimlark"));
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Version " BRIMLARK_VERSION)))
        << qPrintable(texts.join('|'));
    EXPECT_TRUE(texts.contains(AboutView::descriptionText));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("tray-about-window"));

    // Return closes it; it is kept and shown again at the same place.
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    const QPoint position = window->pos();
    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));

    openPopover();
    clickWidget(entry(QStringLiteral("About Brimlark")));
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(about.window(), window);
    X11Test::pump(200);
    EXPECT_EQ(window->pos(), position);
}

TEST_F(TrayX11Test, TheContextMenuOffersTheSameEntries)
{
    const QRect icon = *trayController().iconGeometry();
    xdotool({ QStringLiteral("mousemove"), QString::number(icon.center().x()),
              QString::number(icon.center().y()), QStringLiteral("click"), QStringLiteral("3") });
    QMenu &menu = trayController().contextMenu();
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("tray-context-menu"));
    QStringList texts;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    EXPECT_EQ(
        texts,
        QStringList({ "Explain Selected Text\tAlt+Shift+E", "Explain Screen Region\tAlt+Shift+S",
                      "Translate to English\tAlt+Shift+T", "Manage Actions...", "Set API Key...",
                      "Launch at Login", "Check for Updates...", "About Brimlark", "Quit" }));
    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([&] { return !menu.isVisible(); }));
}

} // namespace

namespace {

TEST_F(TrayX11Test, WithoutActionsThePopoverSaysSoAndTheListFollowsChanges)
{
    CustomActionManager &actions = m_app->customActionManager();
    const QList<CustomAction> stored = actions.actions();
    for (const CustomAction &action : stored)
        actions.deleteAction(action);
    openPopover();
    QStringList labels;
    for (const QLabel *label : popover().trayMenuView()->findChildren<QLabel *>()) {
        if (label->isVisible())
            labels << label->text();
    }
    EXPECT_EQ(labels, QStringList { QStringLiteral("No actions configured") });
    const QList<MenuItemButton *> buttons =
        popover().trayMenuView()->findChildren<MenuItemButton *>();
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(),
                            [](const MenuItemButton *button) { return button->isVisible(); }),
              6)
        << "only the six settings entries";
    X11Test::saveScreenshot(QStringLiteral("tray-popover-no-actions"));

    // An action added while the popover is open appears in it.
    actions.restoreDefaultActions();
    EXPECT_TRUE(waitUntil([&] { return entry(CustomAction::defaultTranslate.name) != nullptr; }));
}

} // namespace
