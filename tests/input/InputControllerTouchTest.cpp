// The touch screen over a whole match: taps and their table, one-finger boxes, two-finger pan
// and limited pinch zoom, the display test made when the first finger goes down, the placement
// ghost under a finger, and the mouse kept silent while and just after fingers are down.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/BuildingDef.h"
#include "host/navigation/NavMeshAgent.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/InputController.h"
#include "input/RtsCamera.h"
#include "support/InputMatch.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

constexpr Vec2 OverDisplay{100.f, 100.f};  // the information panel
constexpr Vec3 Open{-16.f, 0.f, -20.f};    // open ground right of the main base

class InputControllerTouchTest : public ::testing::Test {
protected:
    InputControllerTouchTest()
        : match(InputMatch::Options{.autoStartMining = false, .touchscreen = true}) {
        // The mouse is there too, resting in the middle of the screen.
        scout = Unit::Spawn(match.defs.Worker, match.Player(), Open).As<Worker>();
        match.Step(2);
    }

    // One finger down at a point, held for `frames` frames, lifted there.
    void Tap(Vec2 at, int frames = 1) {
        match.input.FingerDown(0, at);
        match.Step(frames);
        match.input.FingerUp(0);
        match.Step();
    }
    // One finger down at from, moved to to, lifted there.
    void Swipe(Vec2 from, Vec2 to) {
        match.input.FingerDown(0, from);
        match.Step();
        match.input.FingerMove(0, to);
        match.Step();
        match.input.FingerUp(0);
        match.Step();
    }
    Host::Ref<ResourceNode> Patch() const { return match.Nodes(ResourceType::Minerals)[0]; }
    void Select(const Host::Ref<Entity>& e) { match.Selection().Set({e}); }

    InputMatch match;
    Host::Ref<Worker> scout;
};

}  // namespace

// --- One finger ----------------------------------------------------------------------------

TEST_F(InputControllerTouchTest, AFingerHeldStillForFiveSecondsIsATap) {
    Tap(match.ScreenOf(*Patch(), 0.5f), 300);
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(Patch()));
}

// Nothing selected, a finger on a patch moved d pixels: a tap selects the patch, a box (past 8
// pixels) holds none of the player's units and leaves nothing selected.
TEST_F(InputControllerTouchTest, AFingerMovedUpTo8PixelsTapsBeyondItBoxes) {
    struct Case {
        float distance;
        bool tap;
    };
    for (const Case c : {Case{8.f, true}, Case{8.1f, false}}) {
        SCOPED_TRACE(c.distance);
        match.Selection().Set(nullptr);
        const Vec2 centre = match.ScreenOf(*Patch(), 0.5f);
        Swipe(centre - Vec2(c.distance * 0.5f, 0.f), centre + Vec2(c.distance * 0.5f, 0.f));
        EXPECT_EQ(match.Selected().size(), c.tap ? 1u : 0u);
    }
}

TEST_F(InputControllerTouchTest, AOneFingerBoxSelectsThePlayersUnits) {
    const Vec2 at = match.ScreenOf(*scout, 0.5f);
    Swipe(at + Vec2(-40.f, -40.f), at + Vec2(40.f, 40.f));
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(scout));
}

TEST_F(InputControllerTouchTest, AGestureThatBeganOnTheDisplayDoesNothingWhereverItEnds) {
    ASSERT_TRUE(match.Display().IsOverUI(OverDisplay));
    Swipe(OverDisplay, match.ScreenOf(*Patch(), 0.5f));
    EXPECT_TRUE(match.Selected().empty());
    Tap(OverDisplay);
    EXPECT_TRUE(match.Selected().empty());

    // Begun on the map and ended over the display, a box still selects.
    const Vec2 at = match.ScreenOf(*scout, 0.5f);
    Swipe(at + Vec2(40.f, 40.f), OverDisplay);
    ASSERT_FALSE(match.Selected().empty());
    EXPECT_EQ(match.Selected().back(), Host::Ref<Entity>(scout));
}

