// The tray icon and its menu in this process, docked in a real XEmbed tray (trayer) on a test
// display, with a real gnome-keyring; entries are chosen with real pointer and key events.
#include "X11TestSupport.h"
#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "services/CustomActionManager.h"
#include "services/LaunchAtLoginManager.h"
#include "services/XdgAutostartLoginItem.h"
#include "support/Contrast.h"
#include "support/DarkPalette.h"
#include "support/SyncKeychain.h"
#include "views/about/AboutView.h"
#include "views/about/AboutWindowController.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/APIKeyForm.h"
#include "views/apikey/APIKeyInputView.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"
#include "views/tray/TrayController.h"
#include "views/tray/TrayMenuPopup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <optional>

using X11Test::clickAt;
using X11Test::clickMenuEntry;
using X11Test::clickWidget;
using X11Test::menuLabel;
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

void pressKey(const QString &key)
{
    xdotool({ QStringLiteral("key"), key });
}

class TrayX11Test : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_tray = startTray(std::nullopt); }
    static void TearDownTestSuite()
    {
        stopTray(s_tray);
        s_tray = nullptr;
    }

    // trayer at the top right, on its own grey or, with `tint`, on that colour.
    static QProcess *startTray(std::optional<QRgb> tint)
    {
        QStringList arguments { QStringLiteral("--edge"),        QStringLiteral("top"),
                                QStringLiteral("--align"),       QStringLiteral("right"),
                                QStringLiteral("--widthtype"),   QStringLiteral("pixel"),
                                QStringLiteral("--width"),       QStringLiteral("120"),
                                QStringLiteral("--height"),      QStringLiteral("28"),
                                QStringLiteral("--SetDockType"), QStringLiteral("true") };
        if (tint)
            arguments << QStringLiteral("--transparent") << QStringLiteral("true")
                      << QStringLiteral("--alpha") << QStringLiteral("0")
                      << QStringLiteral("--tint")
                      << QStringLiteral("0x%1").arg(*tint & 0xffffff, 6, 16, QLatin1Char('0'));
        auto *tray = new QProcess;
        tray->start(QStringLiteral("trayer"), arguments);
        tray->waitForStarted();
        X11Test::pump(800);
        return tray;
    }
    static void stopTray(QProcess *tray)
    {
        tray->terminate();
        tray->waitForFinished(3000);
        delete tray;
    }

    void SetUp() override
    {
        ASSERT_EQ(s_tray->state(), QProcess::Running) << "trayer did not start";
        // With a key stored no welcome window opens at launch (and takes the pointer and the
        // keyboard from the menu).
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
    QMenu &menu() { return trayController().menu(); }
    TrayMenuPopup &popover() { return *m_app->delegate().popover(); }
    QAction *entry(const QString &label) { return X11Test::menuEntry(menu(), label); }

    void openMenu()
    {
        clickAt(trayController().iconGeometry()->center());
        ASSERT_TRUE(waitUntil([&] { return popover().isShown(); }));
        X11Test::pump(200);
    }
    // Presses Down until `label` is highlighted.
    void moveDownTo(const QString &label)
    {
        for (int presses = 0; presses < 12; ++presses) {
            if (menu().activeAction() && menuLabel(*menu().activeAction()) == label)
                return;
            pressKey(QStringLiteral("Down"));
            X11Test::pump(50);
        }
        FAIL() << "Down never reached " << qPrintable(label);
    }

    static inline QProcess *s_tray = nullptr;
    std::unique_ptr<BrimlarkApp> m_app;
};

