#include "FuzzCheck.h"
#include "models/OpenAIStreamResponse.h"
#include "services/StreamLineSplitter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

QList<QByteArray> splitInPieces(QByteArrayView stream, qsizetype pieceSize)
{
    StreamLineSplitter splitter;
    QList<QByteArray> lines;
    for (qsizetype offset = 0; offset < stream.size(); offset += pieceSize)
        lines +=
            splitter.append(stream.sliced(offset, std::min(pieceSize, stream.size() - offset)));
    return lines + splitter.finish();
}

} // namespace

// The first byte chooses where the network cuts the stream: the lines must not depend on it.
// Every line then goes through the chunk decoder, with or without its "data:" field name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype pieceSize = data[0] % 17 + 1;
    const QByteArrayView stream(data + 1, static_cast<qsizetype>(size - 1));

    const QList<QByteArray> lines = splitInPieces(stream, stream.size() + 1);
    fuzzCheck(splitInPieces(stream, pieceSize) == lines, "lines depend on where the stream is cut");
    for (const QByteArray &line : lines) {
        QByteArrayView payload = line;
        if (payload.startsWith("data:"))
            payload = payload.sliced(5);
        (void)OpenAIStreamResponse::fromJson(payload.trimmed());
    }
    return 0;
}
