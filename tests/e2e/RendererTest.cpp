// The renderer in a real window, in this process: both context kinds draw the same scene, the
// draw calls of a frame do not grow with the number of units, and GL errors reach the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/app/App.h"
#include "host/core/LogCapture.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Primitive.h"
#include "host/render/Shader.h"
#include "host/render/gl/GlErrorLog.h"
#include "support/GameProcess.h"
#include "support/Image.h"

using namespace VellmoorApp;
using Host::Vec3;

namespace {

// A scene with a camera and the App that draws it. The scene is declared before the app, so it is
// built first and destroyed after it. The constructor does not open the window: a test calls
// app->Open() before it draws or makes any GL call.
struct RenderScene {
    Host::Scene scene;
    std::unique_ptr<Host::App> app;

    explicit RenderScene(bool es) {
        Host::Ref<Host::Object> camera = scene.CreateObject("Main Camera");
        camera->SetTag(std::string(Host::Camera::MainCameraTag));
        camera->AddComponent<Host::Camera>()->SetBackgroundColor({0.f, 0.f, 1.f, 1.f});
        camera->GetTransform().SetPosition({0.f, 0.f, -10.f});  // looking toward +Z
        Host::AppSettings settings;
        settings.preferEs = es;
        settings.vsync = false;
        app = std::make_unique<Host::App>(scene, settings);
    }
    // Every call makes a new Material, even for a repeated shader and colour, so objects that look
    // alike never share one here.
    Host::Ref<Host::MeshRenderer> Add(Host::PrimitiveKind kind, Vec3 at, Host::Rgba color,
                                      const char* shader = "Unlit/Color") {
        Host::Ref<Host::Object> o = Host::Primitive::Create(scene, kind);
        o->GetTransform().SetPosition(at);
        Host::Ref<Host::Material> m = Host::Material::Create(Host::Shader::Find(shader));
        m->SetColor(color);
        materials.push_back(m);
        Host::Ref<Host::MeshRenderer> r = o->GetComponent<Host::MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    // The path is handed over before the frame is drawn, and the file is read only after that.
    // Each shot therefore costs one extra frame.
    E2e::Image Shot(const std::string& name) {
        const std::string path = E2e::GameProcess::ShotsDir() + "/Renderer_" + name + ".png";
        app->SaveScreenshot(path);
        app->Frame();
        return E2e::Image::Load(path);
    }
    std::vector<Host::Ref<Host::Material>> materials;
};

}  // namespace

TEST(Renderer, DesktopAndEsContextsDrawTheSameScene) {
    for (bool es : {false, true}) {
        SCOPED_TRACE(es ? "ES 3.0" : "desktop");
        RenderScene s(es);
        ASSERT_TRUE(s.app->Open());
        // Without this check, falling back to the other context kind would let both rounds test
        // the same one.
        EXPECT_EQ(s.app->Desktop(), !es);
        s.Add(Host::PrimitiveKind::Cube, {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 1.f});  // middle
        s.Add(Host::PrimitiveKind::Sphere, {-3.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 1.f},
              "Standard");  // left: lit, so not its plain colour but green
        // Translucent white over the cube's lower half: drawn last, blended.
        s.Add(Host::PrimitiveKind::Quad, {0.f, -0.5f, -1.f}, {1.f, 1.f, 1.f, 0.5f},
              "Sprites/Default");
        s.app->Frame();
        const E2e::Image shot = s.Shot(es ? "es" : "desktop");
        ASSERT_EQ(shot.Width(), 1280);
        const E2e::Rgb clear = shot.At(20, 20);
        EXPECT_EQ(clear.b, 255);
        EXPECT_LT(clear.r, 5);
        // Image rows count downward, so 345 lies 15 pixels above the middle row, 360, and 378 lies
        // 18 below it.
        const E2e::Rgb cube = shot.At(640, 345);  // above the quad
        EXPECT_GT(cube.r, 250);
        EXPECT_LT(cube.g, 5);
        const E2e::Rgb blended = shot.At(640, 378);  // red under half-white
        EXPECT_GT(blended.r, 250);
        // Half of white over pure red: green is 0.5 * 255 + 0.5 * 0, about 128, while red stays at
        // 255.
        EXPECT_NEAR(blended.g, 128, 10);
        // Left of the middle, where world -X shows: the lit sphere.
        const E2e::Rgb sphere = shot.At(640 - 3 * 62, 360);
        // At the camera's distance of 10, a world unit covers about 62 pixels, so x = -3 falls
        // near column 454. Lighting changes the brightness, hence a lower bound and a margin over
        // red instead of an exact colour.
        EXPECT_GT(sphere.g, 60);
        EXPECT_GT(sphere.g, sphere.r + 40);
    }
}

TEST(Renderer, DrawCallsStayTheSameFromTenUnitsToTwoThousand) {
    RenderScene s(false);
    ASSERT_TRUE(s.app->Open());
    s.Add(Host::PrimitiveKind::Cube, {0.f, -1.f, 0.f}, {0.3f, 0.4f, 0.3f, 1.f}, "Standard");
    // Lays units out in rows of 50, each a capsule and a cylinder at one spot: i = 52 gives column
    // 2 of row 1, x = -6.4 and z = 0.3.
    const auto units = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const Vec3 at(static_cast<float>(i % 50) * 0.3f - 7.f, 0.f,
                          static_cast<float>(i / 50) * 0.3f);
            s.Add(Host::PrimitiveKind::Capsule, at, {0.9f, 0.8f, 0.3f, 1.f}, "Standard");
            s.Add(Host::PrimitiveKind::Cylinder, at, {0.3f, 1.f, 0.3f, 1.f}, "Standard")
                ->SetCastShadows(false);
        }
    };
    units(10);
    s.app->Frame();
    const int few = s.app->RenderStats().drawCalls;
    // Counting restarts at 0, so the first ten land on the spots of the earlier ten. They still
    // add up to 2000 units.
    units(1990);
    s.app->Frame();
    // The 4000 unit parts have a material object each, so this holds only if draws are merged by
    // something other than material identity.
    EXPECT_EQ(s.app->RenderStats().drawCalls, few);
    EXPECT_LE(s.app->RenderStats().drawCalls, 20);
    // The ground cube plus two parts per unit, 4001 in all: the call count may not stay low by
    // leaving objects out.
    EXPECT_EQ(s.app->RenderStats().instances, 1 + 2 * 2000);
}

