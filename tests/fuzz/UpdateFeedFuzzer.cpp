#include "FuzzCheck.h"
#include "services/ReleaseFeed.h"

#include <cstddef>
#include <cstdint>

// A feed from the network either fails with a reason or offers only what may be shown: a page
// the browser may open, notes within their bound, a version that reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    QString error;
    const std::optional<ReleaseFeed> feed = ReleaseFeed::parse(bytes, &error);
    if (!feed) {
        fuzzCheck(!error.isEmpty(), "a refused feed gives no reason");
        return 0;
    }
    fuzzCheck(isAcceptableDownloadPage(feed->downloadPage), "an unsafe download page passed");
    fuzzCheck(feed->notes.size() <= ReleaseFeed::maximumNotesLength, "notes are not bounded");
    const std::optional<VersionNumber> again = VersionNumber::parse(feed->version.toString());
    fuzzCheck(again && *again == feed->version, "the version does not read back as itself");
    return 0;
}