// --- The tap table -------------------------------------------------------------------------

TEST_F(InputControllerTouchTest, WithUnitsSelectedATapOnEmptyGroundMovesThem) {
    Select(scout);
    const Vec3 target = Open + Vec3(4.f, 0.f, 3.f);
    Tap(match.ScreenOf(target));
    EXPECT_LT(InputMatch::GroundDistance(InputMatch::Destination(scout), target), 0.2f);
    ASSERT_EQ(match.Selected().size(), 1u);
}

TEST_F(InputControllerTouchTest, WithUnitsSelectedATapOnAPatchGathersIt) {
    Select(scout);
    Tap(match.ScreenOf(*Patch(), 0.5f));
    EXPECT_EQ(scout->CurrentState(), Worker::State::ToNode);
    EXPECT_EQ(scout->Node(), Patch());
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(scout)) << "the selection stays";
}

TEST_F(InputControllerTouchTest, WithUnitsSelectedATapOnTheirRefineryGathersGasFromItsGeyser) {
    const Host::Ref<ResourceNode> geyser = match.Nodes(ResourceType::Gas)[0];
    const Host::Ref<Building> refinery = Building::Place(
        match.defs.Refinery, match.Player(), geyser->GetTransform().Position(), geyser, true);
    match.Step();
    Select(scout);
    Tap(match.ScreenOf(*refinery, 1.f));
    EXPECT_EQ(scout->CurrentState(), Worker::State::ToNode);
    EXPECT_EQ(scout->Node(), geyser);
}

TEST_F(InputControllerTouchTest, WithUnitsSelectedATapOnTheirOwnBarracksSelectsIt) {
    const Host::Ref<Building> barracks = Building::Place(
        match.defs.Barracks, match.Player(), Open + Vec3(-4.f, 0.f, 8.f), nullptr, true);
    match.Step();
    Select(scout);
    Tap(match.ScreenOf(*barracks, 1.f));
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(barracks));
    EXPECT_FALSE(scout->GetComponent<Host::NavMeshAgent>()->HasPath());
}

TEST_F(InputControllerTouchTest, WithNothingSelectedATapSelectsWhatItHitsAndEmptyGroundNothing) {
    Tap(match.ScreenOf(Open + Vec3(4.f, 0.f, 3.f)));
    EXPECT_TRUE(match.Selected().empty());
    Tap(match.ScreenOf(*Patch(), 0.5f));
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(Patch()));
}

// A tap takes units within 48 pixels of their markers, the mouse only within 24.
TEST_F(InputControllerTouchTest, ATapPicksAUnitWithin48Pixels) {
    const Vec2 marker = match.ScreenOf(*scout, 0.6f);
    ASSERT_EQ((marker.x + 48.f) - marker.x, 48.f);
    Tap(marker + Vec2(40.f, 0.f));
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(scout));
    match.Selection().Set(nullptr);
    Tap(marker + Vec2(48.f, 0.f));
    EXPECT_TRUE(match.Selected().empty()) << "not at exactly the radius";
}

// --- Two fingers ---------------------------------------------------------------------------

TEST_F(InputControllerTouchTest, TwoFingersRecordInTheirFirstFrameThenPanAndZoom) {
    const Vec2 c = InputMatch::Centre;
    match.input.FingerDown(0, c - Vec2(50.f, 0.f));
    match.input.FingerDown(1, c + Vec2(50.f, 0.f));
    const Vec3 focus = match.Rig().Focus();
    match.Step();
    EXPECT_EQ(match.Rig().Focus(), focus) << "the first frame only records";
    EXPECT_EQ(match.Rig().Distance(), 28.f);

    // Both fingers 60 pixels up, 100 apart still: a pan by the midpoint's ground motion.
    const Vec3 from = match.GroundUnder(c);
    const Vec3 to = match.GroundUnder(c + Vec2(0.f, 60.f));
    match.input.FingerMove(0, c + Vec2(-50.f, 60.f));
    match.input.FingerMove(1, c + Vec2(50.f, 60.f));
    match.Step();
    EXPECT_NEAR(match.Rig().Focus().x, focus.x + from.x - to.x, 1e-4f);
    EXPECT_NEAR(match.Rig().Focus().z, focus.z + from.z - to.z, 1e-4f);
    EXPECT_FLOAT_EQ(match.Rig().Distance(), 28.f);
    match.input.FingerUp(0);
    match.input.FingerUp(1);
    match.Step();
}

