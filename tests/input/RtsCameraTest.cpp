/*
 * Drives an RtsCamera on a Camera object in a small scene and checks how its ground focus,
 * distance and pitch turn into a pose. Init, PanBy and ZoomBy change the focus or the distance,
 * and the transform follows at Init or late in the next scene step, at the focus minus the view
 * direction times the distance. ScreenToGround goes the other way, from a screen point through the
 * current pose to the plane y = 0. The tests therefore step the scene before they look for a pan
 * or a zoom in the transform, but not after Init.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/render/Camera.h"
#include "input/RtsCamera.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

constexpr float Eps = 1e-4f;
constexpr float FrameTime = 1.f / 60.f;
// Starts at -60 and is 120 wide and deep, so the focus may run from -60 to 60 on x and z; the
// rectangle's y stands for world z.
const RectF Map{-60.f, -60.f, 120.f, 120.f};

void ExpectNear(Vec3 actual, Vec3 expected, float eps = Eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Runs a callback during the frame's updates.
class DuringUpdate final : public Host::Component {
public:
    std::function<void()> action;

protected:
    void Update() override {
        if (action) {
            action();
        }
    }
};

class RtsCameraTest : public ::testing::Test {
protected:
    // Runs after the members below are built; 1280 x 720 makes `centre` the exact middle of the
    // screen, where the ray runs along the view direction.
    RtsCameraTest() { scene.System<Host::Screen>().SetSize(1280, 720); }

    Vec3 CameraPosition() const { return object->GetTransform().Position(); }
    Vec3 ViewDirection() const { return object->GetTransform().Forward(); }

    Host::Scene scene;
    Host::Ref<Host::Object> object = scene.CreateObject("Main Camera");
    Host::Ref<Host::Camera> camera = object->AddComponent<Host::Camera>();
    Host::Ref<RtsCamera> rig = object->AddComponent<RtsCamera>();
    const Vec2 centre{640.f, 360.f};
};

}  // namespace

TEST_F(RtsCameraTest, StartsWithItsDefaultsAndPlacesTheCameraBeforeInit) {
    EXPECT_FLOAT_EQ(rig->pitch, 55.f);
    EXPECT_FLOAT_EQ(rig->minDistance, 12.f);
    EXPECT_FLOAT_EQ(rig->maxDistance, 45.f);
    EXPECT_FALSE(rig->Cam());
    EXPECT_EQ(rig->Focus(), Vec3(0.f));
    EXPECT_FLOAT_EQ(rig->Distance(), 28.f);
    Vec3 ground;
    EXPECT_FALSE(rig->ScreenToGround(centre, ground)) << "no camera before Init";

    scene.Step(FrameTime);
    // The origin from 28 units: 28 sin 55 up and 28 cos 55 back.
    ExpectNear(CameraPosition(), {0.f, 22.936f, -16.060f}, 1e-3f);
    const float rad = glm::radians(55.f);
    ExpectNear(ViewDirection(), {0.f, -std::sin(rad), std::cos(rad)});
}

TEST_F(RtsCameraTest, InitClampsTheFocusOntoTheMapAndPlacesTheCameraAtOnce) {
    struct Case {
        const char* name;
        Vec3 focus, stored;
    };
    const Case cases[] = {
        {"inside", {-30.f, 0.f, -30.f}, {-30.f, 0.f, -30.f}},
        {"lifted", {5.f, 5.f, 7.f}, {5.f, 0.f, 7.f}},
        {"past the right edge", {80.f, 0.f, 10.f}, {60.f, 0.f, 10.f}},
        {"past the near corner", {-100.f, -3.f, -61.f}, {-60.f, 0.f, -60.f}},
        {"past the far edge", {0.f, 0.f, 60.5f}, {0.f, 0.f, 60.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One rig serves all the cases, as each Init replaces the focus. Clamping gives the bound
        // itself, so 80 becomes exactly 60 and the comparison needs no tolerance.
        rig->Init(Map, c.focus);
        EXPECT_EQ(rig->Focus(), c.stored);
        EXPECT_EQ(rig->Cam(), camera);
        // Placed without waiting for a frame.
        ExpectNear(CameraPosition(), c.stored - ViewDirection() * 28.f);
    }
}

TEST_F(RtsCameraTest, PanStaysOnTheGroundAndInsideTheMap) {
    rig->Init(Map, {});
    rig->PanBy({3.f, 9.f, -2.f});
    EXPECT_EQ(rig->Focus(), Vec3(3.f, 0.f, -2.f));
    // 3 + 100 = 103 stops at 60 and -2 - 100 = -102 at -60, each axis on its own.
    rig->PanBy({100.f, 0.f, -100.f});
    EXPECT_EQ(rig->Focus(), Vec3(60.f, 0.f, -60.f));

    // A rectangle of no size pins the focus to its corner.
    rig->Init(RectF{7.f, -4.f, 0.f, 0.f}, {-30.f, 2.f, 30.f});
    EXPECT_EQ(rig->Focus(), Vec3(7.f, 0.f, -4.f));
    for (Vec3 delta : {Vec3(1.f, 0.f, 1.f), Vec3(-50.f, 3.f, 20.f), Vec3(0.f)}) {
        rig->PanBy(delta);
        EXPECT_EQ(rig->Focus(), Vec3(7.f, 0.f, -4.f));
    }
}

TEST_F(RtsCameraTest, ZoomStopsExactlyAtTheLimits) {
    rig->Init(Map, {});
    // Each step multiplies the distance: 28 x 0.9^8 is about 12.05, so the ninth step would pass
    // 12 and is held there, and the other eleven change nothing.
    for (int i = 0; i < 20; ++i) {
        rig->ZoomBy(0.9f);
    }
    EXPECT_EQ(rig->Distance(), 12.f);
    scene.Step(FrameTime);
    ExpectNear(CameraPosition(), {0.f, 9.830f, -6.883f}, 1e-3f);
    // From 12, thirteen steps give about 41.4 and the fourteenth would give 45.6, so it stops at
    // 45.
    for (int i = 0; i < 20; ++i) {
        rig->ZoomBy(1.1f);
    }
    EXPECT_EQ(rig->Distance(), 45.f);
    scene.Step(FrameTime);
    ExpectNear(CameraPosition(), {0.f, 36.862f, -25.811f}, 1e-3f);
    rig->Init(Map, {1.f, 0.f, 1.f});
    EXPECT_EQ(rig->Distance(), 45.f) << "a second Init keeps the distance";
}

TEST_F(RtsCameraTest, FirstZoomLandsInsideLimitsThatExclude28) {
    struct Case {
        float min, max, factor, after;
    };
    const Case cases[] = {
        {30.f, 40.f, 1.f, 30.f}, {5.f, 20.f, 1.f, 20.f}, {30.f, 40.f, 1.1f, 30.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // A second Init keeps the distance, so every case needs a fresh rig that starts at 28.
        Host::Scene s;
        Host::Ref<Host::Object> o = s.CreateObject("Main Camera");
        o->AddComponent<Host::Camera>();
        Host::Ref<RtsCamera> r = o->AddComponent<RtsCamera>();
        r->minDistance = c.min;
        r->maxDistance = c.max;
        r->Init(Map, {});
        EXPECT_FLOAT_EQ(r->Distance(), 28.f);
        s.Step(FrameTime);
        EXPECT_FLOAT_EQ(r->Distance(), 28.f) << "frames do not zoom";
        // The factor is applied first and the clamp after: 28 x 1.1 = 30.8 fits 30 to 40, while
        // clamping first would give 30 x 1.1 = 33.
        r->ZoomBy(c.factor);
        EXPECT_FLOAT_EQ(r->Distance(), c.after);
    }
}

// With the view straight down, the world's up axis is parallel to it and can't settle which way
// the screen is turned, so the two screen points below check that.
TEST_F(RtsCameraTest, PitchOf90LooksStraightDown) {
    rig->pitch = 90.f;
    rig->Init(Map, {10.f, 0.f, -5.f});
    ExpectNear(ViewDirection(), {0.f, -1.f, 0.f});
    ExpectNear(CameraPosition(), {10.f, 28.f, -5.f});
    // Screen right is still world +X, screen up world +Z.
    Vec3 right, up;
    ASSERT_TRUE(rig->ScreenToGround({1000.f, 360.f}, right));
    ASSERT_TRUE(rig->ScreenToGround({640.f, 700.f}, up));
    EXPECT_GT(right.x, 10.f);
    EXPECT_NEAR(right.z, -5.f, 1e-3f);
    EXPECT_GT(up.z, -5.f);
    EXPECT_NEAR(up.x, 10.f, 1e-3f);
}

TEST_F(RtsCameraTest, ScreenToGroundMissesAboveTheHorizonAndAlongTheGround) {
    rig->Init(Map, {});
    Vec3 ground;
    ASSERT_TRUE(rig->ScreenToGround(centre, ground));
    ExpectNear(ground, rig->Focus(), 1e-3f);

    struct Case {
        const char* name;
        float pitch;
        Vec2 screen;
    };
    const Case cases[] = {
        // 10 degrees down with a half field of view of 30: the top rows look up.
        {"above the horizon", 10.f, {640.f, 720.f}},
        // Level: the centre ray runs along the ground.
        {"parallel", 0.f, {640.f, 360.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->pitch = c.pitch;
        rig->Init(Map, {});
        // Starts at a value other than zero, to show that a miss writes zero rather than leaving
        // the argument alone.
        ground = Vec3(1.f);
        EXPECT_FALSE(rig->ScreenToGround(c.screen, ground));
        EXPECT_EQ(ground, Vec3(0.f));
    }
}

// A portrait screen brings another aspect ratio into both directions. The points lie on y = 0, as
// ScreenToGround can only answer with ground points.
TEST_F(RtsCameraTest, GroundPointProjectedAndBackLandsWhereItStarted) {
    scene.System<Host::Screen>().SetSize(1080, 1920);
    rig->Init(Map, {-30.f, 0.f, -30.f});
    const Vec3 points[] = {
        {-30.f, 0.f, -30.f}, {-25.5f, 0.f, -28.f}, {-36.f, 0.f, -22.f}, {-31.f, 0.f, -37.f}};
    for (Vec3 p : points) {
        SCOPED_TRACE(Host::ToString(p));
        const Vec3 screen = camera->WorldToScreenPoint(p);
        ASSERT_GT(screen.z, 0.f);
        Vec3 back;
        ASSERT_TRUE(rig->ScreenToGround({screen.x, screen.y}, back));
        ExpectNear(back, p, 2e-3f);
    }
}

TEST_F(RtsCameraTest, PoseIsWrittenAfterTheUpdates) {
    rig->Init(Map, {});
    // A value the ray can't give, so a probe that never ran would fail the check below.
    Vec3 seenDuringUpdate{-1.f};
    Host::Ref<DuringUpdate> probe = scene.CreateObject("Probe")->AddComponent<DuringUpdate>();
    probe->action = [&] {
        rig->ScreenToGround(centre, seenDuringUpdate);
        rig->PanBy({10.f, 0.f, 0.f});
        rig->ZoomBy(0.5f);
    };
    scene.Step(FrameTime);
    // The projection during the updates used the pose from Init...
    ExpectNear(seenDuringUpdate, {0.f, 0.f, 0.f}, 1e-3f);
    // ... and the pan and zoom show in the same frame.
    EXPECT_FLOAT_EQ(rig->Distance(), 14.f);
    ExpectNear(CameraPosition(), Vec3(10.f, 0.f, 0.f) - ViewDirection() * 14.f);
    // This frame starts with the pose written at the end of the last one, so the centre ray now
    // meets the ground at x = 10.
    probe->action = [&] { rig->ScreenToGround(centre, seenDuringUpdate); };
    scene.Step(FrameTime);
    ExpectNear(seenDuringUpdate, {10.f, 0.f, 0.f}, 1e-3f);
}
