// A whole session of the real program with a known key: afterwards the key is in no file the
// program could have written, not in its output, and not in what the service received apart
// from the Authorization header.

#include "X11TestSupport.h"
#include "support/ChatStandIn.h"
#include "support/SyncKeychain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace StandInScript;

namespace {

const QByteArray knownKey = "sk-proj-secrets-check-4f9c2a7e1b";

// Every file under `root` that holds `needle`.
QStringList filesContaining(const QString &root, const QByteArray &needle)
{
    QStringList found;
    // Regular files only: a socket or a FIFO of the session would block the read.
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found << file.fileName();
    }
    return found;
}

TEST(SecretsCheckX11Test, TheKeyAppearsNowhereButInTheAuthorizationHeader)
{
    ChatStandIn standIn;
    ASSERT_TRUE(standIn.isRunning()) << qPrintable(standIn.errorString());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/brimlark");
    QDir().mkpath(config);
    QFile settings(config + QStringLiteral("/brimlark.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("apiBaseURL = " + standIn.baseURL().toString().toUtf8() + "\n"
                   + "caCertificates = " + standIn.caCertificatesPath().toUtf8() + "\n");
    settings.close();
    ASSERT_TRUE(SyncKeychain::save(QString::fromLatin1(knownKey)));

    X11Test::FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("secret session"), QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());
    // Its temporary files go under the test's folder too, where they are searched.
    const QString root = qEnvironmentVariable("BRIMLARK_TEST_ROOT");
    ASSERT_FALSE(root.isEmpty());
    const QString temporary = root + QStringLiteral("/program-tmp");
    QDir().mkpath(temporary);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    X11Test::pump(1500);

    // An answer, then a service that rejects the key and quotes it back, in the body and in
    // the stream.
    standIn.enqueue(stream({ send(roleEvent()), send(contentEvent(QStringLiteral("An answer."))),
                             send(doneEvent()) }));
    standIn.enqueue(
        json(401, R"({"error":{"message":"Incorrect API key provided: )" + knownKey + R"("}})"));
    standIn.enqueue(stream(
        { send("data: {\"error\":{\"message\":\"Key " + knownKey + " is disabled\"}}\n\n") }));
    for (int request = 1; request <= 3; ++request) {
        X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
        ASSERT_TRUE(standIn.waitForRequests(request, 10s)) << request;
        X11Test::pump(1000);
        X11Test::saveScreenshot(QStringLiteral("secrets-check-%1").arg(request));
        X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        X11Test::pump(300);
    }
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));

    EXPECT_FALSE(program.readAllStandardOutput().contains(knownKey));
    EXPECT_FALSE(program.readAllStandardError().contains(knownKey));
    // Every file of this test's environment: settings, caches, runtime and temporary files
    // (the keyring keeps the key encrypted).
    EXPECT_EQ(filesContaining(root, knownKey), QStringList());

    const QJsonArray requests = standIn.requests();
    ASSERT_EQ(requests.size(), 3);
    for (const QJsonValue &value : requests) {
        QJsonObject request = value.toObject();
        QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
        EXPECT_EQ(headers.take(QStringLiteral("authorization")).toString(),
                  QStringLiteral("Bearer ") + QString::fromLatin1(knownKey));
        request.insert(QStringLiteral("headers"), headers);
        EXPECT_FALSE(QJsonDocument(request).toJson().contains(knownKey));
    }
}

} // namespace
