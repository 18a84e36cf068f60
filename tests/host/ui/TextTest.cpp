#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiScene.h"
#include "host/ui/Font.h"
#include "host/ui/GlyphAtlas.h"
#include "host/ui/Text.h"
#include "host/ui/TextLayout.h"

using namespace VellmoorApp::Host;
using VellmoorApp::Host::Testing::UiScene;

namespace {

TextSettings Settings(Vec2 size, int pixelSize = 20) {
    TextSettings s;
    s.font = Font::BuiltIn().get();
    s.pixelSize = pixelSize;
    s.size = size;
    s.color = {1, 1, 1, 1};
    return s;
}

std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> out;
    for (int i = 0; i < static_cast<int>(layout.Lines().size()); ++i) {
        out.push_back(layout.LineText(i));
    }
    return out;
}

}  // namespace

TEST(BuiltInFont, RasterisesGlyphsPerPixelSize) {
    Font& font = *Font::BuiltIn();
    const Font::Glyph& a18 = font.GetGlyph(U'A', 18);
    const Font::Glyph& a36 = font.GetGlyph(U'A', 36);
    EXPECT_NE(a18.index, 0);
    EXPECT_GT(a18.width, 0);
    EXPECT_NEAR(a36.advance, 2.f * a18.advance, 0.01f);
    EXPECT_GT(a36.height, a18.height);
    EXPECT_EQ(&font.GetGlyph(U'A', 18), &a18);  // rasterised once
    EXPECT_EQ(font.GetGlyph(U' ', 18).width, 0);
    EXPECT_GT(font.GetGlyph(U' ', 18).advance, 0.f);
    const Font::LineMetrics m = font.Metrics(20);
    EXPECT_GT(m.ascent, 0.f);
    EXPECT_LT(m.descent, 0.f);
    EXPECT_GE(m.lineHeight, m.ascent - m.descent);

    // The glyph's pixels are in the atlas, where it says.
    const UiAtlasImage& atlas = GlyphAtlas::Shared().Image();
    int ink = 0;
    for (int y = 0; y < a36.height; ++y) {
        for (int x = 0; x < a36.width; ++x) {
            ink += atlas.pixels[static_cast<std::size_t>(a36.atlasY + y) * atlas.width +
                                a36.atlasX + x] > 128;
        }
    }
    EXPECT_GT(ink, 20);
}

TEST(GlyphAtlas, GrowsWithoutMovingWhatItHolds) {
    GlyphAtlas atlas;
    const int before = atlas.Image().height;
    const GlyphAtlas::Slot first = atlas.Reserve(200, 200);
    const std::uint64_t version = atlas.Image().version;
    atlas.PixelsAt(first)[0] = 255;
    for (int i = 0; i < 8; ++i) {
        atlas.Reserve(200, 200);
    }
    EXPECT_GT(atlas.Image().height, before);
    EXPECT_GT(atlas.Image().version, version);
    EXPECT_EQ(atlas.Image().pixels.size(),
              static_cast<std::size_t>(atlas.Image().width) * atlas.Image().height);
    EXPECT_EQ(atlas.PixelsAt(first)[0], 255);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksOverlongWords) {
    TextLayout layout;
    TextSettings measure = Settings({0, 200});
    measure.wrap = HorizontalWrap::Overflow;
    layout.Build("alpha beta", measure);
    const float first = layout.Lines()[0].width;
    layout.Build("gamma delta", measure);
    const float width = std::max(first, layout.Lines()[0].width) + 1.f;
    layout.Build("alpha beta gamma delta", Settings({width, 200}));
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"alpha beta", "gamma delta"}));
    for (const auto& line : layout.Lines()) {
        EXPECT_LE(line.width, width);
    }

    layout.Build("abcdefghijklmnopqrstuvwxyz", Settings({100, 400}));
    const auto lines = Lines(layout);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& l : lines) {
        joined += l;
    }
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");

    TextSettings noWrap = Settings({100, 400});
    noWrap.wrap = HorizontalWrap::Overflow;
    layout.Build("alpha beta gamma delta", noWrap);
    EXPECT_EQ(layout.Lines().size(), 1u);
}

