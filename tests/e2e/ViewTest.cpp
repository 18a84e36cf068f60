#include <gtest/gtest.h>

#include "support/Play.h"

using namespace E2e;

TEST(View, EscapeEmptiesTheSelectionAndArrowAndWheelMoveTheView) {
    auto game = StartPlaying();
    game->Focus();
    ASSERT_TRUE(SelectStartingWorkers(*game, nullptr));

    game->MoveTo(640, 400);
    game->TapKey("Escape");
    Image shot;
    EXPECT_TRUE(game->WaitFor(
        [](const Image& s) {
            return !ButtonShown(s, 0) && GreenPixels(s, Layout::View) < 50 &&
                   s.CountBrighter(Layout::InfoPanel, 140) == 0;
        },
        5.0, "escape", &shot));

    // Right arrow: the view pans, the base leaves the middle of the screen.
    const Image still = game->Shot("still");
    game->HoldKey("Right", 0.8);
    const Image panned = game->Shot("panned");
    EXPECT_GT(panned.ShareChanged(still, Layout::View, 20), 0.05);
    EXPECT_LT(panned.ShareNear({560, 250, 160, 120}, {87, 112, 191}, 40),
              still.ShareNear({560, 250, 160, 120}, {87, 112, 191}, 40))
        << "the main base should move away from the middle";

    // The wheel zooms in: things grow, the view changes again.
    game->Wheel(true, 4);
    game->Sleep(0.3);
    const Image zoomed = game->Shot("zoomed");
    EXPECT_GT(zoomed.ShareChanged(panned, Layout::View, 20), 0.03);

    // A middle-button drag drags the ground along.
    game->MoveTo(500, 300);
    game->Sleep(0.15);
    game->Press(2);
    for (int i = 1; i <= 5; ++i) {
        game->Sleep(0.08);
        game->MoveTo(500 + 50 * i, 300 + 20 * i);
    }
    game->Sleep(0.15);
    game->Release(2);
    game->Sleep(0.2);
    const Image dragged = game->Shot("middle-dragged");
    EXPECT_GT(dragged.ShareChanged(zoomed, Layout::View, 20), 0.03);
}
