// Drags whose end the controller does not see as a release of its own: the left button let go
// while the touch screen holds the mouse back, the mouse going away mid-drag, the middle button
// let go during a touch, and the touch screen going away under a one-finger box. Each such drag
// ends at once, selects nothing and leaves no box behind, and the next gesture starts afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/BuildingDef.h"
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

constexpr Vec2 OverDisplay{100.f, 100.f};  // the information panel
constexpr Vec2 LeftEdge{2.f, 540.f};
// A box start and end on open map, well away from the starting workers.
constexpr Vec2 BoxFrom{1500.f, 800.f};
constexpr Vec2 BoxTo{1300.f, 650.f};

class InputControllerDragEndTest : public ::testing::Test {
protected:
    InputControllerDragEndTest()
        : match(InputMatch::Options{.autoStartMining = false, .touchscreen = true}) {
        workers = match.Registered<Worker>();
        match.Selection().Set(workers);
        match.Player()->SetResources(500, 0);
        match.Step();
    }

    // Pressed at BoxFrom and dragged to BoxTo: a box is on screen.
    void StartBox() {
        ASSERT_FALSE(match.Display().IsOverUI(BoxFrom));
        ASSERT_FALSE(match.Display().IsOverUI(BoxTo));
        match.input.MoveMouse(BoxFrom);
        match.input.Press(Host::MouseButton::Left);
        match.Step();
        match.input.MoveMouse(BoxTo);
        match.Step();
        ASSERT_TRUE(match.SelectionBoxShown());
    }
    // Lets the touch hand-over run out, with the mouse still and no button changing.
    void OutlastTheTouchGuard() { match.Run(0.5f); }
    Vec3 FocusMotion(int frames) {
        const Vec3 before = match.Rig().Focus();
        match.Step(frames);
        return match.Rig().Focus() - before;
    }
    Vec2 CentreOf(const char* widget) const {
        const Host::Ref<Host::Object> object = match.scene.Find(widget);
        EXPECT_TRUE(object) << widget;
        const RectF r = object->GetComponent<Host::RectTransform>()->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    std::vector<Host::Ref<Entity>> AllWorkers() const { return {workers.begin(), workers.end()}; }
    // After a drag that ended unseen: the pointer roams with no button held and no box follows
    // it, the edge scrolls, and the supply tower's button opens the ghost for the 12 workers.
    void ExpectTheDragIsOver() {
        match.input.MoveMouse({900.f, 300.f});
        match.Step();
        EXPECT_FALSE(match.SelectionBoxShown()) << "the box follows the pointer";
        EXPECT_EQ(match.Selected(), AllWorkers());

        match.input.MoveMouse(LeftEdge);
        EXPECT_LT(FocusMotion(2).x, 0.f) << "edge scrolling is still off";
        match.input.MoveMouse(InputMatch::Centre);
        match.Step();

        const Vec2 button = CentreOf("Cmd0");
        ASSERT_TRUE(match.Display().IsOverUI(button));
        match.Click(button);
        EXPECT_TRUE(match.Placer().Active());
        EXPECT_EQ(match.Placer().Def(), match.defs.SupplyTower);
        EXPECT_EQ(match.Selected(), AllWorkers()) << "the click box-selected from the old start";
        EXPECT_FALSE(match.SelectionBoxShown());
        EXPECT_EQ(match.messages, std::vector<std::string>{});
        match.Key(Host::Key::Escape);  // cancels the ghost, keeps the selection
        ASSERT_FALSE(match.Placer().Active());
    }

    InputMatch match;
    std::vector<Host::Ref<Worker>> workers;
};

}  // namespace

// A finger on the display holds the mouse back while it is down and for 0.4 s after; a left
// release in that time ends the drag with no selection. A drag still held when the mouse is
// handled again carries on and box-selects on its release.
TEST_F(InputControllerDragEndTest, ALeftReleaseWhileTheMouseIsHeldBackEndsTheDragUnseen) {
    ASSERT_EQ(workers.size(), 12u);
    enum class Release { WhileTouching, JustAfterTheLift, AfterTheGuard };
    for (const Release r :
         {Release::WhileTouching, Release::JustAfterTheLift, Release::AfterTheGuard}) {
        SCOPED_TRACE(static_cast<int>(r));
        match.Selection().Set(workers);
        StartBox();
        match.input.FingerDown(0, OverDisplay);
        match.Step();
        if (r == Release::WhileTouching) {
            match.input.Release(Host::MouseButton::Left);
            match.Step();
            EXPECT_FALSE(match.SelectionBoxShown()) << "hidden as the release arrives";
        }
        match.input.FingerUp(0);
        match.Step();
        if (r == Release::JustAfterTheLift) {
            match.Run(0.2f);
            match.input.Release(Host::MouseButton::Left);
            match.Step();
            EXPECT_FALSE(match.SelectionBoxShown()) << "hidden as the release arrives";
        }
        OutlastTheTouchGuard();
        if (r == Release::AfterTheGuard) {
            // Held throughout: the drag goes on and its release box-selects, here nothing.
            EXPECT_TRUE(match.SelectionBoxShown());
            match.input.Release(Host::MouseButton::Left);
            match.Step();
            EXPECT_FALSE(match.SelectionBoxShown());
            EXPECT_TRUE(match.Selected().empty());
            continue;
        }
        EXPECT_EQ(match.Selected(), AllWorkers()) << "an unseen release selects nothing";
        ExpectTheDragIsOver();
    }
}

