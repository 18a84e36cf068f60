// The application loop in a real window, in this process: the clock's clamp, the screen the
// scene sees, the focus and the display sleep setting.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "host/app/App.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/input/InputSystem.h"

using namespace VellmoorApp;

namespace {

void PushWindowEvent(SDL_Window* window, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = what;
    SDL_PushEvent(&e);
}

// Frames until the X server has nothing more to say about the window's start (its mapping,
// focus and pointer events): a round trip to the server, then no window event waiting.
void FramesUntilTheWindowSettles(Host::App& app) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(app.Window(), &info), SDL_TRUE) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    for (int frame = 0; frame < 200; ++frame) {
        XSync(info.info.x11.display, False);
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 0 &&
            frame > 0) {
            return;
        }
        app.Frame();
    }
    FAIL() << "window events keep coming";
}

}  // namespace

TEST(App, OpensAResizableVellmoorWindowOnAGlContext) {
    Host::Scene scene;
    Host::App app(scene);
    ASSERT_TRUE(app.Open());
    EXPECT_STREQ(SDL_GetWindowTitle(app.Window()), "Vellmoor");
    const Uint32 flags = SDL_GetWindowFlags(app.Window());
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    EXPECT_GE(major * 10 + minor, 33);

    // The screen the scene sees is the drawable, also after the window changes size.
    EXPECT_TRUE(app.Frame());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(app.Window(), &w, &h);
    EXPECT_EQ(scene.System<Host::Screen>().Width(), w);
    EXPECT_EQ(scene.System<Host::Screen>().Height(), h);
    EXPECT_EQ(w, 1280);
    SDL_SetWindowSize(app.Window(), 900, 500);
    FramesUntilTheWindowSettles(app);
    app.Frame();
    SDL_GL_GetDrawableSize(app.Window(), &w, &h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(scene.System<Host::Screen>().Width(), w);
    EXPECT_EQ(scene.System<Host::Screen>().Height(), h);
}

TEST(App, ALongStallAdvancesTheClockByTheClampedStepOnly) {
    Host::Scene scene;
    Host::App app(scene);
    ASSERT_TRUE(app.Open());
    app.Frame();
    app.Frame();
    EXPECT_LT(scene.GetTime().UnscaledDeltaTime(), 0.1f);
    const float before = scene.GetTime().UnscaledTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    app.Frame();
    EXPECT_FLOAT_EQ(scene.GetTime().UnscaledDeltaTime(), Host::AppSettings{}.maxStep);
    EXPECT_NEAR(scene.GetTime().UnscaledTime() - before, 0.1f, 1e-4f);
}

TEST(App, FocusFollowsTheWindowAndNeverSleepHoldsOffTheScreenSaver) {
    Host::Scene scene;
    Host::App app(scene);
    ASSERT_TRUE(app.Open());
    Host::Screen& screen = scene.System<Host::Screen>();
    FramesUntilTheWindowSettles(app);  // past the focus events of the window's start
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_FOCUS_LOST);
    app.Frame();
    EXPECT_FALSE(screen.Focused());
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_FOCUS_GAINED);
    app.Frame();
    EXPECT_TRUE(screen.Focused());

    app.Frame();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);  // the system's setting
    screen.SetSleepTimeout(Host::SleepTimeout::NeverSleep);
    app.Frame();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    screen.SetSleepTimeout(Host::SleepTimeout::SystemSetting);
    app.Frame();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    EXPECT_FALSE(screen.IsMobilePlatform());
}

TEST(App, APointerThatLeavesTheWindowNoLongerReadsInsideIt) {
    Host::Scene scene;
    Host::App app(scene);
    ASSERT_TRUE(app.Open());
    FramesUntilTheWindowSettles(app);  // past the pointer's own events of the window's start
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(app.Window());
    e.motion.x = 2;  // at the left edge, where the view scrolls
    e.motion.y = 300;
    SDL_PushEvent(&e);
    app.Frame();
    const Host::Mouse& mouse = scene.System<Host::InputSystem>().GetMouse();
    EXPECT_FLOAT_EQ(mouse.Position().x, 2.5f);
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_LEAVE);
    app.Frame();
    const Host::Vec2 p = mouse.Position();
    const auto& screen = scene.System<Host::Screen>();
    EXPECT_FALSE(p.x >= 0.f && p.x < static_cast<float>(screen.Width()) && p.y >= 0.f &&
                 p.y < static_cast<float>(screen.Height()))
        << p.x << ", " << p.y;
}

TEST(App, ClosingTheWindowEndsTheLoop) {
    Host::Scene scene;
    Host::App app(scene);
    ASSERT_TRUE(app.Open());
    EXPECT_TRUE(app.Frame());
    PushWindowEvent(app.Window(), SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(app.Run(), 0);
}
