#include "services/settings/SettingsFile.h"
#include "services/CustomActionManager.h"

#include "support/CustomActionPrinting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The line a failed write logs.
std::string writeFailure(const QString &path, const std::string &reason)
{
    return "brimlark.settings: Failed to write the settings file " + path.toStdString() + ": "
        + reason + "\n";
}

class SettingsFileTest : public testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("brimlark/brimlark.conf")) const
    {
        return m_folder.filePath(name);
    }

    QTemporaryDir m_folder;
};

// Sets an environment variable for the length of a scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedEnvironment() { set(m_old); }

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_old;
};

TEST_F(SettingsFileTest, DefaultPathFollowsXdgConfigHome)
{
    const QString home = QDir::homePath();
    struct Case
    {
        std::optional<QByteArray> configHome;
        QString expected;
    };
    const Case cases[] = {
        { QByteArray("/srv/conf"), QStringLiteral("/srv/conf/brimlark/brimlark.conf") },
        { QByteArray("/srv/conf/"), QStringLiteral("/srv/conf/brimlark/brimlark.conf") },
        { std::nullopt, home + QStringLiteral("/.config/brimlark/brimlark.conf") },
        { QByteArray(""), home + QStringLiteral("/.config/brimlark/brimlark.conf") },
        { QByteArray("relative/conf"), home + QStringLiteral("/.config/brimlark/brimlark.conf") },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.expected.toStdString());
        const ScopedEnvironment environment("XDG_CONFIG_HOME", testCase.configHome);
        EXPECT_EQ(SettingsFile::defaultFilePath(), testCase.expected);
    }
}

TEST_F(SettingsFileTest, MissingFileReadsAsEmptyAndIsNotCreatedByReading)
{
    const SettingsFile settings(path());
    EXPECT_EQ(settings.data(QStringLiteral("customActions")), std::nullopt);
    EXPECT_FALSE(settings.boolValue(QStringLiteral("hasInitializedDefaultActions")));
    EXPECT_EQ(settings.stringValue(QStringLiteral("apiBaseURL")), std::nullopt);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SettingsFileTest, ValuesSurviveTheFile)
{
    const QByteArray values[] = {
        encodeCustomActions(CustomAction::defaultActions()),
        QByteArray(),
        QByteArray("  leading and trailing blanks\t"),
        QByteArray("\"quoted\" \\ back\\slash"),
        QByteArray("line 1\nline 2\r\n"),
        QStringLiteral("Übersetzen \u2014 \U0001F600 \u65E5\u672C").toUtf8(),
        QByteArrayLiteral("not UTF-8: \xff\xfe\x80 and a NUL \0 byte"),
        QByteArray("# looks like a comment = but is a value"),
    };
    {
        SettingsFile settings(path());
        for (int i = 0; i < int(std::size(values)); ++i)
            settings.setData(QStringLiteral("key%1").arg(i), values[i]);
        settings.setBoolValue(QStringLiteral("on"), true);
        settings.setBoolValue(QStringLiteral("off"), false);
    }
    const SettingsFile reread(path());
    for (int i = 0; i < int(std::size(values)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reread.data(QStringLiteral("key%1").arg(i)), values[i]);
    }
    EXPECT_TRUE(reread.boolValue(QStringLiteral("on")));
    EXPECT_FALSE(reread.boolValue(QStringLiteral("off")));
    EXPECT_TRUE(reread.data(QStringLiteral("off")).has_value());
    EXPECT_EQ(reread.stringValue(QStringLiteral("key5")),
              QStringLiteral("Übersetzen \u2014 \U0001F600 \u65E5\u672C"));

    // One line per key: nothing the program writes breaks the line structure.
    const QByteArray content = readFile(path());
    EXPECT_EQ(content.count('\n'), 1 + int(std::size(values)) + 2) << content.constData();
    // The action list stays readable as it is.
    EXPECT_TRUE(content.contains("key0 = [{\"hotkey\":{\"keyCode\":14,\"modifiers\":655360}"));
}

