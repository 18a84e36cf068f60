/*
 * Places buildings in a running scene and checks what a placement causes over time: the collider,
 * obstacle and ring it sets up, the box that grows during construction, the supply added on
 * completion, and the units that are pushed aside or must walk round it. The fixture supplies the
 * scene, world, player and stock definitions, and tests that need their own build time or size
 * work on a copy. Construction, pushing and carving are read only after the scene has been
 * stepped, so the order of placing, stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/GameWorld.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"
#include "host/render/MeshRenderer.h"
#include "support/MatchFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

class BuildingTest : public Rts::Testing::MatchFixture {
protected:
    // Copies the barracks definition before changing it, so the stock one that other checks
    // compare against keeps its values. The default supply of 0 lets a test ignore the player's
    // cap.
    std::shared_ptr<BuildingDef> Def(float buildTime, Vec3 size, int supply = 0) {
        auto def = std::make_shared<BuildingDef>(*defs.Barracks);
        def->buildTime = buildTime;
        def->size = size;
        def->supplyProvided = supply;
        def->color = {0.8f, 0.4f, 0.2f, 1.f};
        return def;
    }
    // Looks the child up anew on each call and relies on the name "Visual"; renaming that child
    // breaks most of the construction checks.
    Host::Ref<Host::Object> Visual(const Host::Ref<Building>& b) {
        return b->GetObject().FindChild("Visual");
    }
    Host::Ref<Host::Material> Material(const Host::Ref<Building>& b) {
        return Visual(b)->GetComponent<Host::MeshRenderer>()->SharedMaterial();
    }
    Host::Ref<Unit> SpawnAt(Vec3 p) {
        Host::Ref<Unit> unit = Unit::Spawn(defs.Soldier, player, p);
        EXPECT_TRUE(unit);
        return unit;
    }
};

Vec2 Ground(Vec3 p) {
    return {p.x, p.z};
}

}  // namespace

TEST_F(BuildingTest, PlaceStandsTheBuildingWithFullSizeColliderAndObstacle) {
    // The height of 5 is there to be discarded: the building must end up at y 0.
    Host::Ref<Building> b = Building::Place(defs.Barracks, player, {10, 5, 4}, nullptr, false);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetObject().Name(), "Barracks");
    EXPECT_EQ(b->DisplayName(), "Barracks");
    EXPECT_EQ(b->GetTransform().Position(), Vec3(10, 0, 4));
    EXPECT_EQ(b->Def(), defs.Barracks);
    EXPECT_EQ(b->Owner(), player);
    EXPECT_FALSE(b->LinkedNode());
    EXPECT_FALSE(b->IsComplete());
    EXPECT_EQ(b->Progress01(), 0.f);
    EXPECT_TRUE(b->BlocksPlacement());
    EXPECT_EQ(b->FootprintHalfSize(), Vec2(2.f, 1.6f));
    EXPECT_EQ(world->Entities().back(), b);

    const Vec3 size = defs.Barracks->size;
    auto collider = b->GetComponent<Host::BoxCollider>();
    ASSERT_TRUE(collider);
    // The object's origin lies on the ground, so a box centred at half the height spans from 0 up
    // to size.y.
    EXPECT_EQ(collider->Center(), Vec3(0, size.y * 0.5f, 0));
    EXPECT_EQ(collider->Size(), size);
    auto obstacle = b->GetComponent<Host::NavMeshObstacle>();
    ASSERT_TRUE(obstacle);
    EXPECT_TRUE(obstacle->Carving());
    EXPECT_EQ(obstacle->Center(), Vec3(0, size.y * 0.5f, 0));
    EXPECT_EQ(obstacle->Size(), size);

    Host::Ref<Host::Object> ring = b->GetObject().FindChild("SelectionRing");
    ASSERT_TRUE(ring);
    // The ring's radius is 0.75 times the longer side of 4, and the scale is a diameter: 2 * 0.75
    // * 4 = 6.
    EXPECT_FLOAT_EQ(ring->GetTransform().LocalScale().x, 2.f * 0.75f * 4.f);
    ASSERT_TRUE(Visual(b));
    // The count is taken after a frame because a collider that came with the visual may still be
    // awaiting destruction right after placement.
    Step();
    EXPECT_EQ(b->GetObject().GetComponentsInChildren<Host::Collider>().size(), 1u)
        << "the box on the building's own object is its only collider";
}

TEST_F(BuildingTest, ConstructionGrowsTheBoxAndCompletesOnceWithItsSupply) {
    auto def = Def(10.f, {3, 4, 3}, 8);
    const int cap = player->SupplyCap();
    Host::Ref<Building> b = Building::Place(def, player, {0, 0, 0}, nullptr, false);

    // While under construction the box wears the definition's colour with red, green and blue at
    // 55 percent and alpha untouched.
    const Rgba shaded{0.8f * 0.55f, 0.4f * 0.55f, 0.2f * 0.55f, 1.f};
    const Host::Ref<Host::Material> constructing = world->GetMaterial(shaded);
    // At progress 0 the box already has 15 percent of its height, 4 * 0.15 = 0.6, and its centre
    // sits at half of that so the base stays on the ground. Width and depth are full from the
    // start.
    EXPECT_EQ(Visual(b)->GetTransform().LocalScale(), Vec3(3, 0.6f, 3));
    EXPECT_EQ(Visual(b)->GetTransform().LocalPosition(), Vec3(0, 0.3f, 0));
    EXPECT_EQ(Material(b), constructing);

    for (int i = 0; i < 10; ++i) {
        scene.Step(0.5f);
    }
    // Ten steps of 0.5 s are 5 of the 10 seconds. The height is then 4 * (0.15 + 0.85 * 0.5) =
    // 2.3, with the centre at 1.15.
    EXPECT_FLOAT_EQ(b->Progress01(), 0.5f);
    EXPECT_NEAR(Visual(b)->GetTransform().LocalScale().y, 2.3f, 1e-5f);
    EXPECT_NEAR(Visual(b)->GetTransform().LocalPosition().y, 1.15f, 1e-5f);
    EXPECT_EQ(Material(b), constructing);

    // Stops at 9.5 s, one step short, so that the next step alone must bring completion, colour,
    // full height and supply together.
    for (int i = 0; i < 9; ++i) {
        scene.Step(0.5f);
    }
    EXPECT_FALSE(b->IsComplete());
    EXPECT_EQ(player->SupplyCap(), cap) << "supply comes only with completion";

    scene.Step(0.5f);
    EXPECT_TRUE(b->IsComplete());
    EXPECT_EQ(b->Progress01(), 1.f);
    EXPECT_EQ(Visual(b)->GetTransform().LocalScale(), Vec3(3, 4, 3));
    EXPECT_EQ(Visual(b)->GetTransform().LocalPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(Material(b), world->GetMaterial(def->color));
    EXPECT_EQ(player->SupplyCap(), cap + 8);

    Step(30);
    EXPECT_EQ(player->SupplyCap(), cap + 8) << "added once";
}

TEST_F(BuildingTest, ABuildTimeOfZeroOrLessCompletesInTheFirstFrame) {
    // NaN is in the list because it compares false with everything; a plain "elapsed >= buildTime"
    // test would never complete such a building.
    for (float buildTime : {0.f, -3.f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(buildTime);
        Host::Ref<Building> b =
            Building::Place(Def(buildTime, {2, 2, 2}, 5), player, {0, 0, 0}, nullptr, false);
        // The cap is read anew in each round and after placing, which shows that the 5 supply
        // arrives with the frame and not with the placement. It also keeps the check independent
        // of what happened to the supply of the building destroyed in the round before.
        const int cap = player->SupplyCap();
        EXPECT_FALSE(b->IsComplete());
        Step();
        EXPECT_TRUE(b->IsComplete());
        EXPECT_EQ(b->Progress01(), 1.f);
        EXPECT_EQ(player->SupplyCap(), cap + 5);
        scene.Destroy(b->GetObject());
        Step();
    }
}

TEST_F(BuildingTest, APausedClockDoesNotAdvanceConstruction) {
    Host::Ref<Building> b = Building::Place(Def(2.f, {2, 2, 2}), player, {0, 0, 0}, nullptr, false);
    scene.GetTime().SetTimeScale(0.f);
    // Many frames with a time scale of 0 must add nothing. The single second after resuming then
    // gives exactly 1 of 2 seconds, which would be more had paused frames been counted.
    Step(300);
    EXPECT_EQ(b->Progress01(), 0.f);
    EXPECT_FALSE(b->IsComplete());
    scene.GetTime().SetTimeScale(1.f);
    scene.Step(1.f);
    EXPECT_FLOAT_EQ(b->Progress01(), 0.5f);
}

TEST_F(BuildingTest, AnInstantPlacementIsCompleteOnReturn) {
    const int cap = player->SupplyCap();
    Host::Ref<Building> b = Building::Place(defs.MainBase, player, {-30, 0, -30}, nullptr, true);
    EXPECT_TRUE(b->IsComplete());
    EXPECT_EQ(b->Progress01(), 1.f);
    EXPECT_EQ(Visual(b)->GetTransform().LocalScale(), defs.MainBase->size);
    EXPECT_EQ(Material(b), world->GetMaterial(defs.MainBase->color));
    EXPECT_EQ(player->SupplyCap(), cap + 15);
    // Later frames must not treat the finished building as newly completed and add its supply a
    // second time.
    Step(10);
    EXPECT_EQ(player->SupplyCap(), cap + 15);

    // Without supply the cap stays.
    Building::Place(Def(5.f, {2, 2, 2}, 0), player, {10, 0, 10}, nullptr, true);
    EXPECT_EQ(player->SupplyCap(), cap + 15);
}

TEST_F(BuildingTest, ARefineryCoversTheGeyserItIsPlacedWith) {
    Host::Ref<ResourceNode> geyser = ResourceNode::Create(ResourceType::Gas, {8, 0, 8}, 2500);
    Host::Ref<Building> refinery = Building::Place(defs.Refinery, player, {8, 0, 8}, geyser, false);
    EXPECT_EQ(refinery->LinkedNode(), geyser);
    EXPECT_TRUE(geyser->Covered());
    EXPECT_EQ(geyser->Refinery(), refinery);
}

// A unit of radius 0.4 beside a 3 by 3 building at the origin of each case's area.
TEST_F(BuildingTest, UnitsInTheWayAreWarpedClearOfTheNewBuilding) {
    struct Case {
        const char* what;
        Vec2 offset;  // the unit's position relative to the building's centre
        bool moved;
        Vec2 expected;  // relative, when moved
    };
    // A unit is moved when it is less than 0.7 from the footprint, and it lands 1.1 outside the
    // nearest side with its other coordinate kept. In the first case (0.5, 1) is 0.5 from the +Z
    // side and 1 from the +X side, so it leaves through +Z to z = 1.5 + 1.1 = 2.6. At 2.19 the gap
    // is 0.69 and the unit moves; at 2.2 it stays.
    const Case cases[] = {
        {"inside, nearer the +Z side", {0.5f, 1.f}, true, {0.5f, 1.5f + 1.1f}},
        {"inside, nearer the -X side", {-1.f, 0.2f}, true, {-1.5f - 1.1f, 0.2f}},
        {"0.69 outside", {2.19f, 0.f}, true, {1.5f + 1.1f, 0.f}},
        {"0.7 outside", {2.2f, 0.f}, false, {}},
        {"2 outside", {0.f, -3.5f}, false, {}},
    };
    std::vector<Host::Ref<Unit>> units;
    std::vector<Vec3> centres;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The areas lie 20 apart, so no building can push the unit of a neighbouring case.
        centres.push_back({-40.f + 20.f * static_cast<float>(i), 0.f, 20.f});
        units.push_back(SpawnAt(centres[i] + Vec3(cases[i].offset.x, 0, cases[i].offset.y)));
    }
    Step(2);
    // Positions are recorded after the units have settled, so the cases that must not move are
    // compared with where they really stood and not with the requested spawn point.
    std::vector<Vec3> before;
    for (const auto& u : units) {
        before.push_back(u->GetTransform().Position());
    }
    auto def = Def(30.f, {3, 2, 3});
    for (const Vec3& c : centres) {
        Building::Place(def, player, c, nullptr, false);
    }
    Step(2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Vec2 now = Ground(units[i]->GetTransform().Position());
        if (cases[i].moved) {
            const Vec2 want = Ground(centres[i]) + cases[i].expected;
            EXPECT_NEAR(now.x, want.x, 0.05f);
            EXPECT_NEAR(now.y, want.y, 0.05f);
        } else {
            EXPECT_NEAR(now.x, before[i].x, 1e-3f);
            EXPECT_NEAR(now.y, before[i].z, 1e-3f);
        }
    }
}

TEST_F(BuildingTest, UnitsOfEveryOwnerArePushed) {
    auto other = std::make_shared<PlayerState>(defs.Race);
    Host::Ref<Unit> stranger = Unit::Spawn(defs.Soldier, other, {0.2f, 0, 0.5f});
    ASSERT_TRUE(stranger);
    Step(2);
    Building::Place(Def(30.f, {3, 2, 3}), player, {0, 0, 0}, nullptr, false);
    Step(2);
    // From z 0.5 the +Z side is 1 away and the +X side 1.3, so the unit leaves through +Z, at 1.5
    // + 1.1 = 2.6.
    EXPECT_NEAR(stranger->GetTransform().Position().z, 2.6f, 0.05f);
}

TEST_F(BuildingTest, UnitsPathAroundTheCarvedFootprint) {
    // A wall across the straight line between start and goal.
    Host::Ref<Building> wall =
        Building::Place(Def(30.f, {16, 2, 2}), player, {0, 0, 0}, nullptr, false);
    Host::Ref<Unit> unit = SpawnAt({0, 0, -6});
    Step(2);
    unit->OrderMove({0, 0, 6});
    float widest = 0.f;
    bool entered = false;
    const bool arrived = StepUntil(
        [&] {
            // Sampled in each frame, since the end position alone would not reveal a unit that had
            // cut through the wall.
            const Vec3 p = unit->GetTransform().Position();
            widest = std::max(widest, std::fabs(p.x));
            entered = entered || FootprintExtensions::DistanceTo(*wall, p) <= 0.f;
            // Standing still is not enough: without the check on z, a unit that gave up in front
            // of the wall would count as arrived.
            return !unit->IsMoving() && p.z > 5.f;
        },
        20.f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
    // The wall is 16 long and centred on x 0, so its ends are at -8 and 8 and any way round must
    // pass beyond one of them.
    EXPECT_GT(widest, 8.f) << "went round an end of the wall";
    EXPECT_NEAR(unit->GetTransform().Position().x, 0.f, 0.2f);
    EXPECT_NEAR(unit->GetTransform().Position().z, 6.f, 0.2f);
}
