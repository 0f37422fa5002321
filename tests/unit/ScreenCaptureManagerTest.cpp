// A capture whose screens arrive later (as from a desktop portal): one capture at a time, and a
// refusal with a reason reaches the user while the completion still gets none.

#include "views/capture/ScreenCaptureManager.h"
#include "platform/ScreenCapture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Holds every freeze request until the test answers it.
class LaterScreenCapture : public ScreenCapture
{
public:
    bool canCaptureScreen() override { return true; }
    void freezeScreens(FreezeDone done) override { m_pending.append(std::move(done)); }
    void showCovering(QWidget &) override { }
    bool grabInput(QWindow &) override { return false; }
    void releaseInput() override { }

    QList<FreezeDone> m_pending;
};

struct Outcome
{
    int calls = 0;
    std::optional<QImage> image;
};

ScreenCaptureManager::Completion recordInto(Outcome &outcome)
{
    return [&outcome](std::optional<QImage> image) {
        ++outcome.calls;
        outcome.image = std::move(image);
    };
}

TEST(ScreenCaptureManagerTest, WhileTheScreensAreReadASecondRequestGetsNone)
{
    LaterScreenCapture capture;
    ScreenCaptureManager manager(capture);
    Outcome first;
    Outcome second;
    manager.captureRegion(recordInto(first));
    manager.captureRegion(recordInto(second));
    ASSERT_EQ(capture.m_pending.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.calls > 0; }, 5000));
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.image);
    EXPECT_EQ(first.calls, 0);

    // Once the first has ended, the next one reads the screens again.
    capture.m_pending.takeFirst()({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.calls > 0; }, 5000));
    EXPECT_EQ(first.calls, 1);
    Outcome third;
    manager.captureRegion(recordInto(third));
    EXPECT_EQ(capture.m_pending.size(), 1);
}

TEST(ScreenCaptureManagerTest, ARefusalWithAReasonIsAnnouncedAndTheCompletionGetsNone)
{
    const struct
    {
        const char *name;
        QString failure;
        int announcements;
    } cases[] = {
        { "refused", QStringLiteral("The desktop said no."), 1 },
        // Nothing the user can act on (the X11 backend's failures): silent, as before.
        { "silent", QString(), 0 },
    };
    for (const auto &[name, failure, announcements] : cases) {
        SCOPED_TRACE(name);
        LaterScreenCapture capture;
        ScreenCaptureManager manager(capture);
        QSignalSpy failed(&manager, &ScreenCaptureManager::captureFailed);
        Outcome outcome;
        manager.captureRegion(recordInto(outcome));
        capture.m_pending.takeFirst()({ {}, failure });
        // Announced before the completion is called.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.calls > 0; }, 5000));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.image);
        ASSERT_EQ(failed.size(), announcements);
        if (announcements) {
            EXPECT_EQ(failed.first().first().toString(), failure);
        }
    }
}

} // namespace
