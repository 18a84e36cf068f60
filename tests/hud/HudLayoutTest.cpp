/*
 * Checks where the display's widgets land on screen, what counts as being over it, how its
 * placement buttons act and which event system it uses. Layout tests look widgets up by path below
 * the canvas and compare their screen rectangles with fixed pixels or with canvas units times the
 * scale. Screen size, platform and resources are set before MakeHud. The placement panel follows
 * the placer only at a refresh, so tests call Refresh before expecting it, and some check the
 * state in between on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "host/core/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/PointerInputModule.h"
#include "host/ui/UiSystem.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using VellmoorApp::Rts::Testing::HudFixture;

namespace {

// One row of the layout table. The rectangle is a function because many widgets hang on the top,
// right or middle of a canvas whose size in units changes with the screen.
struct Expected {
    std::vector<const char*> path;
    // Expected rectangle in canvas units, from the canvas size (w, h) in units.
    std::function<RectF(float w, float h)> units;
};

// Turns edges into the position and size that RectF holds: R(10, 10, 430, 166) is 420 wide and 156
// high.
RectF R(float x0, float y0, float x1, float y1) {
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every widget of the display with the rectangle it must have.
std::vector<Expected> Widgets() {
    // y runs up from the bottom, so h - 36 to h is a strip along the top. Children are in canvas
    // units too, not relative to their panel: Info is InfoPanel less 10 at the sides and 5 above
    // and below.
    std::vector<Expected> list = {
        {{"SelectionBox"}, [](float w, float h) { return R(0, 0, w, h); }},
        {{"TopBar"}, [](float w, float h) { return R(0, h - 36, w, h); }},
        {{"TopBar", "Resources"}, [](float w, float h) { return R(10, h - 31, w - 10, h - 5); }},
        {{"TopBar", "Hint"}, [](float w, float h) { return R(10, h - 31, w - 10, h - 5); }},
        {{"Message"}, [](float w, float h) { return R(w / 2 - 350, h - 80, w / 2 + 350, h - 48); }},
        {{"InfoPanel"}, [](float, float) { return R(10, 10, 430, 166); }},
        {{"InfoPanel", "Info"}, [](float, float) { return R(20, 15, 420, 161); }},
        {{"CommandPanel"}, [](float w, float) { return R(w - 492, 10, w - 10, 166); }},
        {{"PlacePanel"}, [](float w, float) { return R(w / 2 - 180, 178, w / 2 + 180, 290); }},
        {{"PlacePanel", "PlaceText"},
         [](float w, float) { return R(w / 2 - 170, 183, w / 2 + 170, 285); }},
        {{"PlacePanel", "Confirm"},
         [](float w, float) { return R(w / 2 - 170, 186, w / 2 - 5, 242); }},
        {{"PlacePanel", "Confirm", "Label"},
         [](float w, float) { return R(w / 2 - 160, 191, w / 2 - 15, 237); }},
        {{"PlacePanel", "Cancel"},
         [](float w, float) { return R(w / 2 + 5, 186, w / 2 + 170, 242); }},
    };
    static const char* names[] = {"Cmd0", "Cmd1", "Cmd2", "Cmd3", "Cmd4", "Cmd5"};
    for (int i = 0; i < 6; ++i) {
        // Columns are 158 apart (150 wide, 8 between) and rows 74 apart (66 high, 8 between), with
        // Cmd0 to Cmd2 in the upper row. Cmd4 is column 1 of the lower row: x = 8 + 158 = 166, y =
        // 8.
        const float x = static_cast<float>(8 + 158 * (i % 3));
        const float y = static_cast<float>(8 + 74 * (1 - i / 3));
        // x and y are captured by value because the function is called long after this turn of the
        // loop has ended.
        list.push_back({{"CommandPanel", names[i]}, [x, y](float w, float) {
                            return R(w - 492 + x, 10 + y, w - 492 + x + 150, 10 + y + 66);
                        }});
        // The label lies 10 inside the button at the sides and 5 above and below, hence 15 + y up
        // to 10 + y + 61.
        list.push_back({{"CommandPanel", names[i], "Label"}, [x, y](float w, float) {
                            return R(w - 492 + x + 10, 15 + y, w - 492 + x + 140, 10 + y + 61);
                        }});
    }
    return list;
}

// Adds a lookup by vector, since the fixture's Pixels takes an initializer_list, which cannot be
// made from a path kept in a table.
class HudLayoutTest : public HudFixture {
protected:
    // Needs MakeHud first and a path whose names all exist. Hidden widgets are measured too: the
    // placement panel is inactive while its rectangle is compared.
    RectF PixelsAt(const std::vector<const char*>& path) const {
        Host::Ref<Host::Object> o = hud->GetObject().FindChild("Canvas");
        for (const char* name : path) {
            o = o->FindChild(name);
        }
        return o->GetComponent<Host::RectTransform>()->ScreenRect();
    }
};

// Compares edges rather than position and size, so tol bounds the error of each edge on its own.
void ExpectRect(const RectF& actual, const RectF& expected, float tol) {
    EXPECT_NEAR(actual.XMin(), expected.XMin(), tol);
    EXPECT_NEAR(actual.YMin(), expected.YMin(), tol);
    EXPECT_NEAR(actual.XMax(), expected.XMax(), tol);
    EXPECT_NEAR(actual.YMax(), expected.YMax(), tol);
}

}  // namespace

TEST_F(HudLayoutTest, RectanglesAtTheReferenceResolution) {
    MakeHud();
    struct Case {
        std::vector<const char*> path;
        RectF pixels;
    };
    // One unit is one pixel here. The numbers are written out instead of taken from Widgets(), so
    // a slip in its formulas cannot pass in both tests. For the label of Cmd5, the left edge is
    // 788 + 324 + 10 = 1122.
    const Case cases[] = {
        {{"TopBar"}, R(0, 684, 1280, 720)},
        {{"Message"}, R(290, 640, 990, 672)},
        {{"InfoPanel"}, R(10, 10, 430, 166)},
        {{"InfoPanel", "Info"}, R(20, 15, 420, 161)},
        {{"CommandPanel"}, R(788, 10, 1270, 166)},
        {{"CommandPanel", "Cmd0"}, R(796, 92, 946, 158)},
        {{"CommandPanel", "Cmd2"}, R(1112, 92, 1262, 158)},
        {{"CommandPanel", "Cmd4"}, R(954, 18, 1104, 84)},
        {{"CommandPanel", "Cmd5", "Label"}, R(1122, 23, 1252, 79)},
        {{"PlacePanel"}, R(460, 178, 820, 290)},
        {{"PlacePanel", "PlaceText"}, R(470, 183, 810, 285)},
        {{"PlacePanel", "Confirm"}, R(470, 186, 635, 242)},
        {{"PlacePanel", "Cancel"}, R(645, 186, 810, 242)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.back());
        ExpectRect(PixelsAt(c.path), c.pixels, 1e-3f);
    }
}

TEST_F(HudLayoutTest, RectanglesScaleWithTheScreen) {
    struct Screen {
        int w, h;
        float scale;
    };
    // The last screen has another aspect ratio. Its scale is sqrt(2400 / 1280 * 1080 / 720) =
    // sqrt(2.8125), about 1.677, which makes the canvas about 1431 by 644 units.
    const Screen screens[] = {
        {1280, 720, 1.f}, {1920, 1080, 1.5f}, {2560, 1440, 2.f}, {2400, 1080, 1.6770510f}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        SetScreen(s.w, s.h);
        MakeHud();
        const float w = static_cast<float>(s.w) / s.scale;
        const float h = static_cast<float>(s.h) / s.scale;
        for (const Expected& widget : Widgets()) {
            SCOPED_TRACE(widget.path.back());
            const RectF u = widget.units(w, h);
            // The tolerance grows with the scale because the same error in units covers more
            // pixels.
            ExpectRect(PixelsAt(widget.path),
                       {u.x * s.scale, u.y * s.scale, u.width * s.scale, u.height * s.scale},
                       2e-3f * s.scale);
        }
        // The step lets the destruction finish before the next display is made for another screen
        // size.
        scene.Destroy(hud->GetObject());
        UiStep();
    }
}

TEST_F(HudLayoutTest, WideScreenKeepsTheCornerMargins) {
    SetScreen(2400, 1080);
    MakeHud();
    const float s = std::sqrt(2400.f / 1280.f * 1080.f / 720.f);
    const RectF canvas = hud->GetObject().FindChild("Canvas")->GetComponent<Host::Canvas>()->Rect();
    EXPECT_NEAR(canvas.width, 1431.08f, 0.01f);
    EXPECT_NEAR(canvas.height, 643.99f, 0.01f);
    ExpectRect(PixelsAt({"InfoPanel"}), R(10 * s, 10 * s, 430 * s, 166 * s), 1e-2f);
    // Margins are taken from the right edge of the screen: 492 * 1.677 is about 825, so the
    // panel's left edge lies near pixel 1575.
    ExpectRect(PixelsAt({"CommandPanel"}), R(2400 - 492 * s, 10 * s, 2400 - 10 * s, 166 * s),
               1e-2f);
}

TEST_F(HudLayoutTest, BuiltHiddenEmptyAndWithTheDesktopOrMobileHint) {
    MakeHud();
    // No frame has run yet, so everything up to the second display is the state MakeHud itself
    // leaves.
    EXPECT_EQ(hud->GetObject().Name(), "Hud");
    EXPECT_EQ(hud->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(Widget({"SelectionBox"})->ActiveSelf());
    EXPECT_FALSE(Widget({"PlacePanel"})->ActiveSelf());
    EXPECT_EQ(TextOf({"Message"}), "");
    EXPECT_EQ(TextOf({"TopBar", "Hint"}),
              "LMB: select   RMB: command   MMB drag / arrows: pan   Wheel: zoom");
    EXPECT_EQ(TextOf({"PlacePanel", "Confirm", "Label"}), "Build");
    EXPECT_EQ(TextOf({"PlacePanel", "Cancel", "Label"}), "Cancel");
    EXPECT_EQ(Widget({"PlacePanel", "Confirm"})->GetComponent<Host::Image>()->Color(),
              (Rgba{0.2f, 0.55f, 0.3f, 0.95f}));
    EXPECT_EQ(Widget({"PlacePanel", "Cancel"})->GetComponent<Host::Image>()->Color(),
              (Rgba{0.6f, 0.25f, 0.25f, 0.95f}));
    EXPECT_EQ(Widget({"TopBar"})->GetComponent<Host::Image>()->Color(), (Rgba{0, 0, 0, 0.55f}));
    // Only button backgrounds catch presses.
    EXPECT_FALSE(Widget({"InfoPanel"})->GetComponent<Host::Image>()->RaycastTarget());
    EXPECT_FALSE(Widget({"SelectionBox"})->GetComponent<Host::Image>()->RaycastTarget());
    EXPECT_TRUE(Cmd(0)->GetComponent<Host::Image>()->RaycastTarget());
    EXPECT_FALSE(Cmd(0)->FindChild("Label")->GetComponent<Host::Text>()->RaycastTarget());
    // The first refresh ran: resources are on the top line.
    EXPECT_EQ(TextOf({"TopBar", "Resources"}).rfind("Minerals 1000", 0), 0u);

    scene.Destroy(hud->GetObject());
    UiStep();
    // Set before the second MakeHud, since its hint is checked straight after creation with no
    // frame in between.
    scene.System<Host::Screen>().SetMobilePlatform(true);
    MakeHud();
    EXPECT_EQ(TextOf({"TopBar", "Hint"}),
              "Tap: select/command   Drag: box select   2 fingers: pan + zoom");
}

TEST_F(HudLayoutTest, IsOverUI) {
    MakeHud();
    // (640, 656) lies on the message, which does not count. (5, 710) is left of the bar's texts
    // but inside the bar, and (1200, 30) is where Cmd5 would be. (640, 230) falls in the gap
    // between Confirm and Cancel, so it tests the panel and not a button.
    const Vec2 messageLine{640, 656}, hintHalf{1200, 700}, leftOfBar{5, 710}, info{20, 20},
        hiddenCmd{1200, 30}, map{640, 400}, placeArea{640, 230};
    EXPECT_FALSE(hud->IsOverUI(messageLine));
    EXPECT_TRUE(hud->IsOverUI(hintHalf));
    EXPECT_TRUE(hud->IsOverUI(leftOfBar));
    EXPECT_TRUE(hud->IsOverUI(info));
    EXPECT_EQ(ShownCmds(), 0);
    EXPECT_TRUE(hud->IsOverUI(hiddenCmd));  // a hidden button still counts through its panel
    EXPECT_FALSE(hud->IsOverUI(map));
    EXPECT_FALSE(hud->IsOverUI(placeArea));

    // The placement area counts only while the placer is active and the panel is shown. Begin and
    // Cancel change the placer at once and the panel follows at the refresh, so both states in
    // between give false.
    placer->Begin(defs.SupplyTower);
    EXPECT_FALSE(hud->IsOverUI(placeArea));  // placing, but the panel is not shown yet
    Refresh();
    EXPECT_TRUE(hud->IsOverUI(placeArea));
    placer->Cancel();
    EXPECT_TRUE(Widget({"PlacePanel"})->ActiveSelf());
    EXPECT_FALSE(hud->IsOverUI(placeArea));  // before the refresh hides it
    Refresh();
    EXPECT_FALSE(Widget({"PlacePanel"})->ActiveSelf());

    // With the display's object hidden nothing counts.
    hud->GetObject().SetActive(false);
    EXPECT_FALSE(hud->IsOverUI(info));
}

TEST_F(HudLayoutTest, SelectionRectCoversThePixelsWhateverTheScale) {
    SetScreen(1000, 500);
    MakeHud();
    // Pixels become fractions of the screen: x from 100 / 1000 to 300 / 1000, y from 50 / 500 to
    // 150 / 500. With both offsets zero the canvas scale, about 0.74 here, has no effect.
    hud->SetSelectionRect(RectF{100, 50, 200, 100});
    const Host::Ref<Host::Object> box = Widget({"SelectionBox"});
    const auto rt = box->GetComponent<Host::RectTransform>();
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_NEAR(rt->AnchorMin().x, 0.1f, 1e-6f);
    EXPECT_NEAR(rt->AnchorMin().y, 0.1f, 1e-6f);
    EXPECT_NEAR(rt->AnchorMax().x, 0.3f, 1e-6f);
    EXPECT_NEAR(rt->AnchorMax().y, 0.3f, 1e-6f);
    EXPECT_EQ(rt->OffsetMin(), Vec2(0.f));
    EXPECT_EQ(rt->OffsetMax(), Vec2(0.f));
    ExpectRect(rt->ScreenRect(), R(100, 50, 300, 150), 1e-3f);

    // Drawn first, under every panel and text.
    const Host::UiDrawList& list = Host::UiSystem::Of(scene).BuildDrawList(scene);
    ASSERT_FALSE(list.quads.empty());
    EXPECT_EQ(list.quads[0].color, (Rgba{0.3f, 1.f, 0.3f, 0.2f}));
    ExpectRect(list.quads[0].rect, R(100, 50, 300, 150), 1e-3f);

    hud->SetSelectionRect(std::nullopt);
    EXPECT_FALSE(box->ActiveSelf());
    // Once the box is inactive its quad leaves the list and something else is drawn first.
    EXPECT_NE(Host::UiSystem::Of(scene).BuildDrawList(scene).quads[0].color,
              (Rgba{0.3f, 1.f, 0.3f, 0.2f}));
}

TEST_F(HudLayoutTest, OneEventSystemForTwoDisplaysAndNoneWhereOneIsActive) {
    // Counts by component and not by name, so an event system under another name would be found
    // too.
    const auto count = [this] {
        int n = 0;
        for (const auto& o : scene.Objects()) {
            n += o->GetComponent<Host::EventSystem>() ? 1 : 0;
        }
        return n;
    };
    MakeHud();
    const Host::Ref<Hud> first = hud;
    // This replaces hud, so first keeps the earlier display for the comparison at the end.
    MakeHud();
    EXPECT_EQ(count(), 1);
    const Host::Ref<Host::Object> es = scene.Find("EventSystem");
    ASSERT_TRUE(es);
    EXPECT_EQ(es->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(es->GetComponent<Host::PointerInputModule>());
    int canvases = 0;
    for (const auto& o : scene.Objects()) {
        canvases += o->Name() == "Canvas" && o->GetComponent<Host::Canvas>() ? 1 : 0;
    }
    EXPECT_EQ(canvases, 2);
    EXPECT_NE(first.Get(), hud.Get());
}

TEST_F(HudLayoutTest, AnExistingEventSystemIsReused) {
    Host::Ref<Host::Object> mine = scene.CreateObject("My events");
    mine->AddComponent<Host::EventSystem>();
    mine->AddComponent<Host::PointerInputModule>();
    MakeHud();
    // A display names the event system it makes "EventSystem", as the test above shows, so finding
    // none means none was added.
    EXPECT_FALSE(scene.Find("EventSystem"));
    EXPECT_EQ(&Host::EventSystem::Current(scene)->GetObject(), mine.Get());
}

TEST_F(HudLayoutTest, PlacementButtons) {
    MakeHud();
    const std::size_t before = messages.size();
    // Idle: "Build" posts nothing (pressed in the moment before a refresh hides the panel),
    // "Cancel" is harmless.
    placer->Begin(defs.SupplyTower);
    // The refresh shows the panel, and cancelling right after it leaves the button on screen with
    // the placer idle.
    Refresh();
    placer->Cancel();
    ClickOn(Widget({"PlacePanel", "Confirm"}));
    EXPECT_EQ(messages.size(), before);
    EXPECT_FALSE(placer->Active());

    // A refused confirmation posts its message and keeps the ghost up; "Cancel" ends it.
    SpawnWorker({-30, 0, -25});
    placer->Begin(defs.SupplyTower);
    Refresh();
    ClickOn(Widget({"PlacePanel", "Confirm"}));
    ASSERT_EQ(messages.size(), before + 1);  // no worker selected
    // Compared with the last posted message instead of a fixed text, so the test does not depend
    // on the wording.
    EXPECT_EQ(TextOf({"Message"}), messages.back());
    EXPECT_TRUE(placer->Active());
    ClickOn(Widget({"PlacePanel", "Cancel"}));
    EXPECT_FALSE(placer->Active());
}

TEST_F(HudLayoutTest, MessageListenerGoesWithTheDisplay) {
    // Taken before the display exists, so listeners that are already there do not matter.
    const std::size_t base = world->MessagePosted().ListenerCount();
    MakeHud();
    EXPECT_EQ(world->MessagePosted().ListenerCount(), base + 1);
    scene.Destroy(hud->GetObject());
    UiStep();
    // The handle is not reset by the test; a Ref to a destroyed component tests false.
    EXPECT_FALSE(hud);
    EXPECT_EQ(world->MessagePosted().ListenerCount(), base);
    world->Post("after");  // reaches no destroyed display
}

TEST_F(HudLayoutTest, AnInactiveEventSystemIsNotReused) {
    Host::Ref<Host::Object> idle = scene.CreateObject("Idle events");
    idle->AddComponent<Host::EventSystem>();
    idle->SetActive(false);
    MakeHud();
    const Host::Ref<Host::Object> made = scene.Find("EventSystem");
    ASSERT_TRUE(made);
    EXPECT_EQ(&Host::EventSystem::Current(scene)->GetObject(), made.Get());
}

TEST_F(HudLayoutTest, TheDrawListShowsTheResourceLineWithItsSupplyColour) {
    // Set before MakeHud because the resource line is filled as the display is made and no frame
    // runs before drawing. With 15 of 15 used, the supply figures are expected in red.
    player->SetResources(50, 0);
    player->AddSupplyCap(15);
    player->UseSupply(15);
    MakeHud();
    // Only the top bar's texts: hide the rest.
    for (const char* name : {"InfoPanel", "CommandPanel", "Message"}) {
        Widget({name})->SetActive(false);
    }
    Widget({"TopBar", "Hint"})->SetActive(false);
    const Host::UiDrawList& list = Host::UiSystem::Of(scene).BuildDrawList(scene);
    ASSERT_FALSE(list.quads.empty());
    EXPECT_EQ(list.quads[0].color, (Rgba{0, 0, 0, 0.55f}));  // the bar under its text
    int white = 0, red = 0;
    // Starts after the bar's own quad. A glyph in neither colour is added to neither total, so the
    // exact counts below would miss it only if the text had grown as well.
    for (std::size_t i = 1; i < list.quads.size(); ++i) {
        const Host::UiQuad& q = list.quads[i];
        EXPECT_EQ(q.kind, Host::UiQuadKind::Glyph);
        EXPECT_GE(q.rect.y, 684.f - 4.f);  // within the bar, give or take a descender
        white += q.color == Rgba{1, 1, 1, 1};
        red += q.color == Rgba{1.f, 0x70 / 255.f, 0x70 / 255.f, 1.f};
    }
    EXPECT_EQ(red, 5);  // "15/15"
    // "Minerals 50     Gas 0     Supply": every letter and digit but the spaces.
    EXPECT_EQ(white, 8 + 2 + 3 + 1 + 6);
    EXPECT_NE(list.atlas, nullptr);
}

TEST_F(HudLayoutTest, AFingerPressesTheButtonsToo) {
    // With the mouse absent, the press can only come from the finger.
    input.SetMousePresent(false);
    input.SetTouchscreenPresent(true);
    scene.System<Host::Screen>().SetMobilePlatform(true);
    MakeHud();
    SpawnWorker({-30, 0, -25});
    placer->Begin(defs.SupplyTower);
    Refresh();
    const RectF cancel = Pixels({"PlacePanel", "Cancel"});
    input.FingerDown(0, {cancel.x + 20, cancel.y + 20});
    // Down and up each get a frame of their own, as in ClickAt, so the press is processed before
    // the release.
    UiStep();
    input.FingerUp(0);
    UiStep();
    EXPECT_FALSE(placer->Active());
}
