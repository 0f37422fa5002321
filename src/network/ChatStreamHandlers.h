#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

// How a streamed answer that did not fail came to its end.
enum class AnswerEnd {
    complete, // the service said it was done ("finish_reason" or "data: [DONE]")
    cutOff, // the body ended before the service said it was done
    lengthLimit, // finish_reason "length"
    contentFilter, // finish_reason "content_filter"
    tooLong, // we stopped reading at the answer's size limit
};

// The line shown under an answer that did not end complete; none for a complete one. It is
// not part of the answer: never copied with it, never sent back.
std::optional<QString> answerEndNote(AnswerEnd end);

// What a streamed chat request reports, all on the main thread.
struct ChatStreamHandlers
{
    // The whole answer so far, after every chunk with content and once more at the end. The
    // stream appends to this text in place: a handler that keeps a copy of it past the next
    // chunk makes that append copy the whole answer, so append what is new to a text of its own.
    std::function<void(const QString &answerSoFar)> onUpdate;
    // A thinking model sent reasoning while the answer is still empty. May be left empty.
    std::function<void()> onReasoning;
    // The end, exactly once: a null `error` and how the answer ended, or the error.
    std::function<void(std::exception_ptr error, AnswerEnd end)> onFinished;
};
