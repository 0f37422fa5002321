// The service sheet's model field filled from the HTTPS stand-in, with the key in a real
// keyring.

#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"
#include "support/StandInTest.h"
#include "support/SyncKeychain.h"
#include "views/settings/ServiceSettingsView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace StandInScript;

namespace {

QJsonObject modelList(const QStringList &ids)
{
    QJsonArray data;
    for (const QString &id : ids)
        data.append(QJsonObject { { "id", id }, { "object", "model" } });
    return json(200, QJsonDocument(QJsonObject { { "data", data } }).toJson());
}

QStringList listed(const QComboBox *field)
{
    QStringList items;
    for (int i = 0; i < field->count(); ++i)
        items.append(field->itemText(i));
    return items;
}

class ServiceSettingsModelsTest : public StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        if (HasFatalFailure())
            return;
        m_preferences.setStringValue("apiBaseURL", baseURL());
        m_preferences.setStringValue("caCertificates", s_server->caCertificatesPath());
        m_preferences.setStringValue("model", "my-own-model");
        m_chat = std::make_unique<OpenAIAPIService>(
            OpenAIEndpointConfiguration::fromPreferences(m_preferences), m_keychain);
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-sheet"), m_keychain));
        m_requestsBefore = int(s_server->requests().size());
    }

    static QString baseURL(const QString &version = QStringLiteral("v1"))
    {
        return QStringLiteral("https://127.0.0.1:%1/%2").arg(s_server->port()).arg(version);
    }

    std::unique_ptr<ServiceSettingsView> openSheet()
    {
        auto sheet = std::make_unique<ServiceSettingsView>(
            ServiceSettingsView::Services { m_preferences, *m_chat, m_keychain });
        sheet->show();
        return sheet;
    }

    static QComboBox *modelField(const ServiceSettingsView &sheet)
    {
        return sheet.findChild<QComboBox *>(QStringLiteral("modelField"));
    }
    static QLineEdit *baseURLField(const ServiceSettingsView &sheet)
    {
        return sheet.findChild<QLineEdit *>(QStringLiteral("baseURLField"));
    }
    static QLabel *modelsProblemLine(const ServiceSettingsView &sheet)
    {
        return sheet.findChild<QLabel *>(QStringLiteral("modelsProblem"));
    }

    static bool waitForList(const ServiceSettingsView &sheet)
    {
        return QTest::qWaitFor([&] { return !sheet.isListingModels(); }, 30000);
    }

    // What the user sees of the sheet with the model list open, kept with the test's artifacts.
    static void saveWithListOpen(ServiceSettingsView &sheet, QComboBox *field, const QString &name)
    {
        const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
        if (folder.isEmpty())
            return;
        field->showPopup();
        QWidget *list = field->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        QImage image = sheet.grab().toImage();
        QPainter painter(&image);
        painter.drawPixmap(list->mapToGlobal(QPoint()) - sheet.mapToGlobal(QPoint()), list->grab());
        painter.end();
        EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        field->hidePopup();
    }

    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QJsonArray newRequests() const
    {
        return QJsonArray::fromVariantList(
            s_server->requests().toVariantList().mid(m_requestsBefore));
    }

    InMemoryPreferencesStore m_preferences;
    KeychainManager m_keychain;
    std::unique_ptr<OpenAIAPIService> m_chat;
    int m_requestsBefore = 0;
};

TEST_F(ServiceSettingsModelsTest, OffersTheServersModelsAndKeepsTheNameInTheField)
{
    s_server->enqueue(modelList({ "gpt-4o", "llama3.2:latest", "qwen2.5" }), "/v1/models");
    auto sheet = openSheet();
    QComboBox *field = modelField(*sheet);
    EXPECT_TRUE(sheet->isListingModels());
    ASSERT_TRUE(waitForList(*sheet));
    EXPECT_EQ(listed(field), QStringList({ "gpt-4o", "llama3.2:latest", "qwen2.5" }));
    EXPECT_TRUE(field->isEditable());
    EXPECT_EQ(field->currentText(), "my-own-model") << "kept although the server lacks it";
    EXPECT_EQ(field->currentIndex(), -1);
    EXPECT_EQ(sheet->modelsProblem(), QString());
    EXPECT_TRUE(modelsProblemLine(*sheet)->isHidden());
    saveWithListOpen(*sheet, field, QStringLiteral("service-sheet-models"));
    ASSERT_EQ(newRequests().size(), 1);
    const QJsonValue request = newRequests()[0];
    EXPECT_EQ(request["headers"]["authorization"], "Bearer sk-sheet");

    // Picking a listed model changes the field, not the settings, until "Save".
    field->setCurrentIndex(1);
    EXPECT_EQ(field->currentText(), "llama3.2:latest");
    EXPECT_EQ(m_preferences.stringValue("model"), "my-own-model");
    EXPECT_EQ(m_chat->model(), "my-own-model");
    ASSERT_TRUE(sheet->save());
    EXPECT_EQ(m_preferences.stringValue("model"), "llama3.2:latest");
    EXPECT_EQ(m_chat->model(), "llama3.2:latest");

    // The saved name is the listed one next time; a typed name is saved as typed.
    s_server->enqueue(modelList({ "gpt-4o", "llama3.2:latest" }), "/v1/models");
    sheet = openSheet();
    field = modelField(*sheet);
    ASSERT_TRUE(waitForList(*sheet));
    EXPECT_EQ(field->currentIndex(), 1);
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), "llama3");
    EXPECT_EQ(field->currentText(), "llama3") << "nothing completed behind the user's back";
    ASSERT_TRUE(sheet->save());
    EXPECT_EQ(m_preferences.stringValue("model"), "llama3");
}

