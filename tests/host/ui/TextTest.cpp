/*
 * Follows text from a string to quads on screen. Glyphs are rasterised per pixel size into a
 * GlyphAtlas, TextLayout breaks a string into lines and places the glyphs, and the Text component
 * turns them into quads whose uv coordinates point back into the atlas. The font and atlas tests
 * read pixels, versions and generations directly; most label tests draw through UiScene and
 * compare the draw list with the atlas. Font::BuiltIn() and GlyphAtlas::Shared() live across
 * tests, so tests that depend on what is already rasterised use an OwnFont.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// Wrapping, overflow, rich text and alignment stay at the TextSettings defaults. The wrapping test
// counts on the default breaking lines at the width; a test that needs another mode sets it on the
// returned copy.
TextSettings Settings(Vec2 size, int pixelSize = 20) {
    TextSettings s;
    s.font = Font::BuiltIn().get();
    s.pixelSize = pixelSize;
    s.size = size;
    s.color = {1, 1, 1, 1};
    return s;
}

// The built-in font over an atlas of its own, so what other tests rasterised is not in it.
struct OwnFont {
    // Declared before the font because members are initialised in declaration order and the font
    // is built over this atlas.
    GlyphAtlas atlas;
    std::shared_ptr<Font> font = std::make_shared<Font>(Font::BuiltInData(), atlas);
};

// Atlas pixels above half coverage in a glyph quad's rectangle of the atlas.
int InkUnder(const UiQuad& q, const UiAtlasImage& atlas) {
    // The uv coordinates are pixels divided by the image size, so multiplying back is exact only
    // up to float error. Without rounding, 36.99999 would be cut to 36 and the rectangle would be
    // off by one.
    const int x0 = static_cast<int>(std::lround(q.uvTopLeft.x * atlas.width));
    const int y0 = static_cast<int>(std::lround(q.uvTopLeft.y * atlas.height));
    const int x1 = static_cast<int>(std::lround(q.uvBottomRight.x * atlas.width));
    const int y1 = static_cast<int>(std::lround(q.uvBottomRight.y * atlas.height));
    int ink = 0;
    // Clamped to the image, so a wrong uv gives a low count and a failed expectation instead of a
    // read outside the pixels.
    for (int y = std::max(y0, 0); y < std::min(y1, atlas.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, atlas.width); ++x) {
            ink += atlas.pixels[static_cast<std::size_t>(y) * atlas.width + x] > 128;
        }
    }
    return ink;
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
    // Both references are held across later GetGlyph calls, so the test also relies on the font
    // not moving a glyph it has returned.
    const Font::Glyph& a18 = font.GetGlyph(U'A', 18);
    const Font::Glyph& a36 = font.GetGlyph(U'A', 36);
    EXPECT_NE(a18.index, 0);
    EXPECT_GT(a18.width, 0);
    // The tolerance leaves no room for advances rounded to whole pixels: 12.4 and 24.8 rounded to
    // 12 and 25 would fail.
    EXPECT_NEAR(a36.advance, 2.f * a18.advance, 0.01f);
    EXPECT_GT(a36.height, a18.height);
    EXPECT_EQ(&font.GetGlyph(U'A', 18), &a18);  // rasterised once
    EXPECT_EQ(font.GetGlyph(U' ', 18).width, 0);
    EXPECT_GT(font.GetGlyph(U' ', 18).advance, 0.f);
    const Font::LineMetrics m = font.Metrics(20);
    EXPECT_GT(m.ascent, 0.f);
    EXPECT_LT(m.descent, 0.f);
    // Descent is negative below the baseline, so ascent 15 and descent -5 make 20 from top to
    // bottom. A line height of at least that keeps neighbouring lines from overlapping.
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
    // Marks one pixel before the growth. Reading it back through the same slot at the end shows
    // that the contents were kept and the slot's position still holds.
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

TEST(GlyphAtlas, StaysWithinTheDeviceLimit) {
    struct Case {
        int deviceLimit;
        int maxHeight;  // InitialHeight doubled as often as fits, never below it
    };
    // From a starting height of 256, a limit of 1000 allows one doubling to 512, as 1024 would
    // exceed it. A limit of 100 is below the starting height and leaves it at 256.
    for (const Case c : {Case{2048, 2048}, Case{1000, 512}, Case{100, 256}, Case{16384, 16384}}) {
        SCOPED_TRACE(c.deviceLimit);
        GlyphAtlas atlas;
        atlas.SetDeviceLimit(c.deviceLimit);
        EXPECT_EQ(atlas.MaxHeight(), c.maxHeight);
        const std::uint64_t generation = atlas.Image().generation;
        GlyphAtlas::Slot first = atlas.Reserve(200, 200);
        atlas.PixelsAt(first)[0] = 255;
        // Twice what the image can hold at its largest: filled, then cleared and filled again.
        const int fill = 2 * (c.maxHeight / 202) * (GlyphAtlas::Width / 202) + 2;
        // The count takes each slot as 202 pixels a side, a little over its 200. With a largest
        // height of 512 that is 512 / 202 = 2 rows, doubled to 4 rows' worth, plus 2 slots, so the
        // image must run full at least once.
        for (int i = 0; i < fill; ++i) {
            const GlyphAtlas::Slot s = atlas.Reserve(200, 200);
            // Reserve may grow or clear the image, so the height is read anew for each slot.
            EXPECT_LE(s.y + 200, atlas.Image().height);
        }
        EXPECT_EQ(atlas.Image().height, c.maxHeight);
        EXPECT_EQ(atlas.Image().pixels.size(),
                  static_cast<std::size_t>(GlyphAtlas::Width) * c.maxHeight);
        EXPECT_GT(atlas.Image().generation, generation);
        // The slots reserved since then were never written to, so the 255 can only have gone
        // because the clear zeroed the pixels.
        EXPECT_EQ(atlas.PixelsAt(first)[0], 0) << "cleared with everything it held";
        // Taller than the image at its largest: clipped to it.
        const GlyphAtlas::Slot tall = atlas.Reserve(10, 100000);
        // A slot that takes the full height can only start at row 0 or within the padding.
        EXPECT_GE(tall.y, 0);
        EXPECT_LE(tall.y, GlyphAtlas::Padding);
    }

    // A device found smaller than the image already grown: the image shrinks to it, cleared.
    GlyphAtlas atlas;
    for (int i = 0; i < 12; ++i) {
        atlas.Reserve(200, 200);
    }
    // Precondition for the shrink: if the twelve slots had not pushed the height past 1024, the
    // new limit would change nothing.
    ASSERT_EQ(atlas.Image().height, 2048);
    const std::uint64_t generation = atlas.Image().generation;
    atlas.SetDeviceLimit(1024);
    EXPECT_EQ(atlas.Image().height, 1024);
    EXPECT_EQ(atlas.Image().pixels.size(), static_cast<std::size_t>(GlyphAtlas::Width) * 1024);
    // One entry per row, so it has to be resized together with the pixels.
    EXPECT_EQ(atlas.Image().rowVersions.size(), 1024u);
    EXPECT_GT(atlas.Image().generation, generation);
}

TEST(GlyphAtlas, TellsWhichRowsChanged) {
    OwnFont own;
    // A reference, not a copy: the version and rows read through it change as the font rasterises.
    const UiAtlasImage& image = own.atlas.Image();
    EXPECT_EQ(image.ChangedSince(image.version).count, 0);
    const std::uint64_t before = image.version;
    const Font::Glyph& w = own.font->GetGlyph(U'W', 30);
    const UiAtlasImage::Rows rows = image.ChangedSince(before);
    EXPECT_EQ(rows.first, w.atlasY);
    EXPECT_EQ(rows.count, w.height);
    // A second glyph in the same shelf: only its rows since the first.
    const std::uint64_t afterW = image.version;
    const Font::Glyph& dot = own.font->GetGlyph(U'.', 30);
    // The two glyphs differ in height. Asked from afterW the range narrows to the dot's rows;
    // asked from before it still covers both and starts at the smaller first row.
    EXPECT_EQ(image.ChangedSince(afterW).first, dot.atlasY);
    EXPECT_EQ(image.ChangedSince(afterW).count, dot.height);
    EXPECT_EQ(image.ChangedSince(before).first, std::min(w.atlasY, dot.atlasY));
    // Asked again, nothing is rasterised: nothing changed.
    const std::uint64_t afterDot = image.version;
    own.font->GetGlyph(U'W', 30);
    EXPECT_EQ(image.version, afterDot);
    EXPECT_EQ(image.ChangedSince(afterDot).count, 0);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksOverlongWords) {
    TextLayout layout;
    // Overflow keeps a phrase on one line whatever the width, so even this zero-width rectangle
    // gives its natural width.
    TextSettings measure = Settings({0, 200});
    measure.wrap = HorizontalWrap::Overflow;
    layout.Build("alpha beta", measure);
    const float first = layout.Lines()[0].width;
    layout.Build("gamma delta", measure);
    // One unit more than the wider phrase: either phrase fits, but not with another word added.
    // The break must fall between "beta" and "gamma", and the space there belongs to neither line.
    const float width = std::max(first, layout.Lines()[0].width) + 1.f;
    layout.Build("alpha beta gamma delta", Settings({width, 200}));
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"alpha beta", "gamma delta"}));
    for (const auto& line : layout.Lines()) {
        EXPECT_LE(line.width, width);
    }

    // There is no space to break at, so the word itself is split. Joining the lines shows that no
    // letter is lost or repeated and no hyphen added.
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
    // A baseline lies one ascent below the top of the text. With ascent 15 and descent -5, ink is
    // 20 and the 120-high box gives upper 120 - 15 = 105, middle (120 + 20) / 2 - 15 = 55 and
    // lower 20 - 15 = 5.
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
        // The glyph's bitmap starts offsetX from the pen position, so the first quad need not lie
        // exactly on the line's left edge.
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
    // The first line needs only ascent minus descent, each further one a whole line height. With
    // 20 and 23 in a height of 50, 30 / 23 is cut to 1, and adding the first line gives 2.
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
    // In the nested case the first closing tag returns to red, not to the label's white. In the
    // last case the tag names no alpha, so it counts as 1 and the label's 0.5 comes through.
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
        // Tags produce no glyphs, so the count must equal the visible letters. Stopping here on a
        // mismatch also keeps the loop below from indexing past the end.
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
    // Four digits are neither the rgb nor the rgba form, and a closing tag with nothing open
    // closes nothing, so both stay in the text. An opening tag that is never closed still works
    // and is not shown.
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
    // 18 units at two pixels each are rasterised at 36, so the quad has exactly the size of the
    // 36-pixel glyph looked up below.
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
    // The box starts 10 units from the left, which is 20 pixels.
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
    OwnFont own;  // nothing another test rasterised is in it
    auto text = ui.AddBox("Label", {0, 0}, {400, 100})->AddComponent<Text>();
    text->SetFont(own.font);
    text->SetFontSize(20);
    text->SetText("Ab");
    EXPECT_EQ(ui.Draw().atlas, &own.atlas.Image());
    const std::uint64_t first = ui.Draw().atlas->version;
    EXPECT_EQ(ui.Draw().atlas->version, first);
    // The same letters in another order mean a new layout but no new glyph. Only the "Z" below has
    // to be rasterised.
    text->SetText("bA");
    EXPECT_EQ(ui.Draw().atlas->version, first);
    text->SetText("bAZ");
    EXPECT_GT(ui.Draw().atlas->version, first);
}

TEST(TextLabel, CachedQuadsFollowTheAtlasWhenItGrows) {
    UiScene ui;
    OwnFont own;
    auto text = ui.AddBox("Label", {0, 0}, {400, 100})->AddComponent<Text>();
    text->SetFont(own.font);
    text->SetFontSize(20);
    text->SetText("M");
    const UiAtlasImage& atlas = own.atlas.Image();
    ASSERT_EQ(ui.Draw().quads.size(), 1u);
    // Copied as a number because atlas is a reference and its height changes during the loop.
    const int height = atlas.height;
    // Something else fills the atlas until it doubles; the text itself is unchanged.
    while (atlas.height == height) {
        // Each strip fills the width between the paddings, so nothing fits beside it and every
        // call takes new rows until the image has to grow.
        own.atlas.Reserve(GlyphAtlas::Width - 2 * GlyphAtlas::Padding, 30);
    }
    const Font::Glyph& m = own.font->GetGlyph(U'M', 20);
    const UiDrawList& list = ui.Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    // The uv depends on the image height: row 10 is 10 / 256 before a doubling and 10 / 512 after
    // it. The label must recompute it although its text did not change.
    EXPECT_NEAR(list.quads[0].uvTopLeft.y * atlas.height, m.atlasY, 1e-3f);
    EXPECT_NEAR(list.quads[0].uvBottomRight.y * atlas.height, m.atlasY + m.height, 1e-3f);
    EXPECT_GT(InkUnder(list.quads[0], atlas), 20);
}

TEST(TextLabel, TextsLaidOutBeforeTheAtlasWasClearedAreLaidOutAgain) {
    UiScene ui;
    OwnFont own;
    own.atlas.SetDeviceLimit(GlyphAtlas::InitialHeight);  // one small image, cleared when full
    const UiAtlasImage& atlas = own.atlas.Image();
    std::vector<Ref<Text>> texts;
    // Glyphs are kept per pixel size, so three sizes of twelve letters make 36 glyphs with none
    // shared.
    for (int size = 50; size <= 70; size += 10) {
        auto text = ui.AddBox("Label", {0, 0}, {1200, 200})->AddComponent<Text>();
        text->SetFont(own.font);
        text->SetFontSize(size);
        text->SetText("ABCDEFGHIJKL");
        texts.push_back(text);
    }
    ui.Draw();
    const std::uint64_t generation = atlas.generation;
    ASSERT_EQ(generation, 0u) << "all of it fits at first";
    // As after a resize: each a little larger, more than fits beside what the atlas holds.
    for (const Ref<Text>& text : texts) {
        // Sizes 52, 62 and 72 share no glyph with the first round, so all 36 are rasterised anew
        // in one draw. A clear partway through drops glyphs that labels handled earlier point to,
        // and those labels must be laid out again before the draw ends.
        text->SetFontSize(text->FontSize() + 2);
    }
    const UiDrawList& list = ui.Draw();
    ASSERT_GT(atlas.generation, generation) << "the atlas was full and cleared";
    EXPECT_EQ(atlas.height, GlyphAtlas::InitialHeight);
    ASSERT_EQ(list.quads.size(), 12u * texts.size());
    // Every quad samples its own glyph where it now is, and the glyph's pixels are there.
    const std::uint64_t version = atlas.version;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(testing::Message() << "text " << t << " glyph " << i);
            // Quads come label by label in the order of creation, twelve to a label as there are
            // no spaces.
            const UiQuad& q = list.quads[t * 12 + static_cast<std::size_t>(i)];
            // GetGlyph rasterises a missing glyph on the spot, which would hide the gap from the
            // checks below. It would also raise the version, hence the comparison after the loop.
            const Font::Glyph& g =
                own.font->GetGlyph(static_cast<char32_t>(U'A' + i), texts[t]->FontSize());
            EXPECT_NEAR(q.uvTopLeft.x * atlas.width, g.atlasX, 1e-3f);
            EXPECT_NEAR(q.uvTopLeft.y * atlas.height, g.atlasY, 1e-3f);
            EXPECT_GT(InkUnder(q, atlas), 10);
        }
    }
    EXPECT_EQ(atlas.version, version) << "no glyph was missing from the atlas";
}

TEST(TextLabel, AHugeScreenKeepsTheAtlasWithinTheDevice) {
    for (const int side : {32767, 65535}) {
        SCOPED_TRACE(side);
        UiScene ui(side, side);
        // With match 0.5 the scale is the geometric mean of the two ratios, side / 960 for a
        // square screen: about 34.1 for 32767 and 68.3 for 65535.
        const float scale = ui.canvas->ScaleFactor();
        std::vector<Ref<Text>> texts;
        const char* const strings[] = {"Minerals 50", "Gas 0", "Supply 12/15", "Build Supply Tower",
                                       "Train Soldier"};
        int size = 14;
        for (const char* str : strings) {
            auto text = ui.AddBox("Label", {0, 0}, {600, 60})->AddComponent<Text>();
            text->SetFontSize(size);
            text->SetAlignment(TextAnchor::LowerLeft);
            text->SetText(str);
            texts.push_back(text);
            size += 2;
        }
        const UiDrawList& list = ui.Draw();
        const UiAtlasImage& atlas = GlyphAtlas::Shared().Image();
        EXPECT_LE(atlas.height, GlyphAtlas::Shared().MaxHeight());
        EXPECT_LE(atlas.height, 2048) << "all OpenGL ES 3.0 promises";
        ASSERT_NE(list.atlas, nullptr);
        for (const Ref<Text>& text : texts) {
            // Capping the raster size must not change the layout: each string still takes one line
            // of its 600-unit box.
            EXPECT_EQ(text->Layout().Lines().size(), 1u) << text->GetText();
        }
        for (const UiQuad& q : list.quads) {
            EXPECT_GE(q.uvTopLeft.y, 0.f);
            EXPECT_LE(q.uvBottomRight.x, 1.f);
            EXPECT_LE(q.uvBottomRight.y, 1.f);
            EXPECT_GT(InkUnder(q, atlas), 10);
        }
        // Drawn at the size asked for: the first "M" magnified from the largest raster size.
        const Font::Glyph& m = Font::BuiltIn()->GetGlyph(U'M', Font::MaxPixelSize);
        // At side 32767, 14 units times 34.13 round to 478 pixels, and the glyph of the largest
        // raster size is stretched by 478 over that size.
        const float magnify = std::round(14.f * scale) / Font::MaxPixelSize;
        EXPECT_NEAR(texts[0]->Magnification(), magnify, 1e-4f);
        EXPECT_NEAR(list.quads[0].rect.height, m.height * magnify, 1e-3f);
        EXPECT_NEAR(list.quads[0].rect.width, m.width * magnify, 1e-3f);
    }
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
    // Nothing is set on the text itself. The new rectangle alone must make the next Layout() wrap
    // at 90 units.
    o->GetComponent<RectTransform>()->SetSizeDelta({90, 200});
    EXPECT_GT(text->Layout().Lines().size(), 1u);
}
