// Recognition with the real Tesseract engine on images drawn by the test.

#include "support/InMemoryPreferencesStore.h"
#include "support/RenderedText.h"

#include "models/OCRError.h"
#include "services/OCRManager.h"
#include "utilities/Cancellation.h"
#include "utilities/FailureMessage.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QStringList twoLines { QStringLiteral("Brimlark reads the screen"),
                             QStringLiteral("Second line of text 42") };

struct Outcome
{
    bool isDelivered = false;
    int deliveries = 0;
    QString text;
    std::exception_ptr error;
};

class OCRManagerTest : public testing::Test
{
protected:
    Outcome extract(const QImage &image, const CancellationToken &token = {})
    {
        Outcome outcome;
        m_manager.extractText(image, token, [&outcome](const QString &text, std::exception_ptr e) {
            ++outcome.deliveries;
            outcome.isDelivered = true;
            outcome.text = text;
            outcome.error = e;
        });
        EXPECT_FALSE(outcome.isDelivered) << "delivered inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.isDelivered; }, 60000));
        QTest::qWait(20);
        EXPECT_EQ(outcome.deliveries, 1);
        return outcome;
    }

    static std::optional<OCRError> ocrError(const Outcome &outcome)
    {
        if (!outcome.error)
            return std::nullopt;
        try {
            std::rethrow_exception(outcome.error);
        } catch (const OCRError &error) {
            return error;
        } catch (...) {
            return std::nullopt;
        }
    }

    InMemoryPreferencesStore m_preferences;
    OCRManager m_manager { m_preferences };
};

TEST_F(OCRManagerTest, ReadsEveryLineExactlyInReadingOrder)
{
    struct Case
    {
        const char *name;
        int pixelSize;
        QColor ink;
        QColor ground;
    };
    // Desktop text sizes, the smaller ones read at twice their size, and a dark theme.
    const QList<Case> cases {
        { "large", 28, Qt::black, Qt::white },
        { "desktop", 15, QColor(0x20, 0x20, 0x20), QColor(0xf6, 0xf5, 0xf4) },
        { "small", 11, Qt::black, Qt::white },
        { "dark theme", 15, QColor(0xee, 0xee, 0xee), QColor(0x1e, 0x1e, 0x1e) },
        { "terminal", 14, QColor(0x4e, 0xe0, 0x4e), Qt::black },
    };
    for (const Case &c : cases) {
        const Outcome outcome = extract(renderedText(twoLines, c.pixelSize, c.ink, c.ground));
        EXPECT_EQ(outcome.error, nullptr)
            << c.name << ": " << qPrintable(failureMessage(outcome.error));
        EXPECT_EQ(outcome.text, twoLines.join(QLatin1Char('\n'))) << c.name;
    }
}

TEST_F(OCRManagerTest, ImagesWithoutTextOrPixelsFailWithTheirOwnCase)
{
    QImage blank(300, 120, QImage::Format_RGB32);
    blank.fill(QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(ocrError(extract(blank)), OCRError::noTextFound());

    // Larger than any screen: refused before the engine sees it.
    const QImage huge(9000, 5000, QImage::Format_Mono);
    for (const QImage &unusable : { QImage(), QImage(0, 10, QImage::Format_RGB32), huge })
        EXPECT_EQ(ocrError(extract(unusable)), OCRError::invalidImage());
}

TEST_F(OCRManagerTest, LanguagesComeFromTheSettingAndAMissingOneIsNamed)
{
    EXPECT_TRUE(OCRManager::defaultLanguages().startsWith(QStringLiteral("eng")));
    EXPECT_EQ(m_manager.languages(), OCRManager::defaultLanguages());

    const QImage image = renderedText(twoLines, 20);
    m_preferences.setStringValue(QStringLiteral("ocrLanguages"), QStringLiteral("eng+xyz_old"));
    EXPECT_EQ(ocrError(extract(image)),
              OCRError::visionError(QStringLiteral(
                  "The text recognition language \"xyz_old\" is not installed. Install the "
                  "package tesseract-ocr-xyz-old (sudo apt install tesseract-ocr-xyz-old).")));

    // A setting that would reach outside the data folder is no language list at all.
    m_preferences.setStringValue(QStringLiteral("ocrLanguages"), QStringLiteral("../../tmp/eng"));
    const std::optional<OCRError> error = ocrError(extract(image));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), OCRError::Kind::visionError);
    EXPECT_TRUE(error->errorDescription().contains(QStringLiteral("../../tmp/eng")));

    m_preferences.setStringValue(QStringLiteral("ocrLanguages"), QStringLiteral(" eng "));
    EXPECT_EQ(extract(image).text, twoLines.join(QLatin1Char('\n')));
}

TEST_F(OCRManagerTest, ACancelledRecognitionEndsWithTheCancellation)
{
    CancellationToken token;
    Outcome outcome;
    m_manager.extractText(renderedText(twoLines, 15), token,
                          [&outcome](const QString &text, std::exception_ptr error) {
                              outcome.isDelivered = true;
                              outcome.text = text;
                              outcome.error = error;
                          });
    token.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.isDelivered; }, 60000));
    EXPECT_TRUE(isCancellation(outcome.error));
    EXPECT_TRUE(outcome.text.isEmpty());
}

} // namespace
