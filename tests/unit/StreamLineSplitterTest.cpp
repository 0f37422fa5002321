#include "services/StreamLineSplitter.h"

#include <gtest/gtest.h>

namespace {

QList<QByteArray> splitInPieces(const QByteArray &stream, const QList<qsizetype> &cuts)
{
    StreamLineSplitter splitter;
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype cut : cuts) {
        lines += splitter.append(QByteArrayView(stream).sliced(start, cut - start));
        start = cut;
    }
    lines += splitter.append(QByteArrayView(stream).sliced(start));
    lines += splitter.finish();
    return lines;
}

} // namespace

TEST(StreamLineSplitter, SplitsAtLineFeedCarriageReturnAndBoth)
{
    const QList<QByteArray> expected { "a", "b", "", "c", "d", "", "e" };
    EXPECT_EQ(splitInPieces("a\nb\n\nc\rd\r\ne", {}),
              (QList<QByteArray> { "a", "b", "", "c", "d", "e" }));
    EXPECT_EQ(splitInPieces("a\r\nb\r\n\r\nc\rd\r\r\ne", {}), expected);
    // LF CR is two terminators (an empty line between them), CR LF only one.
    EXPECT_EQ(splitInPieces("a\n\rb", {}), (QList<QByteArray> { "a", "", "b" }));
}

TEST(StreamLineSplitter, GivesTheSameLinesWhereverTheStreamIsCut)
{
    // CRLF pairs, a lone CR, multi-byte UTF-8 (2, 3 and 4 bytes) and no final terminator.
    const QByteArray stream =
        QString::fromUtf8("data: é€😀\r\n\r\ndata: x\rdata: ü\n\nlast").toUtf8();
    const QList<QByteArray> expected = splitInPieces(stream, {});
    ASSERT_EQ(expected,
              (QList<QByteArray> { QString::fromUtf8("data: é€😀").toUtf8(), "", "data: x",
                                   QString::fromUtf8("data: ü").toUtf8(), "", "last" }));
    for (qsizetype first = 0; first <= stream.size(); ++first) {
        for (qsizetype second = first; second <= stream.size(); ++second)
            ASSERT_EQ(splitInPieces(stream, { first, second }), expected) << first << " " << second;
    }
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < stream.size(); ++i)
        everyByte.append(i);
    EXPECT_EQ(splitInPieces(stream, everyByte), expected);
}

TEST(StreamLineSplitter, KeepsTheUnterminatedRestUntilTheEnd)
{
    StreamLineSplitter splitter;
    EXPECT_TRUE(splitter.append("data: {\"a\"").isEmpty());
    EXPECT_EQ(splitter.append(":1}\r"), QList<QByteArray> { "data: {\"a\":1}" });
    EXPECT_TRUE(splitter.append("\n").isEmpty()); // the LF of a CRLF cut in two
    EXPECT_TRUE(splitter.finish().isEmpty());
}
