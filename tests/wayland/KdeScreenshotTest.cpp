// The screen action on KDE's own parts, as a Plasma user has them: a headless KWin,
// xdg-desktop-portal with KDE's backend (which saves each screenshot in the user's pictures
// folder and refuses when that folder is missing), the program in this process, Tesseract, the
// HTTPS stand-in of the chat service and a real gnome-keyring. The text to read is shown by a
// fullscreen window of this process; KWin's fake input moves and presses the pointer.

#include "KWinFakeInput.h"
#include "support/ChatStandIn.h"
#include "support/QtPrinters.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"
#include "x11/ScreenActionSupport.h"
#include "x11/X11TestSupport.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "models/CustomAction.h"
#include "views/capture/RegionPicker.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using ScreenActionTest::drawnRegion;
using ScreenActionTest::screenPrompt;
using ScreenActionTest::ShownTextWindow;
using X11Test::saveScreenshot;
using X11Test::waitUntil;

namespace {

const QString shownText = QStringLiteral("Brimlark reads this line\nand the second one 2025");

QString homePath(const QString &name)
{
    return QDir(qEnvironmentVariable("HOME")).filePath(name);
}

QString userDirsFile()
{
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("user-dirs.dirs"));
}

// Everything in the home folder, to tell whether anything was made or left there.
QStringList homeContents()
{
    QStringList paths;
    QDirIterator entries(qEnvironmentVariable("HOME"), QDir::AllEntries | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths.append(entries.next());
    paths.sort();
    return paths;
}

class KdeScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(
            StandInSettings::writeSettingsFor(m_standIn, "hasShownActionCommands = true\n"));
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-test-kde-screen")));
        ASSERT_TRUE(m_input.isReady());
        // KDE's portal draws the pointer into its picture: keep it off the text.
        m_input.moveTo({ 1, 1 });
        ASSERT_TRUE(m_shown.show(shownText, {}));
        m_app = std::make_unique<BrimlarkApp>();
        m_app->launch();
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
        for (const char *folder : { "Pictures", "Bilder" })
            QDir(homePath(QLatin1String(folder))).removeRecursively();
        QFile::remove(userDirsFile());
    }

    void runScreenAction() { m_app->delegate().triggerAction(CustomAction::defaultExplainScreen); }
    RegionPicker *picker() { return m_app->screenCaptureManager().picker(); }
    PopupState &state() { return m_app->explanationPopupController().popupState(); }
    PopupPanel *panel() { return m_app->explanationPopupController().panel(); }

    void pointerTo(QPoint point)
    {
        m_input.moveTo(point);
        X11Test::pump(50);
    }

    ChatStandIn m_standIn;
    KWinFakeInput m_input;
    ShownTextWindow m_shown;
    std::unique_ptr<BrimlarkApp> m_app;
};

TEST_F(KdeScreenshotTest, WithoutItsPicturesFolderThePopupNamesItAndNothingIsMade)
{
    const struct
    {
        const char *name;
        const char *userDirs; // the contents of user-dirs.dirs, none when null
        QString folder; // where KDE's portal then saves
    } cases[] = {
        { "no user-dirs.dirs", nullptr, homePath(QStringLiteral("Pictures")) },
        // ~/Pictures is there, but the user's pictures go to another folder.
        { "pictures elsewhere", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
          homePath(QStringLiteral("Bilder")) },
    };
    for (const auto &[name, userDirs, folder] : cases) {
        SCOPED_TRACE(name);
        if (userDirs) {
            QFile file(userDirsFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(userDirs);
            file.close();
            ASSERT_TRUE(QDir().mkpath(homePath(QStringLiteral("Pictures"))));
        }
        const QStringList before = homeContents();
        runScreenAction();
        ASSERT_TRUE(waitUntil([&] { return panel() && state().error(); }, 15000));
        EXPECT_TRUE(state().error()->contains(
            QStringLiteral(", %1, which does not exist. Create that folder").arg(folder)))
            << qPrintable(*state().error());
        EXPECT_EQ(picker(), nullptr);
        EXPECT_EQ(homeContents(), before);
        X11Test::pump(300);
        saveScreenshot(QStringLiteral("kde-refused-")
                       + QString::fromLatin1(name).replace(' ', '-'));
        m_app->explanationPopupController().dismiss();
        ASSERT_TRUE(waitUntil([&] { return panel() == nullptr; }));
    }
    EXPECT_TRUE(m_standIn.requests().isEmpty());
}

TEST_F(KdeScreenshotTest, WithItsPicturesFolderARegionOfTheScreenIsRead)
{
    const QString pictures = homePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QString answer = QStringLiteral("It is a **test**.");
    m_standIn.enqueue(
        StandInScript::stream({ StandInScript::send(StandInScript::roleEvent()),
                                StandInScript::send(StandInScript::contentEvent(answer)),
                                StandInScript::send(StandInScript::doneEvent()) }));
    runScreenAction();
    ASSERT_TRUE(waitUntil([&] { return picker() && picker()->hasInput(); }, 15000))
        << qPrintable(state().error().value_or("no error"));
    // The portal's file held the whole screen: it is gone before the user draws.
    EXPECT_TRUE(QDir(pictures).isEmpty());
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("kde-picker"));

    const QRect box = m_shown.textBox();
    pointerTo(box.topLeft());
    m_input.pressLeftButton(true);
    pointerTo(box.center());
    pointerTo(box.bottomRight());
    EXPECT_TRUE(waitUntil([&] { return drawnRegion(*picker()).has_value(); }));
    X11Test::pump(100);
    saveScreenshot(QStringLiteral("kde-picker-selection"));
    m_input.pressLeftButton(false);

    ASSERT_TRUE(m_standIn.waitForRequests(1, 60s));
    const QJsonArray messages = messagesOf(m_standIn.requests()[0]);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0]["content"].toString(), screenPrompt(shownText));
    ASSERT_TRUE(
        waitUntil([&] { return !state().isLoading() && state().explanation() == answer; }, 10000))
        << qPrintable(state().explanation().value_or(state().error().value_or("nothing")));
    EXPECT_EQ(state().originalText(), shownText);
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("kde-answer"));
    EXPECT_TRUE(QDir(pictures).isEmpty());
}

} // namespace
