#include "FuzzCheck.h"
#include "models/CustomAction.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// A stored list either fails with std::runtime_error or survives being stored again unchanged.
// Any other exception escapes and counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QList<CustomAction> actions;
    try {
        actions = decodeCustomActions(json);
    } catch (const std::runtime_error &) {
        return 0;
    }
    fuzzCheck(decodeCustomActions(encodeCustomActions(actions)) == actions,
              "a decoded list changes when it is stored again");
    return 0;
}
