#include "services/LaunchAtLoginManager.h"
#include "services/XdgAutostartLoginItem.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/LoggedMessages.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Status = LoginItemService::Status;

// The desktop's registration, with every call recorded.
class RecordingLoginItem : public LoginItemService
{
public:
    Status currentStatus = Status::notRegistered;
    std::optional<QString> failure;
    QStringList calls;

    Status status() const override { return currentStatus; }
    std::optional<QString> registerLoginItem() override
    {
        calls.append(QStringLiteral("register"));
        if (!failure)
            currentStatus = Status::enabled;
        return failure;
    }
    std::optional<QString> unregisterLoginItem() override
    {
        calls.append(QStringLiteral("unregister"));
        if (!failure)
            currentStatus = Status::notRegistered;
        return failure;
    }
};

TEST(LaunchAtLoginManagerTest, TheFirstRunRegistersOnceAndLaterRunsOnlyReadTheStatus)
{
    struct Case
    {
        const char *name;
        bool launchedBefore;
        Status status;
        bool expectedEnabled;
        QStringList expectedCalls;
    };
    const QList<Case> cases {
        { "first run, not registered", false, Status::notRegistered, true, { "register" } },
        { "first run, registered", false, Status::enabled, true, {} },
        { "later run, registered", true, Status::enabled, true, {} },
        { "later run, not registered", true, Status::notRegistered, false, {} },
        { "later run, switched off by the user", true, Status::disabledByUser, false, {} },
        { "first run, switched off by the user",
          false,
          Status::disabledByUser,
          true,
          { "register" } },
    };
    for (const Case &c : cases) {
        RecordingLoginItem loginItem;
        loginItem.currentStatus = c.status;
        InMemoryPreferencesStore preferences;
        if (c.launchedBefore)
            preferences.setBoolValue(LaunchAtLoginManager::hasLaunchedBeforeKey, true);
        const LaunchAtLoginManager manager(loginItem, preferences);
        EXPECT_EQ(manager.isEnabled(), c.expectedEnabled) << c.name;
        EXPECT_EQ(loginItem.calls, c.expectedCalls) << c.name;
        EXPECT_TRUE(preferences.boolValue(LaunchAtLoginManager::hasLaunchedBeforeKey)) << c.name;
    }
}

TEST(LaunchAtLoginManagerTest, ToggleRegistersAndUnregistersAndTellsObservers)
{
    RecordingLoginItem loginItem;
    InMemoryPreferencesStore preferences;
    preferences.setBoolValue(LaunchAtLoginManager::hasLaunchedBeforeKey, true);
    LaunchAtLoginManager manager(loginItem, preferences);
    QSignalSpy changes(&manager, &LaunchAtLoginManager::isEnabledChanged);

    manager.toggle();
    EXPECT_TRUE(manager.isEnabled());
    manager.toggle();
    EXPECT_FALSE(manager.isEnabled());
    EXPECT_EQ(loginItem.calls, QStringList({ "register", "unregister" }));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toBool(), true);
    EXPECT_EQ(changes[1][0].toBool(), false);
}

TEST(LaunchAtLoginManagerTest, AFailureIsLoggedAndTheFlagReturnsWithoutAnotherCall)
{
    for (const bool startEnabled : { false, true }) {
        RecordingLoginItem loginItem;
        loginItem.currentStatus = startEnabled ? Status::enabled : Status::notRegistered;
        InMemoryPreferencesStore preferences;
        preferences.setBoolValue(LaunchAtLoginManager::hasLaunchedBeforeKey, true);
        LaunchAtLoginManager manager(loginItem, preferences);
        loginItem.failure = QStringLiteral("Permission denied");
        QSignalSpy changes(&manager, &LaunchAtLoginManager::isEnabledChanged);

        const LoggedMessages logged;
        manager.toggle();

        EXPECT_EQ(manager.isEnabled(), startEnabled);
        EXPECT_EQ(loginItem.calls.size(), 1);
        EXPECT_EQ(logged.texts("brimlark.autostart"),
                  QStringList { startEnabled
                                    ? "Failed to disable launch at login: Permission denied"
                                    : "Failed to enable launch at login: Permission denied" });
        // Observers saw the change and its reversal, so a check mark shows what really holds.
        ASSERT_EQ(changes.size(), 2);
        EXPECT_EQ(changes.last()[0].toBool(), startEnabled);
    }
}

