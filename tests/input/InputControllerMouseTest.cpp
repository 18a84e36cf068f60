// The mouse and the keyboard over a whole match on a 1920 x 1080 screen: click and box
// selection, the placement ghost, right-button orders, the wheel, middle-button and key panning
// and screen-edge scrolling. Everything goes through the virtual devices, one frame at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "host/core/Screen.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/ui/RectTransform.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/InputController.h"
#include "input/RtsCamera.h"
#include "support/InputMatch.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

// Over the information panel, bottom left.
constexpr Vec2 OverDisplay{100.f, 100.f};
// Open ground to the right of the main base, away from every entity of the match.
constexpr Vec3 OpenGround{-14.f, 0.f, -24.f};
// Where the tests' own worker stands, clear of the starting workers packed by the base.
constexpr Vec3 ScoutPosition{-18.f, 0.f, -18.f};

class InputControllerMouseTest : public ::testing::Test {
protected:
    InputControllerMouseTest() : match(InputMatch::Options{.autoStartMining = false}) {
        scout = Unit::Spawn(match.defs.Worker, match.Player(), ScoutPosition).As<Worker>();
        match.Step();
    }

    Host::Ref<ResourceNode> FirstPatch() const { return match.Nodes(ResourceType::Minerals)[0]; }
    Vec3 Focus() const { return match.Rig().Focus(); }
    float Distance() const { return match.Rig().Distance(); }
    // The camera's focus motion over `frames` frames.
    Vec3 FocusMotion(int frames = 1) {
        const Vec3 before = Focus();
        match.Step(frames);
        return Focus() - before;
    }

    InputMatch match;
    Host::Ref<Worker> scout;
};

}  // namespace

// --- Selection -----------------------------------------------------------------------------

TEST_F(InputControllerMouseTest, AClickSelectsWhatIsUnderThePointerAloneAndEmptyGroundClears) {
    const Host::Ref<ResourceNode> patch = FirstPatch();
    match.Click(match.ScreenOf(*patch, 0.5f));
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(patch));
    EXPECT_TRUE(patch->Selected());

    const Host::Ref<Building> base = match.bootstrap->MainBase();
    match.Click(match.ScreenOf(*base, 1.5f));
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(base));
    EXPECT_FALSE(patch->Selected());

    match.Click(match.ScreenOf(OpenGround));
    EXPECT_TRUE(match.Selected().empty());
}

// A press on a mineral patch dragged by d pixels: within 8 it is still a click (the patch), past
// 8 a box (no unit of the player's in it: the selection empties).
TEST_F(InputControllerMouseTest, ADragOfUpTo8PixelsIsAClickBeyondItABox) {
    struct Case {
        float distance;
        bool click;
    };
    for (const Case c : {Case{0.f, true}, Case{8.f, true}, Case{8.1f, false}, Case{30.f, false}}) {
        SCOPED_TRACE(c.distance);
        match.Selection().Set({Host::Ref<Entity>(scout)});
        const Vec2 centre = match.ScreenOf(*FirstPatch(), 0.5f);
        const Vec2 half{c.distance * 0.5f, 0.f};
        match.Drag(centre - half, centre + half);
        if (c.click) {
            ASSERT_EQ(match.Selected().size(), 1u);
            EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(FirstPatch()));
        } else {
            EXPECT_TRUE(match.Selected().empty());
        }
    }
}

// The display draws the box from the frame the drag passes 8 pixels until its release, over
// exactly the pixels between the press and the pointer; a click never shows it.
TEST_F(InputControllerMouseTest, TheSelectionBoxShowsTheDragFromPastTheThresholdToTheRelease) {
    const Vec2 start{700.f, 600.f};
    match.input.MoveMouse(start);
    match.input.Press(Host::MouseButton::Left);
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
    match.input.MoveMouse(start + Vec2(8.f, 0.f));
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown()) << "still a click";
    match.input.MoveMouse(start + Vec2(-120.f, 80.f));
    match.Step();
    ASSERT_TRUE(match.SelectionBoxShown());
    const RectF shown =
        match.scene.Find("SelectionBox")->GetComponent<Host::RectTransform>()->ScreenRect();
    EXPECT_NEAR(shown.x, 580.f, 0.01f);
    EXPECT_NEAR(shown.y, 600.f, 0.01f);
    EXPECT_NEAR(shown.width, 120.f, 0.01f);
    EXPECT_NEAR(shown.height, 80.f, 0.01f);
    match.input.MoveMouse(start);
    match.Step();
    EXPECT_TRUE(match.SelectionBoxShown()) << "once a box, always a box";
    match.input.Release(Host::MouseButton::Left);
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
}

