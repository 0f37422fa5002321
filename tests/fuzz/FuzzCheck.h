#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with a message when a property of the parser does not hold, so the input is
// saved as a finding like a crash.
inline void fuzzCheck(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", property);
    std::abort();
}
