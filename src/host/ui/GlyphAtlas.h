#pragma once
// A glyph atlas: fonts rasterise into it, so a frame's glyph quads all sample one image (the
// built-in font uses Shared()). Rectangles are packed with stb_rect_pack; when a glyph no longer
// fits, the image doubles its height and packing goes on in the new lower half, so growing never
// moves a rectangle (only the texture coordinates that divide by the height change).
//
// The image never grows past the device's texture limit. Full at the limit, it is cleared and
// packing starts again: every rectangle handed out before is void, which the image's generation
// tells (fonts then rasterise their glyphs again as they are asked for, so sizes no longer in use
// drop out).
#include <memory>

#include "host/ui/UiDrawList.h"

namespace VellmoorApp::Host {

class GlyphAtlas {
public:
    static constexpr int Width = 512;
    static constexpr int InitialHeight = 256;
    static constexpr int Padding = 1;  // empty pixels around each glyph, against bleeding
    // The height limit until a renderer tells the device's: all OpenGL ES 3.0 promises.
    static constexpr int DefaultMaxHeight = 2048;

    struct Slot {
        int x = 0, y = 0;  // top-left pixel in the image
    };

    static GlyphAtlas& Shared();

    // The device's largest texture side (GL_MAX_TEXTURE_SIZE). The image stays at most that tall,
    // and never below InitialHeight; an image already taller is cleared at once.
    void SetDeviceLimit(int maxTextureSize);
    // The tallest the image may become: InitialHeight doubled as often as the limit allows.
    int MaxHeight() const { return _maxHeight; }

    // Reserves width x height pixels (plus padding); the pixels start transparent. Sizes are
    // clipped to what the image can hold at its largest. May grow or clear the image.
    Slot Reserve(int width, int height);
    // The row-major pixels at a reserved slot, for the rasteriser to write; stride is Width.
    std::uint8_t* PixelsAt(Slot slot);
    // To be called after writing `height` rows of pixels at `slot`, so a renderer uploads them.
    void Touch(Slot slot, int height);

    const UiAtlasImage& Image() const { return _image; }

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

private:
    void Grow();
    void Clear();  // keeps the height, voids every rectangle

    struct Packer;
    UiAtlasImage _image;
    std::unique_ptr<Packer> _packer;
    int _regionTop = 0;  // first image row of the region being packed
    int _maxHeight = DefaultMaxHeight;
    bool _empty = true;  // nothing packed since the last clear
};

}  // namespace VellmoorApp::Host
