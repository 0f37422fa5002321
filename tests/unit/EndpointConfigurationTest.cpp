#include "models/OpenAIRequest.h"
#include "network/EndpointConfigurationError.h"
#include "network/OpenAIAPIService.h"
#include "network/OpenAIEndpointConfiguration.h"
#include "services/CustomActionManager.h"
#include "services/keyring/KeychainManager.h"
#include "services/settings/SettingsFile.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/LoggedMessages.h"
#include "utilities/Cancellation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OpenAIEndpointConfiguration read(const QString &key, const QString &value)
{
    InMemoryPreferencesStore preferences;
    preferences.setStringValue(key, value);
    return OpenAIEndpointConfiguration::fromPreferences(preferences);
}

} // namespace

TEST(OpenAIEndpointConfiguration, DefaultsToOpenAIAndGpt4oMini)
{
    InMemoryPreferencesStore preferences;
    const auto configuration = OpenAIEndpointConfiguration::fromPreferences(preferences);
    EXPECT_TRUE(configuration.isUsable());
    EXPECT_EQ(configuration.chatCompletionsURL, QUrl("https://api.openai.com/v1/chat/completions"));
    EXPECT_EQ(configuration.model, "gpt-4o-mini");
    EXPECT_TRUE(configuration.extraCaCertificates.isEmpty());
    EXPECT_EQ(configuration.idleTimeout, std::chrono::seconds(60));
    // Blank values count as unset.
    EXPECT_EQ(read("model", "  ").model, "gpt-4o-mini");
    EXPECT_EQ(read("apiBaseURL", "").chatCompletionsURL,
              OpenAIEndpointConfiguration::defaultChatCompletionsURL());
    EXPECT_EQ(read("model", " llama-3.1-8b ").model, "llama-3.1-8b");
}

TEST(OpenAIEndpointConfiguration, ValuesAboutToBeSavedReplaceTheStoredOnes)
{
    InMemoryPreferencesStore preferences;
    preferences.setStringValue("apiBaseURL", "http://192.168.1.5/v1");
    preferences.setStringValue("model", "stored-model");
    const auto typed = OpenAIEndpointConfiguration::fromPreferences(
        preferences, { { "apiBaseURL", " https://typed.example/v1 " } });
    EXPECT_TRUE(typed.isUsable()) << typed.problem.toStdString();
    EXPECT_EQ(typed.chatCompletionsURL, QUrl("https://typed.example/v1/chat/completions"));
    EXPECT_EQ(typed.model, "stored-model");
    // A blank override means the default, not the stored value.
    EXPECT_EQ(OpenAIEndpointConfiguration::fromPreferences(preferences, { { "model", "" } }).model,
              "gpt-4o-mini");
    EXPECT_TRUE(OpenAIEndpointConfiguration::problemWith("model", "any-model").isEmpty());
    EXPECT_TRUE(OpenAIEndpointConfiguration::problemWith("apiBaseURL", "  ").isEmpty());
}

struct BaseURLCase
{
    const char *value;
    const char *endpoint; // null: refused
};

class BaseURL : public testing::TestWithParam<BaseURLCase>
{
};

