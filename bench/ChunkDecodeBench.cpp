// The cost of reading one streamed event: line splitting, chunk decoding and appending to the
// answer, as the chat client does it. Meant to run under callgrind, which then counts only the
// read loop (see decode_instructions.sh); it prints what it read so nothing is optimised away.
//
//   chunk_decode_bench EVENTS

#include "network/ChatStreamReader.h"

#include <QByteArray>
#include <QString>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

namespace {

// An OpenAI-style chunk of 330 bytes with its blank line, carrying one word.
QByteArray event()
{
    QByteArray line = R"(data: {"id":"chatcmpl-9x8YwQmZ3pLk2VbN7aR1sT4uE6fG","object":)"
                      R"("chat.completion.chunk","created":1718000000,"model":)"
                      R"("gpt-4o-mini-2024-07-18","system_fingerprint":"fp_0123456789",)"
                      R"("choices":[{"index":0,"delta":{"content":" word"},"logprobs":null,)"
                      R"("finish_reason":null}],"usage":null)";
    line += QByteArray(330 - 3 - line.size(), ' ');
    return line + "}\n\n";
}

} // namespace

int main(int argc, char **argv)
{
    const int events = argc > 1 ? std::atoi(argv[1]) : 1000;
    const QByteArray one = event();
    QByteArray body;
    body.reserve(one.size() * events);
    for (int i = 0; i < events; ++i)
        body += one;

    // The handler keeps the answer the way the pipeline does: it appends what is new.
    QString kept;
    long updates = 0;
    ChatStreamReader reader(
        [&](const QString &answerSoFar) {
            kept.append(QStringView(answerSoFar).sliced(kept.size()));
            ++updates;
        },
        {});
    constexpr qsizetype piece = 16 * 1024; // what one network read hands over
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    for (qsizetype at = 0; at < body.size(); at += piece)
        reader.append(QByteArrayView(body).sliced(at, std::min(piece, body.size() - at)));
    reader.finish();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("events %d, event bytes %lld, updates %ld, answer %lld characters\n", events,
                static_cast<long long>(one.size()), updates, static_cast<long long>(kept.size()));
    return updates == events ? 0 : 1;
}
