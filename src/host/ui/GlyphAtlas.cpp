#include "host/ui/GlyphAtlas.h"

#include <stb/stb_rect_pack.h>

#include <vector>

namespace VellmoorApp::Host {

struct GlyphAtlas::Packer {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;

    explicit Packer(int height) : nodes(Width) {
        stbrp_init_target(&context, Width, height, nodes.data(), static_cast<int>(nodes.size()));
    }
};

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() {
    _image.width = Width;
    _image.height = InitialHeight;
    _image.pixels.assign(static_cast<std::size_t>(Width) * InitialHeight, 0);
    _image.version = 1;
    _packer = std::make_unique<Packer>(InitialHeight);
}

GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas::Slot GlyphAtlas::Reserve(int width, int height) {
    const int w = width + 2 * Padding;
    const int h = height + 2 * Padding;
    // A glyph wider than the atlas cannot be held; it is clipped to the atlas width.
    stbrp_rect r{};
    r.w = w > Width ? Width : w;
    r.h = h;
    while (true) {
        if (stbrp_pack_rects(&_packer->context, &r, 1) && r.was_packed) {
            break;
        }
        Grow();
        // The fresh region is as tall as everything above it; keep doubling until it fits.
        r.was_packed = 0;
    }
    return {r.x + Padding, _regionTop + r.y + Padding};
}

std::uint8_t* GlyphAtlas::PixelsAt(Slot slot) {
    return _image.pixels.data() + static_cast<std::size_t>(slot.y) * Width + slot.x;
}

void GlyphAtlas::Grow() {
    const int oldHeight = _image.height;
    _image.height = oldHeight * 2;
    _image.pixels.resize(static_cast<std::size_t>(Width) * _image.height, 0);
    _regionTop = oldHeight;
    _packer = std::make_unique<Packer>(oldHeight);
    ++_image.version;
}

}  // namespace VellmoorApp::Host
