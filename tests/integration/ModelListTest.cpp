// The model list of the chat client against the HTTPS stand-in, with the key in a real keyring.

#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"
#include "support/StandInTest.h"
#include "support/SyncKeychain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace StandInScript;

namespace {

const QString modelsPath = QStringLiteral("/v1/models");

struct Outcome
{
    bool finished = false;
    ModelListRequest::Result result;
};

QByteArray modelList(const QStringList &ids)
{
    QJsonArray data;
    for (const QString &id : ids)
        data.append(QJsonObject { { "id", id }, { "object", "model" } });
    return QJsonDocument(QJsonObject { { "object", "list" }, { "data", data } })
        .toJson(QJsonDocument::Compact);
}

class ModelListTest : public StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        if (HasFatalFailure())
            return;
        m_service = serviceFor(s_server->baseURL().toString());
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-models-key"), m_keychain));
        m_requestsBefore = s_server->requests().size();
    }

    // A client of the stand-in at `baseURL`, trusting its CA unless told otherwise.
    std::unique_ptr<OpenAIAPIService> serviceFor(const QString &baseURL,
                                                 bool trustsTheStandIn = true)
    {
        InMemoryPreferencesStore preferences;
        preferences.setStringValue("apiBaseURL", baseURL);
        if (trustsTheStandIn)
            preferences.setStringValue("caCertificates", s_server->caCertificatesPath());
        return std::make_unique<OpenAIAPIService>(
            OpenAIEndpointConfiguration::fromPreferences(preferences), m_keychain);
    }

    static ModelListRequest::Result list(OpenAIAPIService &service)
    {
        auto outcome = std::make_shared<Outcome>();
        service.listModels(CancellationToken(), [outcome](const ModelListRequest::Result &result) {
            EXPECT_FALSE(outcome->finished) << "reported twice";
            *outcome = { true, result };
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->finished; }, 30000));
        QTest::qWait(20); // a second report would come now
        return outcome->result;
    }
    ModelListRequest::Result list() { return list(*m_service); }

    QJsonArray newRequests() const
    {
        const QJsonArray all = s_server->requests();
        return QJsonArray::fromVariantList(all.toVariantList().mid(m_requestsBefore));
    }

    KeychainManager m_keychain;
    std::unique_ptr<OpenAIAPIService> m_service;
    qsizetype m_requestsBefore = 0;
};

TEST_F(ModelListTest, ListsTheModelsInTheServersOrderAskedWithTheStoredKey)
{
    // Also when the URL is the whole chat endpoint, which the settings accept.
    for (const QString &suffix : { QStringLiteral(""), QStringLiteral("/chat/completions/") }) {
        const auto service = serviceFor(s_server->baseURL().toString() + suffix);
        s_server->enqueue(json(200, modelList({ "zeta", "alpha", "zeta", "mid" })), modelsPath);
        const ModelListRequest::Result result = list(*service);
        EXPECT_EQ(result.error, QString()) << suffix.toStdString();
        EXPECT_EQ(result.models, QStringList({ "zeta", "alpha", "mid" })) << suffix.toStdString();
    }
    const QJsonArray requests = newRequests();
    ASSERT_EQ(requests.size(), 2);
    for (const QJsonValue &request : requests) {
        EXPECT_EQ(request["method"], "GET");
        EXPECT_EQ(request["path"], modelsPath);
        EXPECT_EQ(request["headers"]["authorization"], "Bearer sk-models-key");
        EXPECT_EQ(request["headers"]["accept"], "application/json");
        EXPECT_EQ(request["body"], "");
    }
}

TEST_F(ModelListTest, WithoutAStoredKeyItAsksWithoutOne)
{
    ASSERT_TRUE(SyncKeychain::remove(m_keychain));
    s_server->enqueue(json(200, modelList({ "local-model" })), modelsPath);
    EXPECT_EQ(list().models, QStringList { "local-model" });
    s_server->enqueue(json(401, R"({"error":{"message":"no key"}})"), modelsPath);
    EXPECT_EQ(list().error,
              QStringLiteral("The server wants an API key (HTTP 401), and none is stored."));
    const QJsonArray requests = newRequests();
    ASSERT_EQ(requests.size(), 2);
    for (const QJsonValue &request : requests)
        EXPECT_FALSE(request["headers"].toObject().contains("authorization"));
}

