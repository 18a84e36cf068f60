#pragma once
// The one glyph atlas of the program: every font rasterises into it, so a frame's glyph quads
// all sample one image. Rectangles are packed with stb_rect_pack; when a glyph no longer fits,
// the image doubles its height and packing goes on in the new lower half, so a rectangle once
// handed out keeps its pixels for the life of the program (only the texture coordinates that
// divide by the height change).
#include <memory>

#include "host/ui/UiDrawList.h"

namespace VellmoorApp::Host {

class GlyphAtlas {
public:
    static constexpr int Width = 512;
    static constexpr int InitialHeight = 256;
    static constexpr int Padding = 1;  // empty pixels around each glyph, against bleeding

    struct Slot {
        int x = 0, y = 0;  // top-left pixel in the image
    };

    static GlyphAtlas& Shared();

    // Reserves width x height pixels (plus padding); the pixels start transparent.
    Slot Reserve(int width, int height);
    // The row-major pixels at a reserved slot, for the rasteriser to write; stride is Width.
    std::uint8_t* PixelsAt(Slot slot);
    // To be called after writing glyph pixels, so a renderer re-uploads the image.
    void Touch() { ++_image.version; }

    const UiAtlasImage& Image() const { return _image; }

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

private:
    void Grow();

    struct Packer;
    UiAtlasImage _image;
    std::unique_ptr<Packer> _packer;
    int _regionTop = 0;  // first image row of the region being packed
};

}  // namespace VellmoorApp::Host
