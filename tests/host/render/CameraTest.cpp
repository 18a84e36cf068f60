/*
 * Checks the camera's defaults, the choice of the main camera, and the mapping between world
 * points, screen points and rays. Most tests build a scene with one camera on a 1280 by 720
 * screen, place it, and compare its projections with values worked out by hand, with its own
 * matrices or with the reverse mapping. World points map to pixels counted from the bottom left,
 * with the depth along the viewing direction in z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/render/Camera.h"

using namespace VellmoorApp::Host;

namespace {

// Loose enough for float rounding after a few matrix products; checks in pixels or near the far
// plane use wider tolerances of their own.
constexpr float Eps = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float eps = Eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Members initialise in the order declared, so the scene must stay first: the object is created
// from it and the camera is added to that object. The fixed screen size puts the centre at (640,
// 360), which many expected values rely on.
struct CameraScene {
    Scene scene;
    Ref<Object> object = scene.CreateObject("Main Camera");
    Ref<Camera> camera = object->AddComponent<Camera>();

    CameraScene() { scene.System<Screen>().SetSize(1280, 720); }
    void Place(Vec3 position, Quat rotation) {
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(rotation);
    }
};

// Distance from p to the line through the ray.
float OffRay(const Ray& ray, Vec3 p) {
    // Taking away the part of v along the ray leaves the perpendicular part, whose length is the
    // distance. This holds only for a unit direction. The line also runs on behind the origin, so
    // callers must check separately that the point is ahead.
    const Vec3 v = p - ray.origin;
    return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

}  // namespace

TEST(Camera, HostDefaultsAndAspectFromTheScreen) {
    CameraScene s;
    EXPECT_FLOAT_EQ(s.camera->FieldOfView(), 60.f);
    EXPECT_FLOAT_EQ(s.camera->NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(s.camera->FarClipPlane(), 1000.f);
    EXPECT_EQ(s.camera->BackgroundColor(), Camera::DefaultBackground);
    EXPECT_FLOAT_EQ(s.camera->Aspect(), 1280.f / 720.f);
    // No step follows the resize, so the aspect and pixel sizes must come from the screen's
    // current size: 600 / 800 = 0.75.
    s.scene.System<Screen>().SetSize(600, 800);
    EXPECT_FLOAT_EQ(s.camera->Aspect(), 0.75f);
    EXPECT_EQ(s.camera->PixelWidth(), 600);
    EXPECT_EQ(s.camera->PixelHeight(), 800);
}

TEST(Camera, MainIsTheFirstUsableTaggedCamera) {
    Scene scene;
    EXPECT_FALSE(Camera::Main(scene));

    Ref<Object> untagged = scene.CreateObject("Untagged");
    untagged->AddComponent<Camera>();
    EXPECT_FALSE(Camera::Main(scene)) << "a camera without the tag is not the main one";

    Ref<Object> tagOnly = scene.CreateObject("Tag only");
    tagOnly->SetTag(std::string(Camera::MainCameraTag));
    EXPECT_FALSE(Camera::Main(scene)) << "the tag without a camera is not a camera";

    Ref<Object> first = scene.CreateObject("First");
    first->SetTag(std::string(Camera::MainCameraTag));
    Ref<Camera> firstCamera = first->AddComponent<Camera>();
    Ref<Object> second = scene.CreateObject("Second");
    second->SetTag(std::string(Camera::MainCameraTag));
    Ref<Camera> secondCamera = second->AddComponent<Camera>();
    // Both cameras are usable here, and the one created first wins.
    EXPECT_EQ(Camera::Main(scene), firstCamera);

    firstCamera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), secondCamera);
    firstCamera->SetEnabled(true);
    first->SetActive(false);
    EXPECT_EQ(Camera::Main(scene), secondCamera);
    // The first camera must be usable again before the destruction, or the next check would pass
    // merely because its object was inactive.
    first->SetActive(true);

    // Asked once before the step and once after it, since the answer must already change while the
    // destruction is pending.
    scene.Destroy(first);
    EXPECT_EQ(Camera::Main(scene), secondCamera) << "a camera on its way out is not asked";
    scene.Step(0.016f);
    EXPECT_EQ(Camera::Main(scene), secondCamera);
    scene.Destroy(second);
    scene.Step(0.016f);
    EXPECT_FALSE(Camera::Main(scene));
}

TEST(Camera, UnturnedCameraLooksTowardPlusZWithScreenRightPlusX) {
    CameraScene s;
    const Camera& cam = *s.camera;
    const Ray centre = cam.ScreenPointToRay({640.f, 360.f});
    // The ray starts on the near plane, 0.3 ahead of the camera, and not at the camera's position.
    ExpectNear(centre.origin, {0.f, 0.f, 0.3f});
    ExpectNear(centre.direction, {0.f, 0.f, 1.f});

    // Screen corners: the bottom-left pixel is the origin of the screen.
    const float tanHalf = std::tan(glm::radians(30.f));
    // The field of view of 60 is vertical, so at depth 1 the view reaches tan(30) = 0.577 up and
    // 0.577 * 1.778 = 1.026 sideways.
    const float aspect = 1280.f / 720.f;
    struct Case {
        Vec2 screen;
        Vec3 direction;  // before normalising
    };
    const Case cases[] = {
        {{0.f, 0.f}, {-tanHalf * aspect, -tanHalf, 1.f}},
        {{1280.f, 720.f}, {tanHalf * aspect, tanHalf, 1.f}},
        {{1280.f, 0.f}, {tanHalf * aspect, -tanHalf, 1.f}},
        {{640.f, 720.f}, {0.f, tanHalf, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.screen));
        const Ray ray = cam.ScreenPointToRay(c.screen);
        ExpectNear(ray.direction, glm::normalize(c.direction));
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-6f);
        EXPECT_NEAR(ray.origin.z, 0.3f, 1e-5f) << "origins lie on the near plane";
    }

    // A point to the world's right shows on the screen's right, a point above shows above.
    const Vec3 right = cam.WorldToScreenPoint({2.f, 0.f, 10.f});
    EXPECT_GT(right.x, 640.f);
    EXPECT_NEAR(right.y, 360.f, Eps);
    const Vec3 above = cam.WorldToScreenPoint({0.f, 2.f, 10.f});
    EXPECT_GT(above.y, 360.f);
    EXPECT_NEAR(above.x, 640.f, Eps);
}

TEST(Camera, DepthSignTellsFrontFromBehind) {
    CameraScene s;
    s.Place({1.f, 2.f, 3.f}, Euler(0.f, 90.f, 0.f));  // looking toward +X
    const Camera& cam = *s.camera;
    struct Case {
        Vec3 world;
        float depth;
    };
    // Depth is measured along the viewing direction, here x - 1, and not as a distance: the last
    // point is 47 units to the side yet has depth 0.5. The third lies in the camera's own plane,
    // where dividing by the depth would be a division by zero, so x and y are checked to be
    // finite.
    const Case cases[] = {{{11.f, 2.f, 3.f}, 10.f},
                          {{-4.f, 2.f, 3.f}, -5.f},
                          {{1.f, 7.f, 3.f}, 0.f},
                          {{1.5f, 2.f, 50.f}, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.world));
        const Vec3 screen = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.z, c.depth, Eps);
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
    }
    const Vec3 ahead = cam.WorldToScreenPoint({11.f, 2.f, 3.f});
    EXPECT_NEAR(ahead.x, 640.f, Eps);
    EXPECT_NEAR(ahead.y, 360.f, Eps);
}

TEST(Camera, ScreenPointAndRayRoundTrip) {
    CameraScene s;
    // A portrait screen, a tilted camera and another field of view, so that swapped axes or a
    // fixed aspect would show up as a ray missing its point.
    s.scene.System<Screen>().SetSize(1080, 1920);
    s.Place({-12.f, 23.f, -40.f}, Euler(55.f, 20.f, 0.f));
    s.camera->SetFieldOfView(45.f);
    const Camera& cam = *s.camera;
    const Vec3 points[] = {
        {-12.f, 0.f, -20.f}, {-3.f, 0.5f, -10.f}, {-30.f, 0.f, -25.f}, {0.f, 4.f, 0.f}};
    for (Vec3 p : points) {
        SCOPED_TRACE(ToString(p));
        const Vec3 screen = cam.WorldToScreenPoint(p);
        // A point behind the camera would have no ray leading forward to it, so the round trip
        // only makes sense for positive depths.
        ASSERT_GT(screen.z, 0.f);
        const Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
        EXPECT_LT(OffRay(ray, p), 1e-3f);
        EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.f) << "the point is ahead";
    }
}

TEST(Camera, MatricesAgreeWithTheProjections) {
    CameraScene s;
    s.Place({5.f, 20.f, -14.f}, Euler(55.f, -30.f, 0.f));
    const Camera& cam = *s.camera;
    const Mat4 viewProjection = cam.ViewProjectionMatrix();

    const Mat4 identity = cam.CameraToWorldMatrix() * cam.WorldToCameraMatrix();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // The first index of a glm matrix is the column, but the identity reads the same
            // either way.
            EXPECT_NEAR(identity[c][r], c == r ? 1.f : 0.f, Eps);
        }
    }

    const Vec3 points[] = {{0.f, 0.f, 0.f}, {10.f, 1.f, -3.f}, {-7.f, 0.f, 8.f}};
    for (Vec3 p : points) {
        SCOPED_TRACE(ToString(p));
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.f);
        const Vec3 screen = cam.WorldToScreenPoint(p);
        EXPECT_NEAR(clip.w, screen.z, Eps) << "clip w is the depth";
        // Dividing by w gives -1..1 across the screen; adding 1 and multiplying by half the size
        // gives pixels, so 0 lands on 640 and 1 on 1280.
        EXPECT_NEAR((clip.x / clip.w + 1.f) * 640.f, screen.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1.f) * 360.f, screen.y, 1e-2f);
        // GL eye space looks down -Z.
        const glm::vec4 eye = cam.WorldToCameraMatrix() * glm::vec4(p, 1.f);
        EXPECT_NEAR(-eye.z, screen.z, Eps);
    }

    // The near plane maps to clip depth -1 and the far plane to +1.
    const Transform& t = s.object->GetTransform();
    // Walks straight ahead from the camera by the given distance and returns the depth after the
    // division by w. Distances are measured from the camera, so 0.3 and 1000 are the default clip
    // planes themselves.
    const auto ndcDepth = [&](float distance) {
        const glm::vec4 clip =
            viewProjection * glm::vec4(t.Position() + t.Forward() * distance, 1.f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(0.3f), -1.f, 1e-4f);
    EXPECT_NEAR(ndcDepth(1000.f), 1.f, 1e-3f);
}

TEST(Camera, ScaleOfTheObjectDoesNotSkewTheView) {
    CameraScene s;
    // Uneven scales, so that any leak shows: with the scale undone in the view, (1, 0, 10) would
    // become (0.5, 0, 2.5), doubling its sideways slope from 0.1 to 0.2.
    s.object->GetTransform().SetLocalScale({2.f, 3.f, 4.f});
    const Vec3 screen = s.camera->WorldToScreenPoint({1.f, 0.f, 10.f});
    CameraScene plain;
    const Vec3 expected = plain.camera->WorldToScreenPoint({1.f, 0.f, 10.f});
    ExpectNear(screen, expected);
    // Checked apart from the screen position because an even scale would cancel in the division by
    // depth and only show here, as a z other than -10.
    const glm::vec4 eye = s.camera->WorldToCameraMatrix() * glm::vec4(0.f, 0.f, 10.f, 1.f);
    EXPECT_NEAR(eye.z, -10.f, Eps);
}