TEST_F(ModelListTest, AKeyThatCannotGoIntoAHeaderIsNeverSent)
{
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-one\r\nX-Injected: 1"), m_keychain));
    const ModelListRequest::Result result = list();
    EXPECT_TRUE(result.error.startsWith("The API key contains a line break"))
        << result.error.toStdString();
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(ModelListTest, ReadsTheAnswersOfOllamaLlamaCppVllmAndLMStudio)
{
    const QList<std::pair<QString, QStringList>> servers {
        { "ollama.json",
          { "llama3.2:latest", "qwen2.5-coder:7b",
            "hf.co/bartowski/Llama-3.2-1B-Instruct-GGUF:Q4_K_M" } },
        { "llama-cpp.json", { "models/qwen2.5-7b-instruct-q4_k_m.gguf" } },
        { "vllm.json", { "meta-llama/Llama-3.1-8B-Instruct", "sql-lora" } },
        { "lm-studio.json",
          { "qwen2.5-7b-instruct", "meta-llama-3.1-8b-instruct",
            "text-embedding-nomic-embed-text-v1.5" } },
    };
    for (const auto &[file, models] : servers) {
        QFile fixture(QDir(QStringLiteral(BRIMLARK_MODEL_FIXTURES)).filePath(file));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << file.toStdString();
        s_server->enqueue(json(200, fixture.readAll()), modelsPath);
        const ModelListRequest::Result result = list();
        EXPECT_EQ(result.error, QString()) << file.toStdString();
        EXPECT_EQ(result.models, models) << file.toStdString();
    }
}

TEST_F(ModelListTest, ReadsAListAtItsBounds)
{
    QStringList models;
    for (int i = 1; i < ModelListRequest::maximumModels; ++i)
        models.append(QStringLiteral("model-%1").arg(i));
    models.append(QString(ModelListRequest::maximumIdLength, u'x'));
    s_server->enqueue(json(200, modelList(models)), modelsPath);
    const ModelListRequest::Result result = list();
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.models, models);
}

TEST_F(ModelListTest, RefusesAnAnswerItCannotUseAndSaysWhy)
{
    QStringList tooMany;
    for (int i = 0; i <= ModelListRequest::maximumModels; ++i)
        tooMany.append(QStringLiteral("model-%1").arg(i));
    const auto idCase = [](const QString &id) {
        return json(200,
                    QJsonDocument(QJsonObject { { "data",
                                                  QJsonArray { QJsonObject { { "id", "ok" } },
                                                               QJsonObject { { "id", id } } } } })
                        .toJson());
    };
    const QString badName =
        QStringLiteral("Entry 2 of the server's model list is no usable name (empty, over 256 "
                       "characters, or with control characters or outer blanks).");
    const QString notAList =
        QStringLiteral("The server's answer is not a model list: it has no \"data\" array.");
    const QJsonObject tooLarge {
        { "status", 200 },
        { "framing", "length" },
        { "steps",
          QJsonArray {
              send(R"({"data":[)"),
              QJsonObject { { "send", R"({"id":"m","object":"model"},)" }, { "repeat", 40000 } },
              send(R"({"id":"m"}]})") } },
    };
    const QList<std::tuple<const char *, QJsonObject, QString>> cases {
        { "refused key", json(401, R"({"error":{"message":"Incorrect API key provided"}})"),
          "The server refused the stored API key (HTTP 401)." },
        { "forbidden", json(403, "{}"), "The server refused the stored API key (HTTP 403)." },
        { "no endpoint", json(404, R"({"error":{"message":"File Not Found"}})"),
          "This server does not list its models (HTTP 404); type the name." },
        { "server error", json(500, "{}"),
          "The server answered HTTP 500 when asked for its models." },
        { "redirect",
          { { "status", 302 },
            { "framing", "length" },
            { "headers",
              QJsonObject { { "Location", s_server->baseURL().toString() + "/elsewhere" } } } },
          "The server answered HTTP 302 when asked for its models." },
        { "an HTML page", json(200, "<html><body>Welcome</body></html>"),
          "The server's model list is not JSON." },
        { "an empty body", json(200, ""), "The server's model list is not JSON." },
        { "a cut body", json(200, R"({"data":[{"id":"a"})"),
          "The server's model list is not JSON." },
        { "an array", json(200, R"([{"id":"a"}])"), notAList },
        { "data is an object", json(200, R"({"data":{"id":"a"}})"), notAList },
        { "an entry without id", json(200, R"({"data":[{"id":"a"},{"name":"b"}]})"),
          "The server's answer is not a model list: entry 2 has no \"id\" text." },
        { "a number for an id", json(200, R"({"data":[{"id":7}]})"),
          "The server's answer is not a model list: entry 1 has no \"id\" text." },
        { "an empty id", idCase(""), badName },
        { "a long id", idCase(QString(ModelListRequest::maximumIdLength + 1, u'x')), badName },
        { "a line break", idCase("model\nX-Other: 1"), badName },
        { "outer blanks", idCase(" model"), badName },
        { "no models", json(200, R"({"object":"list","data":[]})"), "The server lists no models." },
        { "too many models", json(200, modelList(tooMany)),
          "The server lists more than 5000 models." },
        { "too large", tooLarge, "The server's model list is larger than 1 MiB." },
        { "cut short",
          { { "status", 200 },
            { "framing", "length" },
            { "content_length", 100 },
            { "steps", QJsonArray { send(R"({"data":[)"), disconnect() } } },
          "The model list could not be read: Connection closed" },
    };
    for (const auto &[name, script, error] : cases) {
        s_server->enqueue(script, modelsPath);
        const ModelListRequest::Result result = list();
        EXPECT_EQ(result.error, error) << name;
        EXPECT_TRUE(result.models.isEmpty()) << name;
    }
    EXPECT_EQ(newRequests().size(), cases.size()) << "a redirect is not followed";
}

