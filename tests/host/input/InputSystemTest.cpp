/*
 * Checks how input reported between frames through VirtualInput becomes the device state that
 * InputSystem shows. Reports wait in order until the scene steps. A step applies a device's
 * reports up to the first one that would hide a change already made in that frame, and leaves the
 * rest for later frames. The tests therefore report first, step next and read last. Mouse and
 * touch screen are each shown to keep one order for their own reports, the keyboard goes on
 * without waiting for the mouse, and a queue past its bound is applied at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/Scene.h"
#include "host/input/InputSystem.h"
#include "host/input/VirtualInput.h"

using namespace VellmoorApp::Host;

namespace {

// A scene with its input, made anew for each test or table row, so that no held button or waiting
// report carries over. The scene has to stay the first member: members are initialised in the
// order of declaration, and the next two are built from it.
struct Devices {
    Scene scene;
    VirtualInput input{scene};
    const InputSystem& devices = scene.System<InputSystem>();
    void Frame() { scene.Step(1.f / 60.f); }
    const Mouse& mouse() const { return devices.GetMouse(); }
    const Touchscreen& touch() const { return devices.GetTouchscreen(); }
};

// Records what an Update saw, to prove the devices are latched before the updates.
class Probe final : public Component {
public:
    // Overwritten by each Update, so it tells what the latest frame showed, not whether a press
    // was seen at some time.
    bool sawPressed = false;

protected:
    void Update() override {
        sawPressed = GetScene().System<InputSystem>().GetMouse().Left().pressed;
    }
};

}  // namespace

// The first frame checks the defaults. The touch screen is absent until it is switched on, which
// is why the touch tests below begin with that.
TEST(InputSystem, DesktopByDefaultAndPresenceCanChange) {
    Devices d;
    d.Frame();
    EXPECT_TRUE(d.mouse().Present());
    EXPECT_TRUE(d.devices.GetKeyboard().Present());
    EXPECT_FALSE(d.touch().Present());
    d.input.SetMousePresent(false);
    d.input.SetTouchscreenPresent(true);
    d.Frame();
    EXPECT_FALSE(d.mouse().Present());
    EXPECT_TRUE(d.touch().Present());
}

TEST(InputSystem, ButtonEdgesLastOneFrame) {
    struct Case {
        const char* name;
        bool down, up;  // reported before the first frame
        // The braces in the table are read in the order held, pressed, released.
        ButtonState first, second;
    };
    const Case cases[] = {
        {"press", true, false, {true, true, false}, {true, false, false}},
        // The release waits for the next frame: the press is held for a frame.
        {"press and release in one frame", true, true, {true, true, false}, {false, false, true}},
        {"release without press", false, true, {false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Devices d;
        // The press is reported before the release, so a row with both flags set is a click and
        // not a release followed by a press.
        if (c.down) {
            d.input.Press(MouseButton::Left);
        }
        if (c.up) {
            d.input.Release(MouseButton::Left);
        }
        d.Frame();
        // A reference into the device: after the second Frame() it reads the new state without
        // being fetched again.
        const ButtonState& b = d.mouse().Left();
        EXPECT_EQ(b.held, c.first.held);
        EXPECT_EQ(b.pressed, c.first.pressed);
        EXPECT_EQ(b.released, c.first.released);
        d.Frame();
        EXPECT_EQ(b.held, c.second.held);
        EXPECT_EQ(b.pressed, c.second.pressed);
        EXPECT_EQ(b.released, c.second.released);
    }
}

TEST(InputSystem, DevicesAreLatchedBeforeTheUpdates) {
    Devices d;
    auto probe = d.scene.CreateObject("probe")->AddComponent<Probe>();
    d.Frame();  // starts the probe
    // If the devices were latched after the updates, the probe would still read the button as up
    // in the coming frame and sawPressed would stay false.
    d.input.Press(MouseButton::Left);
    d.Frame();
    EXPECT_TRUE(probe->sawPressed);
}

TEST(InputSystem, WheelAddsUpWithinAFrameAndResets) {
    Devices d;
    // Both reports fall into one frame and are summed, 0.5 + 1 = 1.5. The value belongs to its
    // frame, so the next one, with nothing reported, reads 0.
    d.input.Scroll(0.5f);
    d.input.Scroll(1.f);
    d.Frame();
    EXPECT_FLOAT_EQ(d.mouse().ScrollY(), 1.5f);
    d.Frame();
    EXPECT_FLOAT_EQ(d.mouse().ScrollY(), 0.f);
}

TEST(InputSystem, FingersKeepTheirSlotsInDeviceOrder) {
    Devices d;
    d.input.SetTouchscreenPresent(true);
    // Slots are given by the order of landing and not by id: 7 lands first and takes slot 0, 3
    // takes slot 1.
    d.input.FingerDown(7, {10, 10});
    d.input.FingerDown(3, {20, 20});
    d.Frame();
    ASSERT_EQ(d.touch().PressedCount(), 2);
    EXPECT_EQ(d.touch().Touches()[0].finger, 7);
    EXPECT_EQ(d.touch().Touches()[1].finger, 3);
    d.input.FingerUp(7);
    d.input.FingerMove(3, {25, 20});
    d.Frame();
    // A lift clears the slot without moving later fingers down, so finger 3 can still be found at
    // index 1.
    EXPECT_FALSE(d.touch().Touches()[0].pressed);
    EXPECT_TRUE(d.touch().Touches()[1].pressed);
    EXPECT_EQ(d.touch().Touches()[1].position, Vec2(25, 20));
    d.input.FingerDown(9, {5, 5});  // takes the first free slot
    d.Frame();
    EXPECT_EQ(d.touch().Touches()[0].finger, 9);
}

TEST(InputSystem, AFingerDownAndUpBetweenFramesIsSeenForOneFrame) {
    Devices d;
    d.input.SetTouchscreenPresent(true);
    d.input.FingerDown(1, {40, 50});
    // The lift is held back for the second frame. Applied together with the landing, it would
    // leave no frame in which the touch is pressed.
    d.input.FingerUp(1);
    d.Frame();
    EXPECT_EQ(d.touch().PressedCount(), 1);
    EXPECT_EQ(d.touch().Touches()[0].position, Vec2(40, 50));
    d.Frame();
    EXPECT_EQ(d.touch().PressedCount(), 0);
}

namespace {

// One letter per frame for a button: p pressed, r released, x both (merged), h held, . up.
char Letter(const ButtonState& b) {
    // Has to come before the other tests: a merged frame has both edges set and would otherwise be
    // spelled p.
    if (b.pressed && b.released) {
        return 'x';
    }
    // The edges outrank held. In the frame of a press held is set too, so asking for held first
    // would spell h there.
    return b.pressed ? 'p' : b.released ? 'r' : b.held ? 'h' : '.';
}

// Runs frames and spells what the left button read in each.
std::string LeftButtonFrames(Devices& d, int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        // Steps before reading, so the first letter belongs to the first frame after the reports.
        d.Frame();
        out += Letter(d.mouse().Left());
    }
    return out;
}

// Runs frames and spells the pressed touch count of each.
std::string TouchCountFrames(Devices& d, int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        d.Frame();
        // One digit per frame, which is right for counts from 0 to 9. The tables here go up to 2.
        out += static_cast<char>('0' + d.touch().PressedCount());
    }
    return out;
}

}  // namespace

TEST(InputSystem, EveryButtonChangeBetweenFramesIsSeenInItsOwnFrameInOrder) {
    struct Case {
        const char* name;
        const char* changes;  // d down, u up, all reported before the first frame
        const char* frames;
    };
    // A change that alters nothing takes no frame: in "ddu" the second down is passed over, so the
    // release is read in frame two and not in frame three.
    const Case cases[] = {
        {"down up", "du", "pr..."},
        {"down up down: a click, then a held press", "dud", "prphh"},
        {"a fast double click", "dudu", "prpr."},
        {"a triple click", "dududu", "prprpr."},
        {"a repeated down changes nothing", "ddu", "pr..."},
        {"an up without its down changes nothing", "udu", "pr..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Devices d;
        for (const char* k = c.changes; *k != '\0'; ++k) {
            if (*k == 'd') {
                d.input.Press(MouseButton::Left);
            } else {
                d.input.Release(MouseButton::Left);
            }
        }
        // The length of the expected string sets how many frames run. Its trailing letters thus
        // check that nothing more comes out of the queue.
        const std::string expected = c.frames;
        EXPECT_EQ(LeftButtonFrames(d, static_cast<int>(expected.size())), expected);
    }
}

TEST(InputSystem, APressReadsWhereItWentDownAndLaterMovesWait) {
    // A press, a drag far past any threshold and the release, all between two frames.
    Devices d;
    d.input.MoveMouse({100, 100});
    d.input.Press(MouseButton::Left);
    d.input.MoveMouse({150, 130});
    d.input.MoveMouse({200, 160});
    d.input.Release(MouseButton::Left);
    // Reported after the release, so it waits for the third frame. Applied sooner, the release
    // would read (300, 300) instead of the place where the button came up.
    d.input.MoveMouse({300, 300});
    d.Frame();
    EXPECT_TRUE(d.mouse().Left().pressed);
    EXPECT_EQ(d.mouse().Position(), Vec2(100, 100));
    d.Frame();
    EXPECT_TRUE(d.mouse().Left().released);
    EXPECT_EQ(d.mouse().Position(), Vec2(200, 160));  // where it came up
    d.Frame();
    EXPECT_EQ(Letter(d.mouse().Left()), '.');
    EXPECT_EQ(d.mouse().Position(), Vec2(300, 300));
}

TEST(InputSystem, EachDeviceKeepsItsOwnOrderAndTheOthersGoOn) {
    Devices d;
    d.input.Press(MouseButton::Left);
    d.input.Release(MouseButton::Left);
    d.input.Scroll(1.f);                // behind the waiting release
    d.input.Press(MouseButton::Right);  // another button, but behind it too
    d.input.Press(Key::Escape);         // the keyboard does not wait for the mouse
    d.input.Release(Key::Escape);
    d.input.Press(Key::Escape);
    // This frame stops at the left release, as the left button has already changed in it. The next
    // one takes the release, the scroll and the right press together, since they concern different
    // controls. Escape has three changes and needs three frames.
    d.Frame();
    EXPECT_EQ(Letter(d.mouse().Left()), 'p');
    EXPECT_EQ(Letter(d.mouse().Right()), '.');
    EXPECT_FLOAT_EQ(d.mouse().ScrollY(), 0.f);
    EXPECT_EQ(Letter(d.devices.GetKeyboard()[Key::Escape]), 'p');
    d.Frame();
    EXPECT_EQ(Letter(d.mouse().Left()), 'r');
    EXPECT_EQ(Letter(d.mouse().Right()), 'p');
    EXPECT_FLOAT_EQ(d.mouse().ScrollY(), 1.f);
    EXPECT_EQ(Letter(d.devices.GetKeyboard()[Key::Escape]), 'r');
    d.Frame();
    EXPECT_EQ(Letter(d.devices.GetKeyboard()[Key::Escape]), 'p');
}

TEST(InputSystem, AHundredClicksBetweenTwoFramesAreAllSeenAndTheQueueDrains) {
    Devices d;
    // These 200 changes have to stay within the bound that the next test exceeds, or they would be
    // merged. They take 200 frames, and two more show that the queue is empty.
    for (int i = 0; i < 100; ++i) {
        d.input.Press(MouseButton::Left);
        d.input.Release(MouseButton::Left);
    }
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += "pr";
    }
    expected += "..";
    EXPECT_EQ(LeftButtonFrames(d, static_cast<int>(expected.size())), expected);
}

TEST(InputSystem, AFloodPastTheBoundIsAppliedMergedInOneFrame) {
    Devices d;
    // The moves alone fill the queue to its bound, and the three reports after them push it over.
    // The whole queue then goes into one frame, which reads both edges, and the last position
    // reported wins.
    for (std::size_t i = 0; i < InputSystem::MaxPendingReports; ++i) {
        d.input.MoveMouse({static_cast<float>(i), 10.f});
    }
    d.input.Press(MouseButton::Left);
    d.input.Release(MouseButton::Left);
    d.input.MoveMouse({7, 7});
    EXPECT_EQ(LeftButtonFrames(d, 2), "x.");
    EXPECT_EQ(d.mouse().Position(), Vec2(7, 7));
}

TEST(InputSystem, EveryFingerChangeBetweenFramesIsSeenInItsOwnFrame) {
    struct Step {
        char what;  // d down, u up
        int finger;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // all reported before the first frame
        const char* counts;       // pressed touches per frame
    };
    const Case cases[] = {
        {"a tap", {{'d', 1}, {'u', 1}}, "10."},
        // Phones hand the lowest free id out again: a quick second tap reuses it.
        {"two taps with one id", {{'d', 0}, {'u', 0}, {'d', 0}, {'u', 0}}, "1010."},
        {"a tap, then a finger that stays", {{'d', 0}, {'u', 0}, {'d', 0}}, "1011"},
        // The second finger would take the slot the first left: the lift is seen first.
        {"two taps with two ids", {{'d', 0}, {'u', 0}, {'d', 1}, {'u', 1}}, "1010."},
        {"a second finger lands while one lifts", {{'d', 0}, {'d', 1}, {'u', 0}, {'d', 2}}, "2122"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Devices d;
        d.input.SetTouchscreenPresent(true);
        // Takes in the presence of the screen first, so that the steps below are reported between
        // this frame and the first one counted.
        d.Frame();
        for (const Step& s : c.steps) {
            if (s.what == 'd') {
                // The place follows from the id, finger 0 at x = 10 and finger 2 at x = 30, so
                // different fingers land apart.
                d.input.FingerDown(s.finger, {10.f * static_cast<float>(s.finger + 1), 20.f});
            } else {
                d.input.FingerUp(s.finger);
            }
        }
        std::string expected = c.counts;
        // A dot stands for no touch, as in the button strings: "10." becomes "100" and runs three
        // frames.
        std::replace(expected.begin(), expected.end(), '.', '0');
        EXPECT_EQ(TouchCountFrames(d, static_cast<int>(expected.size())), expected);
    }
}

TEST(InputSystem, AFingerReadsWhereItWentDownAndItsMovesWait) {
    Devices d;
    d.input.SetTouchscreenPresent(true);
    d.input.FingerDown(4, {10, 10});
    d.input.FingerDown(5, {50, 50});
    d.input.FingerMove(5, {60, 50});  // waits, and so does all that follows on the touch screen
    // Belongs to another finger than the move before it, yet waits behind it. In the second frame
    // both moves and the lift are applied together, so slot 0 is no longer pressed but still holds
    // the last position, (20, 10).
    d.input.FingerMove(4, {20, 10});
    d.input.FingerUp(4);
    d.Frame();
    ASSERT_EQ(d.touch().PressedCount(), 2);
    EXPECT_EQ(d.touch().Touches()[0].position, Vec2(10, 10));
    EXPECT_EQ(d.touch().Touches()[1].position, Vec2(50, 50));
    d.Frame();
    EXPECT_FALSE(d.touch().Touches()[0].pressed);
    EXPECT_EQ(d.touch().Touches()[0].position, Vec2(20, 10));  // lifted where it last was
    EXPECT_EQ(d.touch().Touches()[1].position, Vec2(60, 50));
}
