#include <gtest/gtest.h>

#include "host/core/Scene.h"
#include "host/input/InputSystem.h"
#include "host/input/VirtualInput.h"

using namespace VellmoorApp::Host;

namespace {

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
    bool sawPressed = false;

protected:
    void Update() override {
        sawPressed = GetScene().System<InputSystem>().GetMouse().Left().pressed;
    }
};

}  // namespace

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
        ButtonState first, second;
    };
    const Case cases[] = {
        {"press", true, false, {true, true, false}, {true, false, false}},
        {"press and release in one frame", true, true, {false, true, true}, {false, false, false}},
        {"release without press", false, true, {false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Devices d;
        if (c.down) {
            d.input.Press(MouseButton::Left);
        }
        if (c.up) {
            d.input.Release(MouseButton::Left);
        }
        d.Frame();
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
    d.input.Press(MouseButton::Left);
    d.Frame();
    EXPECT_TRUE(probe->sawPressed);
}

TEST(InputSystem, WheelAddsUpWithinAFrameAndResets) {
    Devices d;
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
    d.input.FingerDown(7, {10, 10});
    d.input.FingerDown(3, {20, 20});
    d.Frame();
    ASSERT_EQ(d.touch().PressedCount(), 2);
    EXPECT_EQ(d.touch().Touches()[0].finger, 7);
    EXPECT_EQ(d.touch().Touches()[1].finger, 3);
    d.input.FingerUp(7);
    d.input.FingerMove(3, {25, 20});
    d.Frame();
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
    d.input.FingerUp(1);
    d.Frame();
    EXPECT_EQ(d.touch().PressedCount(), 1);
    EXPECT_EQ(d.touch().Touches()[0].position, Vec2(40, 50));
    d.Frame();
    EXPECT_EQ(d.touch().PressedCount(), 0);
}