TEST_F(TrayX11Test, ClickingTheIconOpensTheMenuUnderItAndItClosesAsAMenuDoes)
{
    const QRect icon = *trayController().iconGeometry();
    openMenu();
    EXPECT_GE(menu().y(), icon.bottom()) << "it hangs below the icon";
    // Centred under the icon, unless the screen's edge stops it.
    const QRect screen = menu().screen()->availableGeometry();
    EXPECT_TRUE(std::abs(menu().geometry().center().x() - icon.center().x()) <= 1
                || menu().geometry().right() == screen.right())
        << menu().geometry().x() << " for the icon at " << icon.x();
    EXPECT_TRUE(screen.contains(menu().geometry()));
    EXPECT_TRUE(X11Test::isKeptOutOfTaskbars(menu().winId())) << "the menu has a taskbar entry";

    // Hovering an entry highlights it; moving away clears it again.
    QAction *about = entry(QStringLiteral("About Brimlark"));
    ASSERT_NE(about, nullptr);
    moveMouse(menu().mapToGlobal(menu().actionGeometry(about).center()));
    EXPECT_TRUE(waitUntil([&] { return menu().activeAction() == about; }));
    X11Test::saveScreenshot(QStringLiteral("tray-menu-hover"));
    moveMouse({ 300, 500 });
    EXPECT_TRUE(waitUntil([&] { return menu().activeAction() == nullptr; }));

    // A second click on the icon closes it.
    clickAt(icon.center());
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
    X11Test::pump(400);
    EXPECT_FALSE(popover().isShown()) << "the click reopened it";

    // Escape closes it.
    openMenu();
    pressKey(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));

    // So does a click anywhere else.
    openMenu();
    clickAt({ 200, 600 });
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
}

TEST_F(TrayX11Test, TheMenuTakesTheKeyboardWhereverItIsOpenedFrom)
{
    // Opened by a click on the icon: the arrows and Tab move the highlight.
    openMenu();
    EXPECT_EQ(menu().activeAction(), nullptr);
    pressKey(QStringLiteral("Down"));
    ASSERT_TRUE(waitUntil([&] { return menu().activeAction() != nullptr; }))
        << "Down highlights nothing";
    EXPECT_EQ(menuLabel(*menu().activeAction()), CustomAction::defaultExplainText.name);
    pressKey(QStringLiteral("Tab"));
    EXPECT_TRUE(waitUntil([&] {
        return menuLabel(*menu().activeAction()) == CustomAction::defaultExplainScreen.name;
    }));
    X11Test::saveScreenshot(QStringLiteral("tray-menu-keyboard"));
    // Up from the top wraps to the bottom; the greyed-out update check is passed over.
    const auto highlighted = [&](const QString &label) {
        return waitUntil(
            [&] { return menu().activeAction() && menuLabel(*menu().activeAction()) == label; });
    };
    pressKey(QStringLiteral("Up"));
    pressKey(QStringLiteral("Up"));
    EXPECT_TRUE(highlighted(QStringLiteral("Quit")));
    pressKey(QStringLiteral("Up"));
    pressKey(QStringLiteral("Up"));
    EXPECT_TRUE(highlighted(QStringLiteral("Launch at Login")));
    pressKey(QStringLiteral("Down"));
    EXPECT_TRUE(highlighted(QStringLiteral("About Brimlark")));
    // Return chooses the highlighted entry.
    pressKey(QStringLiteral("Return"));
    AboutWindowController &about = m_app->aboutWindowController();
    ASSERT_TRUE(waitUntil([&] { return about.window() && about.window()->isVisible(); }));
    EXPECT_FALSE(popover().isShown());
    about.window()->close();

    // Opened as a later start of the program asks (`brimlark --show-menu`), away from the icon:
    // an access key chooses its entry at once.
    LaunchAtLoginManager &launchAtLogin = m_app->launchAtLoginManager();
    if (!launchAtLogin.isEnabled())
        launchAtLogin.toggle();
    moveMouse({ 400, 400 });
    m_app->delegate().showPopover();
    ASSERT_TRUE(waitUntil([&] { return popover().isShown(); }));
    X11Test::pump(200);
    EXPECT_TRUE(entry(QStringLiteral("Launch at Login"))->isChecked());
    pressKey(QStringLiteral("l"));
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(autostartEntry()); }));
    EXPECT_FALSE(popover().isShown());

    // Space chooses the highlighted entry too.
    m_app->delegate().showPopover();
    ASSERT_TRUE(waitUntil([&] { return popover().isShown(); }));
    X11Test::pump(200);
    EXPECT_FALSE(entry(QStringLiteral("Launch at Login"))->isChecked());
    moveDownTo(QStringLiteral("Launch at Login"));
    pressKey(QStringLiteral("space"));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(autostartEntry()); }));
    EXPECT_TRUE(launchAtLogin.isEnabled());
}

