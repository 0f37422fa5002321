#include "app/ActionRun.h"
#include "models/BrimlarkError.h"
#include "models/OCRError.h"
#include "network/TransportError.h"
#include "utilities/Cancellation.h"
#include "utilities/FailureMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(PipelineTextTest, EveryPlaceholderIsReplacedLiterally)
{
    struct Case
    {
        QString prompt;
        QString text;
        QString expected;
    };
    const QList<Case> cases {
        { QStringLiteral("Explain: {text}"), QStringLiteral("fox"),
          QStringLiteral("Explain: fox") },
        { QStringLiteral("{text} and {text}"), QStringLiteral("a"), QStringLiteral("a and a") },
        { QStringLiteral("No placeholder"), QStringLiteral("fox"),
          QStringLiteral("No placeholder") },
        { QStringLiteral("{TEXT} {text"), QStringLiteral("fox"), QStringLiteral("{TEXT} {text") },
        // The captured text is not read again for placeholders or escapes.
        { QStringLiteral("[{text}]"), QStringLiteral("{text} $1 \\n"),
          QStringLiteral("[{text} $1 \\n]") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ActionRun::fillPrompt(c.prompt, c.text), c.expected) << qPrintable(c.prompt);
}

TEST(PipelineTextTest, FailuresShowTheirOwnMessageAndOnlyCancellationIsSilent)
{
    const auto brimlark =
        std::make_exception_ptr(BrimlarkError::apiError(QStringLiteral("HTTP 401")));
    const auto ocr = std::make_exception_ptr(OCRError::noTextFound());
    const auto other = std::make_exception_ptr(std::runtime_error("The request timed out."));
    const auto cancelled = std::make_exception_ptr(CancelledError());

    EXPECT_EQ(failureMessage(brimlark), QStringLiteral("API error: HTTP 401"));
    EXPECT_EQ(failureMessage(ocr), QStringLiteral("No text found in the selected region."));
    EXPECT_EQ(failureMessage(other), QStringLiteral("The request timed out."));
    EXPECT_EQ(failureMessage(std::make_exception_ptr(42)),
              QStringLiteral("The operation couldn't be completed."));

    EXPECT_TRUE(isCancellation(cancelled));
    for (const std::exception_ptr &error : { brimlark, ocr, other })
        EXPECT_FALSE(isCancellation(error));
}

} // namespace
