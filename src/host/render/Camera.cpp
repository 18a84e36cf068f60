/*
 * Finds the scene's main camera and converts between world space, screen pixels and GL matrices.
 * The screen size is read from the scene's Screen on each call. ScreenPointToRay and
 * WorldToScreenPoint use the same half-angle tangent and aspect ratio, so a change to the mapping
 * in one must be mirrored in the other.
 */
#include "host/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/core/Transform.h"

namespace VellmoorApp::Host {

namespace {

// GL's eye space looks down -Z; ours looks down +Z.
const Mat4 FlipZ = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));

}  // namespace

// A tagged object whose cameras are all disabled or due for destruction does not end the search;
// later objects are still tried.
Ref<Camera> Camera::Main(Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (object->DestroyRequested() || object->Tag() != MainCameraTag ||
            !object->ActiveInHierarchy()) {
            continue;
        }
        for (Component* component : object->Components()) {
            if (auto* camera = dynamic_cast<Camera*>(component)) {
                if (camera->Enabled() && !camera->DestroyRequested()) {
                    return camera->SelfAs<Camera>();
                }
            }
        }
    }
    return {};
}

int Camera::PixelWidth() const {
    return GetScene().System<Screen>().Width();
}

int Camera::PixelHeight() const {
    return GetScene().System<Screen>().Height();
}

float Camera::Aspect() const {
    const Screen& screen = GetScene().System<Screen>();
    // Converted before dividing, since 1920 / 1080 in integers would be 1.
    return static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Screen& size = GetScene().System<Screen>();
    const float w = static_cast<float>(size.Width());
    const float h = static_cast<float>(size.Height());
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    // The point on the plane one unit ahead, in the camera's own axes.
    const Vec3 local((2.f * screen.x / w - 1.f) * tanHalf * (w / h),
                     (2.f * screen.y / h - 1.f) * tanHalf, 1.f);
    const Transform& t = GetTransform();
    const Quat rotation = t.Rotation();
    Ray ray;
    // local.z is 1 here, so scaling by _near lands exactly on the near plane; the normalised
    // direction would fall short of it away from the centre.
    ray.origin = t.Position() + rotation * (local * _near);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& size = GetScene().System<Screen>();
    const float w = static_cast<float>(size.Width());
    const float h = static_cast<float>(size.Height());
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    const Transform& t = GetTransform();
    // The conjugate undoes a unit rotation, giving the point in the camera's axes without the
    // object's scale.
    const Vec3 local = glm::conjugate(t.Rotation()) * (world - t.Position());
    // A point in the camera's own plane would divide by zero; keep the sign and stay finite.
    constexpr float Tiny = 1e-6f;
    const float depth = std::fabs(local.z) < Tiny ? std::copysign(Tiny, local.z) : local.z;
    const float ndcX = local.x / (depth * tanHalf * (w / h));
    const float ndcY = local.y / (depth * tanHalf);
    // Returns the unclamped depth. Behind the camera the negative divisor mirrors x and y, so
    // check the sign of z before using them.
    return {(ndcX + 1.f) * 0.5f * w, (ndcY + 1.f) * 0.5f * h, local.z};
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(_fieldOfView), Aspect(), _near, _far);
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Read right to left: move the camera to the origin, undo its rotation, then flip Z.
    return FlipZ * glm::mat4_cast(glm::conjugate(t.Rotation())) *
           glm::translate(Mat4(1.f), -t.Position());
}

Mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    // The same steps undone in reverse order; FlipZ is its own inverse.
    return glm::translate(Mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation()) * FlipZ;
}

}  // namespace VellmoorApp::Host
