#include "network/ChatStreamReader.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

QByteArray contentEvent(QByteArrayView content)
{
    return "data: {\"choices\":[{\"delta\":{\"content\":\"" + content.toByteArray() + "\"}}]}\n\n";
}

// The answer a reader builds from `body` handed over in pieces of `pieceSize` bytes.
QString answerOf(QByteArrayView body, qsizetype pieceSize)
{
    ChatStreamReader reader([](const QString &) {}, {});
    for (qsizetype at = 0; at < body.size(); at += pieceSize)
        reader.append(body.sliced(at, std::min(pieceSize, body.size() - at)));
    reader.finish();
    return reader.answer();
}

} // namespace

// Text switches between ASCII and other characters inside one piece of content, and a chunk
// may lie where the piece goes on for long (read in place) or be cut by the piece's end.
TEST(ChatStreamReader, DecodesMixedTextWhereverThePiecesAreCut)
{
    const QByteArray body = contentEvent("caf\xC3\xA9 au lait ") + contentEvent("\xF0\x9F\x98\x80!")
        + contentEvent("a\xFF"
                       "b")
        + contentEvent(QByteArray(200, 'x'));
    const QString expected = QString::fromUtf8("café au lait 😀!a\uFFFDb") + QString(200, u'x');
    for (qsizetype pieceSize : { qsizetype(1), qsizetype(7), qsizetype(64), body.size() })
        EXPECT_EQ(answerOf(body, pieceSize), expected) << pieceSize;
}
