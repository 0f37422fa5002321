#include "models/BrimlarkError.h"
#include "models/OCRError.h"

#include <gtest/gtest.h>

#include <exception>
#include <variant>

namespace {

struct DescriptionCase
{
    std::variant<BrimlarkError, OCRError> error;
    QString description;
};

QString describe(const std::variant<BrimlarkError, OCRError> &error)
{
    return std::visit([](const auto &each) { return each.errorDescription(); }, error);
}

TEST(Errors, EveryCaseHasItsFixedMessage)
{
    const DescriptionCase cases[] = {
        { BrimlarkError::apiError(QStringLiteral("HTTP 429")),
          QStringLiteral("API error: HTTP 429") },
        { BrimlarkError::noAPIKey(),
          QStringLiteral("API key not configured. Please set your OpenAI API key in settings.") },
        { BrimlarkError::noTextSelected(),
          QStringLiteral("No text selected. Please highlight some text and try again.") },
        { BrimlarkError::clipboardEmpty(),
          QStringLiteral("Clipboard is empty. Please select some text first.") },
        { BrimlarkError::invalidResponse(), QStringLiteral("Invalid response from API") },
        { BrimlarkError::accessibilityNotGranted(),
          QStringLiteral("Brimlark cannot read the selected text in this session. Log in to an "
                         "X11 session (for example \"GNOME on Xorg\" on the login screen), or "
                         "use a Wayland desktop that shares the selection (KDE Plasma, sway), "
                         "and try again.") },
        { BrimlarkError::keysHeld(),
          QStringLiteral("Keys are still held down. Release all keys and try again.") },
        { BrimlarkError::clipboardTooLarge(),
          QStringLiteral("The clipboard holds more than Brimlark can save and restore (64 MiB), "
                         "so it did not copy the selection and left the clipboard as it was. "
                         "Copy something smaller, or clear the clipboard, and try again.") },
        { BrimlarkError::clipboardTooSlow(),
          QStringLiteral("The application that owns the clipboard did not hand over its contents "
                         "within 5 seconds, so Brimlark did not copy the selection and left the "
                         "clipboard as it was. Try again, or copy something else first.") },
        { BrimlarkError::selectionTooLarge(),
          QStringLiteral("The selected text is larger than Brimlark can read, so nothing was "
                         "sent. Select less text and try again.") },
        { BrimlarkError::selectionTooSlow(),
          QStringLiteral("The application that holds the selected text did not hand it over in "
                         "time, so nothing was sent. Try again.") },
        { BrimlarkError::copyOutOfReach(),
          QStringLiteral("The focused window did not copy its selection, so nothing was sent. "
                         "Brimlark runs on X11 inside a Wayland session and can copy only from "
                         "X11 windows: select the text in an X11 window, or start Brimlark with "
                         "its Wayland backend (without BRIMLARK_PLATFORM=x11).") },
        { BrimlarkError::keyUnavailable(QStringLiteral("The system keyring is locked.")),
          QStringLiteral("The system keyring is locked.") },
        { OCRError::visionError(QStringLiteral("Tesseract could not load eng")),
          QStringLiteral("OCR error: Tesseract could not load eng") },
        { OCRError::invalidImage(), QStringLiteral("Could not process the captured image.") },
        { OCRError::noTextFound(), QStringLiteral("No text found in the selected region.") },
    };
    for (const DescriptionCase &testCase : cases) {
        SCOPED_TRACE(testCase.description.toStdString());
        EXPECT_EQ(describe(testCase.error), testCase.description);
        // what() carries the same text for code that only knows std::exception.
        const auto what = [](const auto &each) { return each.what(); };
        EXPECT_EQ(QString::fromUtf8(std::visit(what, testCase.error)), testCase.description);
    }
}

// The prefixes are joined to the payload with nothing in between, also an empty one.
TEST(Errors, PrefixesJoinThePayloadAsItIs)
{
    EXPECT_EQ(OCRError::visionError(QString()).errorDescription(), QStringLiteral("OCR error: "));
    EXPECT_EQ(BrimlarkError::apiError(QString()).errorDescription(), QStringLiteral("API error: "));
    EXPECT_EQ(BrimlarkError::apiError(QStringLiteral(" x\n")).errorDescription(),
              QStringLiteral("API error:  x\n"));
    EXPECT_EQ(BrimlarkError::apiError(QStringLiteral("HTTP 429")).payload(),
              QStringLiteral("HTTP 429"));
}

TEST(Errors, ValuesOfOneCaseAreInterchangeable)
{
    EXPECT_EQ(BrimlarkError::noAPIKey(), BrimlarkError::noAPIKey());
    EXPECT_FALSE(BrimlarkError::noAPIKey() == BrimlarkError::clipboardEmpty());
    EXPECT_EQ(BrimlarkError::apiError(QStringLiteral("a")), BrimlarkError::apiError("a"));
    EXPECT_FALSE(BrimlarkError::apiError(QStringLiteral("a"))
                 == BrimlarkError::keyUnavailable(QStringLiteral("a")));
    EXPECT_EQ(OCRError::noTextFound(), OCRError::noTextFound());
    EXPECT_FALSE(OCRError::visionError(QStringLiteral("a")) == OCRError::visionError("b"));
}

enum class Caught { ocr, brimlark, other };

// The pipelines hand failures around as exception pointers and tell them apart by type.
Caught catchByType(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const OCRError &) {
        return Caught::ocr;
    } catch (const BrimlarkError &) {
        return Caught::brimlark;
    } catch (...) {
        return Caught::other;
    }
}

TEST(Errors, CatchersTellTheKindsApartByType)
{
    EXPECT_EQ(catchByType(std::make_exception_ptr(OCRError::noTextFound())), Caught::ocr);
    EXPECT_EQ(catchByType(std::make_exception_ptr(BrimlarkError::invalidResponse())),
              Caught::brimlark);
    EXPECT_EQ(catchByType(std::make_exception_ptr(std::runtime_error("x"))), Caught::other);

    try {
        std::rethrow_exception(std::make_exception_ptr(BrimlarkError::apiError("HTTP 500")));
    } catch (const BrimlarkError &error) {
        EXPECT_EQ(error.kind(), BrimlarkError::Kind::apiError);
        EXPECT_EQ(error.errorDescription(), QStringLiteral("API error: HTTP 500"));
    }
}

} // namespace