TEST_F(InputControllerMouseTest, ABoxSelectsThePlayersUnitsAndCompletesWhenReleasedOverTheDisplay) {
    ASSERT_TRUE(match.Display().IsOverUI(OverDisplay));
    std::vector<Host::Ref<Worker>> workers = match.Registered<Worker>();
    workers.pop_back();  // the scout, off to the right
    // From above and right of every worker to over the display, below and left of them.
    Vec2 corner{0.f};
    for (const Host::Ref<Worker>& w : workers) {
        corner = glm::max(corner, match.ScreenOf(*w, 0.5f) + Vec2(20.f));
        ASSERT_GT(match.ScreenOf(*w, 0.5f).x, OverDisplay.x);
        ASSERT_GT(match.ScreenOf(*w, 0.5f).y, OverDisplay.y);
    }
    ASSERT_FALSE(match.Display().IsOverUI(corner));
    match.Drag(corner, OverDisplay);
    ASSERT_EQ(match.Selected().size(), workers.size());
    for (std::size_t i = 0; i < workers.size(); ++i) {
        EXPECT_EQ(match.Selected()[i], Host::Ref<Entity>(workers[i])) << "registration order";
    }
}

TEST_F(InputControllerMouseTest, APressOverTheDisplayStartsNothingAndItsReleaseDoesNothing) {
    const Host::Ref<Worker> worker = scout;
    match.Selection().Set({Host::Ref<Entity>(worker)});
    // Pressed over the display, released on a patch: neither a click nor a box.
    match.input.MoveMouse(OverDisplay);
    match.input.Press(Host::MouseButton::Left);
    match.Step();
    match.input.MoveMouse(match.ScreenOf(*FirstPatch(), 0.5f));
    match.Step();
    match.input.Release(Host::MouseButton::Left);
    match.Step();
    ASSERT_EQ(match.Selected().size(), 1u);
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(worker));

    // A right press over the display orders nothing either.
    const Vec3 before = InputMatch::Destination(worker);
    match.RightClick(OverDisplay);
    EXPECT_EQ(InputMatch::Destination(worker), before);
    EXPECT_TRUE(match.messages.empty());
}

TEST_F(InputControllerMouseTest, EscapeWithoutAGhostEmptiesTheSelection) {
    match.Selection().Set({Host::Ref<Entity>(scout)});
    match.Key(Host::Key::Escape);
    EXPECT_TRUE(match.Selected().empty());
}

// --- The placement ghost -------------------------------------------------------------------

TEST_F(InputControllerMouseTest, TheGhostFollowsThePointerAndARefusedConfirmationKeepsItUp) {
    match.Placer().Begin(match.defs.SupplyTower);
    const Vec2 site = match.ScreenOf(OpenGround);
    match.input.MoveMouse(site);
    match.Step();
    const Host::Ref<Host::Object> ghost = match.bootstrap->GetObject().FindChild("BuildGhost");
    ASSERT_TRUE(ghost);
    EXPECT_LT(InputMatch::GroundDistance(ghost->GetTransform().Position(), OpenGround), 0.5f);

    // No worker selected: refused, the message shows, the ghost stays, no selection press began.
    match.Click(site);
    EXPECT_TRUE(match.Placer().Active());
    ASSERT_EQ(match.messages.size(), 1u);
    EXPECT_EQ(match.messages[0], "Select a worker first");
    EXPECT_TRUE(match.Selected().empty());
    // Over the display the ghost stays where it was.
    match.input.MoveMouse(OverDisplay);
    match.Step();
    EXPECT_LT(InputMatch::GroundDistance(ghost->GetTransform().Position(), OpenGround), 0.5f);
}

