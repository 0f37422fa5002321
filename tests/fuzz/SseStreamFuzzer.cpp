#include "FuzzCheck.h"
#include "models/StreamChunkDecoder.h"
#include "network/ChatStreamReader.h"
#include "network/StreamLineSplitter.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

QList<QByteArray> splitInPieces(QByteArrayView stream, qsizetype pieceSize)
{
    StreamLineSplitter splitter;
    QList<QByteArray> lines;
    const auto collect = [&lines](QByteArrayView line, qsizetype) {
        lines.append(line.toByteArray());
        return true;
    };
    for (qsizetype offset = 0; offset < stream.size(); offset += pieceSize) {
        if (splitter.append(stream.sliced(offset, std::min(pieceSize, stream.size() - offset)),
                            collect)
            != StreamLineSplitter::Result::ok)
            return lines;
    }
    splitter.finish(collect);
    return lines;
}

// What the client makes of the whole body: the answer, whether it failed, and how it ended.
QString readInPieces(QByteArrayView stream, qsizetype pieceSize)
{
    ChatStreamReader reader([](const QString &) {}, {});
    for (qsizetype offset = 0; offset < stream.size(); offset += pieceSize) {
        if (!reader.append(stream.sliced(offset, std::min(pieceSize, stream.size() - offset))))
            break;
    }
    reader.finish();
    return reader.answer() + QChar(reader.error() ? u'!' : u'.') + QChar(int(reader.end()));
}

} // namespace

// The first byte chooses where the network cuts the stream: the lines must not depend on it.
// Every line then goes through the chunk decoder, with or without its "data:" field name, and
// the whole body through the stream reader, which must come to the same answer either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype pieceSize = data[0] % 17 + 1;
    const QByteArrayView stream(data + 1, static_cast<qsizetype>(size - 1));

    const QList<QByteArray> lines = splitInPieces(stream, stream.size() + 1);
    fuzzCheck(splitInPieces(stream, pieceSize) == lines, "lines depend on where the stream is cut");
    fuzzCheck(readInPieces(stream, pieceSize) == readInPieces(stream, stream.size() + 1),
              "the answer depends on where the stream is cut");
    StreamChunkDecoder decoder;
    for (const QByteArray &line : lines) {
        QByteArrayView payload = line;
        if (payload.startsWith("data:"))
            payload = payload.sliced(5);
        (void)decoder.decode(payload.trimmed(), StreamChunkDecoder::InvalidUtf8::failsTheChunk);
    }
    return 0;
}
