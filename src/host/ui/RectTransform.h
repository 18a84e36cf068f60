#pragma once
// A screen rectangle placed inside its parent's rectangle (the parent object's RectTransform, or
// the canvas itself when the parent object carries the Canvas). All values are canvas units,
// y up from the bottom edge:
//   - anchors are fractions (0..1) of the parent's size; where min and max are equal on an axis
//     the rectangle has sizeDelta's size there, else it spans the anchors' distance plus
//     sizeDelta (0: exactly the span);
//   - the pivot, a fraction of the rectangle's own size, lies at the anchor point (between the
//     anchors, by the pivot) moved by the anchored position;
//   - the edge offsets are another view of the same values: offsetMin is the lower-left corner's
//     distance from the lower-left anchor, offsetMax the upper-right corner's distance from the
//     upper-right anchor. Setting them changes the anchored position and sizeDelta.
#include "host/core/Component.h"
#include "host/core/Math.h"

namespace VellmoorApp::Host {

class Canvas;

class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    Vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vec2(1.f) - _pivot); }

    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetPivot(Vec2 v) { _pivot = v; }
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // This rectangle inside a parent rectangle, both in the same units.
    RectF Place(const RectF& parent) const;
    // In canvas units from the canvas's lower-left corner; empty when not under a canvas.
    RectF CanvasRect() const;
    // In screen pixels, origin bottom-left, for an overlay canvas; empty when not under one.
    RectF ScreenRect() const;
    // Whether a screen point (pixels, origin bottom-left) lies within ScreenRect, edges included.
    // Says nothing about being shown.
    bool ContainsScreenPoint(Vec2 point) const;
    // The canvas this rectangle is laid out in (nearest up the parents), valid for this frame.
    Canvas* FindCanvas() const;

private:
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _anchoredPosition{0.f};
    Vec2 _sizeDelta{100.f};
};

}  // namespace VellmoorApp::Host
