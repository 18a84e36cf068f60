/*
 * Turns a string and its settings into glyph quads in two steps: Prepare rebuilds the layout when
 * something it depends on has changed, and Emit converts the placed glyphs to screen quads and
 * appends them to the frame's draw list. The setters store a value and mark the layout dirty, so
 * several changes between two frames cost one rebuild. Prepare has to run before Emit, which works
 * from the stored layout and magnification.
 */
#include "host/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "host/ui/Canvas.h"
#include "host/ui/GlyphAtlas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiDrawList.h"

namespace VellmoorApp::Host {

Text::Text() : _font(Font::BuiltIn()) {
    SetRaycastTarget(false);
}

void Text::SetText(std::string_view text) {
    if (text != _text) {
        _text.assign(text);  // reuses the storage when it fits
        _dirty = true;
    }
}

void Text::SetFont(std::shared_ptr<Font> font) {
    Change(_font, std::move(font));
}
void Text::SetFontSize(int size) {
    Change(_fontSize, size);
}
void Text::SetAlignment(TextAnchor alignment) {
    Change(_alignment, alignment);
}
void Text::SetWrap(HorizontalWrap wrap) {
    Change(_wrap, wrap);
}
void Text::SetVertical(VerticalOverflow vertical) {
    Change(_vertical, vertical);
}
void Text::SetRichText(bool rich) {
    Change(_richText, rich);
}

void Text::Prepare(const RectF& pixelRect, float scale) {
    // Kept at 1 or more: size 14 at scale 1.5 gives 21, while 14 at scale 0.02 would round 0.28
    // down to 0.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * scale)));
    const Vec2 size(pixelRect.width, pixelRect.height);
    const Rgba color = DrawColor();
    const GlyphAtlas* atlas = _font ? &_font->Atlas() : nullptr;
    const std::uint64_t generation = atlas ? atlas->Image().generation : 0;
    // The rectangle's size is compared but not its position: glyphs are placed relative to its
    // corner, so a label that merely moves keeps its layout and Emit rebuilds the quads.
    if (!_dirty && pixelSize == _laidPixelSize && size == _laidSize && color == _laidColor &&
        generation == _laidGeneration) {
        return;
    }
    // Above the largest size the font rasterises, the text is laid out at that size in a
    // rectangle shrunk to match, and drawn magnified.
    const int rasterSize = std::min(pixelSize, Font::MaxPixelSize);
    // With a limit of 100, a wanted size of 250 is laid out at 100 and magnified by 2.5, so a
    // rectangle 500 pixels wide wraps as if it were 200.
    _magnify = static_cast<float>(pixelSize) / static_cast<float>(rasterSize);
    TextSettings s;
    s.font = _font.get();
    s.pixelSize = rasterSize;
    s.alignment = _alignment;
    s.wrap = _wrap;
    s.vertical = _vertical;
    s.richText = _richText;
    s.color = color;
    s.size = size / _magnify;
    _layout.Build(_text, s);
    _dirty = false;
    _quadsValid = false;
    _laidPixelSize = pixelSize;
    _laidSize = size;
    _laidColor = color;
    // The generation before the glyphs were added: should adding them have cleared the atlas,
    // those placed before are gone, and the next Prepare lays the text out again.
    _laidGeneration = generation;
}

const TextLayout& Text::Layout() {
    const RectTransform* rt = Rect();
    const Canvas* canvas = rt ? rt->FindCanvas() : nullptr;
    if (canvas) {
        Prepare(rt->ScreenRect(), canvas->ScaleFactor());
    }
    // With no canvas above there is no pixel size to lay out for, so this is the last layout
    // built, or an empty one.
    return _layout;
}

void Text::Emit(UiDrawList& list, const RectF& pixelRect) const {
    if (!_font) {
        return;
    }
    const UiAtlasImage& atlas = _font->Atlas().Image();
    // Whole pixels keep the glyphs crisp: the atlas holds them pixel-aligned.
    const Vec2 origin(std::round(pixelRect.x), std::round(pixelRect.y));
    // The height matters because v is a fraction of it: atlas row 64 is v 0.25 in an image 256
    // high, but 0.125 once the image has grown to 512.
    if (!_quadsValid || origin != _quadsOrigin || atlas.height != _quadsAtlasHeight) {
        const float invW = 1.f / static_cast<float>(atlas.width);
        const float invH = 1.f / static_cast<float>(atlas.height);
        const float k = _magnify;
        _quads.clear();
        for (const TextLayout::PlacedGlyph& g : _layout.Glyphs()) {
            UiQuad q;
            q.kind = UiQuadKind::Glyph;
            q.rect = {origin.x + std::round(g.position.x * k),
                      origin.y + std::round(g.position.y * k), static_cast<float>(g.width) * k,
                      static_cast<float>(g.height) * k};
            q.color = g.color;
            q.uvTopLeft = {static_cast<float>(g.atlasX) * invW,
                           static_cast<float>(g.atlasY) * invH};
            q.uvBottomRight = {static_cast<float>(g.atlasX + g.width) * invW,
                               static_cast<float>(g.atlasY + g.height) * invH};
            _quads.push_back(q);
        }
        _quadsValid = true;
        _quadsOrigin = origin;
        _quadsAtlasHeight = atlas.height;
    }
    if (!_quads.empty()) {
        list.quads.insert(list.quads.end(), _quads.begin(), _quads.end());
        // Set only when glyphs were added, so a list without any keeps a null atlas.
        list.atlas = &atlas;
    }
}

}  // namespace VellmoorApp::Host
