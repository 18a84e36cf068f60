#pragma once
// A TrueType font rasterised on demand into a glyph atlas (the shared one unless told otherwise),
// one set of glyphs per pixel size. The built-in default font is DejaVu Sans, embedded into the
// binary at build time.
//
// Pixel sizes are em sizes: a size of 18 makes the font's em square 18 pixels tall. Sizes run
// from 1 to MaxPixelSize (others are taken as the nearest), so that one atlas the device can hold
// keeps every glyph a frame needs; a text drawn larger scales its glyphs up (see Text).
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

namespace VellmoorApp::Host {

class GlyphAtlas;

class Font {
public:
    static constexpr int MaxPixelSize = 96;

    // The host's default font; lives as long as the program.
    static std::shared_ptr<Font> BuiltIn();
    // The built-in font file's bytes, for another Font over its own atlas.
    static std::span<const std::uint8_t> BuiltInData();

    // One rasterised glyph at one pixel size. Offsets run from the pen on the baseline to the
    // bitmap's top-left corner, y up; a glyph without pixels (a space) has width and height 0.
    struct Glyph {
        int index = 0;  // the font's glyph index (0: the font's missing-glyph shape)
        int atlasX = 0, atlasY = 0;
        int width = 0, height = 0;
        float offsetX = 0.f, offsetY = 0.f;
        float advance = 0.f;
        std::uint64_t generation = 0;  // of the atlas the pixels were placed in
    };

    // Vertical metrics in pixels at one size: ascent above the baseline (positive), descent
    // below it (negative), and the distance between two baselines.
    struct LineMetrics {
        float ascent = 0.f;
        float descent = 0.f;
        float lineHeight = 0.f;
    };

    // The glyph of a code point at a pixel size, rasterised on first use and again when the
    // atlas was cleared since. The reference stays valid for the font's life.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // Extra advance between two glyphs of one size, from the font's kerning table.
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize) const;
    LineMetrics Metrics(int pixelSize) const;

    GlyphAtlas& Atlas() const { return *_atlas; }

    // The font file's bytes and the atlas must outlive the font.
    explicit Font(std::span<const std::uint8_t> ttf);
    Font(std::span<const std::uint8_t> ttf, GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    float Scale(int pixelSize) const;

    struct Info;
    std::unique_ptr<Info> _info;
    GlyphAtlas* _atlas;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;  // key: pixel size << 32 | code point
};

}  // namespace VellmoorApp::Host
