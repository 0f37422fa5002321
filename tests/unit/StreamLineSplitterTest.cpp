#include "network/StreamLineSplitter.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Collects the lines a splitter hands over.
struct Lines
{
    QList<QByteArray> lines;
    StreamLineSplitter::LineHandler handler()
    {
        return [this](QByteArrayView line, qsizetype) {
            lines.append(line.toByteArray());
            return true;
        };
    }
};

QList<QByteArray> splitInPieces(const QByteArray &stream, const QList<qsizetype> &cuts)
{
    StreamLineSplitter splitter;
    Lines collected;
    qsizetype start = 0;
    for (qsizetype cut : cuts) {
        EXPECT_EQ(
            splitter.append(QByteArrayView(stream).sliced(start, cut - start), collected.handler()),
            StreamLineSplitter::Result::ok);
        start = cut;
    }
    splitter.append(QByteArrayView(stream).sliced(start), collected.handler());
    splitter.finish(collected.handler());
    return collected.lines;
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
    Lines collected;
    splitter.append("data: {\"a\"", collected.handler());
    EXPECT_TRUE(collected.lines.isEmpty());
    splitter.append(":1}\r", collected.handler());
    EXPECT_EQ(collected.lines, QList<QByteArray> { "data: {\"a\":1}" });
    splitter.append("\n", collected.handler()); // the LF of a CRLF cut in two
    splitter.finish(collected.handler());
    EXPECT_EQ(collected.lines.size(), 1);
}

TEST(StreamLineSplitter, RefusesALineLongerThanTheLimitAsSoonAsItIsTooLong)
{
    using Result = StreamLineSplitter::Result;
    const QByteArray limit(StreamLineSplitter::maxLineLength, 'x');
    {
        // Exactly the limit is a line, in one piece or in many.
        Lines collected;
        StreamLineSplitter splitter;
        EXPECT_EQ(splitter.append(limit.first(1000), collected.handler()), Result::ok);
        EXPECT_EQ(splitter.append(limit.sliced(1000) + "\nnext", collected.handler()), Result::ok);
        EXPECT_EQ(collected.lines, (QList<QByteArray> { limit }));
    }
    {
        // One byte more fails before any terminator arrives, so nothing waits for one.
        Lines collected;
        StreamLineSplitter splitter;
        EXPECT_EQ(splitter.append("a\n" + limit.first(10), collected.handler()), Result::ok);
        EXPECT_EQ(splitter.append(limit.sliced(10) + "y", collected.handler()),
                  Result::lineTooLong);
        EXPECT_EQ(collected.lines, QList<QByteArray> { "a" });
    }
}

TEST(StreamLineSplitter, StopsWhenTheHandlerSaysSo)
{
    StreamLineSplitter splitter;
    QList<QByteArray> seen;
    const auto stopAtB = [&seen](QByteArrayView line, qsizetype) {
        seen.append(line.toByteArray());
        return line != "b";
    };
    EXPECT_EQ(splitter.append("a\nb\nc\n", stopAtB), StreamLineSplitter::Result::stopped);
    EXPECT_EQ(seen, (QList<QByteArray> { "a", "b" }));
}

TEST(StreamLineSplitter, TellsHowManyBytesOfThePieceFollowALine)
{
    StreamLineSplitter splitter;
    QList<std::pair<QByteArray, qsizetype>> seen;
    const auto collect = [&seen](QByteArrayView line, qsizetype readableAfter) {
        seen.append({ line.toByteArray(), readableAfter });
        return true;
    };
    splitter.append("ab\r\ncd\nef", collect);
    splitter.append("gh\n", collect);
    splitter.append("ij", collect);
    splitter.finish(collect);
    // A line put together from two pieces lies in the splitter's own buffer: nothing follows it.
    EXPECT_EQ(seen,
              (QList<std::pair<QByteArray, qsizetype>> {
                  { "ab", 7 }, { "cd", 3 }, { "efgh", 0 }, { "ij", 0 } }));
}
