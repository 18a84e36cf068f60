/*
 * Draws the image as a single solid quad over its pixel rectangle, in the tinted colour.
 */
#include "host/ui/Image.h"

#include "host/ui/UiDrawList.h"

namespace VellmoorApp::Host {

void Image::Emit(UiDrawList& list, const RectF& pixelRect) const {
    UiQuad q;
    q.kind = UiQuadKind::Solid;
    q.rect = pixelRect;
    q.color = DrawColor();
    list.quads.push_back(q);
}

}  // namespace VellmoorApp::Host
