#pragma once

#include <QNetworkReply>
#include <QString>

#include <stdexcept>

// A failure of the network transfer itself (connection, TLS, timeout, a cut stream). what() is
// the human-readable description the network layer gives.
class TransportError : public std::runtime_error
{
public:
    TransportError(QNetworkReply::NetworkError code, const QString &description)
        : std::runtime_error(description.toStdString())
        , m_code(code)
    { }

    QNetworkReply::NetworkError code() const { return m_code; }

private:
    QNetworkReply::NetworkError m_code;
};
