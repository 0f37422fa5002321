#include "services/OpenAIEndpointConfiguration.h"
#include "support/InMemoryPreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    const auto configuration = read("apiBaseURL", GetParam().value);
    if (!GetParam().endpoint) {
        EXPECT_FALSE(configuration.isUsable());
        EXPECT_TRUE(configuration.problem.contains("apiBaseURL"))
            << configuration.problem.toStdString();
        // A refused URL never falls back to another server.
        return;
    }
    EXPECT_TRUE(configuration.isUsable()) << configuration.problem.toStdString();
    EXPECT_EQ(configuration.chatCompletionsURL.toString().toStdString(), GetParam().endpoint);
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
    ASSERT_EQ(loaded.extraCaCertificates.size(), 1);
    EXPECT_EQ(loaded.extraCaCertificates.front().subjectInfo(QSslCertificate::CommonName),
              QStringList { "Configuration Test CA" });

    QFile::copy(pem, QDir::home().filePath("home-ca.pem"));
    EXPECT_EQ(read("caCertificates", "~/home-ca.pem").extraCaCertificates.size(), 1);

    for (const QString &bad : { directory.filePath("missing.pem"), key, QString("ca.pem") }) {
        const auto refused = read("caCertificates", bad);
        EXPECT_FALSE(refused.isUsable()) << bad.toStdString();
        EXPECT_TRUE(refused.problem.contains("caCertificates"));
    }
}
