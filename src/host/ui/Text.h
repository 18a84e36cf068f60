#pragma once
// A text label: laid out in its rectangle with the font at the font size times the canvas scale,
// rounded to whole pixels (see TextLayout for wrapping, overflow and colour markup). Above the
// font's largest pixel size it is laid out at that size and its glyphs drawn magnified. Not a
// press target unless made one. The layout is kept until the text, a setting, the colour, the
// rectangle's pixel size or the font atlas's generation changes, so a steady label costs
// nothing to draw again. Its glyph quads sample its font's atlas: the labels of one draw list
// share one atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ui/Graphic.h"
#include "host/ui/TextLayout.h"
#include "host/ui/UiDrawList.h"

namespace VellmoorApp::Host {

class Text final : public Graphic {
public:
    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return _fontSize; }  // canvas units
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrap Wrap() const { return _wrap; }
    void SetWrap(HorizontalWrap wrap);
    VerticalOverflow Vertical() const { return _vertical; }
    void SetVertical(VerticalOverflow vertical);
    bool RichText() const { return _richText; }
    void SetRichText(bool rich);

    // The layout for its rectangle on the current screen (laid out now when out of date), in
    // pixels of the rasterised size: Magnification() screen pixels each.
    const TextLayout& Layout();
    float Magnification() const { return _magnify; }

    void Prepare(const RectF& pixelRect, float scale) override;
    void Emit(UiDrawList& list, const RectF& pixelRect) const override;

private:
    template <class T>
    void Change(T& field, T value) {
        if (field != value) {
            field = std::move(value);
            _dirty = true;
        }
    }

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrap _wrap = HorizontalWrap::Wrap;
    VerticalOverflow _vertical = VerticalOverflow::Truncate;
    bool _richText = true;

    TextLayout _layout;
    bool _dirty = true;
    int _laidPixelSize = 0;
    Vec2 _laidSize{-1.f};
    Rgba _laidColor;
    std::uint64_t _laidGeneration = 0;
    float _magnify = 1.f;
    // The quads of the last Emit, reused while the layout, the rectangle's pixel origin and the
    // atlas size stay as they were.
    mutable std::vector<UiQuad> _quads;
    mutable bool _quadsValid = false;
    mutable Vec2 _quadsOrigin{0.f};
    mutable int _quadsAtlasHeight = 0;
};

}  // namespace VellmoorApp::Host
