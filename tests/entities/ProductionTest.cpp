/*
 * Checks how buildings train units, from the request through payment, queue and timer to the
 * spawned unit. TryEnqueue returns nothing on success and a message on refusal; on success it
 * takes minerals, gas and supply at once, and cancelling or a failed spawn gives them back. The
 * tests follow this through three shared views: the player's economy, the units in the world's
 * registry and the messages the world has posted. Time is advanced in steps of known length so
 * that the frame in which a unit appears can be named exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "data/GameWorld.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/LogCapture.h"
#include "host/core/Random.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshObstacle.h"
#include "support/MatchFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

class ProductionTest : public Rts::Testing::MatchFixture {
protected:
    ProductionTest() {
        // Trains in 12 s; the barracks is the only producer of it.
        soldier = std::make_shared<UnitDef>(*defs.Soldier);
        soldier->displayName = "Trooper";
        soldier->buildTime = 12.f;
        soldier->mineralCost = 50;
        soldier->gasCost = 25;
        soldier->supplyCost = 2;
        barracksDef = std::make_shared<BuildingDef>(*defs.Barracks);
        // The leading null entry is a trap: a request for no unit would match it in a plain search
        // of the list, yet it must be refused.
        barracksDef->produces = {nullptr, soldier};
        barracksDef->buildTime = 5.f;
        // Ample resources and supply, so that tests which do not set their own economy are never
        // refused for cost.
        player->SetResources(1000, 1000);
        player->AddSupplyCap(100);
        messages.reserve(4);
        // Records what the world posts, which lets tests show that neither refusals nor failed
        // spawns post anything from the building itself.
        world->MessagePosted().Subscribe([this](const std::string& m) { messages.push_back(m); });
    }

    Host::Ref<Building> Barracks(Vec3 at = {10, 0, 10}, bool instant = true) {
        return Building::Place(barracksDef, player, at, nullptr, instant);
    }
    // Every present unit in the registry.
    std::vector<Host::Ref<Unit>> Units() const {
        std::vector<Host::Ref<Unit>> out;
        for (const Host::Ref<Entity>& e : world->Entities()) {
            if (auto u = e.As<Unit>()) {
                out.push_back(u);
            }
        }
        return out;
    }
    // Advances in whole steps of dt. The small margin keeps rounding in the running sum from
    // adding a step: 12 seconds at 0.5 are 24 steps.
    void Seconds(float seconds, float dt = 0.5f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) {
            scene.Step(dt);
        }
    }

    // Holds the three amounts that a purchase changes, so that one comparison shows that all of
    // them moved together or not at all.
    struct Economy {
        int minerals, gas, used;
        friend bool operator==(const Economy&, const Economy&) = default;
    };
    Economy Now() const { return {player->Minerals(), player->Gas(), player->SupplyUsed()}; }

    std::shared_ptr<UnitDef> soldier;
    std::shared_ptr<BuildingDef> barracksDef;
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(ProductionTest, ABuildingWithoutOwnerRefusesToQueue) {
    // Finished and able to make the unit, so the missing owner is the one reason left to refuse.
    Host::Ref<Building> b = Building::Place(barracksDef, nullptr, {10, 0, 10}, nullptr, true);
    EXPECT_EQ(b->TryEnqueue(soldier), "This building can't produce that");
    EXPECT_TRUE(b->Queue().empty());
    EXPECT_FALSE(b->CancelLast());
}

TEST_F(ProductionTest, EnqueuePaysReservesSupplyAndAppends) {
    Host::Ref<Building> b = Barracks();
    EXPECT_EQ(b->TryEnqueue(soldier), std::nullopt);
    EXPECT_EQ(b->TryEnqueue(soldier), std::nullopt);
    // Two units at 50 minerals, 25 gas and 2 supply: 1000 - 100, 1000 - 50 and 0 + 4.
    EXPECT_EQ(Now(), (Economy{900, 950, 4}));
    const std::vector<std::shared_ptr<UnitDef>>& queue = b->Queue();
    EXPECT_EQ(queue, (std::vector<std::shared_ptr<UnitDef>>{soldier, soldier}));
    b->CancelLast();
    EXPECT_EQ(queue.size(), 1u) << "a live view, not a copy";
    EXPECT_EQ(b->TrainProgress01(), 0.f) << "queueing does not start the timer";
}

TEST_F(ProductionTest, RefusalsComeInOrderAndChangeNothing) {
    Host::Ref<Building> site = Barracks({-10, 0, 10}, false);
    Host::Ref<Building> b = Barracks();
    auto zeroQueueDef = std::make_shared<BuildingDef>(*barracksDef);
    // A limit of 0 makes an empty queue full already, which separates this refusal from one caused
    // by queued entries.
    zeroQueueDef->maxQueue = 0;
    Host::Ref<Building> noQueue =
        Building::Place(zeroQueueDef, player, {10, 0, -10}, nullptr, true);

    struct Case {
        const char* what;
        Host::Ref<Building> building;
        std::shared_ptr<UnitDef> unit;
        int minerals, gas, freeSupply;
        const char* message;
    };
    // The checks run in the order construction, list, queue length, minerals, gas, supply, and the
    // first failure gives the message. The last row is short of both minerals and supply and must
    // name minerals. Shortages are by one unit where possible, 49 of 50 or 24 of 25, to pin down
    // the limits.
    const Case cases[] = {
        {"under construction", site, soldier, 1000, 1000, 50, "Still under construction"},
        {"not in the list", b, defs.Worker, 1000, 1000, 50, "This building can't produce that"},
        {"no unit", b, nullptr, 1000, 1000, 50, "This building can't produce that"},
        {"no queue at all", noQueue, soldier, 1000, 1000, 50, "Queue is full"},
        {"minerals short", b, soldier, 49, 1000, 50, "Not enough minerals"},
        {"gas short", b, soldier, 1000, 24, 50, "Not enough gas"},
        {"supply one short", b, soldier, 1000, 1000, 1, "Supply blocked: build a Supply Tower"},
        {"minerals and supply short", b, soldier, 10, 1000, 0, "Not enough minerals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->SetResources(c.minerals, c.gas);
        // Releases what the previous case used before reserving again, so exactly c.freeSupply
        // remains whatever ran before.
        player->ReleaseSupply(player->SupplyUsed());
        player->UseSupply(player->SupplyCap() - c.freeSupply);
        const Economy before = Now();
        EXPECT_EQ(c.building->TryEnqueue(c.unit), c.message);
        EXPECT_EQ(Now(), before);
        EXPECT_TRUE(c.building->Queue().empty());
    }
    EXPECT_TRUE(messages.empty()) << "the caller posts, not the building";

    // Exactly enough of everything suffices.
    player->SetResources(50, 25);
    player->ReleaseSupply(player->SupplyUsed());
    // Leaves 2 free, the unit's exact supply cost, to show that the limits are inclusive.
    player->UseSupply(player->SupplyCap() - 2);
    EXPECT_EQ(b->TryEnqueue(soldier), std::nullopt);
    EXPECT_EQ(Now(), (Economy{0, 0, player->SupplyCap()}));
}

TEST_F(ProductionTest, ASixthEntryIsRefusedUntilOneHasSpawned) {
    Host::Ref<Building> b = Barracks();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(b->TryEnqueue(soldier), std::nullopt);
    }
    // Five units cost 250 minerals, 125 gas and 10 supply, so plenty is left and the refusal can
    // only be about the queue.
    const Economy before = Now();
    EXPECT_EQ(b->TryEnqueue(soldier), "Queue is full");
    EXPECT_EQ(Now(), before);

    // One full build time spawns the head and frees a place, leaving four.
    Seconds(12.f);
    EXPECT_EQ(b->Queue().size(), 4u);
    EXPECT_EQ(b->TryEnqueue(soldier), std::nullopt);
}

TEST_F(ProductionTest, CancellingTheNewestKeepsTheHeadsTime) {
    Host::Ref<Building> b = Barracks();
    b->TryEnqueue(soldier);
    b->TryEnqueue(soldier);
    Seconds(7.f);
    EXPECT_FLOAT_EQ(b->TrainProgress01(), 7.f / 12.f);

    const Economy before = Now();
    // The timer belongs to the head, and the entry taken off is the last one, so progress must
    // stay at 7 of 12 seconds while one unit's cost comes back.
    EXPECT_TRUE(b->CancelLast());
    EXPECT_EQ(Now(), (Economy{before.minerals + 50, before.gas + 25, before.used - 2}));
    EXPECT_EQ(b->Queue().size(), 1u);
    EXPECT_FLOAT_EQ(b->TrainProgress01(), 7.f / 12.f);

    // Brings the head to 11.5 seconds; the following half second completes the 12.
    Seconds(4.5f);
    EXPECT_TRUE(Units().empty());
    scene.Step(0.5f);
    EXPECT_EQ(Units().size(), 1u);
    EXPECT_TRUE(b->Queue().empty());
    EXPECT_EQ(player->SupplyUsed(), before.used - 2) << "the spawned unit keeps its supply";
}

TEST_F(ProductionTest, CancellingTheOnlyEntryStopsTraining) {
    Host::Ref<Building> b = Barracks();
    const Economy start = Now();
    b->TryEnqueue(soldier);
    Seconds(7.f);
    // Here the newest entry is also the head, so the timer has to be reset along with the refund.
    EXPECT_TRUE(b->CancelLast());
    EXPECT_EQ(Now(), start);
    EXPECT_TRUE(b->Queue().empty());
    EXPECT_EQ(b->TrainProgress01(), 0.f);
    EXPECT_FALSE(b->CancelLast()) << "nothing left to cancel";
    EXPECT_EQ(Now(), start);

    b->TryEnqueue(soldier);
    // Had the 7 seconds of the cancelled entry been kept, the new one would have appeared after 5
    // more.
    Seconds(11.5f);
    EXPECT_TRUE(Units().empty()) << "the new entry trained from 0";
    scene.Step(0.5f);
    EXPECT_EQ(Units().size(), 1u);
}

TEST_F(ProductionTest, TrainingWaitsForCompletion) {
    Host::Ref<Building> b = Barracks({10, 0, 10}, false);
    Seconds(4.5f);
    ASSERT_FALSE(b->IsComplete());
    scene.Step(0.5f);
    ASSERT_TRUE(b->IsComplete());
    EXPECT_EQ(b->TryEnqueue(soldier), std::nullopt);
    scene.Step(0.5f);
    // The count starts with the first frame after queueing; the 5 seconds of construction
    // contribute nothing.
    EXPECT_FLOAT_EQ(b->TrainProgress01(), 0.5f / 12.f);
}

TEST_F(ProductionTest, OneHeadPerFrameAndTheSurplusIsDropped) {
    soldier->buildTime = 1.f;
    Host::Ref<Building> b = Barracks();
    b->TryEnqueue(soldier);
    b->TryEnqueue(soldier);
    // Five seconds would cover both 1 second entries, but one frame finishes at most one head, and
    // the remaining 4 seconds are not credited to the next.
    scene.Step(5.f);
    EXPECT_EQ(Units().size(), 1u);
    EXPECT_EQ(b->Queue().size(), 1u);
    EXPECT_EQ(b->TrainProgress01(), 0.f);
    scene.Step(0.5f);
    EXPECT_FLOAT_EQ(b->TrainProgress01(), 0.5f);
    EXPECT_EQ(Units().size(), 1u);
}

TEST_F(ProductionTest, TheHeadSpawnsAtTheSpawnPointWithJitterXFirst) {
    soldier->buildTime = 1.f;
    Host::Ref<Building> b = Barracks({-30, 0, -30});
    b->TryEnqueue(soldier);
    // Lets the new building take effect on the navigation mesh before the point is read, while
    // staying well short of the 1 second build time.
    Step(2);
    const Vec3 spawnPoint = b->FindSpawnPoint();

    scene.GetRandom().Seed(1234);
    // A second generator with the same seed predicts the two draws. This holds only while nothing
    // else draws from the scene's generator in that frame before the spawn.
    Host::Random replay(1234);
    const float jx = replay.Range(-0.4f, 0.4f);
    const float jz = replay.Range(-0.4f, 0.4f);
    // Equal values would hide a swap of the x and z draws.
    ASSERT_NE(jx, jz);
    scene.Step(1.f);

    const std::vector<Host::Ref<Unit>> units = Units();
    ASSERT_EQ(units.size(), 1u);
    const Host::Ref<Unit>& u = units.front();
    EXPECT_EQ(u->Def(), soldier);
    EXPECT_EQ(u->Owner(), player);
    EXPECT_FALSE(u.Is<Worker>());
    const Vec3 p = u->GetTransform().Position();
    EXPECT_NEAR(p.x, spawnPoint.x + jx, 0.02f);
    EXPECT_NEAR(p.z, spawnPoint.z + jz, 0.02f);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProductionTest, AFailedSpawnRefundsExactlyAndTellsOnlyTheLog) {
    soldier->buildTime = 1.f;
    Host::Ref<Building> b = Barracks({200, 0, 200});  // far off the ground
    // Taken before queueing, so equality at the end proves that the refund matches the payment in
    // all three amounts.
    const Economy start = Now();
    b->TryEnqueue(soldier);
    Host::LogCapture log;
    scene.Step(1.f);
    EXPECT_TRUE(b->Queue().empty());
    EXPECT_TRUE(Units().empty());
    EXPECT_EQ(Now(), start);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(log.Warnings().size(), 1u);
    // rfind with position 0 tests for a prefix; the coordinates after the parenthesis are left
    // unchecked.
    EXPECT_EQ(log.Warnings()[0].rfind("Cannot spawn Trooper: no NavMesh near (", 0), 0u)
        << log.Warnings()[0];
}

// The eight candidates around a 5 by 5 building at (-30, 0, -30), blocked one after the other.
TEST_F(ProductionTest, SpawnPointProbesTowardTheCentreFirstThenAlternates) {
    barracksDef->size = {5.f, 2.f, 5.f};
    Host::Ref<Building> b = Barracks({-30, 0, -30});
    // Points lie 1.2 outside the footprint. At a corner that distance is split over both axes, 1.2
    // / sqrt(2) = 0.849 each, so the first candidate is at -30 + 2.5 + 0.849 = -26.651 on both.
    const float hx = 2.5f, hz = 2.5f, off = 1.2f, diag = 1.2f / std::sqrt(2.f);
    const float x0 = -30.f, z0 = -30.f;
    // The map's centre lies toward +X +Z from here. The search starts there and then turns 45, 90
    // and 135 degrees, trying both sides each time, and ends with the direction facing away.
    const Vec2 candidates[] = {
        {x0 + hx + diag, z0 + hz + diag},  // corner +X +Z
        {x0 + hx + off, z0},               // middle of +X
        {x0, z0 + hz + off},               // middle of +Z
        {x0 + hx + diag, z0 - hz - diag},  // corner +X -Z
        {x0 - hx - diag, z0 + hz + diag},  // corner -X +Z
        {x0, z0 - hz - off},               // middle of -Z
        {x0 - hx - off, z0},               // middle of -X
        {x0 - hx - diag, z0 - hz - diag},  // corner -X -Z
    };
    Step();
    for (const Vec2& c : candidates) {
        const Vec3 p = b->FindSpawnPoint();
        EXPECT_NEAR(p.x, c.x, 0.02f);
        EXPECT_NEAR(p.z, c.y, 0.02f);
        // Carve the candidate out so the next direction is tried.
        Host::Ref<Host::Object> block = scene.CreateObject("Block");
        block->GetTransform().SetPosition({c.x, 0.f, c.y});
        auto obstacle = block->AddComponent<Host::NavMeshObstacle>();
        obstacle->SetSize({2.4f, 2.f, 2.4f});
        obstacle->SetCenter({0.f, 1.f, 0.f});
        obstacle->SetCarving(true);
        // The carving must reach the mesh before the next search, or the same candidate would be
        // found again.
        Step();
    }
    // None left: beside the building toward the centre, unchecked.
    const Vec3 fallback = Vec3(x0, 0, z0) + glm::normalize(Vec3(1, 0, 1)) * (0.5f * 5.f + 2.f);
    const Vec3 p = b->FindSpawnPoint();
    EXPECT_NEAR(p.x, fallback.x, 1e-4f);
    EXPECT_NEAR(p.z, fallback.z, 1e-4f);
}

TEST_F(ProductionTest, ABuildingOnTheCentreProbesTowardMinusZFirst) {
    // So near the centre the direction toward it is not used; it would have led to a corner, while
    // the expected point keeps x and lies 1.6 + 1.2 = 2.8 toward -Z.
    Host::Ref<Building> b = Barracks({0.5f, 0, 0.5f});
    Step();
    const Vec3 p = b->FindSpawnPoint();
    EXPECT_NEAR(p.x, 0.5f, 0.02f);
    EXPECT_NEAR(p.z, 0.5f - 1.6f - 1.2f, 0.02f);
}