TEST_F(SettingsFileTest, ReadsAHandWrittenFile)
{
    writeFile(path(),
              "# my settings\n"
              "; also a comment\n"
              "[General]\n"
              "  apiBaseURL   =   https://llm.example.org:8443/v1   \r\n"
              "model=gpt-4o-mini\n"
              "model=ignored, the first one counts\n"
              "caCertificates = \"/etc/ssl/my ca.pem\"\n"
              "prefix = \"  kept blanks  \"\n"
              "unclosed = \"half\n"
              "hasInitializedDefaultActions = TRUE\n"
              "hasUpdatedDefaultPrompts_v1.4 = no\n"
              "empty =\n"
              "a line without an equals sign\n");
    const SettingsFile settings(path());
    EXPECT_EQ(settings.stringValue(QStringLiteral("apiBaseURL")),
              QStringLiteral("https://llm.example.org:8443/v1"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("model")), QStringLiteral("gpt-4o-mini"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("caCertificates")),
              QStringLiteral("/etc/ssl/my ca.pem"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefix")), QStringLiteral("  kept blanks  "));
    EXPECT_EQ(settings.stringValue(QStringLiteral("unclosed")), QStringLiteral("\"half"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("empty")), QString());
    EXPECT_TRUE(settings.boolValue(QStringLiteral("hasInitializedDefaultActions")));
    EXPECT_FALSE(settings.boolValue(QStringLiteral("hasUpdatedDefaultPrompts_v1.4")));
    EXPECT_EQ(settings.stringValue(QStringLiteral("General")), std::nullopt);
}

TEST_F(SettingsFileTest, WritesKeepWhatTheUserWrote)
{
    const QByteArray handWritten = "# my settings\n"
                                   "apiBaseURL = https://llm.example.org/v1\n"
                                   "\n"
                                   "customActions = old\n"
                                   "model = my-model\n"
                                   "customActions = old duplicate\n";
    writeFile(path(), handWritten);
    SettingsFile settings(path());

    // An edit made while the program runs is merged, not overwritten.
    writeFile(path(), handWritten + "caCertificates = /etc/ssl/extra.pem\n");
    settings.setData(QStringLiteral("customActions"), "[]");
    settings.setBoolValue(QStringLiteral("hasInitializedDefaultActions"), true);

    EXPECT_EQ(readFile(path()),
              "# my settings\n"
              "apiBaseURL = https://llm.example.org/v1\n"
              "\n"
              "customActions = []\n"
              "model = my-model\n"
              "caCertificates = /etc/ssl/extra.pem\n"
              "hasInitializedDefaultActions = true\n");
    EXPECT_EQ(settings.stringValue(QStringLiteral("caCertificates")),
              QStringLiteral("/etc/ssl/extra.pem"));
}

TEST_F(SettingsFileTest, CreatesItsFolder)
{
    const QString nested = path(QStringLiteral("a/b/c/brimlark.conf"));
    SettingsFile settings(nested);
    settings.setBoolValue(QStringLiteral("flag"), true);
    EXPECT_TRUE(readFile(nested).endsWith("flag = true\n"));
}

TEST_F(SettingsFileTest, WriteKeepsTheFilesPlaceAndPermissions)
{
    // A file kept elsewhere under a symbolic link, as dotfile managers do, and readable by its
    // owner only.
    const QString target = path(QStringLiteral("dotfiles/brimlark.conf"));
    writeFile(target, "model = mine\n");
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    QDir().mkpath(QFileInfo(path()).absolutePath());
    ASSERT_TRUE(QFile::link(target, path()));

    SettingsFile settings(path());
    settings.setBoolValue(QStringLiteral("flag"), true);

    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(readFile(target).toStdString(), "model = mine\nflag = true\n");
    EXPECT_EQ(QFile::permissions(target),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// Makes every write past `bytes` fail with EFBIG (instead of a SIGXFSZ) for a scope: the same
// failure as a full disk, in the middle of writing the temporary file.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFileAndTheNewValue)
{
    // A value small enough to sit in a write buffer fails only when that buffer is flushed; a
    // large one fails in the middle of the writing itself.
    for (const qsizetype size : { qsizetype(2000), qsizetype(64 * 1024) }) {
        SCOPED_TRACE(size);
        QFile::remove(path());
        SettingsFile settings(path());
        settings.setData(QStringLiteral("customActions"), "[]");
        settings.setBoolValue(QStringLiteral("hasInitializedDefaultActions"), true);
        const QByteArray before = readFile(path());
        const QByteArray big(size, 'x');

        testing::internal::CaptureStderr();
        {
            const ScopedFileSizeLimit limit(1024);
            settings.setData(QStringLiteral("customActions"), big);
        }
        const std::string output = testing::internal::GetCapturedStderr();

        EXPECT_EQ(readFile(path()).toStdString(), before.toStdString());
        EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList { QStringLiteral("brimlark.conf") });
        EXPECT_EQ(output, writeFailure(path(), "File too large"));
        // Nothing is lost in memory, and the next write takes the pending value along.
        EXPECT_EQ(settings.data(QStringLiteral("customActions")), big);
        settings.setBoolValue(QStringLiteral("hasUpdatedDefaultPrompts_v1.4"), true);
        const SettingsFile reread(path());
        EXPECT_EQ(reread.data(QStringLiteral("customActions")), big);
        EXPECT_TRUE(reread.boolValue(QStringLiteral("hasInitializedDefaultActions")));
        EXPECT_TRUE(reread.boolValue(QStringLiteral("hasUpdatedDefaultPrompts_v1.4")));
    }
}

TEST_F(SettingsFileTest, ReadOnlyFileIsNeverReplaced)
{
    // The folders stay writable, so only the file's own mode bits can stop the rename; they
    // count for root too, who may write anyway.
    const QString linked = path(QStringLiteral("dotfiles/brimlark.conf"));
    const QByteArray handWritten = "# mine\nmodel = mine\n";
    struct Case
    {
        const char *file;
        QFile::Permissions mode;
        bool isLinked; // path() is a symbolic link to `linked`
        std::function<void(SettingsFile &)> write;
        // A key the write set, and its value.
        QString key;
        QByteArray value;
        std::string reason;
    };
    const auto all = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const Case cases[] = {
        { "read-only for everyone", all, false,
          [](SettingsFile &settings) { settings.setBoolValue(QStringLiteral("flag"), true); },
          QStringLiteral("flag"), "true", "it is read-only" },
        { "writable by its group but not by its owner", all | QFile::WriteGroup, false,
          [](SettingsFile &settings) { settings.setData(QStringLiteral("model"), "other"); },
          QStringLiteral("model"), "other", "it is read-only" },
        { "one update of two values", all | QFile::ExeOwner, false,
          [](SettingsFile &settings) {
              settings.update([&] {
                  settings.setData(QStringLiteral("a"), "1");
                  settings.setData(QStringLiteral("b"), "2");
              });
          },
          QStringLiteral("b"), "2", "it is read-only" },
        { "linked, and readable by its owner only, on the first start", QFile::ReadOwner, true,
          [](SettingsFile &settings) { const CustomActionManager manager(settings); },
          QStringLiteral("hasInitializedDefaultActions"), "true",
          "the file it links to, " + linked.toStdString() + ", is read-only" },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.file);
        QFile::remove(path());
        QFile::remove(linked);
        const QString written = row.isLinked ? linked : path();
        writeFile(written, handWritten);
        if (row.isLinked) {
            ASSERT_TRUE(QFile::link(linked, path()));
        }
        ASSERT_TRUE(QFile::setPermissions(written, row.mode));
        const QFile::Permissions mode = QFile::permissions(written);
        SettingsFile settings(path());

        testing::internal::CaptureStderr();
        row.write(settings);
        const QString output = QString::fromStdString(testing::internal::GetCapturedStderr());

        const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty());
        for (const QString &line : lines) {
            EXPECT_EQ(line.toStdString() + "\n", writeFailure(path(), row.reason));
        }
        EXPECT_EQ(readFile(written).toStdString(), handWritten.toStdString());
        EXPECT_EQ(QFile::permissions(written), mode);
        EXPECT_EQ(QFileInfo(path()).isSymLink(), row.isLinked);
        EXPECT_EQ(QDir(QFileInfo(written).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList { QStringLiteral("brimlark.conf") });
        EXPECT_EQ(settings.data(row.key), row.value);

        // Once the user allows it, the next write takes what is pending along.
        ASSERT_TRUE(QFile::setPermissions(written, row.mode | QFile::WriteOwner));
        settings.setBoolValue(QStringLiteral("later"), true);
        const SettingsFile reread(path());
        EXPECT_EQ(reread.data(row.key), row.value);
        EXPECT_TRUE(reread.boolValue(QStringLiteral("later")));
        EXPECT_TRUE(readFile(written).startsWith("# mine\n"));
    }
}

// A real full filesystem: a 64 KiB tmpfs, mounted in a mount namespace of the test's own so
// that it vanishes with the test process whatever happens. Needs root (CAP_SYS_ADMIN).
class FullFilesystem
{
public:
    explicit FullFilesystem(const QString &mountPoint)
        : m_mountPoint(mountPoint.toLocal8Bit())
    {
        QDir().mkpath(mountPoint);
        if (unshare(CLONE_NEWNS) != 0
            || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", m_mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
            m_problem = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~FullFilesystem()
    {
        if (m_mounted)
            umount2(m_mountPoint.constData(), MNT_DETACH);
    }

    // Why no filesystem could be mounted; empty when it is there.
    QString problem() const { return m_problem; }

    // Takes every free block.
    void fill()
    {
        QFile filler(QString::fromLocal8Bit(m_mountPoint) + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
    }
    void makeRoom() { QFile::remove(QString::fromLocal8Bit(m_mountPoint) + "/filler"); }

private:
    QByteArray m_mountPoint;
    bool m_mounted = false;
    QString m_problem;
};

TEST_F(SettingsFileTest, FullDiskNeverEmptiesTheFile)
{
    FullFilesystem disk(m_folder.filePath(QStringLiteral("brimlark")));
    if (!disk.problem().isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here (" << disk.problem().toStdString()
                     << "); the file size limit test covers the same failure";
    const QByteArray handWritten = "# mine\napiBaseURL = http://localhost:8080/v1\n";
    writeFile(path(), handWritten);
    disk.fill();

    // The first start: the action store seeds the defaults and sets both flags.
    testing::internal::CaptureStderr();
    {
        SettingsFile settings(path());
        const CustomActionManager manager(settings);
        EXPECT_EQ(manager.actions(), CustomAction::defaultActions());
    }
    const std::string output = testing::internal::GetCapturedStderr();

    EXPECT_EQ(readFile(path()).toStdString(), handWritten.toStdString());
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList { QStringLiteral("brimlark.conf"), QStringLiteral("filler") }));
    EXPECT_EQ(output, writeFailure(path(), "No space left on device"));

    // With room again, the next start writes everything.
    disk.makeRoom();
    {
        SettingsFile settings(path());
        const CustomActionManager manager(settings);
    }
    const QByteArray content = readFile(path());
    EXPECT_TRUE(content.startsWith(handWritten)) << content.constData();
    EXPECT_TRUE(content.contains("\nhasInitializedDefaultActions = true\n"));
    SettingsFile reread(path());
    EXPECT_EQ(CustomActionManager(reread).actions(), CustomAction::defaultActions());
}

TEST_F(SettingsFileTest, FileThatCannotBeReadIsNeverReplaced)
{
    // A folder where the file should be: it exists, but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(path()));
    testing::internal::CaptureStderr();
    SettingsFile settings(path());
    settings.setBoolValue(QStringLiteral("flag"), true);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(output.starts_with("brimlark.settings: Failed to read the settings file "
                                   + path().toStdString()));
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1); // once, when it was read
    EXPECT_TRUE(settings.boolValue(QStringLiteral("flag")));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// The identifiers of the actions that one start of the settings layer in a process of its own
// ends up with; `wrapper` runs in front of it.
QStringList startedActions(const QString &filePath, const QStringList &wrapper = {})
{
    QProcess probe;
    const QStringList command = wrapper + QStringList { BRIMLARK_SETTINGS_PROBE, filePath };
    probe.start(command.front(), command.mid(1));
    if (!probe.waitForFinished(30000))
        return { "did not finish" };
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("probe actions: "))
            return line.mid(15).split(' ', Qt::SkipEmptyParts);
    }
    return { "killed" };
}

QStringList defaultIDs()
{
    QStringList ids;
    for (const CustomAction &action : CustomAction::defaultActions())
        ids.append(action.id.toString(QUuid::WithoutBraces));
    return ids;
}

const QByteArray handWrittenSettings = "# mine\napiBaseURL = http://localhost:8080/v1\n";

TEST_F(SettingsFileTest, KillAtAnyWriteOfTheFirstStartLeavesNoDuplicates)
{
    if (QStandardPaths::findExecutable("strace").isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/bootstrap.sh installs it)";
    // strace kills the first start (SIGKILL, as kill -9) when it is about to rename its n-th
    // written file over the settings.
    for (int write = 1; write <= 3; ++write) {
        SCOPED_TRACE(write);
        QFile::remove(path());
        writeFile(path(), handWrittenSettings);
        startedActions(path(),
                       { "strace", "-f", "-o", "/dev/null", "-e", "trace=rename", "-e",
                         QStringLiteral("inject=rename:signal=KILL:when=%1").arg(write) });

        EXPECT_EQ(startedActions(path()).join(' ').toStdString(),
                  defaultIDs().join(' ').toStdString());
        const QByteArray content = readFile(path());
        EXPECT_TRUE(content.startsWith(handWrittenSettings)) << content.constData();
        EXPECT_EQ(content.count("hasInitializedDefaultActions = true\n"), 1);
        // Neither the dead start's lock nor its temporary file is left.
        EXPECT_EQ(QDir(QFileInfo(path()).absolutePath())
                      .entryList(QDir::Files | QDir::Hidden)
                      .join(' ')
                      .toStdString(),
                  "brimlark.conf");
    }
}

TEST_F(SettingsFileTest, InstancesStartedTogetherSeedTheDefaultsOnce)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(path());
        writeFile(path(), handWrittenSettings);
        std::vector<std::unique_ptr<QProcess>> instances;
        for (int i = 0; i < 4; ++i) {
            instances.push_back(std::make_unique<QProcess>());
            instances.back()->start(BRIMLARK_SETTINGS_PROBE, { path() });
        }
        for (const auto &instance : instances) {
            ASSERT_TRUE(instance->waitForFinished(30000));
            EXPECT_EQ(instance->readAllStandardOutput().trimmed().toStdString(),
                      "probe actions: " + defaultIDs().join(' ').toStdString());
        }
        const SettingsFile settings(path());
        EXPECT_EQ(decodeCustomActions(settings.data("customActions").value_or("[]")),
                  CustomAction::defaultActions());
        EXPECT_TRUE(readFile(path()).startsWith(handWrittenSettings));
    }
}

// The whole chain as the program runs it: the action store over the user's settings file.
TEST(SettingsFileEndToEnd, ActionsPersistAcrossRuns)
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir::isAbsolutePath(configHome)) << "run the test through testenv.py";
    const QString filePath = SettingsFile::defaultFilePath();
    QFile::remove(filePath);
    writeFile(filePath, "# hand-written\napiBaseURL = https://llm.example.org\n");

    const CustomAction added { QUuid::createUuid(),
                               QStringLiteral("Summarise"),
                               { 1, ModifierFlag::control | ModifierFlag::shift },
                               QStringLiteral("Summarise:\n{text}"),
                               CustomAction::InputType::textSelection,
                               false };
    QList<CustomAction> expected;
    {
        SettingsFile settings(filePath);
        CustomActionManager manager(settings);
        EXPECT_EQ(manager.actions(), CustomAction::defaultActions());
        manager.addAction(added);
        manager.deleteAction(CustomAction::defaultExplainScreen);
        expected = manager.actions();
    }
    ASSERT_EQ(expected.size(), 3);

    SettingsFile settings(filePath);
    const CustomActionManager secondRun(settings);
    EXPECT_EQ(secondRun.actions(), expected);
    EXPECT_TRUE(secondRun.hasMissingDefaultActions());
    EXPECT_EQ(settings.stringValue(QStringLiteral("apiBaseURL")),
              QStringLiteral("https://llm.example.org"));

    const QByteArray content = readFile(filePath);
    EXPECT_TRUE(content.startsWith("# hand-written\napiBaseURL = https://llm.example.org\n"));
    EXPECT_TRUE(content.contains("\nhasInitializedDefaultActions = true\n"));
    EXPECT_TRUE(content.contains("\nhasUpdatedDefaultPrompts_v1.4 = true\n"));
    EXPECT_TRUE(content.contains("\ncustomActions = [{"));
}

} // namespace