TEST(TextLayout, LineFeedsBreakAndEmptyLinesCount) {
    TextLayout layout;
    layout.Build("Worker\nGathering\n\nCarrying 5", Settings({400, 400}));
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"Worker", "Gathering", "", "Carrying 5"}));
    const Font::LineMetrics m = Font::BuiltIn()->Metrics(20);
    EXPECT_NEAR(layout.Lines()[0].baseline - layout.Lines()[3].baseline, 3 * m.lineHeight, 1e-3f);
}

TEST(TextLayout, NineAlignments) {
    const Vec2 box{300, 120};
    const Font::LineMetrics m = Font::BuiltIn()->Metrics(20);
    const float ink = m.ascent - m.descent;
    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        float baseline;
    };
    const float upper = box.y - m.ascent;
    const float middle = (box.y + ink) * 0.5f - m.ascent;
    const float lower = ink - m.ascent;
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, upper},     {TextAnchor::UpperCenter, 1, upper},
        {TextAnchor::UpperRight, 2, upper},    {TextAnchor::MiddleLeft, 0, middle},
        {TextAnchor::MiddleCenter, 1, middle}, {TextAnchor::MiddleRight, 2, middle},
        {TextAnchor::LowerLeft, 0, lower},     {TextAnchor::LowerCenter, 1, lower},
        {TextAnchor::LowerRight, 2, lower},
    };
    const Font::Glyph& h = Font::BuiltIn()->GetGlyph(U'H', 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextSettings s = Settings(box);
        s.alignment = c.anchor;
        TextLayout layout;
        layout.Build("Hi", s);
        ASSERT_EQ(layout.Lines().size(), 1u);
        const float w = layout.Lines()[0].width;
        const float left = c.column == 0 ? 0.f : c.column == 1 ? (box.x - w) / 2 : box.x - w;
        EXPECT_NEAR(layout.Lines()[0].baseline, c.baseline, 1e-3f);
        ASSERT_FALSE(layout.Glyphs().empty());
        EXPECT_NEAR(layout.Glyphs()[0].position.x, left + h.offsetX, 1e-3f);
    }
}

TEST(TextLayout, VerticalOverflowShowsEveryLineTruncateOnlyThoseThatFit) {
    const std::string text = "1\n2\n3\n4\n5";
    TextSettings s = Settings({100, 50});
    s.vertical = VerticalOverflow::Overflow;
    TextLayout layout;
    layout.Build(text, s);
    EXPECT_EQ(layout.Lines().size(), 5u);
    EXPECT_LT(layout.Lines()[4].baseline, 0.f);  // below the rectangle, still shown
    EXPECT_EQ(layout.Glyphs().size(), 5u);

    s.vertical = VerticalOverflow::Truncate;
    layout.Build(text, s);
    const Font::LineMetrics m = Font::BuiltIn()->Metrics(20);
    const auto fit = static_cast<std::size_t>((50 - (m.ascent - m.descent)) / m.lineHeight) + 1;
    EXPECT_EQ(layout.Lines().size(), fit);
    EXPECT_EQ(layout.Glyphs().size(), fit);
}

