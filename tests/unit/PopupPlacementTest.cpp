#include "views/popup/PopupPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char *name;
    QPoint pointer;
    QRect visibleFrame; // y-up
    QPoint expectedOrigin;
};

class PlacementTest : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(PlacementTest, KeepsThePanelBesideThePointerAndOnTheScreen)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(calculatePosition(QSize(400, 300), c.pointer, c.visibleFrame), c.expectedOrigin);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PlacementTest,
    testing::Values(
        PlacementCase { "belowRightOfPointer", { 100, 500 }, { 0, 0, 1440, 875 }, { 110, 190 } },
        PlacementCase { "rightEdgeClamp", { 1300, 500 }, { 0, 0, 1440, 875 }, { 1030, 190 } },
        PlacementCase { "flipAbovePointer", { 100, 200 }, { 0, 0, 1440, 875 }, { 110, 220 } },
        PlacementCase { "noClamping", { 100, 700 }, { 0, 0, 1440, 800 }, { 110, 390 } },
        PlacementCase { "flipThenTopClamp", { 100, 250 }, { 0, 0, 1440, 500 }, { 110, 190 } },
        PlacementCase { "narrowScreenLeftWins", { 50, 500 }, { 0, 0, 300, 875 }, { 10, 190 } }),
    [](const testing::TestParamInfo<PlacementCase> &info) { return info.param.name; });

TEST(PlacementTest, WithoutAScreenThePointerIsTheOrigin)
{
    EXPECT_EQ(calculatePosition(QSize(400, 300), QPoint(7, 9), std::nullopt), QPoint(7, 9));
}

TEST(PlacementTest, VisibleFrameOffsetFromTheOriginIsRespected)
{
    // A dock of 50 at the bottom and a panel bar of 25 at the top of an 800-high screen.
    const QRect visible(0, 50, 1440, 725);
    EXPECT_EQ(calculatePosition(QSize(400, 300), QPoint(100, 300), visible), QPoint(110, 320));
    EXPECT_EQ(calculatePosition(QSize(400, 300), QPoint(100, 700), visible), QPoint(110, 390));
}

TEST(FrameContainsTest, LeftAndBottomEdgesAreInsideRightAndTopEdgesOutside)
{
    const QRect frame(10, 20, 100, 50);
    EXPECT_TRUE(frameContainsPoint(frame, { 10, 20 }));
    EXPECT_TRUE(frameContainsPoint(frame, { 109, 69 }));
    EXPECT_FALSE(frameContainsPoint(frame, { 110, 30 }));
    EXPECT_FALSE(frameContainsPoint(frame, { 50, 70 }));
    EXPECT_FALSE(frameContainsPoint(frame, { 9, 30 }));
    EXPECT_FALSE(frameContainsPoint(frame, { 50, 19 }));
}

TEST(ScreenCoordinatesTest, ConvertsBetweenQtAndYUpCoordinates)
{
    const ScreenCoordinates coordinates(QRect(0, 0, 1440, 900));
    // The top-left pixel of the screen is the top row going up.
    EXPECT_EQ(coordinates.pointFromQt({ 0, 0 }), QPoint(0, 899));
    EXPECT_EQ(coordinates.pointFromQt({ 5, 899 }), QPoint(5, 0));
    // A panel hugging the top of the screen has its bottom edge 300 below the top.
    EXPECT_EQ(coordinates.rectFromQt({ 10, 0, 400, 300 }), QRect(10, 600, 400, 300));
    EXPECT_EQ(coordinates.rectToQt({ 10, 600, 400, 300 }), QRect(10, 0, 400, 300));
    // Round trip for a rectangle anywhere.
    const QRect rect(123, 456, 78, 90);
    EXPECT_EQ(coordinates.rectToQt(coordinates.rectFromQt(rect)), rect);
}

TEST(ScreenCoordinatesTest, PixelsOnAQtFrameEdgeStayOnTheSameSideInYUpCoordinates)
{
    const ScreenCoordinates coordinates(QRect(0, 0, 1440, 900));
    const QRect qtFrame(100, 200, 400, 300); // rows 200 .. 499
    const QRect frame = coordinates.rectFromQt(qtFrame);
    EXPECT_TRUE(frameContainsPoint(frame, coordinates.pointFromQt({ 100, 200 })));
    EXPECT_TRUE(frameContainsPoint(frame, coordinates.pointFromQt({ 499, 499 })));
    EXPECT_FALSE(frameContainsPoint(frame, coordinates.pointFromQt({ 100, 199 })));
    EXPECT_FALSE(frameContainsPoint(frame, coordinates.pointFromQt({ 100, 500 })));
    EXPECT_FALSE(frameContainsPoint(frame, coordinates.pointFromQt({ 500, 300 })));
    EXPECT_FALSE(frameContainsPoint(frame, coordinates.pointFromQt({ 99, 300 })));
}

TEST(ScreenCoordinatesTest, SecondaryScreenAbovePrimaryHasNegativeQtY)
{
    // Qt's primary screen need not start at the origin of the virtual desktop.
    const ScreenCoordinates coordinates(QRect(0, 1080, 1920, 1080));
    EXPECT_EQ(coordinates.pointFromQt({ 0, 2159 }), QPoint(0, 0));
    EXPECT_EQ(coordinates.rectFromQt({ 0, 0, 1920, 1080 }), QRect(0, 1080, 1920, 1080));
}

} // namespace
