#pragma once
// The strategy camera rig, on the scene object of the main camera: looks at a focus point on
// the ground from a fixed tilt (`pitch` degrees below the horizontal, never turned about the
// vertical) and a zoomable distance, keeps the focus inside the map rectangle, and turns screen
// points into ground points. No input of its own: the input controller pans and zooms it.
//
// The pose is written once per frame, after all updates (and at the end of Init): a pan or zoom
// made during the updates shows in the same frame, while every projection made during the
// updates uses the pose of the previous frame.
#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/render/Camera.h"

namespace VellmoorApp::Rts {

class RtsCamera final : public Host::Component {
public:
    // Settings of the component.
    float pitch = 55.f;        // degrees below the horizontal, a turn about world X only
    float minDistance = 12.f;  // lower limit of every zoom
    float maxDistance = 45.f;  // upper limit of every zoom

    // Takes this object's camera, stores the map rectangle (x = smallest world X, y = smallest
    // world Z, width along X, height along Z), clamps and stores the focus and places the camera
    // at once. Distance is kept; a second Init replaces camera, rectangle and focus.
    void Init(RectF bounds, Vec3 focus);
    // Focus = the clamp of Focus + delta; delta.y has no effect. A delta whose x or z is not
    // finite is ignored.
    void PanBy(Vec3 delta);
    // Distance x factor, limited to [minDistance, maxDistance]. A factor that is not finite and
    // positive is ignored.
    void ZoomBy(float factor);
    // The ground point (plane y = 0) under a screen point (pixels, origin bottom-left) through
    // the camera's current pose; false with point = (0, 0, 0) when the ray runs parallel to the
    // ground, the ground lies behind it, or there is no camera yet.
    bool ScreenToGround(Vec2 screen, Vec3& point) const;

    // The camera component on this object; absent until Init.
    const Host::Ref<Host::Camera>& Cam() const { return _cam; }
    // The ground point looked at: after Init always inside the map rectangle, with y = 0.
    Vec3 Focus() const { return _focus; }
    // From the focus back along the view direction. 28 until the first zoom, whatever the
    // limits; within them from then on.
    float Distance() const { return _distance; }

protected:
    void LateUpdate() override { Apply(); }

private:
    Vec3 Clamp(Vec3 focus) const;
    void Apply();  // writes the camera object's rotation and position

    RectF _bounds;
    Host::Ref<Host::Camera> _cam;
    Vec3 _focus{0.f};
    float _distance = 28.f;
};

}  // namespace VellmoorApp::Rts
