// The camera rig keeps a finite pose whatever it is handed, straight or through the controller:
// pans and zooms that are not numbers or not finite, fingers reported absurdly far apart, and a
// pan far past the map. Afterwards the wheel still zooms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "data/GameConfig.h"
#include "host/core/Object.h"
#include "input/RtsCamera.h"
#include "support/InputMatch.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Two fingers `apart` pixels apart about the centre, moved up by `rise` after the first frame.
void TwoFingers(InputMatch& match, float apart, float rise = 40.f) {
    const Vec2 c = InputMatch::Centre;
    match.input.FingerDown(0, c - Vec2(apart * 0.5f, 0.f));
    match.input.FingerDown(1, c + Vec2(apart * 0.5f, 0.f));
    match.Step();
    match.input.FingerMove(0, c + Vec2(-apart * 0.5f, rise));
    match.input.FingerMove(1, c + Vec2(apart * 0.5f, rise));
    match.Step(2);
}

// Two fingers `from` pixels apart about the centre, spread or closed to `to` apart in one frame.
void Pinch(InputMatch& match, float from, float to, int frames) {
    const Vec2 c = InputMatch::Centre;
    match.input.FingerDown(0, c - Vec2(from * 0.5f, 0.f));
    match.input.FingerDown(1, c + Vec2(from * 0.5f, 0.f));
    match.Step();
    match.input.FingerMove(0, c - Vec2(to * 0.5f, 0.f));
    match.input.FingerMove(1, c + Vec2(to * 0.5f, 0.f));
    match.Step(frames);
}

void LiftBoth(InputMatch& match) {
    match.input.FingerUp(0);
    match.input.FingerUp(1);
    match.Step();
}

}  // namespace

TEST(RtsCameraBadInputTest, TheRigStaysFiniteAndInBoundsAndTheWheelStillZooms) {
    struct Case {
        const char* name;
        std::function<void(InputMatch&)> apply;
        bool zooms;  // a valid zoom is among the inputs: the distance may leave 28
    };
    const auto pan = [](Vec3 d) { return [d](InputMatch& m) { m.Rig().PanBy(d); }; };
    const auto zoom = [](float f) { return [f](InputMatch& m) { m.Rig().ZoomBy(f); }; };
    const Case cases[] = {
        {"pan NaN x", pan({NaN, 0.f, 0.f}), false},
        {"pan NaN z", pan({0.f, 0.f, NaN}), false},
        {"pan NaN y only", pan({1.f, NaN, 1.f}), false},
        {"pan inf", pan({Inf, 0.f, Inf}), false},
        {"pan -inf", pan({-Inf, 0.f, -Inf}), false},
        {"pan inf - inf", pan({Inf, 0.f, -Inf}), false},
        {"a huge finite pan", pan({1e30f, 0.f, -1e30f}), false},
        {"the largest pans, twice",
         [](InputMatch& m) {
             const float big = std::numeric_limits<float>::max();
             m.Rig().PanBy({big, 0.f, big});
             m.Rig().PanBy({big, 0.f, big});
         },
         false},
        {"zoom NaN", zoom(NaN), false},
        {"zoom inf", zoom(Inf), false},
        {"zoom -inf", zoom(-Inf), false},
        {"zoom 0", zoom(0.f), false},
        {"zoom -1", zoom(-1.f), false},
        {"zoom by a huge finite factor", zoom(1e38f), true},
        {"fingers 1e20 apart", [](InputMatch& m) { TwoFingers(m, 1e20f); }, false},
        {"fingers 1e20 apart, lifted",
         [](InputMatch& m) {
             TwoFingers(m, 1e20f);
             LiftBoth(m);
         },
         false},
        {"a pinch from 100 to 1e20 apart", [](InputMatch& m) { Pinch(m, 100.f, 1e20f, 3); }, true},
        {"a pinch from 1e20 to 100 apart", [](InputMatch& m) { Pinch(m, 1e20f, 100.f, 1); }, false},
        {"a middle drag to 1e20 pixels",
         [](InputMatch& m) {
             m.input.Press(Host::MouseButton::Middle);
             m.Step();
             m.input.MoveMouse({1e20f, -1e20f});
             m.Step(2);
             m.input.Release(Host::MouseButton::Middle);
             m.input.MoveMouse(InputMatch::Centre);
             m.Step();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputMatch match(InputMatch::Options{.autoStartMining = false, .touchscreen = true});
        RtsCamera& rig = match.Rig();
        const Vec2 size = match.defs.Config->mapSize;
        c.apply(match);
        match.Step();

        const Vec3 focus = rig.Focus();
        EXPECT_TRUE(Finite(focus)) << Host::ToString(focus);
        EXPECT_GE(focus.x, -size.x * 0.5f);
        EXPECT_LE(focus.x, size.x * 0.5f);
        EXPECT_GE(focus.z, -size.y * 0.5f);
        EXPECT_LE(focus.z, size.y * 0.5f);
        EXPECT_EQ(focus.y, 0.f);
        EXPECT_TRUE(Finite(rig.GetTransform().Position())) << "the pose";
        const float distance = rig.Distance();
        if (c.zooms) {
            EXPECT_GE(distance, rig.minDistance);
            EXPECT_LE(distance, rig.maxDistance);
        } else {
            EXPECT_EQ(distance, 28.f) << "never zoomed validly";
        }

        // Whatever touch there was is over and the mouse's hand-over has run out.
        LiftBoth(match);
        match.Run(0.5f);
        const float before = rig.Distance();
        match.input.MoveMouse(InputMatch::Centre);
        match.input.Scroll(120.f);
        match.Step();
        EXPECT_FLOAT_EQ(rig.Distance(), std::fmax(before * 0.9f, rig.minDistance))
            << "the wheel zooms in";
        EXPECT_TRUE(Finite(rig.Focus()));
        EXPECT_TRUE(Finite(rig.GetTransform().Position()));
    }
}