TEST_F(InputControllerDragEndTest, TheMouseGoingAwayMidDragEndsItUnseen) {
    StartBox();
    match.input.SetMousePresent(false);
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
    match.input.Release(Host::MouseButton::Left);
    match.Step();
    match.input.SetMousePresent(true);
    match.Step();
    EXPECT_EQ(match.Selected(), AllWorkers());
    ExpectTheDragIsOver();
}

// The mouse comes back with the button still down: no press was seen, so nothing resumes.
TEST_F(InputControllerDragEndTest, AMouseBackWithItsButtonStillDownStartsNothing) {
    StartBox();
    match.input.SetMousePresent(false);
    match.Step();
    match.input.SetMousePresent(true);
    match.input.MoveMouse({800.f, 500.f});
    match.Step(2);
    EXPECT_FALSE(match.SelectionBoxShown());
    match.input.Release(Host::MouseButton::Left);
    match.Step();
    EXPECT_EQ(match.Selected(), AllWorkers()) << "its release is no click either";
}

// A middle drag ends when its button is up, whichever path saw it: edge scrolling resumes at
// once, within the touch hand-over too, and the pointer pans nothing afterwards.
TEST_F(InputControllerDragEndTest, AMiddleDragEndsWhenItsButtonIsNoLongerHeld) {
    for (const bool mouseGone : {false, true}) {
        SCOPED_TRACE(mouseGone ? "mouse gone" : "released during a touch");
        match.input.MoveMouse(InputMatch::Centre);
        match.input.Press(Host::MouseButton::Middle);
        match.Step();
        match.input.MoveMouse(InputMatch::Centre + Vec2(0.f, 80.f));
        match.Step();
        if (mouseGone) {
            match.input.SetMousePresent(false);
            match.input.Release(Host::MouseButton::Middle);
            match.Step();
            match.input.SetMousePresent(true);
        } else {
            match.input.FingerDown(0, OverDisplay);
            match.Step();
            match.input.Release(Host::MouseButton::Middle);
            match.Step();
            match.input.FingerUp(0);
        }
        match.input.MoveMouse(LeftEdge);
        match.Step();
        // Within 0.4 s of the lift, or just back: only the edge can move the camera.
        const Vec3 motion = FocusMotion(2);
        EXPECT_LT(motion.x, 0.f) << "edge scrolling is back";
        EXPECT_EQ(motion.z, 0.f);
        match.input.MoveMouse(InputMatch::Centre);
        OutlastTheTouchGuard();
        match.input.MoveMouse(InputMatch::Centre + Vec2(0.f, -200.f));
        EXPECT_EQ(FocusMotion(2), Vec3(0.f)) << "no pan without the button";
    }
}

// The touch screen goes away under a finger's box: the box goes, nothing is selected, and the
// gesture is over, so the screen's return neither selects nor continues it.
TEST_F(InputControllerDragEndTest, TheTouchScreenGoingAwayMidBoxEndsTheGesture) {
    match.input.FingerDown(0, BoxFrom);
    match.Step();
    match.input.FingerMove(0, BoxTo);
    match.Step();
    ASSERT_TRUE(match.SelectionBoxShown());
    match.input.SetTouchscreenPresent(false);
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
    match.input.FingerUp(0);
    match.Step();
    match.input.SetTouchscreenPresent(true);
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
    EXPECT_EQ(match.Selected(), AllWorkers());

    // A new finger starts a gesture of its own: a tap on a mineral patch with units selected
    // sends the workers there instead of box-selecting from the old start.
    const Host::Ref<ResourceNode> patch = match.Nodes(ResourceType::Minerals)[0];
    match.input.FingerDown(0, match.ScreenOf(*patch, 0.5f));
    match.Step();
    EXPECT_FALSE(match.SelectionBoxShown());
    match.input.FingerUp(0);
    match.Step();
    EXPECT_EQ(match.Selected(), AllWorkers());
    int gathering = 0;
    for (const Host::Ref<Worker>& w : workers) {
        gathering += w->Node() == patch ? 1 : 0;
    }
    EXPECT_EQ(gathering, 12);
}
