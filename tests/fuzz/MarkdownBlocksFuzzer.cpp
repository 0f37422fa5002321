#include "FuzzCheck.h"
#include "views/markdown/IncrementalMarkdownParser.h"
#include "views/markdown/MarkdownParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

// An answer that arrives in chunks gives, after every chunk, the blocks that reading the text so
// far at once gives. The first bytes choose the chunk size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const qsizetype chunkSize = input.ConsumeIntegralInRange<qsizetype>(1, 64);
    const QString answer = QString::fromStdString(input.ConsumeRemainingBytesAsString());

    IncrementalMarkdownParser parser;
    qsizetype end = 0;
    while (end < answer.size()) {
        end = std::min(end + chunkSize, answer.size());
        if (end < answer.size() && answer[end - 1].isHighSurrogate())
            ++end; // a stream decodes whole characters
        const QString received = answer.left(end);
        const QList<MarkdownBlock> &blocks = parser.parse(received);
        fuzzCheck(parser.unchangedBlockCount() <= blocks.size(),
                  "more unchanged blocks than blocks");
        fuzzCheck(blocks == parseMarkdownContent(received),
                  "incremental blocks differ from a full parse");
    }
    return 0;
}
