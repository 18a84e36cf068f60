#pragma once
// A rectangle filled with one colour.
#include "host/ui/Graphic.h"

namespace VellmoorApp::Host {

class Image final : public Graphic {
public:
    void Emit(UiDrawList& list, const RectF& pixelRect) const override;
};

}  // namespace VellmoorApp::Host
