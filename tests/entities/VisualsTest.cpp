/*
 * Checks how body sizes turn into local scales and how primitive child objects are built: name,
 * parent, placement, collider and material. The scale rule needs no scene and runs as a plain
 * test, while the others use the fixture's scene and the world's material cache.
 */
#include <gtest/gtest.h>

#include "data/GameWorld.h"
#include "entities/Visuals.h"
#include "host/core/Scene.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "support/WorldFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

class VisualsTest : public Rts::Testing::WorldFixture {};

}  // namespace

// Capsules and cylinders get half the requested height as scale, so a height of 1 becomes 0.5,
// while their width and depth stay. The other kinds pass through unchanged, the sphere included.
TEST(VisualsBodyScaleTest, RoundShapesAreHalvedInHeight) {
    struct Case {
        PrimitiveKind kind;
        Vec3 size, scale;
    };
    const Case cases[] = {
        {PrimitiveKind::Capsule, {0.7f, 1, 0.7f}, {0.7f, 0.5f, 0.7f}},
        {PrimitiveKind::Cylinder, {0.7f, 1, 0.7f}, {0.7f, 0.5f, 0.7f}},
        {PrimitiveKind::Cube, {0.7f, 1.1f, 0.7f}, {0.7f, 1.1f, 0.7f}},
        {PrimitiveKind::Sphere, {1, 1, 1}, {1, 1, 1}},
        {PrimitiveKind::Plane, {2, 3, 4}, {2, 3, 4}},
        {PrimitiveKind::Quad, {2, 3, 4}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Visuals::BodyScale(c.kind, c.size), c.scale) << static_cast<int>(c.kind);
    }
}

TEST_F(VisualsTest, PrimitiveIsANamedChildInLocalPlacement) {
    Host::Ref<Host::Object> parent = scene.CreateObject("Parent");
    // The parent is moved, turned and scaled so that local and world values differ; a placement
    // made in world space would fail the local checks below.
    parent->GetTransform().SetPosition({10, 0, 5});
    parent->GetTransform().SetLocalRotation(Host::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});

    Host::Ref<Host::Object> o =
        Visuals::Primitive(PrimitiveKind::Cube, parent->GetTransform(), "Visual", {0, 1, 0},
                           {3, 2, 3}, {0.5f, 0.5f, 0.5f, 1}, false);
    EXPECT_EQ(o->Name(), "Visual");
    EXPECT_EQ(o->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(parent->FindChild("Visual"), o);
    EXPECT_EQ(o->GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(o->GetTransform().LocalScale(), Vec3(3, 2, 3));
    EXPECT_EQ(o->GetTransform().LocalRotation(), Host::Quat(1, 0, 0, 0));
    EXPECT_EQ(o->GetComponent<Host::MeshRenderer>()->Mesh(), PrimitiveKind::Cube);
}

TEST_F(VisualsTest, CollidersGoUnlessKeptAndColoursShareMaterials) {
    Host::Ref<Host::Object> parent = scene.CreateObject("Unit");
    Host::Transform& t = parent->GetTransform();
    const Rgba gold{0.95f, 0.85f, 0.4f, 1};
    Host::Ref<Host::Object> body =
        Visuals::Primitive(PrimitiveKind::Capsule, t, "Body", {}, {1, 1, 1}, gold, true);
    Host::Ref<Host::Object> cargo =
        Visuals::Primitive(PrimitiveKind::Cube, t, "Cargo", {}, {1, 1, 1}, gold, false);
    Host::Ref<Host::Object> other =
        Visuals::Primitive(PrimitiveKind::Cube, t, "Other", {}, {1, 1, 1}, {0, 0, 0, 1}, false);
    // Colliders that aren't kept are gone after a step, so the absence checks have to come after
    // it.
    scene.Step(0.1f);
    EXPECT_TRUE(body->GetComponent<Host::Collider>());
    EXPECT_FALSE(cargo->GetComponent<Host::Collider>());
    EXPECT_FALSE(other->GetComponent<Host::Collider>());

    auto material = [](const Host::Ref<Host::Object>& o) {
        return o->GetComponent<Host::MeshRenderer>()->SharedMaterial();
    };
    // Two objects of the same colour must share one material, and it must be the one the world
    // hands out for that colour, not an equal copy.
    EXPECT_EQ(material(body), material(cargo));
    EXPECT_EQ(material(body), world->GetMaterial(gold));
    EXPECT_FALSE(material(other) == material(body));
    // The parentheses around the colour are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(material(other)->Color(), (Rgba{0, 0, 0, 1}));
}