TEST_F(ModelListTest, SaysWhyAServerCannotBeReached)
{
    const auto untrusted = serviceFor(s_server->baseURL().toString(), false);
    const QString tlsError = list(*untrusted).error;
    EXPECT_TRUE(tlsError.startsWith("The model list could not be read: SSL handshake failed"))
        << tlsError.toStdString();

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const auto nobody = serviceFor(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
    EXPECT_EQ(list(*nobody).error, "The model list could not be read: Connection refused");
}

TEST_F(ModelListTest, AServerThatTricklesIsCutAfterTenSecondsInAll)
{
    QJsonArray steps { send(R"({"data":[)") };
    for (int i = 0; i < 40; ++i) {
        steps.append(QJsonObject { { "sleep", 0.5 } });
        steps.append(send(" "));
    }
    s_server->enqueue(stream(steps), modelsPath);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(list().error,
              QStringLiteral("The server did not send its model list within 10 seconds."));
    // Never silent for long, so only the limit on the whole answer can have ended it.
    EXPECT_GE(elapsed.elapsed(), 9500);
    EXPECT_LT(elapsed.elapsed(), 19000);
    EXPECT_TRUE(s_server->waitForClientClose(int(m_requestsBefore), 5s));
}

TEST_F(ModelListTest, ACancelledReadNeverReportsAndDropsItsConnection)
{
    s_server->enqueue({ { "status", 200 }, { "head_delay", 20 } }, modelsPath);
    CancellationToken token;
    bool reported = false;
    m_service->listModels(token, [&](const ModelListRequest::Result &) { reported = true; });
    ASSERT_TRUE(s_server->waitForRequests(int(m_requestsBefore) + 1, 10s));
    token.cancel();
    EXPECT_TRUE(s_server->waitForClientClose(int(m_requestsBefore), 5s));
    QTest::qWait(50);
    EXPECT_FALSE(reported);

    // Cancelled while the key store is still being asked: not even a request goes out.
    CancellationToken early;
    m_service->listModels(early, [&](const ModelListRequest::Result &) { reported = true; });
    early.cancel();
    QTest::qWait(500);
    EXPECT_FALSE(reported);
    EXPECT_EQ(newRequests().size(), 1);
}

} // namespace
