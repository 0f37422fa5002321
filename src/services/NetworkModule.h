#pragma once

#include <QStringList>

#include <memory>

class NetworkAccess;

// The run-time module that holds the program's HTTP(S) clients (Qt Network and the stream
// decoder), loaded on the first request, connection test or update check, or at the start when
// the settings name extra CA certificates to check (see RunTimeModule).
class NetworkModule
{
public:
    static constexpr char fileName[] = "libbrimlark-network.so";

    // The module in the fixed places of the running program, shared by all its clients.
    static NetworkModule &shared();

    // Looks only at these files, in order.
    explicit NetworkModule(QStringList candidates);
    ~NetworkModule();

    // Loads the module on the first call and keeps it loaded; throws BrimlarkError (a network
    // error) when it is missing, unsafe or broken, and tries again on the next call.
    NetworkAccess &access();

private:
    QStringList m_candidates;
    std::unique_ptr<NetworkAccess> m_access;
};
