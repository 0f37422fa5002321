#pragma once

#include <QString>

#include <stdexcept>

// A failure of the network transfer itself (connection, TLS, timeout, a cut stream). what() is
// the human-readable description the network layer gives.
class TransportError : public std::runtime_error
{
public:
    // `code` is the network layer's (a QNetworkReply::NetworkError).
    TransportError(int code, const QString &description)
        : std::runtime_error(description.toStdString())
        , m_code(code)
    { }

    int code() const { return m_code; }

private:
    int m_code;
};
