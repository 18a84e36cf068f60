#pragma once
// A perspective camera: plain data the renderer reads each frame, and the two projections the
// game uses headless (screen point to ray, world point to screen).
//
// Conventions. The camera looks along its object's local +Z, with local +X as screen right and
// local +Y as screen up; the unturned camera therefore looks toward world +Z with screen right
// world +X. Screen points are pixels of the whole screen (Screen's size) with the origin at the
// bottom-left corner. The aspect ratio is the screen's width over its height, read on every call.
//
// For a GL renderer: WorldToCameraMatrix() maps the world into GL's eye space (x right, y up,
// looking down -Z), mirroring the camera's forward axis on the way, and ProjectionMatrix() is
// the matching GL perspective (clip depth -1 at the near plane, +1 at the far plane). Their
// product takes a world point to clip space; NDC x and y grow toward screen right and up, so
// what winds counter-clockwise as the camera sees it winds counter-clockwise in NDC. The camera
// object's scale is ignored.
#include <string_view>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ray.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Host {

class Scene;

class Camera final : public Component {
public:
    // The tag that marks the scene's main camera (Object::SetTag).
    static constexpr std::string_view MainCameraTag = "MainCamera";

    static constexpr float DefaultFieldOfView = 60.f;  // degrees, vertical
    static constexpr float DefaultNearClip = 0.3f;
    static constexpr float DefaultFarClip = 1000.f;
    static constexpr Rgba DefaultBackground{0.11f, 0.13f, 0.17f, 1.f};

    // The scene's main camera: the first enabled camera, in object creation order, on an active
    // object tagged MainCameraTag; absent when there is none.
    static Ref<Camera> Main(Scene& scene);

    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees, in (0, 180)
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }  // world units, > 0
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }  // world units, > near
    void SetFarClipPlane(float distance) { _far = distance; }
    // The colour the frame is cleared to before anything is drawn.
    Rgba BackgroundColor() const { return _background; }
    void SetBackgroundColor(Rgba color) { _background = color; }

    int PixelWidth() const;   // the screen's width in pixels
    int PixelHeight() const;  // the screen's height in pixels
    float Aspect() const;     // width over height

    // The ray from the near plane through a screen point (pixels, origin bottom-left), unit
    // direction. Points off the screen give rays outside the view, as the projection extends.
    Ray ScreenPointToRay(Vec2 screen) const;
    // Pixels (x, y, origin bottom-left) and z = the distance in front of the camera along its
    // view axis, in world units: negative behind the camera. x and y are finite even at z = 0.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    Mat4 ProjectionMatrix() const;
    Mat4 WorldToCameraMatrix() const;  // the view matrix; GL eye space as above
    Mat4 CameraToWorldMatrix() const;  // its inverse
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

private:
    float _fieldOfView = DefaultFieldOfView;
    float _near = DefaultNearClip;
    float _far = DefaultFarClip;
    Rgba _background = DefaultBackground;
};

}  // namespace VellmoorApp::Host