TEST_F(TrayX11Test, TheWelcomeWindowOpensAtLaunchWithoutAKeyAndAnActionRunsFromTheMenu)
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

    openMenu();
    X11Test::saveScreenshot(QStringLiteral("tray-menu"));
    QAction *explain = entry(CustomAction::defaultExplainText.name);
    ASSERT_NE(explain, nullptr);
    EXPECT_TRUE(explain->text().endsWith(QStringLiteral("\tAlt+Shift+E")));
    X11Test::pump(300);
    EXPECT_FALSE(entry(QStringLiteral("Set API Key..."))->isChecked());
    EXPECT_FALSE(entry(QStringLiteral("Check for Updates..."))->isEnabled())
        << "no update feed is configured";
    EXPECT_TRUE(entry(QStringLiteral("Manage Actions..."))->isEnabled());

    clickMenuEntry(menu(), *explain);
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
    PopupState &state = m_app->explanationPopupController().popupState();
    ASSERT_TRUE(waitUntil([&] { return state.error().has_value(); }));
    EXPECT_EQ(state.error(),
              QStringLiteral("API key not configured. Click the Brimlark icon in the system tray "
                             "to set up your API key."));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("tray-action-without-key"));
    // The answer popup belongs to no workspace's list of windows either.
    const PopupPanel *panel = m_app->explanationPopupController().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(X11Test::isKeptOutOfTaskbars(panel->winId())) << "the popup has a taskbar entry";
}

TEST_F(TrayX11Test, SavingAKeyInItsWindowShowsTheCheckMark)
{
    ASSERT_TRUE(SyncKeychain::remove());
    openMenu();
    clickMenuEntry(menu(), *entry(QStringLiteral("Set API Key...")));
    APIKeyInputView *window = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *view = qobject_cast<APIKeyInputView *>(widget); view && view->isVisible())
                window = view;
        }
        return window != nullptr;
    }));
    EXPECT_FALSE(popover().isShown()) << "the menu closes for the window";
    ASSERT_TRUE(waitUntil([&] { return window->form()->keyField()->lineEdit()->hasFocus(); }));

    xdotool({ QStringLiteral("type"), QStringLiteral("sk-typed-in-the-window") });
    ASSERT_TRUE(waitUntil([&] {
        return window->form()->keyField()->text() == QStringLiteral("sk-typed-in-the-window");
    }));
    X11Test::saveScreenshot(QStringLiteral("tray-api-key-window"));
    const QPointer<QWidget> watched(window);
    clickWidget(window->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    EXPECT_EQ(SyncKeychain::key(), QStringLiteral("sk-typed-in-the-window"));

    openMenu();
    ASSERT_TRUE(waitUntil([&] { return entry(QStringLiteral("Set API Key..."))->isChecked(); }));
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("tray-menu-key-stored"));

    // Escape in the window cancels it and leaves the key alone.
    clickMenuEntry(menu(), *entry(QStringLiteral("Set API Key...")));
    QPointer<QWidget> second;
    ASSERT_TRUE(waitUntil([&] {
        second = QApplication::activeWindow();
        return qobject_cast<APIKeyInputView *>(second.data()) != nullptr;
    }));
    pressKey(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !second; }));
    EXPECT_EQ(SyncKeychain::key(), QStringLiteral("sk-typed-in-the-window"));
}