TEST_F(InputControllerMouseTest, AnAcceptedConfirmationStartsNoSelection) {
    match.Player()->SetResources(500, 0);
    const Host::Ref<Worker> worker = scout;
    match.Selection().Set({Host::Ref<Entity>(worker)});
    match.Placer().Begin(match.defs.SupplyTower);
    match.ClickOver(match.ScreenOf(OpenGround), 3);
    EXPECT_FALSE(match.Placer().Active());
    EXPECT_EQ(match.Player()->Minerals(), 400);
    EXPECT_EQ(worker->CurrentState(), Worker::State::ToBuild);
    ASSERT_EQ(match.Selected().size(), 1u) << "the release after the confirmation clicks nothing";
    EXPECT_EQ(match.Selected()[0], Host::Ref<Entity>(worker));
    EXPECT_TRUE(match.messages.empty());
}

TEST_F(InputControllerMouseTest, ARightPressOrEscapeCancelsTheGhostAndKeepsTheSelection) {
    const Host::Ref<Worker> worker = scout;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "right press");
        match.Selection().Set({Host::Ref<Entity>(worker)});
        match.Placer().Begin(match.defs.SupplyTower);
        const Vec3 before = InputMatch::Destination(worker);
        if (escape) {
            match.Key(Host::Key::Escape);
        } else {
            match.RightClick(match.ScreenOf(OpenGround));
        }
        EXPECT_FALSE(match.Placer().Active());
        EXPECT_FALSE(match.bootstrap->GetObject().FindChild("BuildGhost"));
        ASSERT_EQ(match.Selected().size(), 1u);
        EXPECT_EQ(InputMatch::Destination(worker), before) << "the right press only cancels";
    }
}

// --- Right-button orders -------------------------------------------------------------------

TEST_F(InputControllerMouseTest, ARightPressMovesTheSelectedUnitsAndDoesNothingWithoutUnits) {
    const Host::Ref<Worker> worker = scout;

    // Only a building and a node selected: no order, no message.
    match.Selection().Set(
        {Host::Ref<Entity>(match.bootstrap->MainBase()), Host::Ref<Entity>(FirstPatch())});
    match.RightClick(match.ScreenOf(OpenGround));
    EXPECT_FALSE(worker->GetComponent<Host::NavMeshAgent>()->HasPath());
    EXPECT_TRUE(match.messages.empty());

    match.Selection().Set({Host::Ref<Entity>(worker)});
    match.RightClick(match.ScreenOf(OpenGround));
    EXPECT_LT(InputMatch::GroundDistance(InputMatch::Destination(worker), OpenGround), 0.1f);
    ASSERT_TRUE(match.RunUntil(
        [&] {
            return InputMatch::GroundDistance(worker->GetTransform().Position(), OpenGround) < 1.f;
        },
        10.f));
    EXPECT_TRUE(match.messages.empty());
}

// --- The wheel and the middle button -------------------------------------------------------

TEST_F(InputControllerMouseTest, TheWheelZoomsOneStepPerFrameBeyondItsThreshold) {
    struct Case {
        float scroll;
        float factor;
    };
    for (const Case c : {Case{0.005f, 1.f}, Case{-0.005f, 1.f}, Case{0.02f, 0.9f},
                         Case{120.f, 0.9f}, Case{-0.02f, 1.1f}, Case{-120.f, 1.1f}}) {
        SCOPED_TRACE(c.scroll);
        const float before = Distance();
        match.input.Scroll(c.scroll);
        match.Step();
        EXPECT_FLOAT_EQ(Distance(), before * c.factor);
    }
    const float before = Distance();
    match.input.MoveMouse(OverDisplay);
    match.input.Scroll(120.f);
    match.Step();
    EXPECT_EQ(Distance(), before) << "over the display";
}

