/*
 * Drives workers through gathering, delivering and building, and checks state, status text, cargo,
 * money and player messages along the way. A worker goes from ToNode through Gathering to
 * Returning and back to ToNode, or from ToBuild to Idle once the site is reached or given up.
 * Build costs are paid by the caller before OrderBuild, so these tests spend first and then watch
 * for a refund or its absence. Time moves in steps of Frame, and RunUntil bounds each wait, so a
 * worker that gets stuck fails the test and doesn't hang it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Worker.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "support/PlayFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using State = Worker::State;

namespace {

// The marker's expected colours: white before the first load, then one per resource. They are
// compared through world->GetMaterial, which gives equal colours the same material.
constexpr Rgba White{1.f, 1.f, 1.f, 1.f};
constexpr Rgba MineralsCargo{0.5f, 0.8f, 1.f, 1.f};
constexpr Rgba GasCargo{0.4f, 1.f, 0.5f, 1.f};

class WorkerTest : public Rts::Testing::PlayFixture {
protected:
    static Host::Ref<Host::Object> Marker(const Host::Ref<Worker>& w) {
        return w->GetObject().FindChild("Cargo");
    }
    // Needs a worker whose marker exists, as neither the child nor its renderer is checked here.
    Host::Ref<Host::Material> MarkerMaterial(const Host::Ref<Worker>& w) {
        return Marker(w)->GetComponent<Host::MeshRenderer>()->SharedMaterial();
    }
    static Host::Ref<Host::NavMeshAgent> AgentOf(const Host::Ref<Worker>& w) {
        return w->GetComponent<Host::NavMeshAgent>();
    }
    // Every registered building with the given display name.
    std::vector<Host::Ref<Building>> Buildings(const std::string& name) {
        std::vector<Host::Ref<Building>> out;
        for (const auto& e : world->Entities()) {
            if (auto b = e.As<Building>(); b && b->DisplayName() == name) {
                out.push_back(b);
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(WorkerTest, SpawnedWorkerCarriesAHiddenWhiteMarkerAboveItsBody) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    ASSERT_TRUE(w);
    Host::Ref<Host::Object> marker = Marker(w);
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(marker->GetTransform().LocalPosition(), Vec3(0, 1.25f, 0));
    EXPECT_EQ(marker->GetTransform().LocalScale(), Vec3(0.35f));
    EXPECT_EQ(marker->GetComponent<Host::MeshRenderer>()->Mesh(), PrimitiveKind::Cube);
    EXPECT_EQ(MarkerMaterial(w), world->GetMaterial(White));
    EXPECT_EQ(w->Carried(), 0);
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(w->StatusText(), "Idle");
    EXPECT_TRUE(w->IsIdle());
    // After a frame the collider is gone, and the worker's update must not have shown the marker
    // while nothing is carried.
    scene.Step(Frame);
    EXPECT_FALSE(marker->GetComponent<Host::Collider>());
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(WorkerTest, MinesCarriesHomeAndGoesBack) {
    PlaceBuilding(defs.MainBase, {-10, 0, 0});
    Host::Ref<ResourceNode> patch = AddNode(ResourceType::Minerals, {0, 0, 0});
    // 0.8 from the patch's footprint: within the 1.2 interaction range.
    Host::Ref<Worker> w = SpawnWorker({1.5f, 0, 0});
    const int start = player->Minerals();

    w->OrderGather(patch);
    EXPECT_EQ(w->CurrentState(), State::ToNode);
    EXPECT_EQ(w->StatusText(), "Mining minerals");
    scene.Step(Frame);
    // The worker already stands within range, so a single frame takes it from ToNode to Gathering.
    EXPECT_EQ(w->CurrentState(), State::Gathering) << "arrival costs no waiting";
    EXPECT_FALSE(AgentOf(w)->HasPath());
    EXPECT_EQ(w->StatusText(), "Mining minerals");

    float gathered = Frame;  // the arrival frame does not count down
    // The 5 second cap ends the loop if the timer never runs out; the checks below then fail.
    while (w->CurrentState() == State::Gathering && gathered < 5.f) {
        scene.Step(Frame);
        gathered += Frame;
    }
    // The timer can run out only on a frame boundary, so the measured time may be off by up to one
    // frame, plus a little rounding.
    EXPECT_NEAR(gathered, Frame + defs.Worker->gatherSeconds, Frame + 1e-3f);
    EXPECT_EQ(w->CurrentState(), State::Returning);
    EXPECT_EQ(w->StatusText(), "Returning cargo");
    EXPECT_EQ(w->Carried(), 5);
    EXPECT_EQ(w->CarriedType(), ResourceType::Minerals);
    // A load of 5 taken from the patch's initial 1500 leaves 1495.
    EXPECT_EQ(patch->Remaining(), 1495);
    EXPECT_TRUE(Marker(w)->ActiveSelf());
    EXPECT_EQ(MarkerMaterial(w), world->GetMaterial(MineralsCargo));

    // Waiting for the money stops the run in the very frame of the delivery, so the next lines see
    // the worker's state straight after it unloads.
    ASSERT_TRUE(RunUntil([&] { return player->Minerals() == start + 5; }, 20.f));
    EXPECT_EQ(w->Carried(), 0);
    EXPECT_EQ(w->CurrentState(), State::ToNode);
    EXPECT_EQ(w->Node(), patch);
    // The marker is checked a frame after the unloading, since it may follow the cargo with the
    // worker's next update.
    scene.Step(Frame);
    EXPECT_FALSE(Marker(w)->ActiveSelf());

    // The cycle goes on by itself.
    EXPECT_TRUE(RunUntil([&] { return player->Minerals() == start + 10; }, 30.f));
}

TEST_F(WorkerTest, GatherOrderDeliversCargoOfTheSameKindFirstAndDropsTheOtherKind) {
    PlaceBuilding(defs.MainBase, {-10, 0, 0});
    Host::Ref<ResourceNode> a = AddNode(ResourceType::Minerals, {0, 0, 0});
    Host::Ref<ResourceNode> b = AddNode(ResourceType::Minerals, {0, 0, 6});
    Host::Ref<ResourceNode> geyser = AddNode(ResourceType::Gas, {12, 0, -8});
    // A geyser becomes usable through a completed refinery linked to it; without this the gas
    // order below would be ignored.
    PlaceBuilding(defs.Refinery, {12, 0, -8}, true, nullptr, geyser);
    const int minerals = player->Minerals();
    const int gas = player->Gas();

    // Five minerals on board: the order to another patch walks home first.
    Host::Ref<Worker> miner = SpawnWorker({1.5f, 0, 0});
    miner->OrderGather(a);
    ASSERT_TRUE(RunUntil([&] { return miner->Carried() == 5; }, 5.f));
    // The move ends the gathering but not the load, which sets up a worker that is idle with 5
    // minerals on board.
    miner->OrderMove({5, 0, 5});
    EXPECT_EQ(miner->CurrentState(), State::Idle);
    EXPECT_EQ(miner->Carried(), 5) << "a move keeps the cargo";
    // The new patch is stored at once even though the worker walks home first, so that it knows
    // where to go after the delivery.
    miner->OrderGather(b);
    EXPECT_EQ(miner->CurrentState(), State::Returning);
    EXPECT_EQ(miner->Node(), b);
    ASSERT_TRUE(RunUntil([&] { return player->Minerals() == minerals + 5; }, 20.f));
    EXPECT_EQ(miner->CurrentState(), State::ToNode);
    EXPECT_EQ(miner->Node(), b);

    // Four gas on board: a mineral order drops it and walks straight to the patch.
    Host::Ref<Worker> harvester = SpawnWorker({16, 0, -8});
    harvester->OrderGather(geyser);
    EXPECT_EQ(harvester->StatusText(), "Harvesting gas");
    ASSERT_TRUE(RunUntil([&] { return harvester->Carried() == 4; }, 10.f));
    EXPECT_EQ(harvester->CarriedType(), ResourceType::Gas);
    EXPECT_EQ(MarkerMaterial(harvester), world->GetMaterial(GasCargo));
    // The other kind of cargo is dropped inside the order itself, before a frame runs, so there is
    // no trip home and the state is ToNode right away.
    harvester->OrderGather(a);
    EXPECT_EQ(harvester->Carried(), 0);
    EXPECT_EQ(harvester->CurrentState(), State::ToNode);
    EXPECT_EQ(harvester->Node(), a);
    scene.Step(Frame);
    EXPECT_FALSE(Marker(harvester)->ActiveSelf());
    EXPECT_EQ(player->Gas(), gas) << "dropped gas is lost";
}

TEST_F(WorkerTest, GatherOnAnUnusableNodeChangesNothingEvenDuringABuild) {
    // The last argument is the amount left, so this patch starts out empty.
    Host::Ref<ResourceNode> minedOut = AddNode(ResourceType::Minerals, {5, 0, 5}, 0);
    Host::Ref<ResourceNode> bareGeyser = AddNode(ResourceType::Gas, {10, 0, -10});
    Host::Ref<ResourceNode> coveredGeyser = AddNode(ResourceType::Gas, {-10, 0, 10});
    // The refinery is linked but unfinished, which must not make the geyser usable.
    PlaceBuilding(defs.Refinery, {-10, 0, 10}, false, nullptr, coveredGeyser);
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    ASSERT_TRUE(player->TrySpend(100, 0));
    // A pending build makes a wrongly accepted order visible: it would change the state and pay
    // the 100 back.
    w->OrderBuild(defs.SupplyTower, {-10, 0, -10}, nullptr);
    const int minerals = player->Minerals();

    // Covers an empty patch, a geyser without a refinery, one whose refinery is unfinished, and an
    // empty reference.
    for (const Host::Ref<ResourceNode>& node :
         {minedOut, bareGeyser, coveredGeyser, Host::Ref<ResourceNode>()}) {
        w->OrderGather(node);
        EXPECT_EQ(w->CurrentState(), State::ToBuild);
        EXPECT_EQ(w->StatusText(), "Going to build Supply Tower");
        EXPECT_EQ(player->Minerals(), minerals) << "the build is not refunded";
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(WorkerTest, AnyOtherOrderBeforeArrivalRefundsThePendingBuild) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    Host::Ref<ResourceNode> patch = AddNode(ResourceType::Minerals, {-12, 0, 0});
    const int start = player->Minerals();
    const Vec3 site{12, 0, 12};

    // OrderBuild takes no money itself, so the cost is spent here first, as its caller must do.
    ASSERT_TRUE(player->TrySpend(100, 0));
    w->OrderBuild(defs.SupplyTower, site, nullptr);
    scene.Step(Frame);
    w->OrderMove({-5, 0, -5});
    EXPECT_EQ(player->Minerals(), start);
    EXPECT_EQ(w->CurrentState(), State::Idle);

    // A second build order refunds the first; the second's cost stays paid.
    ASSERT_TRUE(player->TrySpend(100, 0));
    w->OrderBuild(defs.SupplyTower, site, nullptr);
    ASSERT_TRUE(player->TrySpend(150, 0));
    w->OrderBuild(defs.Barracks, site, nullptr);
    // From start, 100 and then 150 were spent and the first 100 came back: start - 100 - 150 + 100
    // = start - 150.
    EXPECT_EQ(player->Minerals(), start - 150);
    EXPECT_EQ(w->StatusText(), "Going to build Barracks");

    // So do a gather order and a plain cancel.
    w->OrderGather(patch);
    EXPECT_EQ(player->Minerals(), start);
    ASSERT_TRUE(player->TrySpend(100, 0));
    w->OrderBuild(defs.SupplyTower, site, nullptr);
    w->CancelOrders();
    EXPECT_EQ(player->Minerals(), start);
    EXPECT_EQ(w->CurrentState(), State::Idle);

    // Runs on for a second, so that a late second refund or a building placed by a cancelled order
    // would still show up.
    Run(1.f);
    EXPECT_EQ(player->Minerals(), start) << "refunded exactly once";
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Buildings("Supply Tower").empty());
    EXPECT_TRUE(Buildings("Barracks").empty());
}

TEST_F(WorkerTest, ArrivalOnAFreeSitePlacesTheBuildingUnderConstruction) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    ASSERT_TRUE(player->TrySpend(100, 0));
    // Read after the spending, so that the check at the end rules out both a refund and a second
    // charge.
    const int paid = player->Minerals();
    // The site is ordered at a height of 2, yet the building must stand at height 0.
    w->OrderBuild(defs.SupplyTower, {6, 2, 6}, nullptr);
    EXPECT_EQ(w->CurrentState(), State::ToBuild);

    ASSERT_TRUE(RunUntil([&] { return w->CurrentState() != State::ToBuild; }, 10.f));
    EXPECT_EQ(w->CurrentState(), State::Idle);
    std::vector<Host::Ref<Building>> towers = Buildings("Supply Tower");
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_EQ(towers[0]->GetTransform().Position(), Vec3(6, 0, 6));
    EXPECT_EQ(towers[0]->Owner(), player);
    EXPECT_FALSE(towers[0]->IsComplete());
    EXPECT_EQ(player->Minerals(), paid);
    EXPECT_TRUE(messages.empty());
    // The worker came within reach of the site's footprint (plus the build allowance).
    EXPECT_LE(FootprintExtensions::DistanceTo(*towers[0], w->GetTransform().Position()),
              defs.Worker->interactRange + 0.3f + 0.01f);
}

TEST_F(WorkerTest, ASiteTakenWhileWalkingIsRefusedOnArrivalWithARefund) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    const int start = player->Minerals();
    ASSERT_TRUE(player->TrySpend(100, 0));
    w->OrderBuild(defs.SupplyTower, {10, 0, 0}, nullptr);
    // One frame puts the worker on its way, so the site is still free when the order is given and
    // gets taken during the walk.
    scene.Step(Frame);
    // Someone else's tower now overlaps the site.
    Host::Ref<Building> blocker = PlaceBuilding(defs.SupplyTower, {11, 0, 0}, true, rival);

    ASSERT_TRUE(RunUntil([&] { return w->CurrentState() != State::ToBuild; }, 15.f));
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(messages, std::vector<std::string>{"Can't build here"});
    EXPECT_EQ(player->Minerals(), start);
    // The name search also finds the rival's tower, so a list holding just the blocker proves that
    // nothing new was placed.
    EXPECT_EQ(Buildings("Supply Tower"), std::vector<Host::Ref<Building>>{blocker});
}

TEST_F(WorkerTest, AnUnreachableSiteIsGivenUpAfterFiveRepathsWithARefund) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    const int start = player->Minerals();
    ASSERT_TRUE(player->TrySpend(100, 0));
    // Far off the ground: no walk toward it can ever start.
    w->OrderBuild(defs.SupplyTower, {200, 0, 200}, nullptr);

    float elapsed = 0.f;
    // Steps by hand, since the time that passes before the message is itself under test.
    while (messages.empty() && elapsed < 5.f) {
        scene.Step(Frame);
        elapsed += Frame;
        // The message and the end of the order must come in the same frame: once a message is
        // there, the worker is already idle.
        EXPECT_TRUE(messages.empty() || w->CurrentState() == State::Idle);
    }
    // The first re-path comes at once, the next five at least 0.4 s apart; the sixth run-out
    // gives up.
    EXPECT_GE(elapsed, 5 * 0.4f + Frame - 1e-3f);
    EXPECT_LE(elapsed, 5 * (0.4f + Frame) + Frame + 1e-3f);
    EXPECT_EQ(messages, std::vector<std::string>{"Can't reach the build site"});
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(player->Minerals(), start);
    // Run further to show that giving up happens once, with no second message and no second
    // refund.
    Run(1.f);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(player->Minerals(), start);
}

TEST_F(WorkerTest, AWalledInSiteIsGivenUpWhenTheWalkEndsAtTheWall) {
    // Four walls close a pocket around (20, 20); the worker's path ends outside them.
    auto wall = std::make_shared<BuildingDef>(*defs.SupplyTower);
    wall->displayName = "Wall";
    // Each wall is 14 long and sits 6 from the middle, so it reaches 7 to either side; the ends
    // overlap at the corners and leave no gap.
    wall->size = {14, 2, 1};
    PlaceBuilding(wall, {20, 0, 26});
    PlaceBuilding(wall, {20, 0, 14});
    // Takes a new copy before changing the size, so the two walls placed with the first type keep
    // theirs.
    wall = std::make_shared<BuildingDef>(*wall);
    wall->size = {1, 2, 14};
    PlaceBuilding(wall, {14, 0, 20});
    PlaceBuilding(wall, {26, 0, 20});
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    const int start = player->Minerals();
    ASSERT_TRUE(player->TrySpend(100, 0));
    w->OrderBuild(defs.SupplyTower, {20, 0, 20}, nullptr);

    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 30.f));
    EXPECT_EQ(messages, std::vector<std::string>{"Can't reach the build site"});
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(player->Minerals(), start);
    const Vec3 p = w->GetTransform().Position();
    // Anywhere inside the pocket both x and z are above 14, so one of them below 14 is enough to
    // prove the worker is outside.
    EXPECT_TRUE(p.x < 14.f || p.z < 14.f) << "it never got inside";
    // The start is about 19.8 from the near corner, so ending within 6 of it means the worker
    // walked there and didn't give up at the start.
    EXPECT_LT(glm::distance(p, Vec3(14, 0, 14)), 6.f) << "it walked up to the walls first";
}

TEST_F(WorkerTest, WithoutACompletedMainBaseTheLoadStaysOnBoard) {
    // The own main base is unfinished; a finished one of another player does not count.
    PlaceBuilding(defs.MainBase, {-10, 0, 0}, false);
    PlaceBuilding(defs.MainBase, {10, 0, 10}, true, rival);
    Host::Ref<ResourceNode> patch = AddNode(ResourceType::Minerals, {0, 0, 0});
    Host::Ref<Worker> w = SpawnWorker({1.5f, 0, 0});
    const int start = player->Minerals();

    w->OrderGather(patch);
    // The message comes when the load is on board and a delivery point is looked for, so gathering
    // itself works without a base.
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }, 5.f));
    EXPECT_EQ(messages, std::vector<std::string>{"No Main Base to return resources to"});
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(w->Carried(), 5);
    EXPECT_TRUE(Marker(w)->ActiveSelf());
    EXPECT_EQ(MarkerMaterial(w), world->GetMaterial(MineralsCargo));

    // Ordered to gather the same kind again, it still has nowhere to deliver.
    w->OrderGather(patch);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back(), "No Main Base to return resources to");
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(w->Carried(), 5);
    Run(1.f);
    EXPECT_EQ(player->Minerals(), start);
    EXPECT_TRUE(Marker(w)->ActiveSelf());
}

namespace {

// Chooses between the two set-ups: a lone patch exactly at the limit, or the same patch plus two
// nearer ones and a geyser.
struct ReplacementCase {
    const char* name;
    bool nearerCandidates;  // besides the one exactly 20 away

    // Found by GoogleTest through argument lookup, so that reports show the case's name where they
    // would otherwise print raw bytes.
    friend void PrintTo(const ReplacementCase& c, std::ostream* os) { *os << c.name; }
};

class WorkerReplacementTest : public WorkerTest,
                              public ::testing::WithParamInterface<ReplacementCase> {};

}  // namespace

// The patch being mined is emptied by someone else; when the timer runs out the worker takes its
// load, without moving, from the nearest usable patch strictly within 20 of where it stands.
TEST_P(WorkerReplacementTest, TakesTheLoadFromTheNearestPatchStrictlyWithin20) {
    PlaceBuilding(defs.MainBase, {-14, 0, 0});
    Host::Ref<ResourceNode> mined = AddNode(ResourceType::Minerals, {0, 0, 0});
    Host::Ref<Worker> w = SpawnWorker({1.5f, 0, 0});
    w->OrderGather(mined);
    scene.Step(Frame);
    ASSERT_EQ(w->CurrentState(), State::Gathering);
    // Empties the patch while the worker's timer is running, so the shortage is met when the load
    // is due.
    mined->Extract(mined->Remaining());

    const Vec3 stand{2, 0, 0};
    // Exactly 20 from the standing point, at x = 22, so a comparison that includes the limit would
    // pick it.
    Host::Ref<ResourceNode> atTwenty = AddNode(ResourceType::Minerals, stand + Vec3(20, 0, 0));
    Host::Ref<ResourceNode> first, second;
    if (GetParam().nearerCandidates) {
        // A usable geyser nearer still is of the wrong kind.
        Host::Ref<ResourceNode> geyser = AddNode(ResourceType::Gas, stand + Vec3(0, 0, -7));
        PlaceBuilding(defs.Refinery, stand + Vec3(0, 0, -7), true, nullptr, geyser);
        // Both lie 19 away on opposite sides, so distance can't decide between them and the order
        // of registration must.
        first = AddNode(ResourceType::Minerals, stand + Vec3(0, 0, 19));
        second = AddNode(ResourceType::Minerals, stand + Vec3(0, 0, -19));
    }
    // Hold the worker at a known point for the frames that decide.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (w->CurrentState() == State::Gathering) {
                w->GetTransform().SetPosition(stand);
            }
            return w->CurrentState() != State::Gathering;
        },
        5.f));

    // Holds for both cases: the patch at exactly 20 is never tapped, whether or not nearer ones
    // exist.
    EXPECT_EQ(atTwenty->Remaining(), 1500);
    // With no patch strictly inside the limit, the worker ends up idle and empty-handed.
    if (!GetParam().nearerCandidates) {
        EXPECT_EQ(w->CurrentState(), State::Idle);
        EXPECT_EQ(w->Carried(), 0);
        return;
    }
    EXPECT_EQ(w->CurrentState(), State::Returning);
    EXPECT_EQ(w->Node(), first) << "of equal distances the first registered";
    EXPECT_EQ(first->Remaining(), 1495);
    EXPECT_EQ(second->Remaining(), 1500);
    EXPECT_EQ(w->Carried(), 5);
    // Its next trip goes to the replacement.
    const int start = player->Minerals();
    ASSERT_TRUE(RunUntil([&] { return player->Minerals() == start + 5; }, 20.f));
    EXPECT_EQ(w->CurrentState(), State::ToNode);
    EXPECT_EQ(w->Node(), first);
}

// The case names become part of the test names, so they have to be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, WorkerReplacementTest,
                         ::testing::Values(ReplacementCase{"OnlyOneExactly20Away", false},
                                           ReplacementCase{"TieAt19", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerTest, AfterDeliveryItReturnsToItsOldPatchEvenWhenAnotherIsNearer) {
    PlaceBuilding(defs.MainBase, {-10, 0, 0});
    Host::Ref<ResourceNode> far = AddNode(ResourceType::Minerals, {6, 0, 0});
    // A decoy: from the base's centre it is about 7.8 away and the old patch 16, so choosing by
    // distance after the delivery would pick it.
    AddNode(ResourceType::Minerals, {-4, 0, 5});
    Host::Ref<Worker> w = SpawnWorker({7.5f, 0, 0});
    const int start = player->Minerals();
    w->OrderGather(far);
    ASSERT_TRUE(RunUntil([&] { return player->Minerals() == start + 5; }, 20.f));
    EXPECT_EQ(w->CurrentState(), State::ToNode);
    EXPECT_EQ(w->Node(), far);
}

TEST_F(WorkerTest, CargoGoesToTheNearestOwnCompletedMainBaseHoweverFar) {
    Host::Ref<ResourceNode> patch = AddNode(ResourceType::Minerals, {0, 0, 0});
    PlaceBuilding(defs.MainBase, {-8, 0, 0}, true, rival);  // nearest, not ours
    PlaceBuilding(defs.MainBase, {8, 0, 0}, false);         // ours, unfinished
    PlaceBuilding(defs.Barracks, {0, 0, 8}, true);          // ours, not a main base
    // From the worker's start at z = 1.5 this base is 21.5 away and the own one behind it 22.5.
    // Both are beyond the 20 that limits the search for patches, so that limit must not apply to
    // deliveries.
    Host::Ref<Building> near = PlaceBuilding(defs.MainBase, {0, 0, -20});
    PlaceBuilding(defs.MainBase, {0, 0, 24});  // ours, farther
    Host::Ref<Worker> w = SpawnWorker({0, 0, 1.5f});
    const int start = player->Minerals();

    w->OrderGather(patch);
    ASSERT_TRUE(RunUntil([&] { return player->Minerals() == start + 5; }, 30.f));
    // Delivered at the arrival range (the agent may coast a little after it stops).
    EXPECT_LE(FootprintExtensions::DistanceTo(*near, w->GetTransform().Position()), 2.f);
    EXPECT_EQ(rival->Minerals(), defs.Race->startingMinerals) << "nothing goes to the rival";
}

TEST_F(WorkerTest, StatusFollowsTheOrder) {
    Host::Ref<Worker> w = SpawnWorker({0, 0, 0});
    EXPECT_EQ(w->StatusText(), "Idle");
    EXPECT_TRUE(w->IsIdle());
    w->OrderMove({10, 0, 10});
    // Steps so that the walk is really under way before the status is read.
    scene.Step(Frame);
    scene.Step(Frame);
    // A plain move is not a worker state: CurrentState stays Idle while the status text and IsIdle
    // also take the walking into account.
    EXPECT_EQ(w->CurrentState(), State::Idle);
    EXPECT_EQ(w->StatusText(), "Moving");
    EXPECT_FALSE(w->IsIdle()) << "idle means no order and not walking";
    ASSERT_TRUE(RunUntil([&] { return !w->IsMoving(); }, 10.f));
    EXPECT_EQ(w->StatusText(), "Idle");
    EXPECT_TRUE(w->IsIdle());
}
