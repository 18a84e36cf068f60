// The SDL backend fed through SDL's own event queue: events are pushed, polled and handled as the
// App's pump does, then the scene steps. Only SDL's event subsystem runs, no window or display.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "host/app/SdlInput.h"
#include "host/core/Scene.h"
#include "host/input/InputSystem.h"

using namespace VellmoorApp::Host;

namespace {

class SdlInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        sdl.ReportDevices();
        sdl.SetSizes(1280, 720, 1280, 720);
    }
    void TearDown() override { SDL_Quit(); }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = 0;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    // touchId 1 is no device SDL knows, like the fingers the end-to-end tests push.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1.f;
        Push(e);
    }
    // The App's pump, then the frame.
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            sdl.Handle(e);
        }
        scene.Step(1.f / 60.f);
    }
    // One letter per frame for the left button: p pressed, r released, h held, . up.
    std::string LeftFrames(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            Frame();
            const ButtonState& b = mouse().Left();
            out += b.pressed && b.released ? 'x'
                   : b.pressed             ? 'p'
                   : b.released            ? 'r'
                   : b.held                ? 'h'
                                           : '.';
        }
        return out;
    }
    const Mouse& mouse() { return devices.GetMouse(); }
    const Touchscreen& touch() { return devices.GetTouchscreen(); }

    Scene scene;
    InputSystem& devices = scene.System<InputSystem>();
    SdlInput sdl{devices};
};

}  // namespace

TEST_F(SdlInputTest, ButtonChangesBetweenFramesAreEachSeenInTheirOwnFrame) {
    // A fast double click: two clicks.
    Button(true, 50, 50);
    Button(false, 50, 50);
    Button(true, 50, 50);
    Button(false, 50, 50);
    EXPECT_EQ(LeftFrames(5), "prpr.");
    // Down, up, down: one click, then a press that is held.
    Button(true, 50, 50);
    Button(false, 50, 50);
    Button(true, 50, 50);
    EXPECT_EQ(LeftFrames(4), "prph");
}

TEST_F(SdlInputTest, APressDragAndReleaseInOneFrameReadsAsAPressThenADragAndRelease) {
    Button(true, 100, 100);
    Motion(150, 130);
    Motion(200, 160);
    Button(false, 200, 160);
    Frame();
    EXPECT_TRUE(mouse().Left().pressed);
    EXPECT_EQ(mouse().Position(), Vec2(100.5f, 619.5f));  // where it went down
    Frame();
    EXPECT_TRUE(mouse().Left().released);
    EXPECT_EQ(mouse().Position(), Vec2(200.5f, 559.5f));  // where it came up
}

TEST_F(SdlInputTest, TwoQuickTapsWithAReusedFingerIdAreTwoTaps) {
    Finger(SDL_FINGERDOWN, 0, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 0, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 0, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 0, 0.75f, 0.5f);
    std::string counts;
    for (int i = 0; i < 5; ++i) {
        Frame();
        counts += static_cast<char>('0' + touch().PressedCount());
        if (i == 2) {
            EXPECT_EQ(touch().Touches()[0].position, Vec2(960.f, 360.f)) << "the second tap";
        }
    }
    EXPECT_EQ(counts, "10100");
}

TEST_F(SdlInputTest, FingersOfAnUnknownDeviceAreTouchesOfTheTouchScreen) {
    Frame();
    EXPECT_FALSE(touch().Present());  // no window system, no touch device
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, 987654);
    Frame();
    EXPECT_TRUE(touch().Present());
    ASSERT_EQ(touch().PressedCount(), 1);
    EXPECT_EQ(touch().Touches()[0].finger, 3);
}

TEST(SdlInput, OnlyDirectAndUnknownTouchDevicesAreTheTouchScreen) {
    struct Case {
        SDL_TouchDeviceType type;
        bool touchscreen;
    };
    const Case cases[] = {
        {SDL_TOUCH_DEVICE_DIRECT, true},
        {SDL_TOUCH_DEVICE_INVALID, true},  // events pushed with a made-up device
        {SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE, false},
        {SDL_TOUCH_DEVICE_INDIRECT_RELATIVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(SdlInput::IsTouchscreen(c.type), c.touchscreen);
    }
}

TEST_F(SdlInputTest, AResizeUnderARestingPointerAndFingerReportsThemWhereTheyAre) {
    Motion(640, 300);
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(mouse().Position(), Vec2(640.5f, 419.5f));
    sdl.SetSizes(1280, 420, 1280, 420);  // what the App does on a size change
    Frame();
    EXPECT_EQ(mouse().Position(), Vec2(640.5f, 119.5f));
    // Nowhere near the 6-pixel edge bands that scroll the view.
    EXPECT_GT(mouse().Position().y, 6.f);
    EXPECT_LT(mouse().Position().y, 420.f - 6.f);
    EXPECT_NEAR(touch().Touches()[0].position.x, 320.f, 1e-3f);
    EXPECT_NEAR(touch().Touches()[0].position.y, 60.f, 1e-3f);
    // Unchanged sizes report nothing new: a move in between stands.
    Motion(10, 10);
    Frame();
    sdl.SetSizes(1280, 420, 1280, 420);
    Frame();
    EXPECT_EQ(mouse().Position(), Vec2(10.5f, 409.5f));
}

TEST(SdlInput, WindowAndFingerPointsBecomeDrawablePixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        int windowW, windowH, drawableW, drawableH;
        bool finger;  // a normalised finger point, else a pointer point in window units
        Vec2 in, pixels;
    };
    const Case cases[] = {
        // The pointer: the centre of the pixel it is on, y flipped.
        {"1x, top-left pixel", 1280, 720, 1280, 720, false, {0, 0}, {0.5f, 719.5f}},
        {"1x, bottom-right pixel", 1280, 720, 1280, 720, false, {1279, 719}, {1279.5f, 0.5f}},
        {"2x, top-left unit", 640, 360, 1280, 720, false, {0, 0}, {1.f, 719.f}},
        {"2x, inside", 640, 360, 1280, 720, false, {320, 90}, {641.f, 539.f}},
        {"1.5x, inside", 800, 600, 1200, 900, false, {100, 200}, {150.75f, 599.25f}},
        {"outside the window", 800, 600, 1200, 900, false, {-1, -1}, {-0.75f, 900.75f}},
        // Fingers: no half offset, the window's fractions of the drawable, outside 0..1 too.
        {"finger, 1x, middle", 1280, 720, 1280, 720, true, {0.5f, 0.5f}, {640.f, 360.f}},
        {"finger, 2x, corner", 640, 360, 1280, 720, true, {1.f, 0.f}, {1280.f, 720.f}},
        {"finger, 1.5x", 800, 600, 1200, 900, true, {0.25f, 0.75f}, {300.f, 225.f}},
        {"finger off the window", 640, 360, 1280, 720, true, {-0.25f, 1.5f}, {-320.f, -360.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        SdlInput sdl(scene.System<InputSystem>());
        sdl.SetSizes(c.windowW, c.windowH, c.drawableW, c.drawableH);
        const Vec2 p =
            c.finger ? sdl.NormalisedToPixels(c.in.x, c.in.y) : sdl.WindowToPixels(c.in.x, c.in.y);
        EXPECT_FLOAT_EQ(p.x, c.pixels.x);
        EXPECT_FLOAT_EQ(p.y, c.pixels.y);
    }
}
