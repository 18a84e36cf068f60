#pragma once
// A TrueType font rasterised on demand into the shared glyph atlas, one set of glyphs per pixel
// size. The built-in default font is DejaVu Sans, embedded into the binary at build time.
//
// Pixel sizes are em sizes: a size of 18 makes the font's em square 18 pixels tall.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

namespace VellmoorApp::Host {

class Font {
public:
    // The host's default font; lives as long as the program.
    static std::shared_ptr<Font> BuiltIn();

    // One rasterised glyph at one pixel size. Offsets run from the pen on the baseline to the
    // bitmap's top-left corner, y up; a glyph without pixels (a space) has width and height 0.
    struct Glyph {
        int index = 0;  // the font's glyph index (0: the font's missing-glyph shape)
        int atlasX = 0, atlasY = 0;
        int width = 0, height = 0;
        float offsetX = 0.f, offsetY = 0.f;
        float advance = 0.f;
    };

    // Vertical metrics in pixels at one size: ascent above the baseline (positive), descent
    // below it (negative), and the distance between two baselines.
    struct LineMetrics {
        float ascent = 0.f;
        float descent = 0.f;
        float lineHeight = 0.f;
    };

    // The glyph of a code point at a pixel size (at least 1), rasterised on first use.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // Extra advance between two glyphs of one size, from the font's kerning table.
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize) const;
    LineMetrics Metrics(int pixelSize) const;

    // The font file's bytes must outlive the font.
    explicit Font(std::span<const std::uint8_t> ttf);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    float Scale(int pixelSize) const;

    struct Info;
    std::unique_ptr<Info> _info;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;  // key: pixel size << 32 | code point
};

}  // namespace VellmoorApp::Host