TEST_F(InputControllerMouseTest, AMiddleDragKeepsTheGroundUnderThePointerAndGoesOnOverTheDisplay) {
    const Vec2 from = InputMatch::Centre;
    const Vec2 to = from + Vec2(-200.f, -120.f);
    const Vec3 grabbed = match.GroundUnder(from);
    match.input.MoveMouse(from);
    match.input.Press(Host::MouseButton::Middle);
    EXPECT_EQ(FocusMotion(), Vec3(0.f)) << "the press frame pans by nothing";
    match.input.MoveMouse(to);
    match.Step();
    EXPECT_LT(InputMatch::GroundDistance(match.GroundUnder(to), grabbed), 0.01f)
        << "the ground followed";

    // On over the display, then released.
    const Vec3 before = Focus();
    match.input.MoveMouse(OverDisplay);
    match.Step();
    EXPECT_GT(InputMatch::GroundDistance(Focus(), before), 1.f);
    match.input.Release(Host::MouseButton::Middle);
    match.Step();
    match.input.MoveMouse(InputMatch::Centre);
    EXPECT_EQ(FocusMotion(), Vec3(0.f)) << "released: no more panning";

    // A middle press over the display starts nothing.
    match.input.MoveMouse(OverDisplay);
    match.input.Press(Host::MouseButton::Middle);
    match.Step();
    match.input.MoveMouse(InputMatch::Centre);
    EXPECT_EQ(FocusMotion(), Vec3(0.f));
    match.input.Release(Host::MouseButton::Middle);
    match.Step();
}

// --- Keys and screen edges -----------------------------------------------------------------

