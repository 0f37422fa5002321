#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

// The TLS set-up that trusts the system's CAs and `extraCaCertificates` (from the settings).
// The default configuration loads the system's CAs only on demand, and an explicit CA list may
// switch that off, so the system's store is named explicitly and always counts. Reading it takes
// a while and holds megabytes: build this for a request, not ahead.
QSslConfiguration tlsConfigurationTrusting(const QList<QSslCertificate> &extraCaCertificates);
