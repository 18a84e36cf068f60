#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/Play.h"

using namespace E2e;

namespace {

// The main base's blue block in the open view.
Extent Base(const Image& shot) {
    return shot.ExtentOf(Layout::View, Layout::IsBaseBlue);
}

// Screenshots until two in a row show the base alike: the camera has come to rest.
Image Settled(GameProcess& game, const std::string& step) {
    Image last = game.Shot(step);
    game.WaitFor(
        [&](const Image& s) {
            const Extent a = Base(last), b = Base(s);
            last = s;
            return std::abs(a.count - b.count) <= a.count / 50 + 2 &&
                   std::abs(a.centerX - b.centerX) < 2.0 && std::abs(a.centerY - b.centerY) < 2.0;
        },
        10.0, step);
    return last;
}

}  // namespace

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

    // The match opens on the base, in the middle of the view.
    const Image still = Settled(*game, "still");
    const Extent start = Base(still);
    ASSERT_GT(start.count, 2000) << "the base's block";
    EXPECT_NEAR(start.centerX, 640, 120);

    // The wheel zooms in about the middle: the base grows on screen, one step at the least
    // (several clicks in one frame make one step).
    game->MoveTo(640, 340);
    game->Wheel(true, 4);
    EXPECT_TRUE(game->WaitFor(
        [&](const Image& s) {
            const Extent e = Base(s);
            return e.count > start.count * 1.15 && e.Width() > start.Width() * 1.05;
        },
        10.0, "zooming-in"));
    const Image zoomed = Settled(*game, "zoomed-in");
    const Extent near = Base(zoomed);
    EXPECT_GT(near.count, start.count * 1.15);
    EXPECT_GT(near.Width(), start.Width() * 1.05);

    // Out again: it shrinks.
    game->Wheel(false, 4);
    EXPECT_TRUE(game->WaitFor(
        [&](const Image& s) {
            const Extent e = Base(s);
            return e.count < near.count * 0.87 && e.Width() < near.Width() * 0.95;
        },
        10.0, "zooming-out"));
    const Image unzoomed = Settled(*game, "zoomed-out");
    const Extent far = Base(unzoomed);
    EXPECT_LT(far.count, near.count * 0.87);

    // A middle-button drag to the lower right drags the ground, and the base on it, along.
    const int dx = 250, dy = 100;
    game->MoveTo(500, 300);
    game->Sleep(0.15);
    game->Press(2);
    for (int i = 1; i <= 5; ++i) {
        game->Sleep(0.08);
        game->MoveTo(500 + dx * i / 5, 300 + dy * i / 5);
    }
    game->Sleep(0.15);
    game->Release(2);
    EXPECT_TRUE(game->WaitFor(
        [&](const Image& s) {
            const Extent e = Base(s);
            return e.count > far.count / 2 && e.centerX > far.centerX + dx * 0.5 &&
                   e.centerY > far.centerY + dy * 0.3;
        },
        10.0, "middle-dragged", &shot));
    const Extent dragged = Base(Settled(*game, "middle-dragged"));
    EXPECT_GT(dragged.centerX, far.centerX + dx * 0.5);
    EXPECT_GT(dragged.centerY, far.centerY + dy * 0.3);

    // Right arrow: the view pans right, so the base slides left, away from where it was.
    const Image before = Settled(*game, "before-pan");
    const Extent there = Base(before);
    game->MoveTo(640, 300);
    game->HoldKey("Right", 0.8);
    EXPECT_TRUE(game->WaitFor(
        [&](const Image& s) {
            const Extent e = Base(s);
            return e.count > 500 && e.centerX < there.centerX - 60;
        },
        10.0, "panned", &shot));
    const Image panned = Settled(*game, "panned");
    EXPECT_GT(panned.ShareChanged(before, Layout::View, 20), 0.05);
    const Extent left = Base(panned);
    EXPECT_GT(left.count, 500) << "the base left the view";
    EXPECT_LT(left.centerX, there.centerX - 60);
    EXPECT_LT(left.maxX, there.maxX - 60);
}