// One frame of held keys with the pointer somewhere: the focus motion in units of one key's
// step (0.9 x Distance x the frame time), as (x, z).
TEST_F(InputControllerMouseTest, ArrowsAndScreenEdgesPanAtTheSpeedOfOneKey) {
    using K = Host::Key;
    struct Case {
        const char* name;
        std::vector<K> keys;
        Vec2 pointer;
        Vec2 motion;
    };
    const float d = 1.f / std::sqrt(2.f);
    const std::vector<Case> cases = {
        {"left", {K::LeftArrow}, InputMatch::Centre, {-1.f, 0.f}},
        {"up", {K::UpArrow}, InputMatch::Centre, {0.f, 1.f}},
        {"left and right cancel", {K::LeftArrow, K::RightArrow}, InputMatch::Centre, {0.f, 0.f}},
        {"up and right: a diagonal", {K::UpArrow, K::RightArrow}, InputMatch::Centre, {d, d}},
        {"left at the left edge", {K::LeftArrow}, {2.f, 540.f}, {-1.f, 0.f}},
        {"left at the right edge", {K::LeftArrow}, {1918.f, 540.f}, {0.f, 0.f}},
        {"x = 5.9", {}, {5.9f, 540.f}, {-1.f, 0.f}},
        {"x = 6", {}, {6.f, 540.f}, {0.f, 0.f}},
        {"x = 1914.5", {}, {1914.5f, 540.f}, {1.f, 0.f}},
        {"x = 1914", {}, {1914.f, 540.f}, {0.f, 0.f}},
        {"y = 5.9", {}, {960.f, 5.9f}, {0.f, -1.f}},
        {"y = 1074.5", {}, {960.f, 1074.5f}, {0.f, 1.f}},
        {"a corner", {}, {1.f, 1.f}, {-d, -d}},
        {"x = -1, outside", {}, {-1.f, 540.f}, {0.f, 0.f}},
        {"x = 1920, outside", {}, {1920.f, 540.f}, {0.f, 0.f}},
        {"y = 1080, outside", {}, {960.f, 1080.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match.input.MoveMouse(c.pointer);
        for (K k : c.keys) {
            match.input.Press(k);
        }
        const float step = 0.9f * Distance() * InputMatch::FrameTime;
        const Vec3 motion = FocusMotion();
        EXPECT_NEAR(motion.x, c.motion.x * step, 1e-4f);
        EXPECT_NEAR(motion.z, c.motion.y * step, 1e-4f);
        EXPECT_EQ(motion.y, 0.f);
        for (K k : c.keys) {
            match.input.Release(k);
        }
        match.input.MoveMouse(InputMatch::Centre);
        match.Step();
    }
}

TEST_F(InputControllerMouseTest, PanningRunsOnUnscaledTimeAndScalesWithTheDistance) {
    match.scene.GetTime().SetTimeScale(0.f);
    match.input.Press(Host::Key::RightArrow);
    const Vec3 before = Focus();
    match.Step(60);
    EXPECT_NEAR(Focus().x - before.x, 0.9f * 28.f, 1e-3f) << "one second at 0.9 x Distance";
    match.input.Release(Host::Key::RightArrow);
    match.Step();

    match.Rig().ZoomBy(45.f / 28.f);
    match.input.Press(Host::Key::DownArrow);
    const Vec3 zoomed = Focus();
    match.Step(30);
    EXPECT_NEAR(Focus().z - zoomed.z, -0.9f * 45.f * 0.5f, 1e-3f);
}

// The pointer rests on the left edge; none of these may scroll.
TEST_F(InputControllerMouseTest, NoEdgeScrollingWhileBoxingMiddleDraggingOrUnfocused) {
    const Vec2 edge{2.f, 540.f};

    // A left box drag that reaches the edge.
    match.input.MoveMouse(InputMatch::Centre);
    match.input.Press(Host::MouseButton::Left);
    match.Step();
    match.input.MoveMouse({500.f, 540.f});
    match.Step();
    match.input.MoveMouse(edge);
    EXPECT_EQ(FocusMotion(3), Vec3(0.f)) << "boxing";
    match.input.Release(Host::MouseButton::Left);
    match.input.MoveMouse(InputMatch::Centre);
    match.Step();

    // A middle drag held still at the edge: its press frame still scrolls, then nothing.
    match.input.MoveMouse(edge);
    match.input.Press(Host::MouseButton::Middle);
    match.Step();
    EXPECT_EQ(FocusMotion(3), Vec3(0.f)) << "middle-dragging";
    match.input.Release(Host::MouseButton::Middle);
    match.Step();
    EXPECT_LT(FocusMotion().x, 0.f) << "released: the edge scrolls again";

    match.scene.System<Host::Screen>().SetFocused(false);
    EXPECT_EQ(FocusMotion(3), Vec3(0.f)) << "unfocused";
    match.scene.System<Host::Screen>().SetFocused(true);
    EXPECT_LT(FocusMotion().x, 0.f);
}

TEST(InputControllerEdgeScrollTest, EdgeScrollingOffNeverScrollsWhileTheKeysStillPan) {
    InputMatch match(InputMatch::Options{.autoStartMining = false, .edgeScroll = false});
    match.input.MoveMouse({2.f, 2.f});
    Vec3 before = match.Rig().Focus();
    match.Step(10);
    EXPECT_EQ(match.Rig().Focus(), before);
    match.input.Press(Host::Key::UpArrow);
    before = match.Rig().Focus();
    match.Step();
    EXPECT_GT(match.Rig().Focus().z, before.z);
}

TEST(InputControllerDevicesTest, WithoutMouseOrKeyboardNothingHappensAndNothingBreaks) {
    InputMatch match(InputMatch::Options{.autoStartMining = false});
    match.input.SetMousePresent(false);
    match.input.SetKeyboardPresent(false);
    match.input.MoveMouse({2.f, 2.f});
    match.input.Press(Host::Key::LeftArrow);
    match.input.Scroll(120.f);
    match.input.Press(Host::MouseButton::Left);
    match.Selection().Set({Host::Ref<Entity>(match.Registered<Worker>()[0])});
    const Vec3 focus = match.Rig().Focus();
    match.Step(5);
    EXPECT_EQ(match.Rig().Focus(), focus);
    EXPECT_EQ(match.Rig().Distance(), 28.f);
    EXPECT_EQ(match.Selected().size(), 1u);
}
