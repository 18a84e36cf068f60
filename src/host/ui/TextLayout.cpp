/*
 * Build runs three passes over shared vectors: Decode turns UTF-8 and colour markup into
 * characters with a colour and a glyph, BreakLines splits them into index ranges, and Place drops
 * lines that do not fit and positions the rest. Each pass reads what the one before it stored, so
 * their order is fixed. Line ranges never contain a newline, which is the one character without a
 * glyph; the measuring and placing code dereferences glyphs on the strength of that. Coordinates
 * are pixels with y up from the rectangle's bottom edge.
 */
#include "host/ui/TextLayout.h"

namespace VellmoorApp::Host {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// One code point from UTF-8 at text[i], moving i past it; malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Reads without a bounds check, so i must be below text.size() on entry. At least one byte is
    // consumed, which keeps Decode's loop moving.
    const unsigned char b = byte(i++);
    if (b < 0x80) {
        return b;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        return Replacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed and is decoded afresh by the next
        // call: E2 41 gives U+FFFD and then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return Replacement;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
        // U+00E9.
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "<color=#rrggbb>" or "<color=#rrggbbaa>" at text[i]: its length and colour, or 0.
std::size_t ParseColorTag(std::string_view text, std::size_t i, Rgba& color) {
    constexpr std::string_view open = "<color=#";
    if (text.substr(i, open.size()) != open) {
        return 0;
    }
    std::size_t k = i + open.size();
    // Alpha starts at 1, so the six-digit form leaves the label's alpha unchanged when Decode
    // multiplies the two.
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    int count = 0;
    while (count < 4 && k + 1 < text.size()) {
        const int hi = HexDigit(text[k]);
        const int lo = HexDigit(text[k + 1]);
        if (hi < 0 || lo < 0) {
            break;
        }
        channels[count++] = static_cast<float>(hi * 16 + lo) / 255.f;
        k += 2;
    }
    // An odd digit is rejected here: in "<color=#ff00007>" three pairs are read, the pair "7>"
    // stops the loop, and the next character is "7" instead of ">".
    if ((count != 3 && count != 4) || k >= text.size() || text[k] != '>') {
        return 0;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return k + 1 - i;
}

constexpr std::string_view CloseTag = "</color>";

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

void TextLayout::Build(std::string_view text, const TextSettings& settings) {
    _chars.clear();
    _lines.clear();
    _glyphs.clear();
    // The results are cleared before this test, so a build without a font leaves an empty layout,
    // not the previous text.
    if (!settings.font) {
        return;
    }
    Decode(text, settings);
    BreakLines(settings);
    Place(settings);
}

void TextLayout::Decode(std::string_view text, const TextSettings& settings) {
    // Tags left open by the previous text must not colour this one.
    _colorStack.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        if (settings.richText && text[i] == '<') {
            Rgba tag;
            if (const std::size_t n = ParseColorTag(text, i, tag)) {
                // Alpha is multiplied by the label's, not by that of an enclosing tag: "80" under
                // a label alpha of 0.5 gives 128 / 255 * 0.5, about 0.25.
                _colorStack.push_back({tag.r, tag.g, tag.b, tag.a * settings.color.a});
                i += n;
                continue;
            }
            // A closing tag with no open colour falls through and shows as text.
            if (!_colorStack.empty() && text.substr(i, CloseTag.size()) == CloseTag) {
                _colorStack.pop_back();
                i += CloseTag.size();
                continue;
            }
        }
        Char c;
        c.codepoint = NextCodepoint(text, i);
        c.color = _colorStack.empty() ? settings.color : _colorStack.back();
        if (c.codepoint != U'\n') {
            c.glyph = &settings.font->GetGlyph(c.codepoint, settings.pixelSize);
        }
        _chars.push_back(c);
    }
}

// Width of the characters [from, to), with kerning only between neighbours inside the range. The
// range must not include a newline, whose glyph is null.
float TextLayout::Advance(int from, int to, const TextSettings& settings) const {
    float x = 0.f;
    const Font::Glyph* prev = nullptr;
    for (int i = from; i < to; ++i) {
        const Font::Glyph* g = _chars[i].glyph;
        if (prev) {
            x += settings.font->Kerning(*prev, *g, settings.pixelSize);
        }
        x += g->advance;
        prev = g;
    }
    return x;
}

void TextLayout::BreakLines(const TextSettings& settings) {
    const bool wrap = settings.wrap == HorizontalWrap::Wrap;
    // The small margin keeps float rounding from wrapping a line that fits exactly.
    const float maxWidth = settings.size.x + 0.001f;
    const int n = static_cast<int>(_chars.size());
    int lineStart = 0;
    int lastSpace = -1;
    float x = 0.f;
    const Font::Glyph* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        const Char& c = _chars[i];
        if (c.codepoint == U'\n') {
            _lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastSpace = -1;
            x = 0.f;
            prev = nullptr;
            continue;
        }
        float advance = c.glyph->advance;
        if (prev) {
            advance += settings.font->Kerning(*prev, *c.glyph, settings.pixelSize);
        }
        // The test on lineStart gives each wrapped line at least one character, even in a
        // rectangle narrower than a glyph. Spaces may run past the edge, since Place trims them.
        if (wrap && i > lineStart && !IsSpace(c.codepoint) && x + advance > maxWidth) {
            // With glyphs 10 wide, no kerning and width 40, "ab cd" overflows at "d": the line [0,
            // 2) is stored, the next starts at 3, and x is measured again as 10 for the "c"
            // already passed.
            if (lastSpace >= lineStart) {
                _lines.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
            } else {
                _lines.push_back({lineStart, i});
                lineStart = i;
            }
            lastSpace = -1;
            x = Advance(lineStart, i, settings);
            // The kerning partner must be on the new line; when the break falls right before this
            // character there is none.
            prev = i > lineStart ? _chars[i - 1].glyph : nullptr;
            advance = c.glyph->advance +
                      (prev ? settings.font->Kerning(*prev, *c.glyph, settings.pixelSize) : 0.f);
        }
        if (IsSpace(c.codepoint)) {
            lastSpace = i;
        }
        x += advance;
        prev = c.glyph;
    }
    // Runs for empty text too, so there is one empty line, and text ending in a newline gets an
    // empty last line.
    _lines.push_back({lineStart, n});
}

void TextLayout::Place(const TextSettings& settings) {
    const Font::LineMetrics m = settings.font->Metrics(settings.pixelSize);
    const float inkHeight = m.ascent - m.descent;
    int count = static_cast<int>(_lines.size());
    if (settings.vertical == VerticalOverflow::Truncate) {
        // For line height 20, ink height 16 and a rectangle 50 high, three lines need 56 and two
        // need 36, so two remain. The count can reach 0 when not even one line fits.
        while (count > 0 && static_cast<float>(count - 1) * m.lineHeight + inkHeight >
                                settings.size.y + 0.001f) {
            --count;
        }
        _lines.resize(static_cast<std::size_t>(count));
    }
    const float blockHeight =
        count == 0 ? 0.f : static_cast<float>(count - 1) * m.lineHeight + inkHeight;
    // Relies on the order of TextAnchor's values: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // The block's upper edge: for height 100 and a block of 36 it is 100, 68 or 36. A middle block
    // that is too tall overflows both edges equally.
    const float top = row == 0   ? settings.size.y
                      : row == 1 ? (settings.size.y + blockHeight) * 0.5f
                                 : blockHeight;
    for (int li = 0; li < count; ++li) {
        Line& line = _lines[li];
        int end = line.end;
        // Only the local end moves, so trailing spaces affect neither width nor glyphs but stay in
        // the line's range and in LineText.
        while (end > line.begin && IsSpace(_chars[end - 1].codepoint)) {
            --end;
        }
        line.width = Advance(line.begin, end, settings);
        line.baseline = top - m.ascent - static_cast<float>(li) * m.lineHeight;
        const float left = column == 0   ? 0.f
                           : column == 1 ? (settings.size.x - line.width) * 0.5f
                                         : settings.size.x - line.width;
        float pen = 0.f;
        const Font::Glyph* prev = nullptr;
        for (int i = line.begin; i < end; ++i) {
            const Char& c = _chars[i];
            const Font::Glyph& g = *c.glyph;
            if (prev) {
                // Must add up as Advance does, or the glyphs would not match the width used for
                // alignment.
                pen += settings.font->Kerning(*prev, g, settings.pixelSize);
            }
            // A glyph without a bitmap, such as a space, only moves the pen.
            if (g.width > 0 && g.height > 0) {
                PlacedGlyph p;
                p.position = {left + pen + g.offsetX,
                              line.baseline + g.offsetY - static_cast<float>(g.height)};
                p.width = g.width;
                p.height = g.height;
                p.atlasX = g.atlasX;
                p.atlasY = g.atlasY;
                p.color = c.color;
                _glyphs.push_back(p);
            }
            pen += g.advance;
            prev = &g;
        }
    }
}

// The index is not checked and must be below the number of lines left after truncation. Bytes that
// Decode replaced come out as U+FFFD, not as they were.
std::string TextLayout::LineText(int line) const {
    std::string out;
    const Line& l = _lines[static_cast<std::size_t>(line)];
    for (int i = l.begin; i < l.end; ++i) {
        const char32_t c = _chars[i].codepoint;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace VellmoorApp::Host
