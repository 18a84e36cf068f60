/*
 * Exercises the orders a player gives through GameCommands: move, gather, build, train and cancel.
 * The commands answer with a Result that is empty when the order went through and otherwise holds
 * the refusal text, so the tests compare that text and then check which units, stocks and queues
 * changed and which stayed as they were. Foreign, destroyed and empty references are mixed into
 * the arguments because a command must act only on what the issuer owns and what still exists.
 * Tests that read destinations call Settle after spawning, since an agent has to be on the
 * navigation surface before it can take one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/navigation/NavMeshAgent.h"
#include "orders/GameCommands.h"
#include "support/PlayFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using Result = GameCommands::Result;
using State = Worker::State;

namespace {

// Adds two readings of a unit's navigation agent to the play fixture, plus the step that makes
// fresh units ready for orders. Scene, players, definitions and world come from the base class,
// and gtest constructs a new fixture object for each TEST_F, so resources set or entities spawned
// through its members in one test are not counted on by the next.
class GameCommandsTest : public Rts::Testing::PlayFixture {
protected:
    // The unit must be alive and carry an agent, because the component is used without a check.
    // Tests of refused orders ask HasDestination instead, as a position alone does not tell
    // whether it was ever ordered.
    static Vec3 Destination(const Host::Ref<Unit>& unit) {
        return unit->GetComponent<Host::NavMeshAgent>()->Destination();
    }
    static bool HasDestination(const Host::Ref<Unit>& unit) {
        auto agent = unit->GetComponent<Host::NavMeshAgent>();
        // A pending path counts too: the tests ask straight after the command, with no step in
        // between, when the agent may have accepted a target but not yet have its path.
        return agent->HasPath() || agent->PathPending();
    }
    // Spawned units join the surface at the next navigation step.
    void Settle() { scene.Step(Frame); }
};

// Compares only the ground axes and leaves the height out. The tolerance of 0.02 is far below the
// 1.1 between neighbouring formation slots, so a unit sent to the wrong slot still fails.
void ExpectOnGround(Vec3 actual, float x, float z) {
    EXPECT_NEAR(actual.x, x, 0.02f);
    EXPECT_NEAR(actual.z, z, 0.02f);
}

}  // namespace

TEST(FormationOffsetsTest, CentredGridOfCeilSqrtColumns) {
    struct Case {
        int count;
        std::vector<Vec2> xz;
    };
    // With n units there are ceil(sqrt(n)) columns, filled row by row, and the full grid is
    // centred on the origin. For 5 units that gives 3 columns and 2 rows: x runs over -1.1, 0, 1.1
    // and z over -0.55, 0.55, and the last two units take the first two columns of the second row.
    // The order of the entries matters, because slot i belongs to unit i.
    const Case cases[] = {
        {0, {}},
        {1, {{0, 0}}},
        {2, {{-0.55f, 0}, {0.55f, 0}}},
        {3, {{-0.55f, -0.55f}, {0.55f, -0.55f}, {-0.55f, 0.55f}}},
        // A short last row starts in the first column, not centred by itself.
        {5, {{-1.1f, -0.55f}, {0, -0.55f}, {1.1f, -0.55f}, {-1.1f, 0.55f}, {0, 0.55f}}},
        {12,
         {{-1.65f, -1.1f},
          {-0.55f, -1.1f},
          {0.55f, -1.1f},
          {1.65f, -1.1f},
          {-1.65f, 0},
          {-0.55f, 0},
          {0.55f, 0},
          {1.65f, 0},
          {-1.65f, 1.1f},
          {-0.55f, 1.1f},
          {0.55f, 1.1f},
          {1.65f, 1.1f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<Vec3> offsets = GameCommands::FormationOffsets(c.count, 1.1f);
        // Stops the test here on a wrong count, since the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(offsets.size(), c.xz.size());
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NEAR(offsets[i].x, c.xz[i].x, 1e-5f) << i;
            // Exact, unlike the other two axes: the height is not computed from the spacing, so no
            // rounding is allowed for.
            EXPECT_EQ(offsets[i].y, 0.f) << i;
            // The expected pairs are Vec2, so their y member holds the z coordinate on the ground.
            EXPECT_NEAR(offsets[i].z, c.xz[i].y, 1e-5f) << i;
        }
    }
}

TEST_F(GameCommandsTest, MoveLaysOutOnlyTheIssuersPresentUnits) {
    Host::Ref<Unit> a = SpawnSoldier({0, 0, 0});
    Host::Ref<Unit> foreign = SpawnSoldier({2, 0, 0}, rival);
    Host::Ref<Unit> gone = SpawnSoldier({4, 0, 0});
    Host::Ref<Unit> b = SpawnWorker({-2, 0, 0});
    scene.Destroy(gone->GetObject());
    Settle();
    // Proves that the reference really went dead, so the list below holds one that used to point
    // at a unit and not merely an empty one.
    ASSERT_FALSE(gone);

    // The foreign and the dead entry sit between the two own units. If they were given slots, the
    // grid would be laid out for four and b would not land beside a.
    const std::vector<Host::Ref<Unit>> units{a, foreign, gone, b};
    EXPECT_EQ(GameCommands::Move(player, units, {10, 0, 10}), std::nullopt);
    // Two units: two columns, one row.
    ExpectOnGround(Destination(a), 9.45f, 10);
    // The two slots are 1.1 apart around the target: 10 - 0.55 = 9.45 for a and 10 + 0.55 = 10.55
    // for b, in list order. That b is a worker makes no difference to a move.
    ExpectOnGround(Destination(b), 10.55f, 10);
    EXPECT_FALSE(HasDestination(foreign));
}

TEST_F(GameCommandsTest, MoveKeepsEverySlotOneInsideTheMapEdge) {
    std::vector<Host::Ref<Unit>> units;
    for (int i = 0; i < 4; ++i) {
        units.push_back(SpawnSoldier({55.f, 0, 50.f + static_cast<float>(i)}));
    }
    Settle();
    // The map is 120 by 120: slots beyond 59 on either axis are pulled back to 59.
    EXPECT_EQ(GameCommands::Move(player, units, {59.8f, 0, -59.8f}), std::nullopt);
    // Four units form a 2 by 2 grid with offsets of 0.55. On x the slots would be 59.25 and 60.35,
    // on z -60.35 and -59.25, so each of them lies beyond 59 and all four end on the same corner
    // point.
    ExpectOnGround(Destination(units[0]), 59.f, -59.f);
    ExpectOnGround(Destination(units[1]), 59.f, -59.f);
    ExpectOnGround(Destination(units[2]), 59.f, -59.f);
    ExpectOnGround(Destination(units[3]), 59.f, -59.f);
    for (const auto& u : units) {
        const Vec3 d = Destination(u);
        // A tighter bound than ExpectOnGround gives: its 0.02 would let a destination slip past
        // the limit, here only a rounding error of 0.0001 may.
        EXPECT_LE(d.x, 59.f + 1e-4f);
        EXPECT_GE(d.z, -59.f - 1e-4f);
    }
}

TEST_F(GameCommandsTest, MoveWithoutOwnPresentUnitsIsRefused) {
    Host::Ref<Unit> foreign = SpawnSoldier({0, 0, 0}, rival);
    Settle();
    const std::vector<Host::Ref<Unit>> none;
    // A foreign unit and an empty reference make a list that is not empty yet holds nobody to
    // command, and it must get the same answer as the empty list.
    const std::vector<Host::Ref<Unit>> others{foreign, Host::Ref<Unit>()};
    EXPECT_EQ(GameCommands::Move(player, none, {5, 0, 5}), "No units selected");
    EXPECT_EQ(GameCommands::Move(player, others, {5, 0, 5}), "No units selected");
    EXPECT_FALSE(HasDestination(foreign));
}

TEST_F(GameCommandsTest, MoveToAPointThatIsNotANumberOrdersNothing) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    Host::Ref<Unit> soldier = SpawnSoldier({0, 0, 0});
    Host::Ref<Worker> worker = SpawnWorker({2, 0, 0});
    Host::Ref<ResourceNode> patch = AddNode(ResourceType::Minerals, {-6, 0, 0});
    // Gives the worker an order to lose. A refusal that came after the units' orders were cleared
    // would show up as Idle in the loop.
    worker->OrderGather(patch);
    Settle();
    const std::vector<Host::Ref<Unit>> units{soldier, worker};
    // A bad value on any single axis is enough, the height included. Placement differs here: it
    // ignores the height of a building site.
    const Vec3 targets[] = {{NaN, 0, 0}, {0, NaN, 0}, {0, 0, NaN}, {Inf, 0, 0}, {0, 0, -Inf}};
    for (const Vec3& target : targets) {
        SCOPED_TRACE(Host::ToString(target));
        EXPECT_EQ(GameCommands::Move(player, units, target), "Invalid target");
        // Only the soldier is asked, because the worker already has somewhere to go on account of
        // its gathering order.
        EXPECT_FALSE(HasDestination(soldier));
        EXPECT_EQ(worker->CurrentState(), State::ToNode) << "keeps its own orders";
    }
    // Without own units the units' message comes first, as for any move.
    const std::vector<Host::Ref<Unit>> none;
    EXPECT_EQ(GameCommands::Move(player, none, {NaN, 0, 0}), "No units selected");
}

TEST_F(GameCommandsTest, MoveDropsAWorkersOwnOrders) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    const int start = player->Minerals();
    // OrderBuild is called directly here, without GameCommands::Build, so the test pays the
    // tower's 100 minerals itself. Without this the refund checked below would leave the player
    // above the starting stock.
    ASSERT_TRUE(player->TrySpend(100, 0));
    w->OrderBuild(defs.SupplyTower, {10, 0, -10}, nullptr);
    Settle();
    const std::vector<Host::Ref<Unit>> units{w};
    EXPECT_EQ(GameCommands::Move(player, units, {-10, 0, 10}), std::nullopt);
    // The move cancels the build order before sending the worker off: the 100 minerals come back,
    // and the worker counts as Idle although it is walking to the new point.
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(player->Minerals(), start);
    ExpectOnGround(Destination(w), -10, 10);
}

TEST_F(GameCommandsTest, GatherChecksTheNodeBeforeTheUnits) {
    Host::Ref<ResourceNode> minedOut = AddNode(ResourceType::Minerals, {5, 0, 5}, 0);
    Host::Ref<ResourceNode> bare = AddNode(ResourceType::Gas, {10, 0, -10});
    Host::Ref<ResourceNode> building = AddNode(ResourceType::Gas, {-10, 0, 10});
    // Left unfinished by the false, while the refinery on the emptied geyser below is complete.
    // That way the zero amount is the only thing that can refuse the emptied one.
    PlaceBuilding(defs.Refinery, {-10, 0, 10}, false, nullptr, building);
    Host::Ref<ResourceNode> emptied = AddNode(ResourceType::Gas, {-10, 0, -10}, 0);
    PlaceBuilding(defs.Refinery, {-10, 0, -10}, true, nullptr, emptied);
    Host::Ref<ResourceNode> patch = AddNode(ResourceType::Minerals, {10, 0, 10});
    Host::Ref<Worker> own = SpawnWorker({0, 0, 0});
    Host::Ref<Worker> foreign = SpawnWorker({1, 0, 0}, rival);

    const std::vector<Host::Ref<Unit>> mine{own};
    const std::vector<Host::Ref<Unit>> theirs{foreign};
    struct Case {
        const char* name;
        Host::Ref<ResourceNode> node;
        const std::vector<Host::Ref<Unit>>* units;
        Result expected;
    };
    // The order of the checks shows where two reasons apply at once. The bare geyser ordered by a
    // list without own units still gets the message about the refinery, so the node is judged
    // before the units; only with a valid patch does the units' message appear.
    const Case cases[] = {
        {"absent", Host::Ref<ResourceNode>(), &mine, "Invalid target"},
        {"mined out", minedOut, &mine, "Resource depleted"},
        {"emptied geyser under a refinery", emptied, &mine, "Resource depleted"},
        {"bare geyser", bare, &mine, "Build a refinery on the geyser first"},
        {"refinery under construction", building, &mine, "Refinery is still under construction"},
        {"invalid node, no own unit", bare, &theirs, "Build a refinery on the geyser first"},
        {"valid node, no own unit", patch, &theirs, "No units selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameCommands::Gather(player, *c.units, c.node), c.expected);
        // Checked after every case, the two with no own unit included, so no refusal may leave a
        // worker half ordered.
        EXPECT_EQ(own->CurrentState(), State::Idle);
        EXPECT_EQ(foreign->CurrentState(), State::Idle);
    }
}

TEST_F(GameCommandsTest, GatherSendsWorkersToGatherAndOthersNextToTheGatheringPoint) {
    struct Case {
        const char* name;
        bool refinery;
    };
    for (const Case c : {Case{"mineral patch", false}, Case{"geyser under a refinery", true}}) {
        SCOPED_TRACE(c.name);
        Host::Ref<ResourceNode> node;
        // Builds the node for the case and yields the entity the soldiers should gather around:
        // the patch itself, or the refinery when one covers the geyser. The lambda sets node as a
        // side effect, and the workers are still expected to hold the node and not the refinery.
        const Host::Ref<Entity> pointFor = [&]() -> Host::Ref<Entity> {
            if (!c.refinery) {
                node = AddNode(ResourceType::Minerals, {10, 0, 0});
                return node;
            }
            node = AddNode(ResourceType::Gas, {10, 0, 0});
            return PlaceBuilding(defs.Refinery, {10, 0, 0}, true, nullptr, node);
        }();
        Host::Ref<Worker> w1 = SpawnWorker({0, 0, 4});
        Host::Ref<Unit> s1 = SpawnSoldier({0, 0, -4});
        Host::Ref<Worker> w2 = SpawnWorker({0, 0, 6});
        Host::Ref<Unit> s2 = SpawnSoldier({0, 0, -6});
        Host::Ref<Unit> foreign = SpawnSoldier({0, 0, 8}, rival);
        Settle();

        // Own workers and soldiers alternate behind a foreign unit, so the command has to split
        // the list by kind while keeping its order. s1 is the first own soldier and therefore the
        // one whose position decides the approach side.
        const std::vector<Host::Ref<Unit>> units{foreign, w1, s1, w2, s2};
        EXPECT_EQ(GameCommands::Gather(player, units, node), std::nullopt);
        for (const auto& w : {w1, w2}) {
            EXPECT_EQ(w->CurrentState(), State::ToNode);
            EXPECT_EQ(w->Node(), node);
        }
        // One formation of two, centred 1.5 outside the gathering point as seen from s1.
        const Vec3 centre =
            FootprintExtensions::ApproachPoint(*pointFor, s1->GetTransform().Position(), 1.5f);
        ExpectOnGround(Destination(s1), centre.x - 0.55f, centre.z);
        ExpectOnGround(Destination(s2), centre.x + 0.55f, centre.z);
        EXPECT_FALSE(HasDestination(foreign));

        // Both cases use the same spot at x = 10, so the first node and its units must be gone
        // before the second round. The step lets the removal take effect.
        world->DestroyAllEntities();
        Settle();
    }
}

// Distances to the first site are 10 for far, 6 for each tied worker and 4 for the foreign one,
// which is nearest of all and must still be passed over.
TEST_F(GameCommandsTest, BuildOrdersOnlyTheNearestOwnWorkerAndPaysOnce) {
    const Vec3 site{10, 0, 0};
    Host::Ref<Worker> far = SpawnWorker({0, 0, 0});
    Host::Ref<Worker> tieFirst = SpawnWorker({10, 0, 6});
    Host::Ref<Worker> tieSecond = SpawnWorker({10, 0, -6});
    Host::Ref<Worker> foreignNearest = SpawnWorker({6, 0, 0}, rival);
    Host::Ref<ResourceNode> patch = AddNode(ResourceType::Minerals, {-6, 0, 0});
    far->OrderGather(patch);
    Settle();
    // Spawned onto the surface: the two tied workers stand at the same height.
    ASSERT_FLOAT_EQ(glm::distance(tieFirst->GetTransform().Position(), site),
                    glm::distance(tieSecond->GetTransform().Position(), site));

    const int start = player->Minerals();
    // tieFirst stands before tieSecond here, and at equal distance the earlier entry wins.
    const std::vector<Host::Ref<Worker>> workers{far, foreignNearest, tieFirst, tieSecond};
    EXPECT_EQ(GameCommands::Build(player, workers, defs.SupplyTower, site, nullptr), std::nullopt);
    // One tower costs 100. Paying once per listed own worker would take 300.
    EXPECT_EQ(player->Minerals(), start - 100);
    EXPECT_EQ(tieFirst->CurrentState(), State::ToBuild);
    EXPECT_EQ(tieSecond->CurrentState(), State::Idle);
    EXPECT_EQ(foreignNearest->CurrentState(), State::Idle);
    EXPECT_EQ(far->CurrentState(), State::ToNode) << "the others keep their orders";

    // No tie this time: from (10, -6) to the new site is about 20.4, from (10, 6) about 25.6, so
    // tieSecond is the nearest as well as the first in the list.
    const std::vector<Host::Ref<Worker>> reversed{tieSecond, tieFirst};
    EXPECT_EQ(GameCommands::Build(player, reversed, defs.SupplyTower, {-10, 0, -10}, nullptr),
              std::nullopt);
    EXPECT_EQ(tieSecond->CurrentState(), State::ToBuild);
    EXPECT_EQ(player->Minerals(), start - 200);
}

TEST_F(GameCommandsTest, BuildRefusalsInCheckOrderChangeNothing) {
    Host::Ref<Worker> own = SpawnWorker({0, 0, 0});
    Host::Ref<Worker> foreign = SpawnWorker({2, 0, 0}, rival);
    PlaceBuilding(defs.Barracks, {-10, 0, -10});
    // A copy, so that the gas cost stays out of the definition the other cases share.
    auto gasTower = std::make_shared<BuildingDef>(*defs.SupplyTower);
    gasTower->gasCost = 50;

    const std::vector<Host::Ref<Worker>> mine{own};
    const std::vector<Host::Ref<Worker>> theirs{foreign, Host::Ref<Worker>()};
    const Vec3 free{10, 0, 10};
    const Vec3 outside{59.5f, 0, 0};  // half a unit beyond the edge
    const Vec3 taken{-10, 0, -10};
    struct Case {
        const char* name;
        int minerals, gas;
        const std::vector<Host::Ref<Worker>>* workers;
        std::shared_ptr<BuildingDef> def;
        Vec3 position;
        Result expected;
    };
    // Runs from the first check to the last: own worker, minerals, gas, map bounds, overlap. Cases
    // that break two rules fix the order, as with 0 minerals at a site outside the map, which
    // reports the minerals. The amounts 99 and 49 are one short of the costs of 100 and 50.
    const Case cases[] = {
        {"no own worker", 1000, 1000, &theirs, defs.SupplyTower, free, "Select a worker first"},
        {"short of minerals", 99, 1000, &mine, defs.SupplyTower, free, "Not enough minerals"},
        {"short of both", 0, 0, &mine, gasTower, free, "Not enough minerals"},
        {"short of gas", 1000, 49, &mine, gasTower, free, "Not enough gas"},
        {"affordability before site", 0, 0, &mine, defs.SupplyTower, outside,
         "Not enough minerals"},
        {"outside the map", 1000, 1000, &mine, defs.SupplyTower, outside, "Outside the map"},
        {"overlap", 1000, 1000, &mine, defs.SupplyTower, taken, "Can't build here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so the comparisons below show that a refused order took nothing.
        player->SetResources(c.minerals, c.gas);
        EXPECT_EQ(GameCommands::Build(player, *c.workers, c.def, c.position, nullptr), c.expected);
        EXPECT_EQ(player->Minerals(), c.minerals);
        EXPECT_EQ(player->Gas(), c.gas);
        EXPECT_EQ(own->CurrentState(), State::Idle);
        EXPECT_EQ(foreign->CurrentState(), State::Idle);
    }
}

TEST_F(GameCommandsTest, BuildAtASiteThatIsNotANumberIsRefusedAndCostsNothing) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    const std::vector<Host::Ref<Worker>> workers{w};
    auto flat = std::make_shared<BuildingDef>(*defs.SupplyTower);
    flat->size = {2.f, 0.f, 2.f};
    auto unsized = std::make_shared<BuildingDef>(*defs.SupplyTower);
    unsized->size = {NaN, 1.f, 2.f};
    struct Case {
        std::shared_ptr<BuildingDef> def;
        Vec3 position;
        Result expected;
    };
    // NaN compares false with everything, so a test that only looks for values beyond the edge
    // would let it through. The last two cases have a good site but a size with a zero or NaN
    // side, and get the site message instead.
    const Case cases[] = {
        {defs.SupplyTower, {NaN, 0, 0}, "Outside the map"},
        {defs.SupplyTower, {0, 0, NaN}, "Outside the map"},
        {defs.MainBase, {NaN, 0, NaN}, "Outside the map"},
        {defs.SupplyTower, {Inf, 0, 0}, "Outside the map"},
        {flat, {10, 0, 10}, "Can't build here"},
        {unsized, {10, 0, 10}, "Can't build here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::ToString(c.position));
        player->SetResources(1000, 1000);
        EXPECT_EQ(GameCommands::Build(player, workers, c.def, c.position, nullptr), c.expected);
        EXPECT_EQ(player->Minerals(), 1000);
        EXPECT_EQ(w->CurrentState(), State::Idle);
    }
    // Lets a second pass so that a building started late by a worker would also be found.
    Run(1.f);
    for (const Host::Ref<Entity>& e : world->Entities()) {
        EXPECT_FALSE(e.Is<Building>()) << "nothing was placed";
    }
}

TEST_F(GameCommandsTest, ANegativeCostIsPaidAndRefundedAsWritten) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    auto odd = std::make_shared<BuildingDef>(*defs.SupplyTower);
    odd->mineralCost = -10;
    player->SetResources(0, 0);
    const std::vector<Host::Ref<Worker>> workers{w};
    // A stock of 0 covers a cost of -10, so the order is accepted and 0 - (-10) leaves 10.
    EXPECT_EQ(GameCommands::Build(player, workers, odd, {10, 0, 10}, nullptr), std::nullopt);
    EXPECT_EQ(player->Minerals(), 10) << "paying a negative cost adds to the stock";
    w->CancelOrders();
    EXPECT_EQ(player->Minerals(), 0) << "and the refund takes it back";
}

TEST_F(GameCommandsTest, TrainAndCancelTrainActOnlyOnTheIssuersLiveBuildings) {
    Host::Ref<Building> base = PlaceBuilding(defs.MainBase, {-10, 0, -10});
    Host::Ref<Building> foreign = PlaceBuilding(defs.MainBase, {10, 0, 10}, true, rival);
    Host::Ref<Building> gone = PlaceBuilding(defs.MainBase, {10, 0, -10});
    Host::Ref<Building> unfinished = PlaceBuilding(defs.Barracks, {-10, 0, 10}, false);
    scene.Destroy(gone->GetObject());
    Settle();
    ASSERT_FALSE(gone);

    // A foreign, a destroyed and an empty reference get the same answer from both commands, so the
    // caller can't tell them apart by the text.
    for (const Host::Ref<Building>& b : {foreign, gone, Host::Ref<Building>()}) {
        EXPECT_EQ(GameCommands::Train(player, b, defs.Worker), "Invalid building");
        EXPECT_EQ(GameCommands::CancelTrain(player, b), "Invalid building");
    }
    EXPECT_TRUE(foreign->Queue().empty());

    // The queue's own answers come back unchanged.
    EXPECT_EQ(GameCommands::Train(player, unfinished, defs.Soldier), "Still under construction");
    EXPECT_EQ(GameCommands::Train(player, base, defs.Soldier), "This building can't produce that");
    auto noQueue = std::make_shared<BuildingDef>(*defs.MainBase);
    // A limit of zero makes the queue full before anything is in it, which avoids having to pay
    // for a row of workers first.
    noQueue->maxQueue = 0;
    Host::Ref<Building> closed = PlaceBuilding(noQueue, {20, 0, 0});
    EXPECT_EQ(GameCommands::Train(player, closed, defs.Worker), "Queue is full");

    EXPECT_EQ(GameCommands::CancelTrain(player, base), "Nothing to cancel");
    // Taken just before the order, so the later checks measure this one training alone: 50
    // minerals and 1 supply go on Train and both return in full on CancelTrain.
    const int minerals = player->Minerals();
    const int supply = player->SupplyUsed();
    EXPECT_EQ(GameCommands::Train(player, base, defs.Worker), std::nullopt);
    EXPECT_EQ(base->Queue().size(), 1u);
    EXPECT_EQ(player->Minerals(), minerals - 50);
    EXPECT_EQ(player->SupplyUsed(), supply + 1);
    EXPECT_EQ(GameCommands::CancelTrain(player, base), std::nullopt);
    EXPECT_TRUE(base->Queue().empty());
    EXPECT_EQ(player->Minerals(), minerals);
    EXPECT_EQ(player->SupplyUsed(), supply);
    EXPECT_EQ(GameCommands::CancelTrain(player, base), "Nothing to cancel");
}
