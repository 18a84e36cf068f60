#pragma once
// Lays a text out in a rectangle: UTF-8 in, glyphs placed in pixels out.
//   - "\n" breaks the line;
//   - with wrapping on, a line breaks at its last space before the pen would pass the width
//     (the space is dropped), or, in a word longer than the width, before the glyph that
//     passes it; trailing spaces do not count for alignment;
//   - vertically the lines either overflow the rectangle or are truncated to those that fit;
//   - with rich text on, "<color=#rrggbb>" and "<color=#rrggbbaa>" colour the text up to the
//     matching "</color>" (nested tags stack); the tag's red, green and blue replace the
//     label's, its alpha multiplies the label's. A tag that is not one of these shows as text.
// Building again reuses the storage of the last build, so a warm layout allocates nothing.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"
#include "host/ui/Font.h"

namespace VellmoorApp::Host {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextSettings {
    Font* font = nullptr;
    int pixelSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap wrap = HorizontalWrap::Wrap;
    VerticalOverflow vertical = VerticalOverflow::Truncate;
    bool richText = true;
    Rgba color;
    Vec2 size{0.f};  // the rectangle in pixels
};

class TextLayout {
public:
    // One glyph with pixels, its bitmap's lower-left corner relative to the rectangle's
    // lower-left corner.
    struct PlacedGlyph {
        Vec2 position{0.f};
        int width = 0, height = 0;
        int atlasX = 0, atlasY = 0;
        Rgba color;
    };
    struct Line {
        int begin = 0, end = 0;  // characters [begin, end) after markup is removed
        float width = 0.f;       // pixels, trailing spaces left out
        float baseline = 0.f;    // pixels above the rectangle's bottom edge
    };

    void Build(std::string_view text, const TextSettings& settings);

    std::span<const PlacedGlyph> Glyphs() const { return _glyphs; }
    // The lines shown (after truncation).
    std::span<const Line> Lines() const { return _lines; }
    // The shown characters of one line, markup removed, as UTF-8 (for tests and tools).
    std::string LineText(int line) const;

private:
    struct Char {
        char32_t codepoint = 0;
        Rgba color;
        const Font::Glyph* glyph = nullptr;
    };
    void Decode(std::string_view text, const TextSettings& settings);
    void BreakLines(const TextSettings& settings);
    float Advance(int from, int to, const TextSettings& settings) const;
    void Place(const TextSettings& settings);

    std::vector<Char> _chars;
    std::vector<Rgba> _colorStack;
    std::vector<Line> _lines;
    std::vector<PlacedGlyph> _glyphs;
};

}  // namespace VellmoorApp::Host
