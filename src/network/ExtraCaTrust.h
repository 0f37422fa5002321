#pragma once

#include <QByteArray>
#include <QSslConfiguration>

// The TLS set-up that trusts the system's CAs and the PEM certificates `extraCaCertificates`
// (from the settings). The default configuration loads the system's CAs only on demand, and an
// explicit CA list may switch that off, so the system's store is named explicitly and always
// counts. Reading it takes about 85 ms and holds a megabyte: build this for a request (or just
// before one, on a worker: it uses nothing of the calling thread), not ahead.
QSslConfiguration tlsConfigurationTrusting(const QByteArray &extraCaCertificates);