TEST_F(TrayX11Test, LaunchAtLoginTogglesTheAutostartEntryAndItsCheckMark)
{
    // The first run of this test session registered the program.
    LaunchAtLoginManager &launchAtLogin = m_app->launchAtLoginManager();
    if (!launchAtLogin.isEnabled())
        launchAtLogin.toggle();
    ASSERT_TRUE(QFile::exists(autostartEntry()));
    openMenu();
    ASSERT_TRUE(entry(QStringLiteral("Launch at Login"))->isChecked());

    clickMenuEntry(menu(), *entry(QStringLiteral("Launch at Login")));
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(autostartEntry()); }));
    openMenu();
    EXPECT_FALSE(entry(QStringLiteral("Launch at Login"))->isChecked());
    X11Test::saveScreenshot(QStringLiteral("tray-launch-at-login-off"));

    clickMenuEntry(menu(), *entry(QStringLiteral("Launch at Login")));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(autostartEntry()); }));
    QFile file(autostartEntry());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nExec=" + QCoreApplication::applicationFilePath().toUtf8()
                                        + "\n"));
    // The mark follows the setting even while the menu is open.
    openMenu();
    EXPECT_TRUE(entry(QStringLiteral("Launch at Login"))->isChecked());
    launchAtLogin.toggle();
    EXPECT_FALSE(entry(QStringLiteral("Launch at Login"))->isChecked());
}

TEST_F(TrayX11Test, AboutOpensAfterTheMenuClosedAndIsShownAgainWhereItWas)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLARK_VERSION));
    openMenu();
    clickMenuEntry(menu(), *entry(QStringLiteral("About Brimlark")));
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
    EXPECT_TRUE(texts.contains(AboutView::descriptionText()));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("tray-about-window"));

    // Return closes it; it is kept and shown again at the same place.
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    const QPoint position = window->pos();
    pressKey(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));

    openMenu();
    clickMenuEntry(menu(), *entry(QStringLiteral("About Brimlark")));
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(about.window(), window);
    X11Test::pump(200);
    EXPECT_EQ(window->pos(), position);
}

TEST_F(TrayX11Test, TheRightClickOpensTheSameMenuWithItsAccessKeys)
{
    const QRect icon = *trayController().iconGeometry();
    xdotool({ QStringLiteral("mousemove"), QString::number(icon.center().x()),
              QString::number(icon.center().y()), QStringLiteral("click"), QStringLiteral("3") });
    ASSERT_TRUE(waitUntil([&] { return menu().isVisible(); }));
    EXPECT_EQ(trayController().trayIcon().contextMenu(), &menu());
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("tray-context-menu"));
    QStringList texts;
    for (QAction *action : menu().actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    EXPECT_EQ(
        texts,
        QStringList({ "Explain Selected Text\tAlt+Shift+E", "Explain Screen Region\tAlt+Shift+S",
                      "Translate to English\tAlt+Shift+T", "&Manage Actions...", "Set API &Key...",
                      "Read Selection &Directly", "&Launch at Login", "Check for &Updates...",
                      "&About Brimlark", "&Quit" }));
    pressKey(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !menu().isVisible(); }));
}

TEST_F(TrayX11Test, WithoutActionsTheMenuSaysSoAndTheListFollowsChanges)
{
    CustomActionManager &actions = m_app->customActionManager();
    const QList<CustomAction> stored = actions.actions();
    for (const CustomAction &action : stored)
        actions.deleteAction(action);
    openMenu();
    QStringList labels;
    for (const QAction *action : menu().actions()) {
        if (!action->isSeparator())
            labels << menuLabel(*action);
    }
    EXPECT_EQ(labels,
              QStringList({ "No actions configured", "Manage Actions...", "Set API Key...",
                            "Read Selection Directly", "Launch at Login", "Check for Updates...",
                            "About Brimlark", "Quit" }));
    EXPECT_FALSE(entry(QStringLiteral("No actions configured"))->isEnabled());
    X11Test::saveScreenshot(QStringLiteral("tray-menu-no-actions"));

    // An action added while the menu is open appears in it, its name as typed.
    CustomAction fish = CustomAction::defaultTranslate;
    fish.id = QUuid::createUuid();
    fish.name = QStringLiteral("Fish & Chips");
    actions.addAction(fish);
    ASSERT_TRUE(waitUntil([&] { return entry(QStringLiteral("Fish & Chips")) != nullptr; }));
    EXPECT_TRUE(popover().isShown());
    EXPECT_EQ(entry(QStringLiteral("Fish & Chips"))->text(),
              QStringLiteral("Fish && Chips\tAlt+Shift+T"))
        << "an ampersand in a name is no access key";
}

