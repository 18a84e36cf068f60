/*
 * Builds small scenes of colliders, fires rays through them and checks which colliders are hit, in
 * what order and how far away. Boxes come from a shared fixture helper, and most rays go through a
 * second helper that normalises the direction before asking the physics for the hits. Expected
 * distances are worked out by hand from the sizes and transforms of the shapes. Where a test
 * destroys something, it steps the scene before casting the next ray.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/core/Scene.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/SphereCollider.h"
#include "host/render/Primitive.h"

using namespace VellmoorApp::Host;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    // With the default size each face lies half a unit from the centre, so a box at z 5 is met at
    // distance 4.5 by a ray from the origin along +Z.
    Ref<BoxCollider> Box(Vec3 position, Vec3 size = Vec3(1.f)) {
        Ref<Object> o = scene.CreateObject("Box");
        o->GetTransform().SetPosition(position);
        Ref<BoxCollider> box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // Normalising keeps distances in world units whatever length the caller passes. A zero
    // direction would become NaN here, so the check for one has to build its Ray directly.
    std::vector<RaycastHit> Cast(Vec3 origin, Vec3 direction, float maxDistance = 1000.f) {
        return Physics::RaycastAll(scene, Ray{origin, glm::normalize(direction)}, maxDistance);
    }

    Scene scene;
};

TEST_F(PhysicsTest, HitsComeNearestFirstUpToTheMaximumDistance) {
    // Added far, near, middle, so hits returned in the order of adding would fail the checks
    // below.
    Ref<BoxCollider> far = Box({0, 0, 15});
    Ref<BoxCollider> near = Box({0, 0, 5});
    Ref<BoxCollider> middle = Box({0, 0, 10});
    Box({3, 0, 10});  // beside the ray

    const auto all = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].collider == near);
    EXPECT_TRUE(all[1].collider == middle);
    EXPECT_TRUE(all[2].collider == far);
    EXPECT_FLOAT_EQ(all[0].distance, 4.5f);
    EXPECT_FLOAT_EQ(all[1].distance, 9.5f);
    EXPECT_FLOAT_EQ(all[2].distance, 14.5f);
    EXPECT_NEAR(all[1].point.z, 9.5f, 1e-5f);

    struct Case {
        float maxDistance;
        std::size_t hits;
    };
    // The front faces are at 4.5, 9.5 and 14.5. A limit of 9.5 still counts the face it just
    // reaches, 9.4 leaves only the near box, and 4 or a negative limit reaches none.
    for (const Case c : {Case{9.5f, 2}, Case{9.4f, 1}, Case{4.f, 0}, Case{-1.f, 0}}) {
        EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}, c.maxDistance).size(), c.hits) << c.maxDistance;
    }
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, -1}).empty()) << "nothing behind the origin";
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    Ref<BoxCollider> disabled = Box({0, 0, 5});
    Ref<BoxCollider> underInactiveParent = Box({0, 0, 10});
    Ref<BoxCollider> destroyed = Box({0, 0, 15});
    Ref<BoxCollider> kept = Box({0, 0, 20});
    disabled->SetEnabled(false);
    Ref<Object> parent = scene.CreateObject("Parent");
    underInactiveParent->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    // Passes the collider itself, where the next test passes the object that owns it.
    scene.Destroy(*destroyed);
    scene.Step(0.1f);

    const auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0].collider == kept);

    disabled->SetEnabled(true);
    parent->SetActive(true);
    // Enabling and activating bring back two colliders without another step; the destroyed one
    // stays gone, so three are hit and not four.
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}).size(), 3u);
}

TEST_F(PhysicsTest, EqualHitsKeepTheOrderAddedAfterManyDestructions) {
    // Boxes on one spot: the ray meets them all at the same distance.
    std::vector<Ref<BoxCollider>> boxes;
    for (int i = 0; i < 100; ++i) {
        boxes.push_back(Box({0, 0, 5}));
    }
    std::vector<Ref<BoxCollider>> kept;
    for (int i = 0; i < 100; ++i) {
        // Keeps 0, 3, ... 99, which is 34 boxes, and destroys 66 scattered between them, so
        // closing the gaps must not reorder the survivors. The late box makes 35 and has to come
        // last.
        if (i % 3 == 0) {
            kept.push_back(boxes[static_cast<std::size_t>(i)]);
        } else {
            scene.Destroy(boxes[static_cast<std::size_t>(i)]->GetObject());
        }
    }
    scene.Step(0.1f);
    Ref<BoxCollider> late = Box({0, 0, 5});
    kept.push_back(late);
    const auto hits = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), kept.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, Ref<Collider>(kept[i])) << i;
    }
}

TEST_F(PhysicsTest, BoxesAreInWorldSpaceWithScaleRotationAndParents) {
    // Unit box stretched 4 along its X, then turned a quarter about Y: it spans z -2..2.
    Ref<BoxCollider> box = Box({0, 0, 0});
    box->GetTransform().SetLocalScale({4, 1, 1});
    box->GetTransform().SetRotation(Euler(0, 90, 0));
    // The quarter turn leaves the box spanning x -0.5..0.5, so a ray from x -10 travels 9.5. At z
    // 1.5 it is inside the stretched side, at 2.5 past its end.
    auto hits = Cast({-10, 0, 1.5f}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4f);
    EXPECT_TRUE(Cast({-10, 0, 2.5f}, {1, 0, 0}).empty());
    EXPECT_NEAR(Cast({0, 0, -10}, {0, 0, 1})[0].distance, 8.f, 1e-4f);

    // A centred-off box under a scaled, moved parent.
    Ref<Object> parent = scene.CreateObject("Parent");
    parent->GetTransform().SetPosition({0, 0, 30});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Ref<BoxCollider> child = Box({0, 0, 0});
    child->SetCenter({0, 0, 1});
    // With false the child keeps its local position, so the parent moves and scales it: the centre
    // goes to 30 + 2 * 1 = 32 and the half size to 1.
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    hits = Cast({0, 0, 20}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0].collider == child);
    EXPECT_NEAR(hits[0].distance, 11.f, 1e-4f);  // spans z 31..33
}

TEST_F(PhysicsTest, SpheresCapsulesPlanesAndRaysFromInside) {
    Ref<Object> sphere = scene.CreateObject("Sphere");
    sphere->GetTransform().SetLocalScale({1, 2, 1});  // radius 0.5 scaled by the largest axis
    sphere->AddComponent<SphereCollider>();
    auto hits = Cast({-10, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 9.f, 1e-4f);

    Ref<Object> capsule = scene.CreateObject("Capsule");
    capsule->GetTransform().SetPosition({0, 0, 20});
    capsule->AddComponent<CapsuleCollider>();  // radius 0.5, height 2, along Y
    EXPECT_NEAR(Cast({0, 10, 20}, {0, -1, 0})[0].distance, 9.f, 1e-4f);
    // The cap's centre is at y 0.5, so at 0.8 the ray is 0.3 above it and meets the cap sqrt(0.25
    // - 0.09) = 0.4 from the axis.
    EXPECT_NEAR(Cast({-10, 0.8f, 20}, {1, 0, 0})[0].distance, 10.f - 0.4f, 1e-4f);  // top cap
    capsule->GetTransform().SetRotation(Euler(0, 0, 90));                           // now along X
    EXPECT_NEAR(Cast({-10, 0, 20}, {1, 0, 0})[0].distance, 9.f, 1e-4f);
    // Lying down, the capsule reaches only 0.5 above its axis, so a ray at 0.6 passes over it.
    EXPECT_TRUE(Cast({0, 0.6f, 10}, {0, 0, 1}).empty());

    Ref<Object> plane = Primitive::Create(scene, PrimitiveKind::Plane);  // no thickness
    plane->GetTransform().SetPosition({0, -5, 0});
    hits = Cast({3, 0, 3}, {0, -1, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 5.f, 1e-4f);

    // A ray starting inside a shape reports distance 0 and its own origin as the point, not the
    // far side where it would leave.
    hits = Cast({0, 0.2f, 0}, {0, 1, 0});  // inside the sphere
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[0].point, Vec3(0, 0.2f, 0));
}

TEST_F(PhysicsTest, BufferOverloadReusesTheCallersStorage) {
    Box({0, 0, 5});
    Box({0, 0, 10});
    std::vector<RaycastHit> hits;
    hits.reserve(8);
    // Two hits fit in the reserved eight, so the pointer may only change if the call replaces the
    // vector's storage.
    const RaycastHit* storage = hits.data();
    for (int i = 0; i < 3; ++i) {
        Physics::RaycastAll(scene, Ray{{0, 0, 0}, {0, 0, 1}}, 100.f, hits);
        ASSERT_EQ(hits.size(), 2u) << "cleared before filling";
    }
    EXPECT_EQ(hits.data(), storage);
    // The buffer still holds two hits from the loop, so this also shows that it is emptied when
    // there is nothing to find.
    Physics::RaycastAll(scene, Ray{{0, 0, 0}, {0, 0, 0}}, 100.f, hits);
    EXPECT_TRUE(hits.empty()) << "no direction, no hits";
}

}  // namespace
