/*
 * Plays mouse and touch input into a UI scene and checks which buttons click, in which frame, and
 * what tint they show. Input set on ui.input takes effect when a frame runs, so the tests
 * alternate between the two. MakeButton ties a button to a Clickable that counts its clicks, and
 * ClickProbe records the count as seen from an update, which shows the order of dispatch and
 * updates within a frame.
 */
#include <gtest/gtest.h>

#include "UiScene.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

using namespace VellmoorApp::Host;
using VellmoorApp::Host::Testing::UiScene;

namespace {

struct Clickable {
    Ref<Object> object;
    Ref<Image> image;
    Ref<Button> button;
    int clicks = 0;
};

// A button with an image as its target graphic, lower-left corner at `at`, 100 by 50 units.
void MakeButton(UiScene& ui, Clickable& c, Vec2 at, Ref<Object> parent = {}) {
    c.object = ui.AddBox("Button", at, {100, 50}, parent);
    c.image = c.object->AddComponent<Image>();
    c.button = c.object->AddComponent<Button>();
    c.button->SetTargetGraphic(c.image);
    // The handler keeps a reference to c, so the Clickable must stay alive and in place for as
    // long as the button can be clicked.
    c.button->OnClick().Subscribe([&c] { ++c.clicks; });
}

// Counts, in its update, the clicks seen so far: clicks are dispatched before the updates.
class ClickProbe final : public Component {
public:
    // Has to be set before the first frame, since Update reads through it without a check.
    const int* clicks = nullptr;
    // -1 tells an update that never ran from one that saw no clicks.
    int seen = -1;

protected:
    void Update() override { seen = *clicks; }
};

}  // namespace

TEST(EventSystem, PressAndReleaseOnOneButtonClicks) {
    struct Case {
        const char* name;
        Vec2 press, release;
        int clicks;
    };
    // The button spans 100 to 200 in x and 100 to 150 in y. The edge case presses and releases on
    // two opposite corners, so the border counts as inside.
    const Case cases[] = {
        {"on the button", {150, 125}, {160, 130}, 1},
        {"on its edge", {100, 100}, {200, 150}, 1},
        {"pressed on it, released off it", {150, 125}, {400, 400}, 0},
        {"pressed off it, released on it", {400, 400}, {150, 125}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        Clickable b;
        MakeButton(ui, b, {100, 100});
        ui.input.MoveMouse(c.press);
        ui.input.Press(MouseButton::Left);
        // A frame after each step lets the press, the move and the release be handled one at a
        // time.
        ui.Frame();
        ui.input.MoveMouse(c.release);
        ui.Frame();
        ui.input.Release(MouseButton::Left);
        ui.Frame();
        EXPECT_EQ(b.clicks, c.clicks);
    }
}

TEST(EventSystem, PressAndReleaseWithinOneFrameClickOnceBeforeTheUpdates) {
    UiScene ui;
    Clickable b;
    MakeButton(ui, b, {100, 100});
    auto probe = ui.scene.CreateObject("Probe")->AddComponent<ClickProbe>();
    probe->clicks = &b.clicks;
    ui.Frame();
    ui.input.MoveMouse({150, 125});
    ui.input.Press(MouseButton::Left);
    ui.input.Release(MouseButton::Left);
    ui.Frame();  // the press; the release waits for the next frame
    EXPECT_EQ(b.clicks, 0);
    ui.Frame();
    EXPECT_EQ(b.clicks, 1);
    // The probe saw the click in the very frame that dispatched it; had updates run first, it
    // would still hold 0.
    EXPECT_EQ(probe->seen, 1);
    ui.Frame();
    // One more frame shows that the held-back release is used up and not played again.
    EXPECT_EQ(b.clicks, 1);
}

TEST(EventSystem, OnlyPressTargetsCatchPressesAndLaterSiblingsAreOnTop) {
    UiScene ui;
    Clickable b;
    MakeButton(ui, b, {100, 100});
    // A label over the button lets presses through; its caption is one.
    auto caption = ui.AddBox("Caption", {0, 0}, {100, 50}, b.object);
    caption->AddComponent<Text>()->SetText("OK");
    // Added after the button under the same canvas, so it lies on top of it.
    auto label = ui.AddBox("Label", {100, 100}, {100, 50});
    label->AddComponent<Text>()->SetText("over");
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 1);

    // A panel that is no press target, over it, lets presses through too.
    auto glass = ui.AddBox("Glass", {100, 100}, {100, 50});
    glass->AddComponent<Image>()->SetRaycastTarget(false);
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 2);

    // A press target over it takes the press and clicks nothing.
    auto cover = ui.AddBox("Cover", {100, 100}, {50, 50});
    // An Image catches presses unless told otherwise. This one covers x from 100 to 150, so the
    // click at 120 is swallowed and the one at 180 reaches the uncovered half.
    cover->AddComponent<Image>();
    ui.Click({120, 125});
    EXPECT_EQ(b.clicks, 2);
    ui.Click({180, 125});
    EXPECT_EQ(b.clicks, 3);

    // Under a button, a press target changes nothing: the button stays on top.
    Clickable top;
    MakeButton(ui, top, {300, 100});
    auto under = ui.AddBox("Under", {0, 0}, {100, 50}, top.object);
    (void)under;
    ui.Click({350, 125});
    EXPECT_EQ(top.clicks, 1);
}

