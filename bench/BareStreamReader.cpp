// The reference for a paced answer's CPU: a bare Qt program that posts a chat request with
// QNetworkAccessManager over TLS, as Brimlark does, and reads the streamed body as it arrives
// without doing anything with it. Qt may hold as much of the body unread as it may for Brimlark,
// whose reads are bounded: what a token costs here is what Qt's network thread, the event loop
// and the kernel take from any program that reads such a stream so.
//
//   bare_stream_reader CA_FILE
//
// Each line on standard input is a URL to post to, on the connection kept from the last one;
// each answer read in full is reported with one line: the bytes of its body.

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_stream_reader CA_FILE\n");
        return 2;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(QString::fromLocal8Bit(argv[1])));
    QNetworkAccessManager network;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char line[4096];
        if (!std::fgets(line, sizeof line, stdin))
            return app.quit();
        QNetworkRequest request(QUrl(QString::fromLocal8Bit(line).trimmed()));
        request.setSslConfiguration(tls);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply =
            network.post(request, R"({"model":"m","stream":true,"messages":[]})");
        // As Brimlark sets it: again once the transfer exists, which Qt starts from the loop.
        constexpr qint64 bound = 256 * 1024;
        reply->setReadBufferSize(bound);
        QMetaObject::invokeMethod(
            reply, [reply] { reply->setReadBufferSize(bound); }, Qt::QueuedConnection);
        auto *bytes = new qint64(0);
        QObject::connect(reply, &QNetworkReply::readyRead,
                         [reply, bytes] { *bytes += reply->readAll().size(); });
        QObject::connect(reply, &QNetworkReply::finished, [reply, bytes] {
            std::printf("%lld\n", static_cast<long long>(*bytes));
            std::fflush(stdout);
            delete bytes;
            reply->deleteLater();
        });
    });
    return app.exec();
}