// Longer labels (a larger font here) widen the menu instead of being cut.
TEST_F(TrayX11Test, TheMenuIsAsWideAsItsLabels)
{
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    QApplication::setFont(large);
    openMenu();
    X11Test::saveScreenshot(QStringLiteral("tray-menu-large-font"));
    const QFontMetrics metrics(menu().font());
    for (QAction *action : menu().actions()) {
        if (action->isSeparator())
            continue;
        SCOPED_TRACE(action->text().toStdString());
        const QString hotkey = action->text().section(QLatin1Char('\t'), 1);
        EXPECT_GT(menu().actionGeometry(action).width(),
                  metrics.horizontalAdvance(menuLabel(*action) + QStringLiteral("  ") + hotkey));
    }
    EXPECT_TRUE(menu().screen()->availableGeometry().contains(menu().geometry()));
    pressKey(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !popover().isShown(); }));
    QApplication::setFont(normal);
}

// The docked icon on a dark and on a light panel, while the application's own palette is light
// and while it is dark: a fair share of what the tray shows of it stands out from the panel.
TEST_F(TrayX11Test, TheDockedIconStandsOutFromDarkAndLightPanels)
{
    const QPalette lightPalette = QApplication::palette();
    struct Panel
    {
        const char *name;
        QRgb tint;
    };
    for (const Panel panel : { Panel { "dark", 0x2b2b2b }, Panel { "light", 0xeeeeee } }) {
        stopTray(s_tray);
        s_tray = startTray(panel.tint);
        waitForDockedIcon();
        for (const bool darkApplication : { false, true }) {
            SCOPED_TRACE(testing::Message()
                         << panel.name << " panel, " << (darkApplication ? "dark" : "light")
                         << " application palette");
            QApplication::setPalette(darkApplication ? darkPalette() : lightPalette);
            X11Test::pump(500);
            const QRect icon = *trayController().iconGeometry();
            QScreen *screen = QGuiApplication::primaryScreen();
            // Left of the icon, still inside the tray.
            const QRgb background = screen->grabWindow(0, icon.left() - 30, icon.center().y(), 1, 1)
                                        .toImage()
                                        .pixel(0, 0);
            EXPECT_LT(Contrast::ratio(background, panel.tint), 1.1)
                << "the tray is not on its tint";
            const QImage shown =
                screen->grabWindow(0, icon.x(), icon.y(), icon.width(), icon.height()).toImage();
            EXPECT_GE(Contrast::shareStandingOut(shown, background), 0.15);
            const QString name =
                QStringLiteral("tray-icon-%1-panel-%2-palette")
                    .arg(QLatin1String(panel.name),
                         darkApplication ? QStringLiteral("dark") : QStringLiteral("light"));
            X11Test::saveScreenshot(name);
            const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
            if (!folder.isEmpty())
                screen->grabWindow(0, icon.right() - 119, 0, 120, 28)
                    .toImage()
                    .scaled(480, 112)
                    .save(QDir(folder).filePath(name + QStringLiteral("-zoomed.png")));
        }
    }
    QApplication::setPalette(lightPalette);
    stopTray(s_tray);
    s_tray = startTray(std::nullopt);
}

} // namespace