namespace {

// Counts lines, not occurrences: a line holding the text twice adds one.
int Containing(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines) {
        n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(Renderer, DebugBuildsReportGlErrorsOnceForEachKind) {
#ifdef NDEBUG
    // The skip returns from the test, so nothing below runs in a release build.
    GTEST_SKIP() << "the renderer reports GL errors in debug builds only";
#endif
    RenderScene s(false);
    ASSERT_TRUE(s.app->Open());
    s.Add(Host::PrimitiveKind::Cube, {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 1.f});
    s.app->Frame();
    // Capturing starts after a first clean frame, so messages from opening the window are not
    // counted.
    Host::LogCapture capture;
    // The driver names the call, once however often it is made.
    for (int frame = 0; frame < 3; ++frame) {
        glEnable(0xBEEF);
        s.app->Frame();
    }
    EXPECT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(Containing(capture.Errors(), "GL: "), 1);
    glViewport(0, 0, -1, -1);  // another kind
    s.app->Frame();
    // The total is cumulative: one for the bad enum, one for the negative viewport size.
    EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST(Renderer, WithoutTheCallbackGlErrorsAreReadAfterEachPassOnceForEachKind) {
    RenderScene s(false);
    ASSERT_TRUE(s.app->Open());
    s.app->Frame();
    Host::GlErrorLog polled;
    // False selects polling, so this log learns of an error only when Check is called.
    polled.Start(false);
    EXPECT_FALSE(polled.Callback());
    Host::LogCapture capture;
    for (int pass = 0; pass < 3; ++pass) {
        glEnable(0xBEEF);
        // GL keeps an error flag until it is read. No frame is drawn between the bad call and this
        // check, so the flag is still there to find.
        polled.Check("test");
    }
    glViewport(0, 0, -1, -1);
    polled.Check("test");
    // Nothing went wrong since the previous check, so this one must add no line.
    polled.Check("test");
    // The renderer's own callback (debug builds) reports them too, in its words.
    const std::vector<std::string> errors = capture.Errors();
    EXPECT_EQ(Containing(errors, "GL_INVALID_ENUM in the test pass"), 1);
    EXPECT_EQ(Containing(errors, "GL_INVALID_VALUE in the test pass"), 1);
    // One line of each kind and no third, whatever else the capture holds.
    EXPECT_EQ(Containing(errors, "in the test pass"), 2);
}
