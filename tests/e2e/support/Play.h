#pragma once
// Steps several end-to-end tests share.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/GameProcess.h"
#include "support/Layout.h"

namespace E2e {

// Seconds the debug build with sanitizers may take to show the match.
inline constexpr double StartSeconds = 90.0;

// The game started and showing the match, named after the running test.
inline std::unique_ptr<GameProcess> StartPlaying() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    auto game =
        std::make_unique<GameProcess>(std::string(info->test_suite_name()) + "_" + info->name());
    EXPECT_TRUE(game->WaitUntilPlaying(StartSeconds)) << game->Log();
    return game;
}

inline int GreenPixels(const Image& shot, PixelRect r) {
    return shot.CountIf(r, Layout::IsGhostGreen);
}

// Command button i shows (enabled or not) rather than the bare panel behind it.
inline bool ButtonShown(const Image& shot, int i) {
    const Rgb c = shot.Mean(Layout::Inset(Layout::CommandButton(i), 6));
    return Layout::IsBlueButton(c) || Layout::IsDimButton(c);
}

// A box drag around the main base, where the starting workers stand and mine, until the
// information panel, the selection rings and the worker's three build buttons show.
inline bool SelectStartingWorkers(GameProcess& game, Image* shot) {
    game.Drag(330, 130, 780, 545);
    return game.WaitFor(
        [](const Image& s) {
            return GreenPixels(s, Layout::View) > 150 && ButtonShown(s, 0) && ButtonShown(s, 1) &&
                   ButtonShown(s, 2);
        },
        10.0, "selected", shot);
}

}  // namespace E2e
