/*
 * Checks UI layout from the screen down to the quads, with worked-out numbers. A canvas turns the
 * screen size into a scale and a rectangle in units, each RectTransform is placed inside its
 * parent's rectangle, and the images become quads in hierarchy order. The origin is the lower
 * left. A UiScene made without a size has a 1280 by 720 screen and a scale of 1, so units and
 * pixels agree there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiScene.h"
#include "host/ui/Image.h"

using namespace VellmoorApp::Host;
using VellmoorApp::Host::Testing::UiScene;

namespace {

// Takes two opposite corners, unlike the RectF braces used further down, which take a corner, a
// width and a height.
void ExpectRect(const RectF& r, float x0, float y0, float x1, float y1, float tol = 1e-3f) {
    EXPECT_NEAR(r.XMin(), x0, tol);
    EXPECT_NEAR(r.YMin(), y0, tol);
    EXPECT_NEAR(r.XMax(), x1, tol);
    EXPECT_NEAR(r.YMax(), y1, tol);
}

}  // namespace

TEST(CanvasScale, BlendsWidthAndHeightOnALogScale) {
    struct Case {
        float w, h, match, scale;
    };
    // The scale is the width ratio to the power 1 - match times the height ratio to the power
    // match. At 2400 by 1080 the ratios to 1280 by 720 are 1.875 and 1.5; match 0 gives the first,
    // match 1 the second, and 0.5 the root of their product, about 1.677. At 640 by 720 a plain
    // average would give 0.75 instead of 0.707.
    const Case cases[] = {
        {1280, 720, 0.5f, 1.f},
        {1920, 1080, 0.5f, 1.5f},
        {2560, 1440, 0.5f, 2.f},
        {2400, 1080, 0.5f, std::sqrt(1.875f * 1.5f)},
        {2400, 1080, 0.f, 1.875f},
        {2400, 1080, 1.f, 1.5f},
        {640, 720, 0.5f, std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        EXPECT_NEAR(Canvas::ScaleFor({c.w, c.h}, {1280.f, 720.f}, c.match), c.scale, 1e-5f);
    }
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({1920, 1080}, {1280.f, 720.f}, 0.5f), 1.5f);
}

TEST(CanvasScale, CanvasMeasuresTheScreenInUnits) {
    UiScene ui(2400, 1080);
    EXPECT_NEAR(ui.canvas->ScaleFactor(), 1.677051f, 1e-5f);
    // The screen divided by the scale: 2400 / 1.677051 = 1431.084 and 1080 / 1.677051 = 643.988.
    // The wider tolerance covers the rounded numbers.
    ExpectRect(ui.canvas->Rect(), 0, 0, 1431.084f, 643.988f, 1e-2f);
    ui.canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    ui.canvas->SetConstantScaleFactor(2.f);
    // The reference size no longer plays a part: 2400 / 2 = 1200 and 1080 / 2 = 540.
    ExpectRect(ui.canvas->Rect(), 0, 0, 1200, 540);
}

TEST(RectTransform, PlacesByAnchorsPivotPositionAndSize) {
    const RectF parent{0, 0, 1280, 720};
    struct Case {
        const char* name;
        Vec2 aMin, aMax, pivot, pos, size;
        float x0, y0, x1, y1;
    };
    // The size is the span between the anchors plus the size delta, and the pivot sits at the
    // anchor point plus the position. For "lower right" the right edge is 1280 - 10 = 1270 and the
    // left one 1270 - 482 = 788. For the stretched one the width is 1280 - 20 = 1260, centred, so
    // 10 to 1270.
    const Case cases[] = {
        {"top bar: stretched across, pinned to the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 36},
         0,
         684,
         1280,
         720},
        {"centred below the top",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 1},
         {0, -48},
         {700, 32},
         290,
         640,
         990,
         672},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {420, 156}, 10, 10, 430, 166},
        {"lower right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {482, 156}, 788, 10, 1270, 166},
        {"stretched with a size delta",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         10,
         5,
         1270,
         715},
        {"stretched pivot does not move it",
         {0, 0},
         {1, 1},
         {0, 1},
         {0, 0},
         {0, 0},
         0,
         0,
         1280,
         720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        auto o = ui.Add("r", c.aMin, c.aMax, c.pivot, c.pos, c.size);
        // Place is given the parent rectangle directly, so the result does not rest on the canvas
        // of the scene.
        ExpectRect(o->GetComponent<RectTransform>()->Place(parent), c.x0, c.y0, c.x1, c.y1);
    }
}

TEST(RectTransform, EdgeOffsetsAreAnotherViewOfPositionAndSize) {
    UiScene ui;
    auto panel = ui.AddBox("Panel", {10, 10}, {420, 156});
    auto inner = ui.Add("Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, panel);
    auto rt = inner->GetComponent<RectTransform>();
    rt->SetOffsetMin({10, 5});
    rt->SetOffsetMax({-10, -5});
    EXPECT_EQ(rt->OffsetMin(), Vec2(10, 5));
    EXPECT_EQ(rt->OffsetMax(), Vec2(-10, -5));
    // The size delta is the upper offset minus the lower one: -10 - 10 = -20 and -5 - 5 = -10.
    EXPECT_EQ(rt->SizeDelta(), Vec2(-20, -10));
    // The panel spans 10 to 430 and 10 to 166; moving the edges in by 10 and 5 gives 20 to 420 and
    // 15 to 161.
    ExpectRect(rt->CanvasRect(), 20, 15, 420, 161);
    // With a pivot off centre the anchored position moves with the offsets.
    rt->SetPivot({0.f, 1.f});
    // Zero offsets put the edges back on the parent's, whatever the pivot, so the result is the
    // panel's own rectangle.
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    ExpectRect(rt->CanvasRect(), 10, 10, 430, 166);
}

TEST(RectTransform, ScreenRectScalesWithTheCanvasAndNeedsOne) {
    UiScene ui(1920, 1080);
    auto panel = ui.AddBox("Panel", {10, 10}, {420, 156});
    auto rt = panel->GetComponent<RectTransform>();
    // The scale is 1.5 here, so the corner at 10 lands on pixel 15 and the far corner at 430 by
    // 166 on 645 by 249.
    ExpectRect(rt->ScreenRect(), 15, 15, 645, 249);
    EXPECT_TRUE(rt->ContainsScreenPoint({15, 15}));
    // Both corners count as inside, so the border belongs to the rectangle on all sides.
    EXPECT_TRUE(rt->ContainsScreenPoint({645, 249}));
    EXPECT_FALSE(rt->ContainsScreenPoint({14.9f, 100}));

    // Outside any canvas there is no screen rectangle.
    auto loose = ui.scene.CreateObject("Loose");
    auto looseRect = loose->AddComponent<RectTransform>();
    EXPECT_EQ(looseRect->ScreenRect(), RectF{});
    // An empty rectangle at the origin would contain this point, as borders are inside; the
    // missing canvas has to be what refuses it.
    EXPECT_FALSE(looseRect->ContainsScreenPoint({0, 0}));
    EXPECT_EQ(looseRect->FindCanvas(), nullptr);
}

TEST(DrawList, HiddenParentsHideChildrenAndLaterSiblingsDrawOver) {
    UiScene ui;
    auto a = ui.AddBox("A", {0, 0}, {100, 100});
    auto a1 = ui.AddBox("A1", {10, 10}, {20, 20}, a);
    auto b = ui.AddBox("B", {50, 50}, {100, 100});
    const Rgba red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    a->AddComponent<Image>()->SetColor(red);
    a1->AddComponent<Image>()->SetColor(green);
    b->AddComponent<Image>()->SetColor(blue);

    const UiDrawList& all = ui.Draw();
    ASSERT_EQ(all.quads.size(), 3u);
    // Parents come before their children and a whole subtree before the next sibling: A, A1, then
    // B on top.
    EXPECT_EQ(all.quads[0].color, red);
    EXPECT_EQ(all.quads[1].color, green);
    EXPECT_EQ(all.quads[2].color, blue);
    EXPECT_EQ(all.quads[1].rect, (RectF{10, 10, 20, 20}));
    EXPECT_EQ(all.quads[0].kind, UiQuadKind::Solid);
    EXPECT_EQ(all.atlas, nullptr);

    a->SetActive(false);
    const UiDrawList& hidden = ui.Draw();
    ASSERT_EQ(hidden.quads.size(), 1u);
    EXPECT_EQ(hidden.quads[0].color, blue);

    a->SetActive(true);
    // Disables just the child's image, which leaves the quads of A and B.
    a1->GetComponent<Image>()->SetEnabled(false);
    ui.canvasObject->SetActive(true);
    EXPECT_EQ(ui.Draw().quads.size(), 2u);
    ui.canvasObject->SetActive(false);
    EXPECT_TRUE(ui.Draw().quads.empty());
}

TEST(DrawList, ATintMultipliesTheColour) {
    UiScene ui;
    auto a = ui.AddBox("A", {0, 0}, {100, 100});
    auto image = a->AddComponent<Image>();
    image->SetColor({0.5f, 1.f, 1.f, 0.8f});
    image->SetTint({0.5f, 0.5f, 1.f, 0.5f});
    // Multiplied channel by channel, alpha included: 0.5 * 0.5 = 0.25 for red and 0.8 * 0.5 = 0.4
    // for alpha.
    EXPECT_EQ(ui.Draw().quads.at(0).color, (Rgba{0.25f, 0.5f, 1.f, 0.4f}));
}

TEST(DrawList, CanvasesDrawInCreationOrder) {
    UiScene ui;
    ui.AddBox("First", {0, 0}, {10, 10})->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    auto second = ui.scene.CreateObject("Second canvas");
    second->AddComponent<Canvas>();
    auto box = ui.scene.CreateObject("Box");
    box->GetTransform().SetParent(&second->GetTransform(), false);
    box->AddComponent<RectTransform>();
    box->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    const UiDrawList& list = ui.Draw();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[1].color, (Rgba{0, 0, 1, 1}));
    // A constant-size canvas, default rectangle: 100 by 100 around the screen's centre.
    EXPECT_EQ(list.quads[1].rect, (RectF{590, 310, 100, 100}));
}