TEST(LaunchAtLoginManagerTest, AFailedFirstRunRegistrationIsNotTriedAgain)
{
    RecordingLoginItem loginItem;
    loginItem.failure = QStringLiteral("No space left on device");
    InMemoryPreferencesStore preferences;
    const LoggedMessages logged;
    {
        const LaunchAtLoginManager first(loginItem, preferences);
        EXPECT_FALSE(first.isEnabled());
    }
    const LaunchAtLoginManager second(loginItem, preferences);
    EXPECT_FALSE(second.isEnabled());
    EXPECT_EQ(loginItem.calls, QStringList({ "register" }));
    EXPECT_EQ(logged.texts("brimlark.autostart"),
              QStringList { "Failed to enable launch at login: No space left on device" });
}

TEST(XdgAutostartLoginItemTest, RegisterWritesTheEntryAndUnregisterRemovesIt)
{
    QTemporaryDir config;
    XdgAutostartLoginItem item(QStringLiteral("/opt/brimlark/bin/brimlark"), config.path());
    EXPECT_EQ(item.entryPath(), config.path() + "/autostart/org.brimlark.Brimlark.desktop");
    EXPECT_EQ(item.status(), Status::notRegistered);
    EXPECT_EQ(item.unregisterLoginItem(), std::nullopt) << "nothing to remove is no failure";

    ASSERT_EQ(item.registerLoginItem(), std::nullopt);
    EXPECT_EQ(item.status(), Status::enabled);
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray contents = entry.readAll();
    EXPECT_TRUE(contents.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(contents.contains("\nType=Application\n"));
    EXPECT_TRUE(contents.contains("\nExec=/opt/brimlark/bin/brimlark\n"));
    // The launcher entry's own text, so the session shows the same name, icon and actions.
    EXPECT_TRUE(contents.contains("\nIcon=org.brimlark.Brimlark\n"));
    EXPECT_TRUE(contents.contains("\nExec=/opt/brimlark/bin/brimlark --quit\n"));
    EXPECT_FALSE(contents.contains('@')) << "a placeholder is left";
    entry.close();
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), { item.entryPath() });
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAll(), QByteArray());

    ASSERT_EQ(item.unregisterLoginItem(), std::nullopt);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.status(), Status::notRegistered);
}

TEST(XdgAutostartLoginItemTest, AnEntrySwitchedOffInTheDesktopSettingsIsNotEnabled)
{
    QTemporaryDir config;
    XdgAutostartLoginItem item(QStringLiteral("/usr/bin/brimlark"), config.path());
    ASSERT_EQ(item.registerLoginItem(), std::nullopt);
    for (const QByteArray &line :
         { QByteArray("Hidden=true"), QByteArray("X-GNOME-Autostart-enabled=false") }) {
        QFile entry(item.entryPath());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/brimlark\n" + line + "\n");
        entry.close();
        EXPECT_EQ(item.status(), Status::disabledByUser) << line.constData();
    }
    // A key of another group does not count.
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nExec=/usr/bin/brimlark\n[Desktop Action x]\nHidden=true\n");
    entry.close();
    EXPECT_EQ(item.status(), Status::enabled);
}

TEST(XdgAutostartLoginItemTest, AFolderThatCannotBeWrittenIsAFailureWithItsReason)
{
    QTemporaryDir config;
    // A file where the autostart folder should be.
    QFile blocker(config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostartLoginItem item(QStringLiteral("/usr/bin/brimlark"), config.path());
    const std::optional<QString> error = item.registerLoginItem();
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(config.path() + "/autostart")) << qPrintable(*error);
    EXPECT_EQ(item.status(), Status::notRegistered);
}

TEST(XdgAutostartLoginItemTest, TheExecLineQuotesThePathAsTheDesktopEntryFormatRequires)
{
    struct Case
    {
        QString path;
        std::optional<QString> exec;
    };
    const QList<Case> cases {
        { "/usr/bin/brimlark", QStringLiteral("/usr/bin/brimlark") },
        { "/home/me/My Apps/brimlark", QStringLiteral("\"/home/me/My Apps/brimlark\"") },
        // Inside quotes ", `, $ and \ get a backslash; then every backslash of the value is
        // doubled; a percent sign is doubled so that it is no field code.
        { "/opt/a\"b/brimlark", QStringLiteral("\"/opt/a\\\\\"b/brimlark\"") },
        { "/opt/$HOME/brimlark", QStringLiteral("\"/opt/\\\\$HOME/brimlark\"") },
        { "/opt/back\\slash/brimlark", QStringLiteral("\"/opt/back\\\\\\\\slash/brimlark\"") },
        { "/opt/100%/brimlark", QStringLiteral("/opt/100%%/brimlark") },
        { "/opt/it's;rm -rf ~/b", QStringLiteral("\"/opt/it's;rm -rf ~/b\"") },
        { "/opt/line\nbreak/brimlark", std::nullopt },
        { "relative/brimlark", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(XdgAutostartLoginItem::execValue(c.path), c.exec) << qPrintable(c.path);
}

} // namespace
