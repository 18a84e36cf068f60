/*
 * Combines colour and tint for drawing, and looks up visibility and rectangle from the owning
 * object on each call.
 */
#include "host/ui/Graphic.h"

#include "host/core/Object.h"
#include "host/ui/RectTransform.h"

namespace VellmoorApp::Host {

Rgba Graphic::DrawColor() const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

bool Graphic::IsShown() const {
    return Enabled() && GetObject().ActiveInHierarchy();
}

RectTransform* Graphic::Rect() const {
    return GetObject().FindComponent<RectTransform>();
}

// Empty by default, for graphics that have nothing to put in the atlas.
void Graphic::Prepare(const RectF&, float) {}

}  // namespace VellmoorApp::Host
