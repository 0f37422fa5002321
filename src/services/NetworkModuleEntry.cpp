// The entry point of the run-time module that holds the program's HTTP(S) clients.

#include "services/QtNetworkAccess.h"

extern "C" __attribute__((visibility("default"))) NetworkAccess *brimlark_create_network_access_1()
{
    return new QtNetworkAccess();
}
