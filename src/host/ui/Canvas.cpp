/*
 * Works out how many pixels one canvas unit covers and, from that, the canvas's size in units.
 * Nothing is cached, so a new screen size shows at the next call. On creation the canvas registers
 * itself with the scene's UiSystem.
 */
#include "host/ui/Canvas.h"

#include <cmath>

#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/ui/UiSystem.h"

namespace VellmoorApp::Host {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0.f || reference.y <= 0.f) {
        return 1.f;
    }
    // Blend in log space, in double precision so that equal ratios come back exactly.
    const double lw = std::log2(static_cast<double>(screen.x) / reference.x);
    const double lh = std::log2(static_cast<double>(screen.y) / reference.y);
    const double m = Clamp(match, 0.f, 1.f);
    // Screen 1600x600, reference 800x600 and match 0.5 give lw = 1 and lh = 0, so the scale is
    // 2^0.5, about 1.41.
    return static_cast<float>(std::exp2(lw + (lh - lw) * m));
}

float Canvas::ScaleFactor() const {
    if (_mode == CanvasScaleMode::ConstantPixelSize) {
        // A factor of zero or less counts as 1, which keeps Rect from dividing by zero.
        return _constant > 0.f ? _constant : 1.f;
    }
    const Screen& screen = GetScene().System<Screen>();
    return ScaleFor(Vec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height())),
                    _reference, _match);
}

RectF Canvas::Rect() const {
    const Screen& screen = GetScene().System<Screen>();
    const float s = ScaleFactor();
    return {0.f, 0.f, static_cast<float>(screen.Width()) / s,
            static_cast<float>(screen.Height()) / s};
}

void Canvas::OnCreate() {
    UiSystem::Of(GetScene()).AddCanvas(SelfAs<Canvas>());
}

}  // namespace VellmoorApp::Host
