#include <gtest/gtest.h>

#include "support/Play.h"

using namespace E2e;

TEST(Start, TheGroundFillsTheViewUnderADarkerTopBarWithText) {
    auto game = StartPlaying();
    const Image shot = game->Shot("start");
    ASSERT_FALSE(shot.Empty());
    EXPECT_EQ(shot.Width(), Layout::Width);

    EXPECT_GT(shot.ShareNear(Layout::View, Layout::Ground, 14), 0.6);
    // The bar is the panel colour over the view: darker than the ground, across the width.
    const int ground = Layout::Ground.Luma();
    for (int x : {0, 320, 640, 960}) {
        const Rgb bar = shot.Mean({x, 2, 320, 6});
        EXPECT_LT(bar.Luma(), ground - 15) << "at x " << x;
    }
    // The resource line on the left, the hint on the right: bright glyph pixels in each half.
    EXPECT_GT(shot.CountBrighter({0, 0, 640, 36}, 140), 150);
    EXPECT_GT(shot.CountBrighter({640, 0, 640, 36}, 120), 150);
    // Nothing selected: the command buttons are hidden, the panels empty.
    EXPECT_FALSE(ButtonShown(shot, 0));
    EXPECT_EQ(shot.CountBrighter(Layout::InfoPanel, 140), 0);
}