TEST(EventSystem, HiddenButtonsAndCanvasesWithoutRayCasterCatchNothing) {
    UiScene ui;
    auto panel = ui.AddBox("Panel", {0, 0}, {500, 500});
    Clickable b;
    MakeButton(ui, b, {100, 100}, panel);
    // The button itself stays active; the hidden parent alone has to keep it from clicking.
    panel->SetActive(false);
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 0);
    panel->SetActive(true);
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 1);
    b.button->SetInteractable(false);
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 1);
    // Made interactable again first, so that the disabled raycaster is the sole reason for the
    // missing click below.
    b.button->SetInteractable(true);
    ui.canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 1);
}

TEST(EventSystem, TouchesClickLikeTheMouseOnePerFinger) {
    UiScene ui;
    ui.input.SetMousePresent(false);
    ui.input.SetTouchscreenPresent(true);
    Clickable left, right;
    MakeButton(ui, left, {100, 100});
    MakeButton(ui, right, {300, 100});
    ui.input.FingerDown(1, {150, 125});
    ui.input.FingerDown(2, {350, 125});
    ui.Frame();
    EXPECT_EQ(left.button->GetState(), Button::State::Pressed);
    ui.input.FingerUp(1);
    // Moves the second finger off its button, which spans 300 to 400 in x, while it is still down.
    // The button drops its pressed look, and the release out there does not click.
    ui.input.FingerMove(2, {600, 400});
    ui.Frame();
    EXPECT_EQ(right.button->GetState(), Button::State::Normal);  // pressed, but not over it
    ui.input.FingerUp(2);
    ui.Frame();
    EXPECT_EQ(left.clicks, 1);
    EXPECT_EQ(right.clicks, 0);
    // A tap within one frame.
    ui.input.FingerDown(3, {350, 125});
    ui.input.FingerUp(3);
    // As with the mouse, a tap inside one frame needs two: the press now, the release in the next.
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(right.clicks, 1);
}

TEST(EventSystem, TheTargetGraphicShowsHoverAndPress) {
    UiScene ui;
    Clickable b;
    MakeButton(ui, b, {100, 100});
    const Button::Colors colors = b.button->GetColors();
    // Starts well outside the button, so the first tint is the one without hover.
    ui.input.MoveMouse({500, 500});
    ui.Frame();
    EXPECT_EQ(b.image->Tint(), colors.normal);
    ui.input.MoveMouse({150, 125});
    ui.Frame();
    EXPECT_EQ(b.image->Tint(), colors.highlighted);
    ui.input.Press(MouseButton::Left);
    ui.Frame();
    EXPECT_EQ(b.image->Tint(), colors.pressed);
    // The quad has exactly the tint's colour because an image's own colour, left at its default,
    // does not alter it.
    EXPECT_EQ(ui.Draw().quads.at(0).color, colors.pressed);
    ui.input.Release(MouseButton::Left);
    ui.Frame();
    // The pointer is still over the button, so a release leads back to the hover colour, not to
    // the normal one.
    EXPECT_EQ(b.image->Tint(), colors.highlighted);
    ui.input.MoveMouse({500, 500});
    ui.Frame();
    EXPECT_EQ(b.image->Tint(), colors.normal);
    b.button->SetInteractable(false);
    // No frame runs in between: the disabled tint is applied by the setter itself.
    EXPECT_EQ(b.image->Tint(), colors.disabled);
}

TEST(EventSystem, OnlyTheCurrentEventSystemDispatches) {
    UiScene ui;
    Clickable b;
    MakeButton(ui, b, {100, 100});
    auto second = ui.scene.CreateObject("Second");
    second->AddComponent<EventSystem>();
    // The second system is complete, with its own input module, so if both were to dispatch, a
    // single click would be counted twice.
    second->AddComponent<PointerInputModule>();
    EventSystem* first = EventSystem::Current(ui.scene);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetObject(), ui.scene.Find("EventSystem").Get());
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 1);

    // With the first hidden, the second takes over.
    ui.scene.Find("EventSystem")->SetActive(false);
    // Current is asked again after each change, because the answer depends on which systems are
    // active at that moment.
    EXPECT_EQ(&EventSystem::Current(ui.scene)->GetObject(), second.Get());
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 2);
    second->SetActive(false);
    // With both hidden there is no current system, and the click that follows must pass without
    // effect.
    EXPECT_EQ(EventSystem::Current(ui.scene), nullptr);
    ui.Click({150, 125});
    EXPECT_EQ(b.clicks, 2);
}