TEST(TextLayout, ColourMarkup) {
    const Rgba white{1, 1, 1, 1};
    const float c70 = 0x70 / 255.f;
    struct Case {
        const char* name;
        const char* text;
        bool rich;
        Rgba base;
        std::vector<Rgba> colors;  // one per visible glyph
    };
    const Case cases[] = {
        {"rgb", "a<color=#ff7070>b</color>c", true, white, {white, {1, c70, c70, 1}, white}},
        {"rgba",
         "<color=#00ff0080>ab</color>",
         true,
         white,
         {{0, 1, 0, 128 / 255.f}, {0, 1, 0, 128 / 255.f}}},
        {"nested",
         "<color=#ff0000>a<color=#0000ff>b</color>c</color>",
         true,
         white,
         {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}}},
        {"alpha of the label multiplies",
         "<color=#ffffff>a</color>b",
         true,
         {1, 1, 1, 0.5f},
         {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSettings s = Settings({400, 100});
        s.richText = c.rich;
        s.color = c.base;
        TextLayout layout;
        layout.Build(c.text, s);
        ASSERT_EQ(layout.Glyphs().size(), c.colors.size());
        for (std::size_t i = 0; i < c.colors.size(); ++i) {
            EXPECT_NEAR(layout.Glyphs()[i].color.r, c.colors[i].r, 1e-6f);
            EXPECT_NEAR(layout.Glyphs()[i].color.g, c.colors[i].g, 1e-6f);
            EXPECT_NEAR(layout.Glyphs()[i].color.b, c.colors[i].b, 1e-6f);
            EXPECT_NEAR(layout.Glyphs()[i].color.a, c.colors[i].a, 1e-6f);
        }
    }
}

TEST(TextLayout, TagsThatAreNotMarkupShowAsText) {
    struct Case {
        const char* text;
        bool rich;
        const char* shown;
    };
    const Case cases[] = {
        {"<color=#ff70>x</color>", true, "<color=#ff70>x</color>"},
        {"<b>x</b>", true, "<b>x</b>"},
        {"x</color>", true, "x</color>"},
        {"<color=#ff7070>x</color>", false, "<color=#ff7070>x</color>"},
        {"<color=#ff7070>x", true, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s = Settings({2000, 100});
        s.richText = c.rich;
        TextLayout layout;
        layout.Build(c.text, s);
        EXPECT_EQ(layout.LineText(0), c.shown);
    }
}

TEST(TextLabel, DrawsGlyphQuadsAtTheCanvasScale) {
    UiScene ui(2560, 1440);  // two pixels per unit
    auto o = ui.AddBox("Label", {10, 10}, {200, 40});
    auto text = o->AddComponent<Text>();
    text->SetFontSize(18);
    text->SetAlignment(TextAnchor::LowerLeft);
    text->SetText("Minerals 50");

    const UiDrawList& list = ui.Draw();
    ASSERT_EQ(list.quads.size(), 10u);  // the space has no pixels
    ASSERT_NE(list.atlas, nullptr);
    const Font::Glyph& m36 = Font::BuiltIn()->GetGlyph(U'M', 36);
    const UiQuad& q = list.quads[0];
    EXPECT_EQ(q.kind, UiQuadKind::Glyph);
    EXPECT_EQ(q.rect.width, static_cast<float>(m36.width));
    EXPECT_EQ(q.rect.height, static_cast<float>(m36.height));
    EXPECT_GE(q.rect.x, 20.f);
    EXPECT_NEAR(q.uvTopLeft.x * list.atlas->width, m36.atlasX, 1e-3f);
    EXPECT_NEAR(q.uvTopLeft.y * list.atlas->height, m36.atlasY, 1e-3f);
    EXPECT_NEAR(q.uvBottomRight.y * list.atlas->height, m36.atlasY + m36.height, 1e-3f);
    for (const UiQuad& g : list.quads) {
        EXPECT_GE(g.uvTopLeft.x, 0.f);
        EXPECT_LE(g.uvBottomRight.x, 1.f);
        EXPECT_LE(g.uvBottomRight.y, 1.f);
    }
}

TEST(TextLabel, AtlasVersionChangesOnlyWhenGlyphsAreAdded) {
    UiScene ui;
    auto text = ui.AddBox("Label", {0, 0}, {400, 100})->AddComponent<Text>();
    text->SetFontSize(61);  // a size nothing else uses
    text->SetText("Ab");
    const std::uint64_t first = ui.Draw().atlas->version;
    EXPECT_EQ(ui.Draw().atlas->version, first);
    text->SetText("bA");
    EXPECT_EQ(ui.Draw().atlas->version, first);
    text->SetText("bAZ");
    EXPECT_GT(ui.Draw().atlas->version, first);
}

TEST(TextLabel, IsNoPressTargetAndFollowsItsRectangle) {
    UiScene ui;
    auto o = ui.AddBox("Label", {0, 0}, {400, 40});
    auto text = o->AddComponent<Text>();
    EXPECT_FALSE(text->RaycastTarget());
    EXPECT_EQ(text->GetFont(), Font::BuiltIn());
    text->SetFontSize(20);
    text->SetText("one two three four");
    EXPECT_EQ(text->Layout().Lines().size(), 1u);
    o->GetComponent<RectTransform>()->SetSizeDelta({90, 200});
    EXPECT_GT(text->Layout().Lines().size(), 1u);
}
