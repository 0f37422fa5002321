#include "network/ExtraCaTrust.h"

#include <QSet>
#include <QSslCertificate>

QSslConfiguration tlsConfigurationTrusting(const QByteArray &extraCaCertificates)
{
    // Qt reads the system's store file by file and again from the bundle that sits among those
    // files, so on Debian every CA arrives twice; one copy of each holds half the memory.
    QList<QSslCertificate> trusted;
    QSet<QSslCertificate> seen;
    for (const QList<QSslCertificate> &source :
         { QSslConfiguration::systemCaCertificates(),
           QSslCertificate::fromData(extraCaCertificates) }) {
        for (const QSslCertificate &certificate : source) {
            if (!seen.contains(certificate)) {
                seen.insert(certificate);
                trusted.append(certificate);
            }
        }
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(trusted);
    return tls;
}
