#pragma once
// What the overlay canvases hand the renderer each frame: quads in screen pixels (origin at the
// bottom-left corner, y up, like the input devices), in drawing order (first drawn first, later
// quads over earlier ones), plus the glyph atlas that the glyph quads sample.
//
// Where it comes from: UiSystem::Of(scene).BuildDrawList(scene) (host/ui/UiSystem.h; Of keeps
// the interface's input phase after the devices') lays out every shown overlay canvas of the scene,
// in canvas creation order, and returns the list; the renderer calls it in its render phase, after
// the 3-D view, and draws the quads with alpha blending, no depth test, in an orthographic
// projection of the screen's pixels. Rebuilding reuses the list's storage, so a steady frame
// allocates nothing.
#include <cstdint>
#include <vector>

#include "host/core/Math.h"

namespace VellmoorApp::Host {

// An 8-bit alpha (coverage) image that holds every rasterised glyph. Rows run from the top of
// the image down: pixel (x, y) is pixels[y * width + x], and texture coordinates are
// (x / width, y / height), so row 0 uploads as texture row 0. The image grows as glyphs are
// added; version changes whenever its size or its pixels change (a renderer re-uploads then).
struct UiAtlasImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height bytes
    std::uint64_t version = 0;
};

enum class UiQuadKind : std::uint8_t {
    Solid,  // filled with color
    Glyph,  // color times the atlas alpha sampled between uvTopLeft and uvBottomRight
};

struct UiQuad {
    UiQuadKind kind = UiQuadKind::Solid;
    RectF rect;  // screen pixels, origin bottom-left
    Rgba color;  // straight (not premultiplied) alpha
    // Glyph quads only: atlas coordinates of the rect's top-left corner (x min, y max) and of
    // its bottom-right corner (x max, y min).
    Vec2 uvTopLeft{0.f};
    Vec2 uvBottomRight{0.f};
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    // The atlas the glyph quads refer to; nullptr when the list holds no glyphs. Owned by the
    // built-in font, which lives as long as the program.
    const UiAtlasImage* atlas = nullptr;

    void Clear() {
        quads.clear();
        atlas = nullptr;
    }
};

}  // namespace VellmoorApp::Host
