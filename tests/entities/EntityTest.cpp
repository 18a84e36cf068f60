/*
 * Checks what an entity does for all its kinds: it registers with the current world, builds a
 * hidden selection ring, reports a footprint and leaves the registry when it is destroyed. A small
 * test entity stands in for the real kinds, and a subclass shows that overrides are reached
 * through the footprint interface. Destruction takes effect during a scene step, so the tests step
 * after each Destroy before they look at references or at the registry. Several tests replace or
 * remove the world to show that entities cope with either.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "entities/Entity.h"
#include "host/core/LogCapture.h"
#include "host/core/Scene.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "support/WorldFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using Rts::Testing::TestEntity;

namespace {

// An empty subclass, there to give these tests their own suite name.
class EntityTest : public Rts::Testing::WorldFixture {};

// A kind that overrides the virtual properties.
class BigBlocker : public TestEntity {
public:
    Vec2 FootprintHalfSize() const override { return {2.5f, 1.5f}; }
    bool BlocksPlacement() const override { return true; }
};

}  // namespace

TEST_F(EntityTest, InitialisedEntityIsRegisteredWithAHiddenFlatRing) {
    auto owner = std::make_shared<PlayerState>(nullptr);
    // The second argument is the ring's radius; 0.8 gives the 1.6 wide ring checked below, since
    // the scale is a diameter.
    Host::Ref<TestEntity> e = Spawn({3, 0, 4}, 0.4f + 0.4f, owner);
    EXPECT_EQ(world->Entities(), (std::vector<Host::Ref<Entity>>{e}));
    EXPECT_EQ(e->Owner(), owner);
    EXPECT_FALSE(e->Selected());

    Host::Ref<Host::Object> ring = e->GetObject().FindChild("SelectionRing");
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->ActiveSelf());
    EXPECT_EQ(ring->GetTransform().LocalPosition(), Vec3(0, 0.04f, 0));
    EXPECT_EQ(ring->GetTransform().LocalScale(), Vec3(1.6f, 0.02f, 1.6f));
    auto renderer = ring->GetComponent<Host::MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->Mesh(), PrimitiveKind::Cylinder);
    EXPECT_FALSE(renderer->CastShadows());
    EXPECT_EQ(renderer->SharedMaterial(), world->GetMaterial({0.3f, 1.f, 0.35f, 1.f}));
    EXPECT_EQ(renderer->SharedMaterial()->Color(), (Rgba{0.3f, 1.f, 0.35f, 1.f}));
    // The collider check needs a frame first, because a component marked for destruction is still
    // found until the step has run.
    scene.Step(0.1f);
    EXPECT_FALSE(ring->GetComponent<Host::Collider>());
}

TEST_F(EntityTest, SetSelectedShowsAndHidesTheRing) {
    Host::Ref<TestEntity> e = Spawn();
    Host::Ref<Host::Object> ring = e->GetObject().FindChild("SelectionRing");
    // Repeated values are deliberate: setting the current state again must not toggle the ring.
    for (bool value : {true, true, false, false, true}) {
        e->SetSelected(value);
        EXPECT_EQ(e->Selected(), value);
        EXPECT_EQ(ring->ActiveSelf(), value);
    }
    // Without its ring only the flag changes.
    scene.Destroy(*ring);
    scene.Step(0.1f);
    // The reference itself must read as empty here, otherwise the calls below would not exercise
    // an entity whose ring is gone.
    ASSERT_FALSE(ring);
    e->SetSelected(false);
    EXPECT_FALSE(e->Selected());
    e->SetSelected(true);
    EXPECT_TRUE(e->Selected());
}

TEST_F(EntityTest, DefaultFootprintFollowsTheObjectOnTheGround) {
    Host::Ref<TestEntity> e = Spawn({2, 5, -3});
    // Read through the interface, as placement code would, to prove that the entity's virtual
    // functions answer it. The y of the returned Vec2 is the world's z.
    const IFootprint& f = *e;
    EXPECT_EQ(f.FootprintCenter(), Vec2(2, -3)) << "height plays no part";
    EXPECT_EQ(f.FootprintHalfSize(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(e->BlocksPlacement());
    e->GetTransform().SetPosition({-7, 1, 9});
    EXPECT_EQ(f.FootprintCenter(), Vec2(-7, 9));

    Host::Ref<BigBlocker> big = Spawn<BigBlocker>({1, 0, 1});
    const IFootprint& g = *big;
    EXPECT_EQ(g.FootprintHalfSize(), Vec2(2.5f, 1.5f)) << "the override answers the interface";
    EXPECT_TRUE(big->BlocksPlacement());
}

TEST_F(EntityTest, DestroyingTheObjectUnregistersTheEntity) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    Host::Ref<TestEntity> c = Spawn();
    scene.Destroy(b->GetObject());
    scene.Step(0.1f);
    // Removing the middle one of three also shows that the others keep their order of
    // registration.
    EXPECT_EQ(world->Entities(), (std::vector<Host::Ref<Entity>>{a, c}));
    // Destroying the component alone does the same; its ring stays with the object.
    Host::Ref<Host::Object> aObject = a->GetObject().SelfRef();
    scene.Destroy(*a);
    scene.Step(0.1f);
    EXPECT_EQ(world->Entities(), (std::vector<Host::Ref<Entity>>{c}));
    EXPECT_TRUE(aObject);
}

TEST_F(EntityTest, DestroyedAfterTheWorldOrUnderAnotherWorld) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    Host::LogCapture log;
    // A newer world is current: a's hook asks it, which does not hold a.
    Host::Ref<GameWorld> newer = GameWorld::Create(scene, config);
    scene.Destroy(a->GetObject());
    scene.Step(0.1f);
    EXPECT_EQ(world->Entities().size(), 2u) << "left behind in the older world, now absent";
    EXPECT_TRUE(newer->Entities().empty());
    // The older world still lists the absent entity, so this call has to skip that entry and still
    // destroy the remaining one.
    world->DestroyAllEntities();
    scene.Step(0.1f);
    EXPECT_FALSE(b);

    // No world at all.
    Host::Ref<TestEntity> c = Spawn();
    scene.Destroy(newer->GetObject());
    scene.Destroy(world->GetObject());
    scene.Step(0.1f);
    ASSERT_FALSE(GameWorld::Current());
    scene.Destroy(c->GetObject());
    scene.Step(0.1f);
    EXPECT_FALSE(c);
    // Neither a registry without the entity nor a missing world may produce a log entry.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EntityTest, RegisteringWithoutAWorldRegistersNothingButBuildsTheRing) {
    scene.Destroy(world->GetObject());
    scene.Step(0.1f);
    ASSERT_FALSE(GameWorld::Current());
    Host::Ref<TestEntity> e = Spawn();
    Host::Ref<Host::Object> ring = e->GetObject().FindChild("SelectionRing");
    ASSERT_TRUE(ring);
    // The ring's green material comes from the world, so without one the renderer is left with the
    // default material.
    EXPECT_EQ(ring->GetComponent<Host::MeshRenderer>()->SharedMaterial(),
              Host::Material::Default());
    e->SetSelected(true);
    EXPECT_TRUE(ring->ActiveSelf());
}

TEST_F(EntityTest, RegisteringTwiceKeepsOneEntryAndOneRing) {
    Host::Ref<TestEntity> e = Spawn();
    // A second Init stands for a kind that initialises again; it must reuse both the registry
    // entry and the ring.
    e->Init(2.f);
    EXPECT_EQ(world->Entities().size(), 1u);
    int rings = 0;
    for (Host::Transform* child : e->GetTransform().Children()) {
        // The comparison adds 1 for a match and 0 otherwise. Counting the children is needed
        // because FindChild would not reveal a duplicate.
        rings += child->GetObject().Name() == "SelectionRing";
    }
    EXPECT_EQ(rings, 1);
}
