#pragma once
// Base of what a canvas draws (images, texts). Drawn when its object and every parent are
// active and the component is enabled; laid out by the RectTransform on the same object.
// A press target catches pointer presses for the event system; other graphics let them through.
#include "host/core/Component.h"
#include "host/core/Math.h"

namespace VellmoorApp::Host {

class RectTransform;
struct UiDrawList;

class Graphic : public Component {
public:
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Multiplies the colour when drawn: a Button shows its hover and press states through it.
    Rgba Tint() const { return _tint; }
    void SetTint(Rgba tint) { _tint = tint; }
    // The colour it is drawn with: Color times Tint, component by component.
    Rgba DrawColor() const;

    // Its object and every parent active, and the component enabled.
    bool IsShown() const;
    // The rectangle on the same object, valid for this frame; nullptr without one.
    RectTransform* Rect() const;

    // The canvas's drawing, in two passes so that every glyph of a frame is in the atlas before
    // any texture coordinate is written: first Prepare for every shown graphic, then Emit.
    // pixelRect is this graphic's rectangle in screen pixels, scale the canvas's pixels per unit.
    virtual void Prepare(const RectF& pixelRect, float scale);
    virtual void Emit(UiDrawList& list, const RectF& pixelRect) const = 0;

private:
    Rgba _color{1.f, 1.f, 1.f, 1.f};
    Rgba _tint{1.f, 1.f, 1.f, 1.f};
    bool _raycastTarget = true;
};

}  // namespace VellmoorApp::Host
