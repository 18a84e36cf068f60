/*
 * Turns code points into glyph bitmaps and metrics with stb_truetype. GetGlyph looks in its cache
 * first; on a miss it measures the glyph, reserves atlas space and rasterises straight into it.
 * Kerning and Metrics scale the font's own units by the same factor as the glyphs. A later
 * GetGlyph may clear the atlas, which voids the positions of glyphs fetched before it.
 */
#include "host/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/ui/GlyphAtlas.h"

// Made at build time from fonts-dejavu-core's DejaVuSans.ttf.
extern "C" unsigned char vellmoor_builtin_font[];
extern "C" unsigned int vellmoor_builtin_font_len;

namespace VellmoorApp::Host {

// Defined here so that the header needs no stb type; the destructor is defaulted in this file
// because unique_ptr must see the complete type.
struct Font::Info {
    stbtt_fontinfo font{};
};

std::shared_ptr<Font> Font::BuiltIn() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>(BuiltInData());
    return font;
}

std::span<const std::uint8_t> Font::BuiltInData() {
    return {vellmoor_builtin_font, vellmoor_builtin_font_len};
}

Font::Font(std::span<const std::uint8_t> ttf) : Font(ttf, GlyphAtlas::Shared()) {}

Font::Font(std::span<const std::uint8_t> ttf, GlyphAtlas& atlas)
    : _info(std::make_unique<Info>()), _atlas(&atlas) {
    // stb keeps a pointer to these bytes instead of copying them.
    if (!stbtt_InitFont(&_info->font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        throw std::runtime_error("Font: not a TrueType font");
    }
}

Font::~Font() = default;

float Font::Scale(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(
        &_info->font, static_cast<float>(std::clamp(pixelSize, 1, MaxPixelSize)));
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    // Size 18 and code point 65 give 18 * 2^32 + 65, so no two pairs share a key. As the size is
    // clamped first, 200 uses the entry of 96.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    // References to unordered_map elements survive rehashing, and a refresh rewrites the element
    // in place, so callers can keep the returned reference.
    const auto [it, added] = _glyphs.try_emplace(key);
    Glyph& g = it->second;
    const std::uint64_t generation = _atlas->Image().generation;
    // A cached glyph without pixels has no place in the atlas to lose, so it stays good after a
    // clear; the others must carry the current generation.
    if (!added && (g.width == 0 || g.generation == generation)) {
        return g;
    }
    const stbtt_fontinfo& font = _info->font;
    const float scale = Scale(pixelSize);
    g = Glyph{};
    g.index = stbtt_FindGlyphIndex(&font, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font, g.index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 > x0 && y1 > y0) {
        GlyphAtlas& atlas = *_atlas;
        // Reserve clips to the same bounds; clipping here too keeps the bitmap inside its slot.
        g.width = std::min(x1 - x0, GlyphAtlas::Width - 2 * GlyphAtlas::Padding);
        g.height = std::min(y1 - y0, atlas.MaxHeight() - 2 * GlyphAtlas::Padding);
        const GlyphAtlas::Slot slot = atlas.Reserve(g.width, g.height);
        g.atlasX = slot.x;
        g.atlasY = slot.y;
        stbtt_MakeGlyphBitmap(&font, atlas.PixelsAt(slot), g.width, g.height, GlyphAtlas::Width,
                              scale, scale, g.index);
        atlas.Touch(slot, g.height);
        g.offsetX = static_cast<float>(x0);
        g.offsetY = static_cast<float>(-y0);  // stb's y runs down from the baseline
    }
    g.generation = _atlas->Image().generation;  // reserving may have cleared the atlas
    return g;
}

float Font::Kerning(const Glyph& left, const Glyph& right, int pixelSize) const {
    const int k = stbtt_GetGlyphKernAdvance(&_info->font, left.index, right.index);
    return k == 0 ? 0.f : static_cast<float>(k) * Scale(pixelSize);
}

Font::LineMetrics Font::Metrics(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_info->font, &ascent, &descent, &gap);
    const float scale = Scale(pixelSize);
    // Descent is negative, so subtracting it adds its depth: ascent 1900, descent -500 and gap 0
    // make 2400 font units per line before scaling.
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            static_cast<float>(ascent - descent + gap) * scale};
}

}  // namespace VellmoorApp::Host
