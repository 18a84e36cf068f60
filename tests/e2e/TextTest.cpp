// Text in a real window, in this process: glyphs read back from the screen stand the right way
// up, with their ink where the font puts it, on both context kinds; glyphs added after the first
// frame (uploaded as changed rows of the atlas) show as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/app/App.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "support/GameProcess.h"
#include "support/Image.h"

using namespace VellmoorApp;
using Host::Vec2;

namespace {

constexpr int FontSize = 90;
constexpr Vec2 BoxSize{200.f, 200.f};

struct TextScene {
    Host::Scene scene;
    Host::Ref<Host::Object> canvas;
    std::unique_ptr<Host::App> app;

    explicit TextScene(bool es) {
        Host::Ref<Host::Object> camera = scene.CreateObject("Main Camera");
        camera->SetTag(std::string(Host::Camera::MainCameraTag));
        camera->AddComponent<Host::Camera>()->SetBackgroundColor({0.f, 0.f, 0.f, 1.f});
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Host::Canvas>();  // one pixel per unit
        Host::AppSettings settings;
        settings.preferEs = es;
        settings.vsync = false;
        app = std::make_unique<Host::App>(scene, settings);
    }
    // A white label centred in a box whose lower-left corner is `at` pixels from the screen's.
    Host::Ref<Host::Text> Label(const char* text, Vec2 at) {
        Host::Ref<Host::Object> o = scene.CreateObject(text);
        o->GetTransform().SetParent(&canvas->GetTransform(), false);
        Host::Ref<Host::RectTransform> rt = o->AddComponent<Host::RectTransform>();
        rt->SetAnchorMin({0.f, 0.f});
        rt->SetAnchorMax({0.f, 0.f});
        rt->SetPivot({0.f, 0.f});
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(BoxSize);
        Host::Ref<Host::Text> label = o->AddComponent<Host::Text>();
        label->SetFontSize(FontSize);
        label->SetAlignment(Host::TextAnchor::MiddleCenter);
        label->SetColor({1.f, 1.f, 1.f, 1.f});
        label->SetText(text);
        return label;
    }
    E2e::Image Shot(const std::string& name) {
        const std::string path = E2e::GameProcess::ShotsDir() + "/Text_" + name + ".png";
        app->SaveScreenshot(path);
        app->Frame();
        return E2e::Image::Load(path);
    }
};

// The screenshot's rectangle of a label's box at `at` (screen pixels from the bottom-left).
E2e::PixelRect BoxIn(const E2e::Image& shot, Vec2 at) {
    return {static_cast<int>(at.x), shot.Height() - static_cast<int>(at.y + BoxSize.y),
            static_cast<int>(BoxSize.x), static_cast<int>(BoxSize.y)};
}

bool Inked(E2e::Rgb c) {
    return c.Luma() > 128;
}

// The smallest rectangle holding every inked pixel of `r`; empty when none is.
E2e::PixelRect InkBounds(const E2e::Image& shot, E2e::PixelRect r) {
    int x0 = r.x + r.width, y0 = r.y + r.height, x1 = r.x - 1, y1 = r.y - 1;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            if (Inked(shot.At(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < x0 ? E2e::PixelRect{} : E2e::PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int Ink(const E2e::Image& shot, E2e::PixelRect r) {
    return shot.CountIf(r, Inked);
}

// Ink in the top and bottom quarters, and in the left and right quarters, of a glyph's ink.
struct Quarters {
    int top, bottom, left, right;
};
Quarters QuartersOf(const E2e::Image& shot, E2e::PixelRect ink) {
    const int h = ink.height / 4, w = ink.width / 4;
    return {Ink(shot, {ink.x, ink.y, ink.width, h}),
            Ink(shot, {ink.x, ink.y + ink.height - h, ink.width, h}),
            Ink(shot, {ink.x, ink.y, w, ink.height}),
            Ink(shot, {ink.x + ink.width - w, ink.y, w, ink.height})};
}

// The mean row (image rows, down) of the ink in `r`.
double MeanInkRow(const E2e::Image& shot, E2e::PixelRect r) {
    double sum = 0.0;
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            if (Inked(shot.At(x, y))) {
                sum += y;
                ++n;
            }
        }
    }
    return n == 0 ? 0.0 : sum / n;
}

}  // namespace

TEST(Text, GlyphsStandTheRightWayUp) {
    const Vec2 tAt{100.f, 300.f}, marksAt{400.f, 300.f}, lAt{700.f, 300.f};
    for (bool es : {false, true}) {
        SCOPED_TRACE(es ? "ES 3.0" : "desktop");
        TextScene s(es);
        ASSERT_TRUE(s.app->Open());
        s.Label("T", tAt);
        s.Label("'.", marksAt);
        s.app->Frame();
        // Added once the atlas is on the device: its rows reach the texture as an update.
        s.Label("L", lAt);
        s.app->Frame();
        const E2e::Image shot = s.Shot(es ? "es" : "desktop");
        ASSERT_EQ(shot.Width(), 1280);
        ASSERT_EQ(shot.Height(), 720);

        // "T": its bar on top, the stem alone below.
        const E2e::PixelRect t = InkBounds(shot, BoxIn(shot, tAt));
        ASSERT_GT(t.height, FontSize / 2);
        const Quarters tq = QuartersOf(shot, t);
        EXPECT_GT(tq.top, 2 * tq.bottom) << "a T drawn upside down has its bar below";
        EXPECT_NEAR(tq.left, tq.right, 0.2 * tq.left) << "a T is symmetric left to right";

        // "L": its bar below, the stem on the left.
        const E2e::PixelRect l = InkBounds(shot, BoxIn(shot, lAt));
        ASSERT_GT(l.height, FontSize / 2) << "a glyph added after the first frame shows";
        const Quarters lq = QuartersOf(shot, l);
        EXPECT_GT(lq.bottom, 2 * lq.top);
        EXPECT_GT(lq.left, 2 * lq.right);

        // "'.": the apostrophe's ink high, the full stop's on the baseline, left to right.
        const E2e::PixelRect marks = InkBounds(shot, BoxIn(shot, marksAt));
        ASSERT_GT(marks.width, 4);
        const E2e::PixelRect leftHalf{marks.x, marks.y, marks.width / 2, marks.height};
        const E2e::PixelRect rightHalf{marks.x + marks.width / 2, marks.y,
                                       marks.width - marks.width / 2, marks.height};
        ASSERT_GT(Ink(shot, leftHalf), 10);
        ASSERT_GT(Ink(shot, rightHalf), 10);
        EXPECT_LT(MeanInkRow(shot, leftHalf) + FontSize / 4.0, MeanInkRow(shot, rightHalf))
            << "the apostrophe stands above the full stop";
        // Both on one baseline with the T: the full stop's ink ends where the T's does.
        EXPECT_NEAR(marks.y + marks.height, t.y + t.height, 3);
    }
}
