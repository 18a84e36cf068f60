#include <gtest/gtest.h>

#include "support/Play.h"

using namespace E2e;

TEST(Selection, ABoxOverTheWorkersShowsRingsDescriptionAndBuildButtons) {
    auto game = StartPlaying();
    const Image before = game->Shot("before");
    EXPECT_LT(GreenPixels(before, Layout::View), 50);  // no rings yet

    Image after;
    ASSERT_TRUE(SelectStartingWorkers(*game, &after));
    EXPECT_GT(GreenPixels(after, Layout::View), 150);
    // "12 selected" and the group line: text in the information panel.
    EXPECT_GT(after.CountBrighter(Layout::InfoPanel, 140), 150);
    // Three build commands (supply tower, refinery, barracks), each with its caption; the
    // second row stays empty.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ButtonShown(after, i)) << i;
        EXPECT_GT(after.CountBrighter(Layout::CommandButton(i), 140), 40) << i;
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_FALSE(ButtonShown(after, i)) << i;
    }
}

TEST(Selection, ARightClickOnTheGroundSendsTheSelectedWorkersThere) {
    auto game = StartPlaying();
    ASSERT_TRUE(SelectStartingWorkers(*game, nullptr));
    // Open ground to the right of the base: the rings gather there.
    const PixelRect target{990, 150, 290, 230};
    EXPECT_LT(GreenPixels(game->Shot("before-order"), target), 100);
    game->Click(1140, 260, 3);
    game->MoveTo(640, 120);
    EXPECT_TRUE(game->WaitFor([&](const Image& s) { return GreenPixels(s, target) > 400; }, 30.0,
                              "arrived"));
}
