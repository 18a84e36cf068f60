#include <gtest/gtest.h>

#include "support/Play.h"

using namespace E2e;

namespace {

PixelRect Around(int x, int y, int half) {
    return {x - half, y - half, 2 * half, 2 * half};
}

bool PlacePanelShown(const Image& shot) {
    const Rgb c = shot.Mean(Layout::Inset(Layout::ConfirmButton, 8));  // "Build" (0.2, 0.55, 0.3)
    return c.g > c.r + 45 && c.g > c.b + 25;
}

}  // namespace

TEST(Build, TooDearFirstThenGhostPanelAndABuildingWhereTheClickWas) {
    auto game = StartPlaying();
    ASSERT_TRUE(SelectStartingWorkers(*game, nullptr));

    // 50 minerals at the start: the supply tower (100) is dim and pressing it says why.
    const PixelRect tower = Layout::CommandButton(0);
    game->Click(Layout::CenterX(tower), Layout::CenterY(tower));
    game->MoveTo(640, 300);
    Image shot;
    EXPECT_TRUE(game->WaitFor(
        [](const Image& s) { return s.CountNear(Layout::Message, Layout::MessageText, 60) > 30; },
        5.0, "message", &shot));
    EXPECT_FALSE(PlacePanelShown(shot));

    // The workers mine: the button brightens once 100 minerals are in.
    ASSERT_TRUE(game->WaitFor(
        [&](const Image& s) { return Layout::IsBlueButton(s.Mean(Layout::Inset(tower, 6))); },
        150.0, "affordable", &shot));

    game->Click(Layout::CenterX(tower), Layout::CenterY(tower));
    ASSERT_TRUE(game->WaitFor(PlacePanelShown, 5.0, "placing", &shot));

    // The ghost follows the pointer over the map; find a free site where it shows green.
    const int sites[][2] = {{990, 260}, {1010, 390}, {870, 190}, {280, 240}, {560, 150}};
    int sx = -1, sy = -1;
    for (const auto& site : sites) {
        game->MoveTo(site[0], site[1] - 5);
        game->MoveTo(site[0], site[1]);
        if (game->WaitFor(
                [&](const Image& s) { return GreenPixels(s, Around(site[0], site[1], 90)) > 400; },
                4.0, "ghost", &shot)) {
            sx = site[0];
            sy = site[1];
            break;
        }
    }
    ASSERT_GE(sx, 0) << "no green ghost at any of the sites";

    // A left click confirms: the ghost and the placement panel go at once.
    game->Click(sx, sy);
    game->MoveTo(640, 500);
    EXPECT_TRUE(game->WaitFor(
        [&](const Image& s) {
            return GreenPixels(s, Around(sx, sy, 90)) < 150 && !PlacePanelShown(s);
        },
        5.0, "confirmed", &shot));

    // A worker walks there and places it: a yellow box far bigger than any worker.
    EXPECT_TRUE(game->WaitFor(
        [&](const Image& s) { return s.CountIf(Around(sx, sy, 80), Layout::IsYellow) > 1500; },
        90.0, "built", &shot));
}
