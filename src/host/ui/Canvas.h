#pragma once
// The root of a screen-space interface, drawn over the 3-D view (an overlay: no camera). Its
// children's RectTransforms are laid out in canvas units; one unit is ScaleFactor() pixels.
//
// With ScaleWithScreenSize the factor follows the screen from a reference resolution: the width
// and height ratios are blended on a logarithmic scale by the match weight (0: width only,
// 1: height only, 0.5: their geometric mean). With ConstantPixelSize it is the fixed factor.
//
// Overlay canvases are drawn in creation order (a later canvas over an earlier one); within one,
// objects in hierarchy order, parents before children, later siblings over earlier ones.
#include "host/core/Component.h"
#include "host/core/Math.h"

namespace VellmoorApp::Host {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
public:
    CanvasScaleMode ScaleMode() const { return _mode; }
    void SetScaleMode(CanvasScaleMode mode) { _mode = mode; }
    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 pixels) { _reference = pixels; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = Clamp(match, 0.f, 1.f); }
    float ConstantScaleFactor() const { return _constant; }
    void SetConstantScaleFactor(float factor) { _constant = factor; }

    // Pixels per canvas unit on the scene's current screen.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units: (0, 0) to the screen size over the scale factor.
    RectF Rect() const;

    // The scale a screen of `screen` pixels gets from `reference` with match weight `match`.
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);

protected:
    void OnCreate() override;

private:
    CanvasScaleMode _mode = CanvasScaleMode::ConstantPixelSize;
    Vec2 _reference{800.f, 600.f};
    float _match = 0.f;
    float _constant = 1.f;
};

}  // namespace VellmoorApp::Host
