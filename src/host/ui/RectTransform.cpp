/*
 * Resolves anchored rectangles to canvas units and screen pixels, and turns edge offsets into the
 * stored size and position. CanvasRect climbs the parents to the canvas and applies Place on the
 * way back down; ScreenRect multiplies the result by the scale factor. FindCanvas must succeed
 * before PlaceUnderCanvas runs, since that recursion dereferences each parent unchecked.
 */
#include "host/ui/RectTransform.h"

#include "host/core/Object.h"
#include "host/ui/Canvas.h"

namespace VellmoorApp::Host {

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 change = v - OffsetMin();
    _sizeDelta -= change;
    // Moving the minimum edge by 10 with pivot 0.5 takes 10 off the size and shifts the position
    // by 5, so the maximum edge stays put.
    _anchoredPosition += change * (Vec2(1.f) - _pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 change = v - OffsetMax();
    _sizeDelta += change;
    _anchoredPosition += change * _pivot;
}

RectF RectTransform::Place(const RectF& parent) const {
    const Vec2 origin(parent.x, parent.y);
    const Vec2 size(parent.width, parent.height);
    // On one axis, a parent from 0 to 200 with anchors 0.5 and 1 and offsets 10 and -10 gives lo =
    // 110 and hi = 190, a width of 80.
    const Vec2 lo = origin + size * _anchorMin + OffsetMin();
    const Vec2 hi = origin + size * _anchorMax + OffsetMax();
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {

// Up the chain of rectangles to the canvas; the caller has made sure there is one.
RectF PlaceUnderCanvas(const RectTransform& rt) {
    const Object& parent = rt.GetObject().GetTransform().Parent()->GetObject();
    // Tested before the RectTransform, in the same order as FindCanvas, so both stop at the same
    // canvas.
    if (const Canvas* canvas = parent.FindComponent<Canvas>()) {
        return rt.Place(canvas->Rect());
    }
    return rt.Place(PlaceUnderCanvas(*parent.FindComponent<RectTransform>()));
}

}  // namespace

RectF RectTransform::CanvasRect() const {
    return FindCanvas() ? PlaceUnderCanvas(*this) : RectF{};
}

RectF RectTransform::ScreenRect() const {
    const Canvas* canvas = FindCanvas();
    if (!canvas) {
        return {};
    }
    const float s = canvas->ScaleFactor();
    const RectF r = CanvasRect();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

bool RectTransform::ContainsScreenPoint(Vec2 point) const {
    return FindCanvas() && ScreenRect().Contains(point);
}

Canvas* RectTransform::FindCanvas() const {
    // The search starts at the parent, so a Canvas on this same object is not found.
    for (const Transform* t = GetObject().GetTransform().Parent(); t; t = t->Parent()) {
        const Object& o = t->GetObject();
        if (Canvas* canvas = o.FindComponent<Canvas>()) {
            return canvas;
        }
        if (!o.FindComponent<RectTransform>()) {
            return nullptr;  // the chain of rectangles is broken
        }
    }
    return nullptr;
}

}  // namespace VellmoorApp::Host
