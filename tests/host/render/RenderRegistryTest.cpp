/*
 * Builds small scenes and checks the DrawList that the RenderRegistry makes of them: which
 * renderers are drawn, how they are batched and ordered, which camera and sun apply, and what is
 * culled. RenderScene adds renderers and cameras, and its Frame steps the scene and then hands out
 * the registry's list by reference. Values needed from an earlier frame are therefore read or
 * copied before the next Frame call. Most tests give their renderers distinct positions and
 * recognise them by the translation in the world matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/core/LogCapture.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Primitive.h"
#include "host/render/RenderRegistry.h"
#include "host/render/Shader.h"

using namespace VellmoorApp::Host;

namespace {

struct RenderScene {
    Scene scene;
    // Bound from scene while the struct is being initialised, so scene has to stay declared above
    // it.
    RenderRegistry& registry = scene.System<RenderRegistry>();

    // An empty material is passed on as it is; such a renderer is expected to draw with
    // Material::Default.
    Ref<MeshRenderer> Add(PrimitiveKind kind, Vec3 position, Ref<Material> material = {}) {
        Ref<Object> o = scene.CreateObject("thing");
        o->GetTransform().SetPosition(position);
        Ref<MeshRenderer> r = o->AddComponent<MeshRenderer>(kind);
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    static Ref<Material> Colored(const char* shader, Rgba color) {
        Ref<Material> m = Material::Create(Shader::Find(shader));
        m->SetColor(color);
        return m;
    }
    Ref<Camera> AddCamera(Vec3 position, Quat rotation) {
        Ref<Object> o = scene.CreateObject("Main Camera");
        o->SetTag(std::string(Camera::MainCameraTag));
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetRotation(rotation);
        return o->AddComponent<Camera>();
    }
    // Steps first, so whatever a test changed since the last call is already in the list it gets
    // back.
    const DrawList& Frame() {
        scene.Step(0.02f);
        return registry.List();
    }
};

// Counts what the camera draws. An instance kept just for its shadow is not in b.count, so the sum
// can be lower than Instances().size().
std::size_t InstanceCount(const DrawList& list) {
    std::size_t n = 0;
    for (const DrawBatch& b : list.Batches()) {
        n += b.count;
    }
    return n;
}

}  // namespace

TEST(RenderRegistry, DestroyedAndHiddenRenderersAreNeverDrawn) {
    RenderScene s;
    Ref<MeshRenderer> kept = s.Add(PrimitiveKind::Cube, {0, 0, 0});
    Ref<MeshRenderer> destroyed = s.Add(PrimitiveKind::Cube, {1, 0, 0});
    Ref<MeshRenderer> lone = s.Add(PrimitiveKind::Cube, {2, 0, 0});
    Ref<MeshRenderer> inactive = s.Add(PrimitiveKind::Cube, {3, 0, 0});
    Ref<MeshRenderer> disabled = s.Add(PrimitiveKind::Cube, {4, 0, 0});
    Ref<MeshRenderer> child = s.Add(PrimitiveKind::Cube, {5, 0, 0});
    Ref<Object> parent = s.scene.CreateObject("parent");
    child->GetTransform().SetParent(&parent->GetTransform());
    // Renderers are registered as soon as the component is added, before any frame has run.
    EXPECT_EQ(s.registry.RendererCount(), 6u);
    EXPECT_EQ(InstanceCount(s.Frame()), 6u);

    // Five ways out of the picture follow: object destroyed, component destroyed, object inactive,
    // component disabled, parent inactive.
    s.scene.Destroy(destroyed->GetObject());
    s.scene.Destroy(*lone);  // the component alone
    inactive->GetObject().SetActive(false);
    disabled->SetEnabled(false);
    parent->SetActive(false);
    const DrawList& list = s.Frame();
    // The two destroyed renderers leave the registry, 6 - 2 = 4, while the three hidden ones stay
    // registered and are merely not drawn.
    EXPECT_EQ(s.registry.RendererCount(), 4u);
    ASSERT_EQ(InstanceCount(list), 1u);
    // Column 3 of the matrix is the translation, and each renderer was given its own x, so x
    // identifies the survivor.
    EXPECT_FLOAT_EQ(list.Instances()[0].world[3].x, 0.f);  // only `kept`

    inactive->GetObject().SetActive(true);
    parent->SetActive(true);
    // The kept one, the reactivated one and the child of the reactivated parent; the disabled
    // component stays out.
    EXPECT_EQ(InstanceCount(s.Frame()), 3u);
}

TEST(RenderRegistry, GroupsByMeshAndShadingWithTheShadowCastersTogether) {
    RenderScene s;
    const Ref<Material> red = RenderScene::Colored("Standard", {1, 0, 0, 1});
    const Ref<Material> flat = RenderScene::Colored("Unlit/Color", {0, 0, 1, 1});
    // Added before the other lit cubes and casting no shadow, so its place in the batch shows how
    // casters and non-casters are arranged.
    Ref<MeshRenderer> ghost = s.Add(PrimitiveKind::Cube, {9, 0, 0}, red);
    ghost->SetCastShadows(false);
    s.Add(PrimitiveKind::Cube, {1, 0, 0}, red);
    s.Add(PrimitiveKind::Capsule, {2, 0, 0}, red);
    s.Add(PrimitiveKind::Cube, {3, 0, 0}, flat);
    s.Add(PrimitiveKind::Cube, {4, 0, 0});  // no material: the default one
    s.Add(PrimitiveKind::Capsule, {5, 0, 0}, red);

    const DrawList& list = s.Frame();
    struct Expected {
        PrimitiveKind mesh;
        Shading shading;
        std::uint32_t count, casters;
    };
    // Batches do not follow the order of adding: capsules come first although a cube was added
    // before them. Cubes split by shading but not by material, so the red cubes and the
    // default-material one share a batch.
    const std::vector<Expected> expected = {{PrimitiveKind::Capsule, Shading::Lit, 2, 2},
                                            {PrimitiveKind::Cube, Shading::Lit, 3, 2},
                                            {PrimitiveKind::Cube, Shading::Unlit, 1, 1}};
    // Without a camera nothing is culled: every batch draws all of its instances.
    ASSERT_EQ(list.Batches().size(), expected.size());
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawBatch& b = list.Batches()[i];
        EXPECT_EQ(b.mesh, expected[i].mesh);
        EXPECT_EQ(b.shading, expected[i].shading);
        EXPECT_EQ(b.count, expected[i].count);
        EXPECT_EQ(b.shadowCount, expected[i].casters);
        EXPECT_EQ(b.first, first);
        // The shadow range is the tail of the drawn range, so one run of instances serves both
        // passes. For the lit cubes first is 2 and count 3, with two casters starting at 3: 3 + 2
        // = 2 + 3.
        EXPECT_EQ(b.shadowFirst + b.shadowCount, b.first + b.count);  // casters last
        EXPECT_FALSE(b.translucent);
        first += b.count;
    }
    // The lit cubes: the ghost, then the two casters (x 1 and the default-material one at x 4).
    const auto cubes = list.Of(list.Batches()[1]);
    EXPECT_FLOAT_EQ(cubes[0].world[3].x, 9.f);
    EXPECT_EQ(cubes[0].color, (Rgba{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(cubes[1].world[3].x, 1.f);
    EXPECT_FLOAT_EQ(cubes[2].world[3].x, 4.f);
    // Colour travels with the instance, which is what lets different materials share a batch.
    EXPECT_EQ(cubes[2].color, Material::Default()->Color());
    EXPECT_FLOAT_EQ(list.CastersOf(list.Batches()[1])[0].world[3].x, 1.f);
    EXPECT_EQ(list.Of(list.Batches()[2])[0].color, (Rgba{0, 0, 1, 1}));
}

TEST(RenderRegistry, InstancesCarryTheWorldMatrixAndFollowMaterialChanges) {
    RenderScene s;
    Ref<Material> m = RenderScene::Colored("Standard", {0.2f, 0.3f, 0.4f, 1});
    Ref<Object> parent = s.scene.CreateObject("unit");
    parent->GetTransform().SetPosition({10, 0, 5});
    parent->GetTransform().SetRotation(Euler(0, 90, 0));
    Ref<MeshRenderer> body = s.Add(PrimitiveKind::Capsule, {0, 0, 0}, m);
    body->GetTransform().SetParent(&parent->GetTransform(), false);
    // Set after the parenting, so that these values are relative to the parent.
    body->GetTransform().SetLocalPosition({0, 0.5f, 1});
    body->GetTransform().SetLocalScale({0.7f, 0.5f, 0.7f});

    // Refers into the registry's list, so all checks on it come before the next Frame call.
    const DrawInstance& i = s.Frame().Instances()[0];
    const Mat4 expected = body->GetTransform().LocalToWorld();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_FLOAT_EQ(i.world[c][r], expected[c][r]);
        }
    }
    // The parent's x of 10 plus the child's local z of 1 makes 11; without the parent's rotation x
    // would stay 10.
    EXPECT_NEAR(i.world[3].x, 11.f, 1e-5f);  // +Z turned by 90 degrees is +X
    // The renderer is not touched here: the next frame has to pick the new colour up from the
    // shared material.
    m->SetColor({1, 1, 0, 1});
    EXPECT_EQ(s.Frame().Instances()[0].color, (Rgba{1, 1, 0, 1}));
}

TEST(RenderRegistry, BatchCountDoesNotGrowWithUnits) {
    RenderScene s;
    const Ref<Material> m = RenderScene::Colored("Standard", {1, 1, 1, 1});
    const auto addUnits = [&](int n) {
        for (int i = 0; i < n; ++i) {
            s.Add(PrimitiveKind::Capsule, {static_cast<float>(i), 0, 0}, m);
            Ref<MeshRenderer> ring = s.Add(PrimitiveKind::Cylinder, {0, 0, 0}, m);
            ring->SetCastShadows(false);
        }
    };
    addUnits(10);
    // Copied out as a number, because the list itself is handed out by reference and the next
    // Frame comes before the comparison.
    const std::size_t few = s.Frame().Batches().size();
    addUnits(2000);
    const DrawList& list = s.Frame();
    EXPECT_EQ(list.Batches().size(), few);
    // 10 + 2000 units with two renderers each: 2010 * 2 = 4020.
    EXPECT_EQ(InstanceCount(list), 4020u);
}

TEST(RenderRegistry, TranslucentSpritesComeLastFarToNearInRunsOfOneMesh) {
    RenderScene s;
    // From z -10 the depth of a sprite is its z plus 10, so a larger z is farther away.
    s.AddCamera({0, 0, -10}, Quat(1, 0, 0, 0));  // looks toward +Z
    const Ref<Material> glass = RenderScene::Colored("Sprites/Default", {1, 1, 1, 0.5f});
    const Ref<Material> solidSprite = RenderScene::Colored("Sprites/Default", {1, 1, 1, 1});
    s.Add(PrimitiveKind::Quad, {0, 0, 5}, glass);
    s.Add(PrimitiveKind::Quad, {0, 0, 20}, glass);
    s.Add(PrimitiveKind::Cube, {0, 0, 10}, glass);
    s.Add(PrimitiveKind::Quad, {0, 0, 0}, glass);
    s.Add(PrimitiveKind::Cube, {0, 0, 30}, solidSprite);  // alpha 1: drawn with the opaque ones
    s.Add(PrimitiveKind::Sphere, {0, 0, 50});

    const DrawList& list = s.Frame();
    const auto batches = list.Batches();
    // Two opaque batches, the sphere and the solid sprite, then three translucent runs.
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_FALSE(batches[0].translucent);
    EXPECT_FALSE(batches[1].translucent);
    EXPECT_EQ(batches[1].shading, Shading::Sprite);
    // Far to near: the quad at 20, the cube at 10, the quads at 5 and 0 (one run).
    const std::vector<std::pair<PrimitiveKind, std::vector<float>>> runs = {
        {PrimitiveKind::Quad, {20.f}},
        {PrimitiveKind::Cube, {10.f}},
        {PrimitiveKind::Quad, {5.f, 0.f}}};
    // Draw order outranks batching: the cube at 10 lies between the quads at 20 and 5, so these
    // cannot share a batch, while 5 and 0 are neighbours of one mesh and can.
    for (std::size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(r);
        // Skips the two opaque batches in front.
        const DrawBatch& b = batches[2 + r];
        EXPECT_TRUE(b.translucent);
        // Casting was never switched off for these renderers; being translucent is enough to keep
        // them out of the shadow pass.
        EXPECT_EQ(b.shadowCount, 0u);
        EXPECT_EQ(b.mesh, runs[r].first);
        ASSERT_EQ(b.count, runs[r].second.size());
        for (std::size_t k = 0; k < b.count; ++k) {
            EXPECT_FLOAT_EQ(list.Of(b)[k].world[3].z, runs[r].second[k]);
        }
    }
}

TEST(RenderRegistry, TakesTheMainCameraAndTheSun) {
    RenderScene s;
    s.Add(PrimitiveKind::Cube, {0, 0, 0});
    {
        // The inner block ends this reference before the scene changes and the next frame is made.
        const DrawList& list = s.Frame();
        EXPECT_FALSE(list.Camera().present);
        EXPECT_EQ(list.Camera().clear, Camera::DefaultBackground);
        const Vec3 d = list.Sun().direction;
        // With a direction of length 1, a y below -0.5 means the light falls more than 30 degrees
        // below the horizontal.
        EXPECT_LT(d.y, -0.5f);  // the default sun shines down
        EXPECT_NEAR(glm::length(d), 1.f, 1e-5f);
    }

    Ref<Camera> camera = s.AddCamera({0, 20, -20}, Euler(45, 0, 0));
    camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    Ref<Object> sunObject = s.scene.CreateObject("Sun");
    // A pitch of 90 degrees turns the forward axis +Z to -Y, hence the direction of -1 in y
    // checked below.
    sunObject->GetTransform().SetRotation(Euler(90, 0, 0));  // straight down
    Ref<Light> sun = sunObject->AddComponent<Light>();
    sun->SetColor({1, 0.5f, 0.25f, 1});
    sun->SetIntensity(2.f);
    const DrawList& list = s.Frame();
    EXPECT_TRUE(list.Camera().present);
    EXPECT_EQ(list.Camera().clear, (Rgba{0.1f, 0.2f, 0.3f, 1}));
    // Compared exactly: the list is expected to carry the camera's own matrices, not something
    // rebuilt from its position.
    EXPECT_EQ(list.Camera().view, camera->WorldToCameraMatrix());
    EXPECT_EQ(list.Camera().projection, camera->ProjectionMatrix());
    EXPECT_NEAR(list.Sun().direction.y, -1.f, 1e-5f);
    // The sun's colour is already multiplied by its intensity: 1 * 2 = 2 for red and 0.25 * 2 =
    // 0.5 for blue.
    EXPECT_FLOAT_EQ(list.Sun().color.x, 2.f);
    EXPECT_FLOAT_EQ(list.Sun().color.z, 0.5f);

    sunObject->SetActive(false);
    // An inactive light no longer counts as the sun, and the default colour comes back in the same
    // frame.
    EXPECT_FLOAT_EQ(s.Frame().Sun().color.x, RenderRegistry::DefaultSunColor.x);
    s.scene.Destroy(*camera);
    EXPECT_FALSE(s.Frame().Camera().present);
}

TEST(RenderRegistry, BuffersStayOnceGrown) {
    RenderScene s;
    std::vector<Ref<MeshRenderer>> renderers;
    for (int i = 0; i < 100; ++i) {
        renderers.push_back(s.Add(i % 2 ? PrimitiveKind::Cube : PrimitiveKind::Capsule,
                                  {static_cast<float>(i), 0, 0}));
    }
    // The address after the largest frame, with 100 instances. If a later frame reports another
    // address, the list has moved to other storage.
    const DrawInstance* storage = s.Frame().Instances().data();
    for (int frame = 0; frame < 5; ++frame) {
        // One more renderer is hidden per pass, so the frames hold 99 down to 95 instances.
        renderers[frame]->GetObject().SetActive(false);  // shrinking never reallocates
        EXPECT_EQ(s.Frame().Instances().data(), storage);
    }
}

TEST(RenderRegistry, PrimitivesRegisterThemselves) {
    RenderScene s;
    Ref<Object> cube = Primitive::Create(s.scene, PrimitiveKind::Cube);
    EXPECT_EQ(s.registry.RendererCount(), 1u);
    s.scene.Destroy(cube);
    // Destroy is followed by a frame before the count is read, so nothing is claimed about the
    // count directly after Destroy.
    s.Frame();
    EXPECT_EQ(s.registry.RendererCount(), 0u);
}

TEST(RenderRegistry, AKindOutsideThePrimitivesIsNotDrawnAndSaidOnce) {
    // The values lie on both sides of the valid range. 256 has a low byte of 0, so a kind cut down
    // to eight bits would pass for the one numbered 0.
    for (const int bad : {6, 42, -1, 256, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(bad);
        const auto kind = static_cast<PrimitiveKind>(bad);
        RenderScene s;
        s.Add(PrimitiveKind::Cube, {0.f, 0.f, 0.f});
        Ref<Object> made = Primitive::Create(s.scene, kind);
        EXPECT_EQ(made->Name(), "Primitive");
        // Changes the kind of a renderer that was added with a valid one, so a check made just at
        // creation would not catch it.
        s.Add(PrimitiveKind::Sphere, {1.f, 0.f, 0.f})->SetMesh(kind);
        // Opened after both bad renderers exist, so the warning has to come from the frames.
        LogCapture log;
        for (int frame = 0; frame < 3; ++frame) {
            const DrawList& list = s.Frame();
            ASSERT_EQ(list.Batches().size(), 1u);
            EXPECT_EQ(list.Batches()[0].mesh, PrimitiveKind::Cube);
            EXPECT_EQ(InstanceCount(list), 1u);
        }
        // Two renderers with the same bad kind over three frames give one warning, not six. Each
        // pass of the outer loop has its own scene and kind and expects its own warning.
        EXPECT_EQ(log.Warnings().size(), 1u);
        EXPECT_TRUE(log.Errors().empty());
    }
}

TEST(RenderRegistry, TheShadowMapCoversWhatTheCameraSeesOfTheGround) {
    RenderScene s;
    s.scene.System<Screen>().SetSize(1280, 720);
    const Quat pitch = Euler(55, 0, 0);
    // Stepping back 30 units along the view direction makes the camera look at (-30, 0, -30). That
    // is away from the origin, so a shadow map fixed around the origin would not do.
    Ref<Camera> camera = s.AddCamera(Vec3(-30, 0, -30) - pitch * Vec3(0, 0, 30), pitch);
    s.Add(PrimitiveKind::Cube, {0, 0, 0});
    const DrawList& list = s.Frame();
    const Mat4& shadow = list.Sun().shadowViewProjection;
    // The four screen corners bound the visible ground; the fifth point is the centre.
    for (Vec2 corner : {Vec2(0, 0), Vec2(1280, 0), Vec2(0, 720), Vec2(1280, 720), Vec2(640, 360)}) {
        const Ray ray = camera->ScreenPointToRay(corner);
        // A ray that does not point down never reaches the ground, and the division below would
        // give a point behind the camera or no point at all.
        ASSERT_LT(ray.direction.y, 0.f);
        for (float height : {0.f, 3.f}) {  // the ground, and a building's top above it
            // Solves origin.y + t * direction.y = height for t. From a height of 24.6 with
            // direction.y at -0.82, the ground is at t = 30.
            const Vec3 p = ray.origin + ray.direction * ((height - ray.origin.y) / ray.direction.y);
            const glm::vec4 q = shadow * glm::vec4(p, 1.f);
            SCOPED_TRACE(testing::Message() << corner.x << "," << corner.y << " h " << height);
            // After the division by w, a point inside the map lies between -1 and 1 on each axis;
            // the extra 0.001 allows for rounding.
            EXPECT_LE(std::abs(q.x / q.w), 1.001f);
            EXPECT_LE(std::abs(q.y / q.w), 1.001f);
            EXPECT_LE(std::abs(q.z / q.w), 1.001f);
        }
    }
}

TEST(RenderRegistry, LeavesOutWhatNeitherTheCameraNorItsShadowsReachTheView) {
    RenderScene s;
    s.scene.System<Screen>().SetSize(1280, 720);
    const Quat pitch = Euler(55, 0, 0);
    // The camera stands about 28 * sin 55 = 22.9 units up, so the cubes at height 30 are above it
    // and out of sight.
    s.AddCamera(Vec3(0, 0, 0) - pitch * Vec3(0, 0, 28), pitch);  // looks at the origin
    Ref<Object> sun = s.scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(Euler(90, 0, 0));  // shadows fall straight down
    sun->AddComponent<Light>();

    s.Add(PrimitiveKind::Cube, {0, 0.5f, 0});    // in the middle of the view
    s.Add(PrimitiveKind::Cube, {400, 0.5f, 0});  // far off to the side
    Ref<MeshRenderer> ghost = s.Add(PrimitiveKind::Cube, {0, 0.5f, 1});
    ghost->SetCastShadows(false);
    s.Add(PrimitiveKind::Cube, {0, 30, 0});   // above the view: its shadow falls into it
    // With the light straight down its shadow lands near z 60, outside what the camera sees, so it
    // is dropped altogether.
    s.Add(PrimitiveKind::Cube, {0, 30, 60});  // above ground far beyond the view
    Ref<MeshRenderer> hidden = s.Add(PrimitiveKind::Cube, {0, 30, 1});
    hidden->SetCastShadows(false);  // above the view and casting nothing: not drawn at all

    const DrawList& list = s.Frame();
    ASSERT_EQ(list.Batches().size(), 1u);
    const DrawBatch& b = list.Batches()[0];
    ASSERT_EQ(b.count, 2u);  // the ghost, then the middle cube
    EXPECT_FLOAT_EQ(list.Of(b)[0].world[3].z, 1.f);
    EXPECT_FLOAT_EQ(list.Of(b)[1].world[3].z, 0.f);
    // The two ranges overlap in the middle cube. The batch holds the ghost, the middle cube and
    // the high cube: the first two are drawn and the last two cast shadows.
    ASSERT_EQ(b.shadowCount, 2u);  // the middle cube, then the one above the view
    EXPECT_FLOAT_EQ(list.CastersOf(b)[0].world[3].y, 0.5f);
    EXPECT_FLOAT_EQ(list.CastersOf(b)[1].world[3].y, 30.f);
    // Two drawn and two casting, with one in both: 2 + 2 - 1 = 3.
    EXPECT_EQ(list.Instances().size(), 3u);
}