// Fingers spread or closed in one frame: the zoom factor is their distance ratio, limited to
// [0.8, 1.25] and about the camera's focus.
TEST_F(InputControllerTouchTest, APinchZoomsByTheDistanceRatioWithinItsLimits) {
    struct Case {
        float before, after, factor;
    };
    for (const Case k : {Case{100.f, 200.f, 0.8f}, Case{200.f, 100.f, 1.25f},
                         Case{100.f, 110.f, 100.f / 110.f}, Case{110.f, 100.f, 1.1f}}) {
        SCOPED_TRACE(k.before);
        const Vec2 c = InputMatch::Centre;
        match.input.FingerDown(0, c - Vec2(k.before * 0.5f, 0.f));
        match.input.FingerDown(1, c + Vec2(k.before * 0.5f, 0.f));
        match.Step();
        const float before = match.Rig().Distance();
        const Vec3 focus = match.Rig().Focus();
        match.input.FingerMove(0, c - Vec2(k.after * 0.5f, 0.f));
        match.input.FingerMove(1, c + Vec2(k.after * 0.5f, 0.f));
        match.Step();
        EXPECT_FLOAT_EQ(match.Rig().Distance(), before * k.factor);
        EXPECT_EQ(match.Rig().Focus(), focus) << "the midpoint stayed";
        match.input.FingerUp(0);
        match.input.FingerUp(1);
        match.Step();
    }
}

// Fingers at most a pixel apart give no ratio to zoom by: nothing moves in that frame nor in
// the next, which only records again.
TEST_F(InputControllerTouchTest, FingersAPixelApartNeitherPanNorZoomThenOrInTheNextFrame) {
    const Vec2 c = InputMatch::Centre;
    match.input.FingerDown(0, c);
    match.input.FingerDown(1, c + Vec2(1.f, 0.f));
    match.Step();
    const Vec3 focus = match.Rig().Focus();
    match.input.FingerMove(0, c + Vec2(0.f, 40.f));
    match.input.FingerMove(1, c + Vec2(100.f, 40.f));
    match.Step();
    EXPECT_EQ(match.Rig().Focus(), focus);
    EXPECT_EQ(match.Rig().Distance(), 28.f);
    match.input.FingerMove(1, c + Vec2(200.f, 40.f));
    match.Step();
    EXPECT_FLOAT_EQ(match.Rig().Distance(), 28.f * 0.8f) << "from 100 to 200 apart";
    match.input.FingerUp(0);
    match.input.FingerUp(1);
    match.Step();
}

TEST_F(InputControllerTouchTest, TwoFingersOverTheDisplayStillMoveTheCamera) {
    ASSERT_TRUE(match.Display().IsOverUI(OverDisplay));
    ASSERT_TRUE(match.Display().IsOverUI(OverDisplay + Vec2(100.f, 0.f)));
    match.input.FingerDown(0, OverDisplay);
    match.input.FingerDown(1, OverDisplay + Vec2(100.f, 0.f));
    match.Step();
    match.input.FingerMove(1, OverDisplay + Vec2(200.f, 0.f));
    match.Step();
    EXPECT_LT(match.Rig().Distance(), 28.f);
    match.input.FingerUp(0);
    match.input.FingerUp(1);
    match.Step();
}

