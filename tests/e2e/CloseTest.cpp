/*
 * Starts the real game, ends it by window close or by signal, and expects exit status 0 within 60
 * seconds and a log free of faults.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include "support/Play.h"

using namespace E2e;

TEST(Close, TheCloseButtonEndsWithStatusZeroAndNoSanitizerReport) {
    auto game = StartPlaying();
    game->RequestClose();
    EXPECT_EQ(game->WaitForExit(60.0), 0) << game->Log();
    EXPECT_FALSE(game->FaultReported()) << game->Log();
}

TEST(Close, SigintAndSigtermEndWithStatusZeroAndNoSanitizerReport) {
    // Each signal ends its game, so each needs a fresh one.
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        auto game = StartPlaying();
        game->Signal(sig);
        EXPECT_EQ(game->WaitForExit(60.0), 0) << game->Log();
        EXPECT_FALSE(game->FaultReported()) << game->Log();
    }
}
