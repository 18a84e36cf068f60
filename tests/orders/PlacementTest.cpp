/*
 * Checks where a building may stand and which geyser a refinery would take, through Placement's
 * Check, Refusal and FindGeyserNear. Sites go through the fixture's own Check, which asks both
 * judgements and demands the same answer, an empty one meaning that the site is free. The expected
 * messages show the order of the rules: a size that is no real size is refused first, then a site
 * beyond the map, and only then questions of geysers and neighbours. Placement reads the entities
 * registered in the world, so tests place or destroy those first and then ask.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "data/BuildingDef.h"
#include "data/GameWorld.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "orders/Placement.h"
#include "support/MatchFixture.h"
#include "support/TestEntity.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

// Gives the tests a 3 by 3 building with known edges. It is a resized copy of the barracks, so the
// expected positions don't hang on the real barracks size and the shared definition stays as it
// was.
class PlacementTest : public Rts::Testing::MatchFixture {
protected:
    PlacementTest() {
        box = std::make_shared<BuildingDef>(*defs.Barracks);
        box->size = {3.f, 2.f, 3.f};
    }
    // Stands in for Placement::Check in these tests, so that each site tried also compares the two
    // forms of the judgement, first on whether they refuse and then on the text.
    std::optional<std::string> Check(const BuildingDef& def, Vec3 at,
                                     const Host::Ref<ResourceNode>& geyser = nullptr) {
        const std::optional<std::string> result = Placement::Check(def, at, geyser);
        // The allocation-free judgement always agrees.
        const std::optional<std::string_view> refusal = Placement::Refusal(def, at, geyser);
        EXPECT_EQ(result.has_value(), refusal.has_value());
        // Both must hold a value before they are read: the EXPECT above records a mismatch but
        // does not stop the function.
        if (result && refusal) {
            EXPECT_EQ(*result, *refusal);
        }
        return result;
    }

    std::shared_ptr<BuildingDef> box;  // 3 by 3
};

}  // namespace

TEST_F(PlacementTest, AFootprintMayTouchTheMapEdgeButNotCrossIt) {
    // The map spans -60..60 on both axes; the box's half size is 1.5.
    struct Case {
        Vec3 at;
        bool inside;
    };
    // Touching is allowed: 58.5 + 1.5 = 60 lies exactly on the edge, while 58.51 + 1.5 = 60.01
    // crosses it. Crossing on one axis is enough for a refusal.
    const Case cases[] = {
        {{58.5f, 0, 0}, true},      {{58.51f, 0, 0}, false},  {{-58.5f, 0, 0}, true},
        {{-58.51f, 0, 0}, false},   {{0, 0, 58.5f}, true},    {{0, 0, 58.51f}, false},
        {{0, 0, -58.5f}, true},     {{0, 0, -58.51f}, false}, {{58.5f, 0, -58.5f}, true},
        {{200.f, 0, 200.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::ToString(c.at));
        const std::optional<std::string> result = Check(*box, c.at);
        if (c.inside) {
            EXPECT_EQ(result, std::nullopt);
        } else {
            EXPECT_EQ(result, "Outside the map");
        }
    }
}

TEST_F(PlacementTest, TheBoundsComeFirst) {
    // Inside the map, a refinery without a geyser is told that it must be built on one. Beyond the
    // edge the bounds answer before that.
    EXPECT_EQ(Check(*defs.Refinery, {70, 0, 0}), "Outside the map");
    Host::Ref<ResourceNode> patch = ResourceNode::Create(ResourceType::Minerals, {0, 0, 0}, 100);
    EXPECT_EQ(Check(*box, {70, 0, 0}, patch), "Outside the map");
}

TEST_F(PlacementTest, NeighboursNeedTheGapOnTheHalfUnitGrid) {
    Building::Place(box, player, {0, 0, 0}, nullptr, false);
    struct Case {
        Vec3 at;
        bool free;
    };
    // Two boxes of half size 1.5 touch at a distance of 3, which is refused, and have half a unit
    // between them at 3.5, which is accepted. Distance on one axis suffices: (3, 3.5) is free
    // although x alone would be too close, but (3, 3) is not.
    const Case cases[] = {
        {{3.f, 0, 0}, false},   {{3.5f, 0, 0}, true},  {{-3.f, 0, 0}, false},
        {{-3.5f, 0, 0}, true},  {{0, 0, 3.f}, false},  {{0, 0, 3.5f}, true},
        {{0, 0, -3.f}, false},  {{0, 0, -3.5f}, true}, {{3.f, 0, 3.5f}, true},
        {{3.f, 0, 3.f}, false}, {{0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::ToString(c.at));
        for (float height : {0.f, 7.f, -2.f}) {  // the height plays no part
            const Vec3 at{c.at.x, height, c.at.z};
            if (c.free) {
                EXPECT_EQ(Check(*box, at), std::nullopt);
            } else {
                EXPECT_EQ(Check(*box, at), "Can't build here");
            }
        }
    }
}

TEST_F(PlacementTest, UnitsAndAbsentEntitiesNeverBlock) {
    Host::Ref<Unit> unit = Unit::Spawn(defs.Soldier, player, {10, 0, 10});
    ASSERT_TRUE(unit);
    // Selecting the unit changes nothing either; the site under it stays free.
    world->Selection().Set({unit});
    EXPECT_EQ(Check(*box, {10, 0, 10}), std::nullopt);

    // A blocking entity gone from the scene but still listed.
    Host::Ref<Host::Object> object = scene.CreateObject("Gone");
    object->GetTransform().SetPosition({-10, 0, -10});
    Host::Ref<Rts::Testing::StaleEntity> gone = object->AddComponent<Rts::Testing::StaleEntity>();
    gone->Init(0.8f);
    // First shows that the entity blocks while it is present, so the free site at the end can only
    // come from its removal.
    EXPECT_EQ(Check(*box, {-10, 0, -10}), "Can't build here");
    scene.Destroy(gone->GetObject());
    Step();
    ASSERT_FALSE(gone);
    // The world must still list the dead reference, otherwise the last check would not reach the
    // case of skipping one.
    ASSERT_EQ(world->Entities().back(), gone);
    EXPECT_EQ(Check(*box, {-10, 0, -10}), std::nullopt);
}

TEST_F(PlacementTest, GeyserCasesAndTheirMessages) {
    Host::Ref<ResourceNode> free = ResourceNode::Create(ResourceType::Gas, {20, 0, 20}, 2500);
    Host::Ref<ResourceNode> taken = ResourceNode::Create(ResourceType::Gas, {-20, 0, 20}, 2500);
    Host::Ref<ResourceNode> empty = ResourceNode::Create(ResourceType::Gas, {20, 0, -20}, 0);
    Host::Ref<ResourceNode> patch = ResourceNode::Create(ResourceType::Minerals, {-20, 0, -20}, 9);
    Building::Place(defs.Refinery, player, {-20, 0, 20}, taken, false);
    const BuildingDef& refinery = *defs.Refinery;

    EXPECT_EQ(Check(refinery, {20, 0, 20}, free), std::nullopt) << "covers its geyser exactly";
    // The site needn't be centred on its geyser: half a unit off on both ground axes passes, and
    // the height of 3 is ignored.
    EXPECT_EQ(Check(refinery, {20.5f, 3, 19.5f}, free), std::nullopt);
    EXPECT_EQ(Check(refinery, {-20, 0, 20}, taken), "This geyser already has a refinery");
    EXPECT_EQ(Check(refinery, {20, 0, -20}, empty), "This geyser is empty");
    EXPECT_EQ(Check(refinery, {-20, 0, -20}, patch), "Must be built on a gas geyser");
    EXPECT_EQ(Check(refinery, {0, 0, 0}), "Must be built on a gas geyser");
    EXPECT_EQ(Check(*box, {0, 0, 0}, free), "Invalid build target");
    EXPECT_EQ(Check(*box, {20, 0, 22}), "Can't build here") << "an uncovered geyser blocks";
    EXPECT_EQ(Check(*box, {-20, 0, 22}), "Can't build here") << "so does the refinery on one";

    // Only the target geyser is skipped: a refinery reaching another blocker is refused.
    Building::Place(box, player, {20, 0, 22.9f}, nullptr, false);
    EXPECT_EQ(Check(refinery, {20, 0, 20}, free), "Can't build here");
}

TEST_F(PlacementTest, FindGeyserNearTakesTheNearestFreeOneStrictlyWithinTheRadius) {
    Host::Ref<ResourceNode> east = ResourceNode::Create(ResourceType::Gas, {4, 0, 0}, 2500);
    Host::Ref<ResourceNode> west = ResourceNode::Create(ResourceType::Gas, {-4, 0, 0}, 2500);
    // Nearer than both geysers at a distance of 1, yet it must not be returned, as it holds
    // minerals.
    ResourceNode::Create(ResourceType::Minerals, {0, 0, 1}, 2500);

    EXPECT_FALSE(Placement::FindGeyserNear({0, 0, 0}, 4.f)) << "exactly at the radius";
    EXPECT_EQ(Placement::FindGeyserNear({0, 0, 0}, 4.01f), east) << "first registered of two";
    // Shifting the point by half a unit breaks the tie: west is now 3.5 away and east 4.5, so the
    // first registered no longer wins.
    EXPECT_EQ(Placement::FindGeyserNear({-0.5f, 0, 0}, 4.f), west);
    // The point lies on the geyser itself, but a distance of 0 is not less than a radius of 0.
    EXPECT_FALSE(Placement::FindGeyserNear({4, 0, 0}, 0.f));
    EXPECT_FALSE(Placement::FindGeyserNear({4, 0, 0}, -1.f));
    EXPECT_FALSE(Placement::FindGeyserNear({4, 3, 0}, 3.f)) << "the height counts";
    EXPECT_EQ(Placement::FindGeyserNear({4, 3, 0}, 3.01f), east);

    // Takes both geysers out of the search for different reasons: east is covered by a refinery,
    // west has its whole 2500 extracted. Only the first can be undone, by destroying the refinery.
    Host::Ref<Building> refinery = Building::Place(defs.Refinery, player, {4, 0, 0}, east, false);
    west->Extract(2500);
    EXPECT_FALSE(Placement::FindGeyserNear({0, 0, 0}, 50.f)) << "covered and emptied";

    scene.Destroy(refinery->GetObject());
    Step();
    EXPECT_EQ(Placement::FindGeyserNear({0, 0, 0}, 50.f), east) << "free again";
}

TEST_F(PlacementTest, ASiteThatIsNotANumberIsOutsideTheMap) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const Vec3 sites[] = {{NaN, 0, 0},  {0, 0, NaN}, {NaN, 0, NaN}, {Inf, 0, 0},
                          {-Inf, 0, 0}, {0, 0, Inf}, {0, 0, -Inf}};
    for (const Vec3& at : sites) {
        SCOPED_TRACE(Host::ToString(at));
        EXPECT_EQ(Check(*box, at), "Outside the map");
        // No geyser is passed, and still the bounds message comes back, so a NaN or infinite site
        // is caught before the geyser rules.
        EXPECT_EQ(Check(*defs.Refinery, at), "Outside the map");
    }
    // The height plays no part, whatever it holds.
    EXPECT_EQ(Check(*box, {0, NaN, 0}), std::nullopt);
}

TEST_F(PlacementTest, ABuildingWithoutARealSizeIsRefused) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    // Each side must be finite and above zero, the height too, although the height of the site
    // plays no part. An infinite width would also overrun the map, but the answer is the site
    // message, so the size is judged before the bounds.
    const Vec3 sizes[] = {{NaN, 2, 3}, {3, 2, NaN}, {3, NaN, 3}, {Inf, 2, 3}, {3, 2, Inf},
                          {0, 2, 3},   {3, 2, 0},   {3, 0, 3},   {-3, 2, 3},  {3, 2, -3}};
    for (const Vec3& size : sizes) {
        SCOPED_TRACE(Host::ToString(size));
        // A fresh copy per size keeps one odd value from carrying over into the next case or into
        // box.
        BuildingDef odd = *box;
        odd.size = size;
        EXPECT_EQ(Check(odd, {0, 0, 0}), "Can't build here");
    }
}