TEST_F(InputControllerTouchTest, ABoxTurningIntoTwoFingersHidesTheBoxAndSelectsNothing) {
    Select(scout);
    const Vec2 at = match.ScreenOf(*scout, 0.5f);
    match.input.FingerDown(0, at + Vec2(-40.f, -40.f));
    match.Step();
    match.input.FingerMove(0, at + Vec2(40.f, 40.f));
    match.Step();
    EXPECT_TRUE(match.SelectionBoxShown()) << "boxing";
    match.input.FingerDown(1, at + Vec2(200.f, 0.f));
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
    // One finger lifts: what is left neither boxes nor taps.
    match.input.FingerUp(1);
    match.Step();
    match.input.FingerMove(0, at + Vec2(-60.f, -60.f));
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
    match.input.FingerUp(0);
    match.Step();
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(scout)) << "the selection did not change";
}

// --- The placement ghost -------------------------------------------------------------------

TEST_F(InputControllerTouchTest, WithTheGhostUpAFingerMovesItAndItsLiftDoesNothingElse) {
    match.Player()->SetResources(500, 0);
    Select(scout);
    match.Placer().Begin(match.defs.SupplyTower);
    match.Step();
    const Host::Ref<Host::Object> ghost = match.bootstrap->GetObject().FindChild("BuildGhost");
    ASSERT_TRUE(ghost);

    const Vec3 first = Open + Vec3(4.f, 0.f, 4.f);
    const Vec3 last = Open + Vec3(8.f, 0.f, 2.f);
    match.input.FingerDown(0, match.ScreenOf(first));
    match.Step();
    EXPECT_LT(InputMatch::GroundDistance(ghost->GetTransform().Position(), first), 0.5f)
        << "on touch down";
    match.input.FingerMove(0, match.ScreenOf(last));
    match.Step();
    EXPECT_LT(InputMatch::GroundDistance(ghost->GetTransform().Position(), last), 0.5f);
    match.input.FingerUp(0);
    match.Step(3);
    EXPECT_TRUE(match.Placer().Active()) << "confirmed only through the display";
    EXPECT_LT(InputMatch::GroundDistance(ghost->GetTransform().Position(), last), 0.5f);
    EXPECT_EQ(match.Player()->Minerals(), 500);
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(scout));
}

// --- Touch and mouse -----------------------------------------------------------------------

// The wheel turns in every frame; it zooms only once more than 0.4 s of unscaled time have
// passed since the frame in which the last finger lifted.
TEST_F(InputControllerTouchTest, TheMouseIsSilentWhileFingersAreDownAndFor04sAfter) {
    match.scene.GetTime().SetTimeScale(0.f);  // the guard runs on unscaled time
    match.input.FingerDown(0, match.ScreenOf(Open + Vec3(4.f, 0.f, 3.f)));
    for (int i = 0; i < 5; ++i) {
        match.input.Scroll(120.f);
        match.Step();
    }
    EXPECT_EQ(match.Rig().Distance(), 28.f) << "a finger is down";
    match.input.FingerUp(0);
    match.input.Scroll(120.f);
    match.Step();
    const float lifted = match.scene.GetTime().UnscaledTime();
    EXPECT_EQ(match.Rig().Distance(), 28.f) << "the lift frame";

    int quietFrames = 0;
    while (match.Rig().Distance() == 28.f && quietFrames < 100) {
        match.input.Scroll(120.f);
        match.Step();
        if (match.Rig().Distance() == 28.f) {
            ++quietFrames;
            EXPECT_LE(match.scene.GetTime().UnscaledTime() - lifted, 0.4f + 1e-5f);
        }
    }
    EXPECT_GT(match.scene.GetTime().UnscaledTime() - lifted, 0.4f);
    EXPECT_GE(quietFrames, 23);
    EXPECT_LE(quietFrames, 24);
}
