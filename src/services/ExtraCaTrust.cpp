#include "services/ExtraCaTrust.h"

QSslConfiguration tlsConfigurationTrusting(const QList<QSslCertificate> &extraCaCertificates)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslConfiguration::systemCaCertificates());
    tls.addCaCertificates(extraCaCertificates);
    return tls;
}
