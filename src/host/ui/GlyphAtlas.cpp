/*
 * Packs glyph rectangles into one image of a byte per pixel, which doubles its height up to a
 * limit and is emptied when full there. The packer knows just the region that starts at
 * _regionTop, so Reserve adds that row to its results. Callers reserve a slot, write at PixelsAt
 * and then call Touch, which marks the changed rows with a new version. A later Reserve may
 * reallocate the pixels, so a pointer from PixelsAt must not be kept across it.
 */
#include "host/ui/GlyphAtlas.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <vector>

namespace VellmoorApp::Host {

// The stb context points into nodes and into itself, so a Packer must stay where it was built; it
// is replaced whole, never copied.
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
    _image.rowVersions.assign(InitialHeight, _image.version);
    _packer = std::make_unique<Packer>(InitialHeight);
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::SetDeviceLimit(int maxTextureSize) {
    int height = InitialHeight;
    // A limit of 3000 steps through 256, 512 and 1024 to 2048 and stops, as 2048 is above 1500.
    // Comparing with half the limit also keeps the doubling from overflowing.
    while (height <= maxTextureSize / 2) {
        height *= 2;
    }
    _maxHeight = height;
    if (_image.height > _maxHeight) {
        _image.height = _maxHeight;
        _image.pixels.resize(static_cast<std::size_t>(Width) * _maxHeight);
        _image.rowVersions.resize(static_cast<std::size_t>(_maxHeight));
        // Must follow the resize, since Clear builds the new packer from the image's height.
        Clear();
    }
}

GlyphAtlas::Slot GlyphAtlas::Reserve(int width, int height) {
    // A glyph larger than the atlas at its largest cannot be held; it is clipped to it.
    stbrp_rect r{};
    r.w = std::clamp(width + 2 * Padding, 1, Width);
    r.h = std::clamp(height + 2 * Padding, 1, _maxHeight);
    // A request of 300 rows fails in the first 256, and again in the 256 rows added by growing to
    // 512; growing to 1024 adds 512 rows, where it fits.
    while (!(stbrp_pack_rects(&_packer->context, &r, 1) && r.was_packed)) {
        // The fresh region is as tall as everything above it; keep doubling until it fits, and
        // start again from empty when the device allows no more.
        r.was_packed = 0;
        if (_image.height * 2 <= _maxHeight) {
            Grow();
        } else if (!_empty) {
            Clear();
        } else {
            r.h = _image.height;  // taller than the whole image: clipped (cannot fail again)
        }
    }
    _empty = false;
    return {r.x + Padding, _regionTop + r.y + Padding};
}

std::uint8_t* GlyphAtlas::PixelsAt(Slot slot) {
    return _image.pixels.data() + static_cast<std::size_t>(slot.y) * Width + slot.x;
}

void GlyphAtlas::Touch(Slot slot, int height) {
    ++_image.version;
    const int top = std::clamp(slot.y, 0, _image.height);
    const int bottom = std::clamp(slot.y + height, top, _image.height);
    std::fill(_image.rowVersions.begin() + top, _image.rowVersions.begin() + bottom,
              _image.version);
}

void GlyphAtlas::Grow() {
    const int oldHeight = _image.height;
    _image.height = oldHeight * 2;
    // The width is fixed and rows lie one after another, so a longer buffer keeps the old pixels
    // at their coordinates. The old rows also keep their versions; just the added ones get the new
    // one.
    _image.pixels.resize(static_cast<std::size_t>(Width) * _image.height, 0);
    ++_image.version;
    _image.rowVersions.resize(static_cast<std::size_t>(_image.height), _image.version);
    _regionTop = oldHeight;
    _packer = std::make_unique<Packer>(oldHeight);
}

void GlyphAtlas::Clear() {
    std::fill(_image.pixels.begin(), _image.pixels.end(), std::uint8_t{0});
    ++_image.version;
    // Grow leaves the generation alone, as its slots stay valid; here they do not.
    ++_image.generation;
    std::fill(_image.rowVersions.begin(), _image.rowVersions.end(), _image.version);
    _regionTop = 0;
    _packer = std::make_unique<Packer>(_image.height);
    _empty = true;
}

}  // namespace VellmoorApp::Host
