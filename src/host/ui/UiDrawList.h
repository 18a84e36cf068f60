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
// added; version changes whenever its size or its pixels change, and each row keeps the version
// it last changed at, so a renderer that holds the image at some version uploads only the rows
// changed since (all of it when the size changed). The generation changes when the image is
// cleared: every glyph placed in it before is gone.
struct UiAtlasImage {
    struct Rows {
        int first = 0;
        int count = 0;  // 0: nothing changed
    };

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height bytes
    std::uint64_t version = 0;
    std::uint64_t generation = 0;
    std::vector<std::uint64_t> rowVersions;  // height entries

    // The smallest run of rows holding every row changed after `version`.
    Rows ChangedSince(std::uint64_t since) const {
        Rows r;
        int last = -1;
        for (int y = 0; y < static_cast<int>(rowVersions.size()); ++y) {
            if (rowVersions[static_cast<std::size_t>(y)] > since) {
                if (last < 0) {
                    r.first = y;
                }
                last = y;
            }
        }
        r.count = last < 0 ? 0 : last - r.first + 1;
        return r;
    }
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
    // texts' font (the built-in font's is GlyphAtlas::Shared(), which lives as long as the
    // program).
    const UiAtlasImage* atlas = nullptr;

    void Clear() {
        quads.clear();
        atlas = nullptr;
    }
};

}  // namespace VellmoorApp::Host
