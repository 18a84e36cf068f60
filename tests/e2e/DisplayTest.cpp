// Without a display to show it on, the game says so and stops instead of running unseen; a
// driver that shows nothing runs only when asked for by name.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/GameProcess.h"

using namespace E2e;

namespace {

// Generous: the sanitizer build on a busy machine. The figure printed is what counts.
constexpr double ExitSeconds = 30.0;

}  // namespace

TEST(Display, WithoutAUsableDisplayTheGameStopsAtOnceAndSaysWhy) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"unset", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
        {"bogus", {"DISPLAY=:9999", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        GameProcess game(std::string("Display_") + c.name, c.environment);
        const int status = game.WaitForExit(ExitSeconds);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("display %s: exit status %d after %.2f s\n", c.name, status, seconds);
        ASSERT_NE(status, -1) << "still running after " << ExitSeconds << " s\n" << game.Log();
        EXPECT_NE(status, 0) << game.Log();
        EXPECT_LT(status, 128) << "ended by a signal\n" << game.Log();
        EXPECT_NE(game.Log().find("no display to open the window on"), std::string::npos)
            << game.Log();
        EXPECT_FALSE(game.FaultReported()) << game.Log();
    }
}

TEST(Display, AnOffscreenDriverAskedForByNameRunsAndEndsOnSigterm) {
    GameProcess game("Display_offscreen",
                     {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"});
    // Its handler in place, SIGTERM ends the game through its loop: status 0 says the window
    // and context opened (a failed start says 1).
    for (int i = 0; i < 600 && !game.HandlesSigterm() && game.WaitForExit(0.0) == -1; ++i) {
        GameProcess::Sleep(0.05);
    }
    ASSERT_TRUE(game.HandlesSigterm()) << game.Log();
    game.Stop();
    EXPECT_EQ(game.Log().find("no display to open the window on"), std::string::npos) << game.Log();
}