TEST_P(BaseURL, IsCheckedAndGetsThePathAppended)
{
    const LoggedMessages logged;
    const auto configuration = read("apiBaseURL", GetParam().value);
    // The settings form refuses a value with the very reason a stored one gets.
    EXPECT_EQ(OpenAIEndpointConfiguration::problemWith("apiBaseURL", GetParam().value),
              configuration.problem);
    if (!GetParam().endpoint) {
        EXPECT_FALSE(configuration.isUsable());
        EXPECT_TRUE(configuration.problem.contains("apiBaseURL"))
            << configuration.problem.toStdString();
        EXPECT_EQ(
            logged.texts("brimlark.network"),
            QStringList { "Failed to load the chat service settings: " + configuration.problem });
        // A refused URL never falls back to another server.
        return;
    }
    EXPECT_TRUE(configuration.isUsable()) << configuration.problem.toStdString();
    EXPECT_EQ(configuration.chatCompletionsURL.toString().toStdString(), GetParam().endpoint);
    EXPECT_EQ(logged.texts("brimlark.network"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseURL,
    testing::Values(
        BaseURLCase { "https://api.example.com/v1", "https://api.example.com/v1/chat/completions" },
        BaseURLCase { "https://api.example.com/v1/",
                      "https://api.example.com/v1/chat/completions" },
        BaseURLCase { "https://api.example.com/v1/chat/completions",
                      "https://api.example.com/v1/chat/completions" },
        BaseURLCase { "HTTPS://Example.COM:8443/openai/v1",
                      "https://example.com:8443/openai/v1/chat/completions" },
        BaseURLCase { "http://localhost:8080/v1", "http://localhost:8080/v1/chat/completions" },
        BaseURLCase { "http://127.0.0.1:11434/v1/", "http://127.0.0.1:11434/v1/chat/completions" },
        BaseURLCase { "http://127.8.9.10/v1", "http://127.8.9.10/v1/chat/completions" },
        BaseURLCase { "http://[::1]:8080/v1", "http://[::1]:8080/v1/chat/completions" },
        BaseURLCase { "http://[::ffff:127.0.0.1]/v1",
                      "http://[::ffff:127.0.0.1]/v1/chat/completions" },
        BaseURLCase { "http://[::2]/v1", nullptr },
        BaseURLCase { "http://192.168.1.5:8080/v1", nullptr },
        BaseURLCase { "http://localhost.example.com/v1", nullptr },
        BaseURLCase { "http://128.0.0.1/v1", nullptr },
        BaseURLCase { "ftp://localhost/v1", nullptr }, BaseURLCase { "localhost:8080/v1", nullptr },
        BaseURLCase { "https:///v1", nullptr },
        BaseURLCase { "https://user:secret@example.com/v1", nullptr },
        BaseURLCase { "https://example.com/v1?key=1", nullptr },
        BaseURLCase { "not a url", nullptr }));

TEST(OpenAIEndpointConfiguration, LoadsTheNamedCaFileOrSaysWhyNot)
{
    QTemporaryDir directory;
    const QString pem = directory.filePath("ca.pem");
    const QString key = directory.filePath("ca.key");
    ASSERT_EQ(QProcess::execute("openssl",
                                { "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
                                  pem, "-days", "1", "-subj", "/CN=Configuration Test CA" }),
              0);

    const auto loaded = read("caCertificates", pem);
    EXPECT_TRUE(loaded.isUsable()) << loaded.problem.toStdString();
    QFile file(pem);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(loaded.extraCaCertificates, file.readAll());

    QFile::copy(pem, QDir::home().filePath("home-ca.pem"));
    EXPECT_EQ(read("caCertificates", "~/home-ca.pem").extraCaCertificates,
              loaded.extraCaCertificates);

    // /dev/zero never ends: it is refused, not read.
    for (const QString &bad :
         { directory.filePath("missing.pem"), key, QString("ca.pem"), QString("/dev/zero") }) {
        const auto refused = read("caCertificates", bad);
        EXPECT_FALSE(refused.isUsable()) << bad.toStdString();
        EXPECT_TRUE(refused.problem.contains("caCertificates"));
    }
}

namespace {

// The request outcome that the settings layer reports for `path` in a process of its own, run
// as an unprivileged user: root reads files whatever their mode says, and tests may run as root.
// `probe` is a copy of the probe that this user can reach.
QString unprivilegedRequestOutcome(const QString &probe, const QString &path)
{
    QProcess process;
    if (geteuid() == 0) {
        process.setChildProcessModifier([] {
            const uid_t nobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(3);
        });
    }
    process.start(probe, { path, "--request" });
    if (!process.waitForFinished(20000))
        return "the probe did not finish";
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &line : output.split('\n')) {
        if (line.startsWith("probe request: "))
            return line.mid(15);
    }
    return "no request outcome in: " + output;
}

// What a request gets through the chat service built on these settings.
QString requestOutcome(const OpenAIEndpointConfiguration &configuration)
{
    KeychainManager keychain;
    OpenAIAPIService service(configuration, keychain);
    const OpenAIRequest request { service.model(), { { "user", "private text" } }, 500, true };
    QString outcome;
    bool finished = false;
    service.streamRequest(request, "sk-test", CancellationToken(),
                          { .onUpdate = [](const QString &) {},
                            .onReasoning = {},
                            .onFinished =
                                [&](std::exception_ptr error, AnswerEnd) {
                                    finished = true;
                                    try {
                                        if (error)
                                            std::rethrow_exception(error);
                                        outcome = "sent";
                                    } catch (const EndpointConfigurationError &refused) {
                                        outcome = QString::fromUtf8(refused.what());
                                    } catch (const std::exception &other) {
                                        outcome = "other error: " + QString::fromUtf8(other.what());
                                    }
                                } });
    if (!QTest::qWaitFor([&] { return finished; }, 5000))
        return "no answer within 5 s";
    return outcome;
}

} // namespace

// The user's server is configured in a file the program cannot read: nothing may go to the
// default service instead, and the file stays as it is.
TEST(OpenAIEndpointConfiguration, UnreadableSettingsFileRefusesEveryRequest)
{
    // The unprivileged user must reach the files and the probe, so that only their modes keep
    // it out: our temporary folder and the build tree may sit in folders closed to it (a clone
    // in a home of mode 0700), /tmp never is.
    QTemporaryDir directory(QStringLiteral("/tmp/brimlark-settings-XXXXXX"));
    ASSERT_TRUE(directory.isValid());
    ASSERT_TRUE(QFile::setPermissions(directory.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ExeOther));
    const QString probe = directory.filePath("settings_probe");
    ASSERT_TRUE(QFile::copy(BRIMLARK_SETTINGS_PROBE, probe));
    ASSERT_TRUE(QFile::setPermissions(probe,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    const QByteArray localServer = "apiBaseURL = http://localhost:8080/v1\n";
    struct Case
    {
        const char *name;
        std::function<QString()> make; // returns the settings file's path
        const char *cause;
        bool asUnprivilegedUser = false;
    };
    const auto file = [&](const QString &name, const QByteArray &content,
                          QFile::Permissions permissions) {
        const QString path = directory.filePath(name + "/brimlark.conf");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::setPermissions(QFileInfo(path).absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ExeOther | QFile::ReadOther);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        out.close();
        QFile::setPermissions(path, permissions);
        return path;
    };
    const Case cases[] = {
        { "a folder in its place",
          [&] {
              const QString path = directory.filePath("folder/brimlark.conf");
              QDir().mkpath(path);
              return path;
          },
          "it is a folder, not a file" },
        { "a FIFO in its place (a read would block)",
          [&] {
              const QString path = directory.filePath("fifo/brimlark.conf");
              QDir().mkpath(QFileInfo(path).absolutePath());
              mkfifo(QFile::encodeName(path).constData(), 0600);
              return path;
          },
          "it is not a regular file" },
        { "larger than any settings file",
          [&] {
              return file("large", localServer + QByteArray(SettingsFile::maximumFileSize, '#'),
                          QFile::ReadOwner | QFile::WriteOwner);
          },
          "it is larger than 4096 KiB" },
        { "mode 000", [&] { return file("mode000", localServer, {}); }, "Permission denied", true },
        { "in a folder we may not search",
          [&] {
              const QString path = file("closed", localServer, QFile::ReadOwner | QFile::ReadOther);
              QFile::setPermissions(QFileInfo(path).absolutePath(),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
              return path;
          },
          "Permission denied", true },
    };
    // Otherwise every unprivileged case would be refused for the folders on the way.
    const QString readable =
        file("readable", localServer, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QString reached = unprivilegedRequestOutcome(probe, readable);
    ASSERT_FALSE(reached.contains("cannot be read") || reached.startsWith("the probe")
                 || reached.startsWith("no request outcome"))
        << reached.toStdString();
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString path = testCase.make();
        const QStringList before =
            QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);
        QString outcome;
        if (testCase.asUnprivilegedUser) {
            outcome = unprivilegedRequestOutcome(probe, path);
        } else {
            SettingsFile settings(path);
            // The program's own start-up writes are refused too.
            CustomActionManager actions(settings);
            outcome = requestOutcome(OpenAIEndpointConfiguration::fromPreferences(settings));
        }
        EXPECT_TRUE(outcome.startsWith(
            QStringLiteral("The settings file %1 cannot be read: %2.").arg(path, testCase.cause)))
            << outcome.toStdString();
        EXPECT_TRUE(outcome.contains("Nothing is sent")) << outcome.toStdString();
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden),
                  before);
    }
}

TEST(OpenAIEndpointConfiguration, EmptySettingsFileIsANewUsersFile)
{
    // The program never writes an empty file (it starts every file with a comment line), so a
    // file of 0 bytes is one a user made: it sets nothing, like a missing file.
    QTemporaryDir directory;
    const QString path = directory.filePath("brimlark.conf");
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const SettingsFile settings(path);
    EXPECT_EQ(settings.readError(), QString());
    const auto configuration = OpenAIEndpointConfiguration::fromPreferences(settings);
    EXPECT_TRUE(configuration.isUsable());
    EXPECT_EQ(configuration.chatCompletionsURL,
              OpenAIEndpointConfiguration::defaultChatCompletionsURL());
}
