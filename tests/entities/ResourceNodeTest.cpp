/*
 * Checks mineral patches and gas geysers from creation to exhaustion, and how a refinery takes a
 * geyser over. A node starts with its own visual, collider, obstacle and ring; extraction lowers
 * its amount, and emptying a patch this way destroys it at the end of the frame while a geyser
 * remains. Placing a refinery with a geyser links the two and switches the geyser's own parts off,
 * and gathering opens once that refinery is complete. Tests step the scene wherever a destruction
 * or a construction has to take effect first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/BuildingDef.h"
#include "data/GameWorld.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/render/MeshRenderer.h"
#include "support/MatchFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

class ResourceNodeTest : public Rts::Testing::MatchFixture {
protected:
    // A refinery that completes in the first frame after it is placed.
    std::shared_ptr<BuildingDef> QuickRefinery() {
        // Works on a copy, so the stock refinery keeps its build time for the test that needs one
        // still under construction.
        auto def = std::make_shared<BuildingDef>(*defs.Refinery);
        def->buildTime = 0.f;
        return def;
    }
};

// Extracts in its update, then looks at the node again in its late update of the same frame.
class Miner : public Host::Component {
public:
    // Set by the test after the component is added and before the first step; until then both
    // updates do nothing with it.
    Host::Ref<ResourceNode> node;
    int want = 0;
    // Extract does not return a negative amount in these tests, so -1 left over would show that
    // the update never ran.
    int taken = -1;
    bool presentInLateUpdate = false;
    int remainingInLateUpdate = -1;

protected:
    void Update() override {
        if (node) {
            taken = node->Extract(want);
        }
    }
    void LateUpdate() override {
        presentInLateUpdate = node.Present();
        // Guarded because reading the amount needs a node that is still there; the flag above
        // records the outcome either way.
        if (node) {
            remainingInLateUpdate = node->Remaining();
        }
    }
};

}  // namespace

TEST_F(ResourceNodeTest, CreateStandsTheNodeOnTheGroundWithTheLooksOfItsKind) {
    struct Case {
        ResourceType type;
        const char* name;
        float side;
        float height;
        Rgba color;
    };
    const Case cases[] = {
        {ResourceType::Minerals, "Mineral Patch", 1.4f, 1.f, {0.35f, 0.65f, 1.f, 1.f}},
        {ResourceType::Gas, "Gas Geyser", 2.6f, 0.5f, {0.2f, 0.55f, 0.3f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host::Ref<ResourceNode> node = ResourceNode::Create(c.type, {5, 3, 7}, 1500);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetObject().Name(), c.name);
        EXPECT_EQ(node->DisplayName(), c.name);
        // The requested height of 3 is dropped, as nodes stand at y 0.
        EXPECT_EQ(node->GetTransform().Position(), Vec3(5, 0, 7)) << "the height is not used";
        EXPECT_EQ(node->Type(), c.type);
        EXPECT_EQ(node->Remaining(), 1500);
        EXPECT_EQ(node->Owner(), nullptr);
        EXPECT_EQ(node->FootprintHalfSize(), Vec2(c.side * 0.5f, c.side * 0.5f));
        EXPECT_TRUE(node->BlocksPlacement());
        EXPECT_FALSE(node->Covered());
        // An uncovered node is its own gather point; a geyser's changes to the refinery once it is
        // covered.
        EXPECT_EQ(node->GatherPoint(), node);

        // Visual, collider and obstacle share this one box, lifted by half its height so that it
        // rests on the ground.
        const Vec3 center{0, c.height * 0.5f, 0};
        const Vec3 size{c.side, c.height, c.side};
        Host::Ref<Host::Object> visual = node->GetObject().FindChild("Visual");
        ASSERT_TRUE(visual);
        EXPECT_TRUE(visual->ActiveSelf());
        EXPECT_EQ(visual->GetTransform().LocalPosition(), center);
        EXPECT_EQ(visual->GetTransform().LocalScale(), size);
        EXPECT_EQ(visual->GetComponent<Host::MeshRenderer>()->SharedMaterial(),
                  world->GetMaterial(c.color));

        auto collider = node->GetComponent<Host::BoxCollider>();
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->IsEnabled());
        EXPECT_EQ(collider->Center(), center);
        EXPECT_EQ(collider->Size(), size);
        auto obstacle = node->GetComponent<Host::NavMeshObstacle>();
        ASSERT_TRUE(obstacle);
        EXPECT_TRUE(obstacle->Enabled());
        EXPECT_TRUE(obstacle->Carving());
        EXPECT_EQ(obstacle->Center(), center);
        EXPECT_EQ(obstacle->Size(), size);

        Host::Ref<Host::Object> ring = node->GetObject().FindChild("SelectionRing");
        ASSERT_TRUE(ring);
        // The radius is 0.8 times the side and the scale is a diameter: 2.24 for a patch of 1.4
        // and 4.16 for a geyser of 2.6.
        EXPECT_FLOAT_EQ(ring->GetTransform().LocalScale().x, 2.f * 0.8f * c.side);
        EXPECT_FALSE(ring->ActiveSelf());
        EXPECT_EQ(world->Entities().back(), node);
    }
    // Gives the pending destruction of the visuals' colliders a frame to happen before the
    // colliders are counted.
    Step();
    // The visual's own collider is gone once the host has carried out its destruction; the
    // node's box is the only collider left.
    for (const Host::Ref<Entity>& e : world->Entities()) {
        EXPECT_EQ(e->GetObject().GetComponentsInChildren<Host::Collider>().size(), 1u);
    }
}

TEST_F(ResourceNodeTest, ExtractTakesAtMostWhatIsLeftAndOnlyAMinedOutPatchGoes) {
    Host::Ref<ResourceNode> patch = ResourceNode::Create(ResourceType::Minerals, {10, 0, 0}, 8);
    Host::Ref<ResourceNode> geyser = ResourceNode::Create(ResourceType::Gas, {-10, 0, 0}, 3);

    // The amounts run 8 - 5 = 3, then unchanged after the negative request, then 3 of the 5 asked
    // for. A worker must therefore carry what is returned and not what it requested.
    EXPECT_EQ(patch->Extract(5), 5);
    EXPECT_EQ(patch->Remaining(), 3);
    EXPECT_EQ(patch->Extract(-4), 0) << "a negative request puts nothing back";
    EXPECT_EQ(patch->Remaining(), 3);
    EXPECT_EQ(patch->Extract(5), 3);
    EXPECT_EQ(patch->Remaining(), 0);
    EXPECT_TRUE(patch->Depleted());
    EXPECT_FALSE(patch->CanBeGathered());

    // The same overdraw on a geyser: it gives the 3 it has and is depleted, but is not marked for
    // destruction.
    EXPECT_EQ(geyser->Extract(5), 3);
    EXPECT_EQ(geyser->Remaining(), 0);
    EXPECT_TRUE(geyser->Depleted());

    Step();
    // The patch was still usable right after its last extraction; it disappears, along with its
    // registry entry, once the frame has run.
    EXPECT_FALSE(patch);
    EXPECT_TRUE(geyser) << "a geyser stays on the map at 0";
    EXPECT_EQ(world->Entities(), (std::vector<Host::Ref<Entity>>{geyser}));
    EXPECT_FALSE(scene.Find("Mineral Patch"));
}

TEST_F(ResourceNodeTest, AMinedOutPatchStaysReadableUntilTheEndOfTheFrame) {
    Host::Ref<ResourceNode> patch = ResourceNode::Create(ResourceType::Minerals, {10, 0, 0}, 3);
    // The miner extracts from inside a frame, as a worker would, whereas a call from the test body
    // would fall between frames.
    Host::Ref<Miner> miner = scene.CreateObject("Miner")->AddComponent<Miner>();
    miner->node = patch;
    miner->want = 5;

    Step();
    // Asking for 5 of the remaining 3 empties the patch in Update, and the LateUpdate of that
    // frame still reads it, with an amount of 0. Other components may thus hold on to the node
    // until the frame ends.
    EXPECT_EQ(miner->taken, 3);
    EXPECT_TRUE(miner->presentInLateUpdate);
    EXPECT_EQ(miner->remainingInLateUpdate, 0);
    EXPECT_FALSE(patch) << "destroyed at the end of the frame";
    EXPECT_TRUE(world->Entities().empty());
}

TEST_F(ResourceNodeTest, NodesCreatedEmptyAreDepletedAndStay) {
    Host::Ref<ResourceNode> patch = ResourceNode::Create(ResourceType::Minerals, {10, 0, 0}, 0);
    // A negative starting amount counts as depleted, just like 0.
    Host::Ref<ResourceNode> geyser = ResourceNode::Create(ResourceType::Gas, {-10, 0, 0}, -5);
    for (const Host::Ref<ResourceNode>& node : {patch, geyser}) {
        EXPECT_TRUE(node->Depleted());
        EXPECT_FALSE(node->CanBeGathered());
        // Being empty does not free the ground: the node still stands there until it is removed or
        // covered.
        EXPECT_TRUE(node->BlocksPlacement());
    }
    // Several frames pass to show that no update notices the empty patch and removes it.
    Step(3);
    EXPECT_TRUE(patch) << "only extraction destroys a patch";
    EXPECT_TRUE(geyser);
}

TEST_F(ResourceNodeTest, AGeyserIsGatherableOnlyThroughACompletedRefinery) {
    Host::Ref<ResourceNode> geyser = ResourceNode::Create(ResourceType::Gas, {10, 0, 10}, 2500);
    Host::Ref<ResourceNode> patch = ResourceNode::Create(ResourceType::Minerals, {-10, 0, 0}, 10);
    // A patch needs no building, so it serves as the contrast to the geyser throughout.
    EXPECT_TRUE(patch->CanBeGathered());
    EXPECT_FALSE(geyser->CanBeGathered()) << "no refinery";

    Host::Ref<Building> refinery =
        Building::Place(QuickRefinery(), player, {10, 0, 10}, geyser, false);
    EXPECT_EQ(geyser->Refinery(), refinery);
    EXPECT_TRUE(geyser->Covered());
    // The refinery now blocks this ground itself, so the covered geyser stops doing so. This and
    // the link hold from the moment of placement, ahead of completion.
    EXPECT_FALSE(geyser->BlocksPlacement());
    EXPECT_EQ(geyser->GatherPoint(), refinery);
    EXPECT_FALSE(geyser->CanBeGathered()) << "refinery under construction";

    // The build time of 0 needs one frame to complete, which is what separates the covered state
    // above from the gatherable state below.
    Step();
    ASSERT_TRUE(refinery->IsComplete());
    EXPECT_TRUE(geyser->CanBeGathered());

    // Once the refinery is gone the geyser reads as uncovered, but its own parts stay retired.
    scene.Destroy(refinery->GetObject());
    Step();
    // With its refinery gone the geyser blocks placement again and is its own gather point, so a
    // new refinery can be put on it. The switched-off visual, collider and obstacle are not
    // restored.
    EXPECT_FALSE(geyser->CanBeGathered());
    EXPECT_FALSE(geyser->Covered());
    EXPECT_TRUE(geyser->BlocksPlacement());
    EXPECT_EQ(geyser->GatherPoint(), geyser);
    EXPECT_FALSE(geyser->GetObject().FindChild("Visual")->ActiveSelf());
    EXPECT_FALSE(geyser->GetComponent<Host::BoxCollider>()->IsEnabled());
    EXPECT_FALSE(geyser->GetComponent<Host::NavMeshObstacle>()->Enabled());
}

TEST_F(ResourceNodeTest, AnEmptiedGeyserIsNotGatherableEvenUnderACompletedRefinery) {
    Host::Ref<ResourceNode> geyser = ResourceNode::Create(ResourceType::Gas, {10, 0, 10}, 4);
    // Placed as instant, so the refinery is complete without a step.
    Building::Place(QuickRefinery(), player, {10, 0, 10}, geyser, true);
    EXPECT_TRUE(geyser->CanBeGathered());
    // Takes the exact amount left, so that the missing gas is the sole reason for the change from
    // the check before.
    geyser->Extract(4);
    EXPECT_FALSE(geyser->CanBeGathered());
}

TEST_F(ResourceNodeTest, ARefineryStandsInForItsGeyserUnderTheRay) {
    Host::Ref<ResourceNode> geyser = ResourceNode::Create(ResourceType::Gas, {20, 0, -15}, 2500);
    Host::Ref<Building> refinery =
        Building::Place(defs.Refinery, player, {20, 0, -15}, geyser, false);
    // One frame lets the disabled and the newly added colliders take effect before the ray is
    // cast.
    Step();

    EXPECT_FALSE(geyser->GetObject().FindChild("Visual")->ActiveSelf());
    EXPECT_FALSE(geyser->GetComponent<Host::BoxCollider>()->IsEnabled());
    EXPECT_FALSE(geyser->GetComponent<Host::NavMeshObstacle>()->Enabled());

    // Points straight down from a height of 20, slightly off the centre but well inside both
    // footprints, so it would hit the geyser's box too if that were still enabled.
    const Host::Ray down{{20.3f, 20.f, -14.8f}, {0.f, -1.f, 0.f}};
    const std::vector<Host::RaycastHit> hits = Host::Physics::RaycastAll(scene, down, 100.f);
    ASSERT_FALSE(hits.empty());
    // The lookup goes from the collider up to the entity that owns it, which turns a hit into
    // something selectable.
    EXPECT_EQ(hits.front().collider->GetObject().GetComponentInParent<Entity>(), refinery);
    // The base is at y 0, so the first hit is the top of the refinery's box. The collider has its
    // full height even while construction is still running.
    EXPECT_NEAR(hits.front().distance, 20.f - defs.Refinery->size.y, 1e-3f);
    for (const Host::RaycastHit& hit : hits) {
        // Compares addresses to identify the very object, and checks all hits, because a geyser
        // box hidden inside the refinery would come up later in the list.
        EXPECT_NE(&hit.collider->GetObject(), &geyser->GetObject());
    }
}