TEST_F(ServiceSettingsModelsTest, AFailureIsOneLineUnderTheFieldWhichStaysUsable)
{
    struct Case
    {
        const char *name;
        QString baseURL;
        std::optional<QJsonObject> answer;
        QString problem; // the beginning of it
    };
    const QList<Case> cases {
        { "no such endpoint", baseURL(), json(404, "{}"),
          "This server does not list its models (HTTP 404); type the name." },
        { "refused key", baseURL(), json(401, "{}"),
          "The server refused the stored API key (HTTP 401)." },
        // A CA nobody trusts: a long reason from the TLS layer.
        { "untrusted", QStringLiteral("https://localhost:%1/v1").arg(s_server->port()),
          std::nullopt, "The model list could not be read: SSL handshake failed" },
    };
    for (const Case &c : cases) {
        m_preferences.setStringValue("apiBaseURL", c.baseURL);
        m_preferences.setStringValue("caCertificates",
                                     c.answer ? s_server->caCertificatesPath() : QString());
        if (c.answer)
            s_server->enqueue(*c.answer, "/v1/models");
        auto sheet = openSheet();
        ASSERT_TRUE(waitForList(*sheet)) << c.name;
        EXPECT_TRUE(sheet->modelsProblem().startsWith(c.problem))
            << c.name << ": " << sheet->modelsProblem().toStdString();
        const QLabel *line = modelsProblemLine(*sheet);
        EXPECT_TRUE(line->isVisible()) << c.name;
        EXPECT_EQ(line->toolTip(), sheet->modelsProblem()) << c.name;
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width()) << c.name;
        if (line->text() != sheet->modelsProblem()) {
            EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << c.name;
        }

        QComboBox *field = modelField(*sheet);
        EXPECT_EQ(field->count(), 0) << c.name;
        EXPECT_TRUE(field->isEnabled() && field->isEditable()) << c.name;
        EXPECT_EQ(field->currentText(), "my-own-model") << c.name;
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), "typed-model");
        EXPECT_EQ(m_preferences.stringValue("model"), "my-own-model") << c.name;
        ASSERT_TRUE(sheet->save()) << c.name;
        EXPECT_EQ(m_preferences.stringValue("model"), "typed-model") << c.name;
        m_preferences.setStringValue("model", "my-own-model");
    }
}

TEST_F(ServiceSettingsModelsTest, AURLChangeDropsTheReadUnderWayAndAsksTheNewServerOnce)
{
    QJsonObject slow = modelList({ "old-server-model" });
    slow["head_delay"] = 15;
    s_server->enqueue(slow, "/v1/models");
    s_server->enqueue(modelList({ "new-a", "new-b" }), "/v2/models");
    auto sheet = openSheet();
    ASSERT_TRUE(s_server->waitForRequests(m_requestsBefore + 1, 10s));

    // Typed key by key: every prefix that is a URL is a URL only for a moment.
    type(baseURLField(*sheet), baseURL("v2"));
    EXPECT_FALSE(sheet->isListingModels()) << "asked only once the typing paused";
    EXPECT_TRUE(s_server->waitForClientClose(m_requestsBefore, 5s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modelField(*sheet)->count() > 0; }, 10000));
    EXPECT_EQ(listed(modelField(*sheet)), QStringList({ "new-a", "new-b" }));
    EXPECT_EQ(modelField(*sheet)->currentText(), "my-own-model");
    QTest::qWait(300);
    const QJsonArray requests = newRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1]["path"], "/v2/models");
    EXPECT_FALSE(requests[0].toObject().contains("answered_at"));

    // A URL the field refuses clears the list at once and asks nobody.
    type(baseURLField(*sheet), QStringLiteral("http://example.com/v1"));
    EXPECT_EQ(modelField(*sheet)->count(), 0);
    EXPECT_EQ(modelField(*sheet)->currentText(), "my-own-model");
    QTest::qWait(1000);
    EXPECT_EQ(newRequests().size(), 2);
    EXPECT_EQ(sheet->modelsProblem(), QString());
    EXPECT_FALSE(sheet->isListingModels());
}

TEST_F(ServiceSettingsModelsTest, ClosingTheSheetDropsTheReadUnderWay)
{
    s_server->enqueue({ { "status", 200 }, { "head_delay", 15 } }, "/v1/models");
    auto sheet = openSheet();
    ASSERT_TRUE(s_server->waitForRequests(m_requestsBefore + 1, 10s));
    sheet.reset();
    EXPECT_TRUE(s_server->waitForClientClose(m_requestsBefore, 5s));
}

} // namespace
