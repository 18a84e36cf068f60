// The player's first orders in a match from the built-in default content: a supply tower, a
// worker trained at the main base, and a refinery whose gas the workers then bring in. Every
// order goes through GameCommands (booked by the ledger) and every frame is 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/UnitDef.h"
#include "support/LiveMatch.h"
#include "support/MatchLedger.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

// Toward the map centre from the main base, clear of the geysers and the workers' trips.
constexpr Vec3 TowerSite{-22.f, 0.f, -24.f};

// GoogleTest builds a fresh fixture for each test, so every case starts its own match at frame
// zero and no stock, queue or building carries over from one to the next.
class MatchOrdersTest : public ::testing::Test {
protected:
    // Matches by definition object, whatever the owner or stage of construction, so a tower counts
    // from the frame it is registered and not only once complete.
    std::vector<Host::Ref<Building>> BuildingsOf(const std::shared_ptr<BuildingDef>& def) const {
        std::vector<Host::Ref<Building>> out;
        for (const Host::Ref<Building>& b : match.Registered<Building>()) {
            if (b->Def() == def) {
                out.push_back(b);
            }
        }
        return out;
    }
    int Stock() const { return match.Player()->Minerals(); }

    LiveMatch match;
    // Declared after the match because it is constructed from it: members initialise in
    // declaration order and are destroyed in reverse.
    MatchLedger ledger{match};
};

}  // namespace

TEST_F(MatchOrdersTest, ASupplyTowerIsPaidAtTheOrderPlacedOnArrivalAndCompleteAfterItsBuildTime) {
    // The match opens with 50 minerals, so mining must bring in 50 more, ten loads of 5, before
    // the order can be paid.
    ASSERT_TRUE(ledger.RunUntil([&] { return Stock() >= 100; }, 30.f));
    const Host::Ref<Worker> builder = match.Workers()[6];
    // Read with no frame run before the order, so no delivery can slip in and the difference of
    // exactly 100 is the price alone.
    const int before = Stock();
    const int ordered = match.FrameCount();

    EXPECT_EQ(ledger.Build(builder, match.defs.SupplyTower, TowerSite), std::nullopt);
    EXPECT_EQ(Stock(), before - 100) << "paid at the order";
    EXPECT_EQ(builder->CurrentState(), Worker::State::ToBuild);
    EXPECT_TRUE(BuildingsOf(match.defs.SupplyTower).empty()) << "nothing stands until it arrives";

    // The lambda looks the towers up anew each frame, as there is no building to hold a reference
    // to until the worker arrives.
    ASSERT_TRUE(
        ledger.RunUntil([&] { return !BuildingsOf(match.defs.SupplyTower).empty(); }, 20.f));
    const Host::Ref<Building> tower = BuildingsOf(match.defs.SupplyTower).front();
    EXPECT_GT(match.FrameCount() - ordered, 60) << "the worker had a walk to make";
    EXPECT_EQ(tower->GetTransform().Position(), TowerSite);
    EXPECT_EQ(tower->Owner(), match.Player());
    EXPECT_FALSE(tower->IsComplete());
    // Placing ends the builder's part: construction goes on without it, and it does not return to
    // mining by itself.
    EXPECT_EQ(builder->CurrentState(), Worker::State::Idle);
    EXPECT_LE(FootprintExtensions::DistanceTo(*tower, builder->GetTransform().Position()),
              match.defs.Worker->interactRange + 0.3f + 0.05f)
        << "placed by the worker from where it stood";
    ledger.ExpectBalanced("tower placed");

    // 21 s of construction; the cap grows only at completion.
    ledger.Run(20.9f);
    // Counted from the frame the tower was first seen: 20.9 s is 1254 frames, six short of the
    // 1260 that make 21 s. The 0.2 s run below adds twelve and so crosses the mark.
    EXPECT_FALSE(tower->IsComplete());
    EXPECT_NEAR(tower->Progress01(), 20.9f / 21.f, 0.01f);
    EXPECT_EQ(match.Player()->SupplyCap(), 15);
    ledger.Run(0.2f);
    EXPECT_TRUE(tower->IsComplete());
    EXPECT_EQ(match.Player()->SupplyCap(), 23);
    ledger.ExpectBalanced("tower complete");
}

TEST_F(MatchOrdersTest, AWorkerTrainedAtTheMainBaseIsChargedAtOnceSpawnsAfter12sAndMines) {
    const Host::Ref<Building> base = match.MainBase();
    // Holds only before any frame runs. The worker costs the whole 50, which is why the second
    // order below is refused for lack of minerals.
    ASSERT_EQ(Stock(), 50);
    EXPECT_EQ(ledger.Train(base, match.defs.Worker), std::nullopt);
    EXPECT_EQ(Stock(), 0) << "charged at once";
    // Twelve starting workers plus the one in the queue. The count is still 13 after the spawn, so
    // the reserved supply is not charged twice.
    EXPECT_EQ(match.Player()->SupplyUsed(), 13) << "its supply reserved";
    EXPECT_EQ(base->Queue().size(), 1u);
    EXPECT_EQ(ledger.Train(base, match.defs.Worker), "Not enough minerals");

    ledger.Run(11.9f);
    EXPECT_EQ(match.Workers().size(), 12u);
    EXPECT_NEAR(base->TrainProgress01(), 11.9f / 12.f, 0.01f);
    ledger.Run(0.2f);
    const std::vector<Host::Ref<Worker>> workers = match.Workers();
    ASSERT_EQ(workers.size(), 13u);
    // Relies on the newest worker being listed last.
    const Host::Ref<Worker> trained = workers.back();
    EXPECT_TRUE(base->Queue().empty());
    EXPECT_EQ(trained->Owner(), match.Player());
    EXPECT_EQ(trained->CurrentState(), Worker::State::Idle);
    EXPECT_EQ(match.Player()->SupplyUsed(), 13);
    // Within the training jitter (0.4 on each axis) of the spawn point, on the ground.
    const Vec3 spawn = base->FindSpawnPoint();
    const Vec3 at = trained->GetTransform().Position();
    // The axes are tested apart because the jitter is per axis: a worker off by 0.4 on both lies
    // about 0.57 from the point, yet is in range. The extra 0.05 is slack.
    EXPECT_LE(std::abs(at.x - spawn.x), 0.45f);
    EXPECT_LE(std::abs(at.z - spawn.z), 0.45f);
    EXPECT_NEAR(at.y, 0.f, 0.2f);
    ledger.ExpectBalanced("worker trained");

    // The starting workers are dealt over eight patches in turn, so this one has a single miner
    // and the trained worker becomes its second.
    const Host::Ref<ResourceNode> patch = match.Nodes(ResourceType::Minerals)[4];
    EXPECT_EQ(ledger.Gather({trained}, patch), std::nullopt);
    EXPECT_EQ(trained->CurrentState(), Worker::State::ToNode);
    EXPECT_EQ(trained->Node(), patch);
    // It takes a load and hands it over, like the others.
    ASSERT_TRUE(
        ledger.RunUntil([&] { return trained->CurrentState() == Worker::State::Returning; }, 15.f));
    EXPECT_EQ(trained->Carried(), 5);
    ASSERT_TRUE(
        ledger.RunUntil([&] { return trained->CurrentState() == Worker::State::ToNode; }, 15.f));
    // An empty load together with the ToNode state shows the delivery was made and the worker set
    // off again for the same patch without a new order.
    EXPECT_EQ(trained->Carried(), 0);
    EXPECT_EQ(trained->Node(), patch);
    ledger.ExpectBalanced("trained worker delivered");
}

TEST_F(MatchOrdersTest, ARefineryOnAGeyserLetsWorkersBringInGas) {
    const Host::Ref<ResourceNode> geyser = match.Nodes(ResourceType::Gas)[0];
    const std::vector<Host::Ref<Worker>> workers = match.Workers();
    // Workers 4, 5 and 6; the builder below is number 7, so building the refinery does not take
    // one of the gas crew.
    const std::vector<Host::Ref<Worker>> gasWorkers(workers.begin() + 4, workers.begin() + 7);
    EXPECT_EQ(ledger.Gather(gasWorkers, geyser), "Build a refinery on the geyser first");

    ASSERT_TRUE(ledger.RunUntil([&] { return Stock() >= 75; }, 30.f));
    const int before = Stock();
    // The geyser is passed as well as its position, and the placed refinery is then checked to be
    // linked to it and to stand exactly there.
    EXPECT_EQ(
        ledger.Build(workers[7], match.defs.Refinery, geyser->GetTransform().Position(), geyser),
        std::nullopt);
    EXPECT_EQ(Stock(), before - 75);

    ASSERT_TRUE(ledger.RunUntil([&] { return static_cast<bool>(geyser->Refinery()); }, 20.f));
    const Host::Ref<Building> refinery = geyser->Refinery();
    EXPECT_EQ(refinery->Def(), match.defs.Refinery);
    EXPECT_EQ(refinery->LinkedNode(), geyser);
    EXPECT_EQ(refinery->GetTransform().Position(), geyser->GetTransform().Position());
    // The geyser knows its refinery from placement on, but gathering opens only at completion, so
    // the reason for refusal changes between the two.
    EXPECT_EQ(ledger.Gather(gasWorkers, geyser), "Refinery is still under construction");

    ASSERT_TRUE(ledger.RunUntil([&] { return refinery->IsComplete(); }, 21.5f));
    EXPECT_EQ(ledger.Gather(gasWorkers, geyser), std::nullopt);
    for (const Host::Ref<Worker>& w : gasWorkers) {
        EXPECT_EQ(w->Node(), geyser);
        EXPECT_EQ(w->StatusText(), "Harvesting gas");
    }
    ledger.Run(30.f);
    const MatchLedger::Account& gas = ledger.Of(ResourceType::Gas);
    // Three workers with two loads of 4 each make 24.
    EXPECT_GE(match.Player()->Gas(), 3 * 4 * 2) << "at least two loads each in 30 s";
    // Gas starts at zero and nothing here spends it, so the stock must equal what was delivered.
    EXPECT_EQ(match.Player()->Gas(), gas.delivered);
    EXPECT_EQ(match.Nodes(ResourceType::Gas)[1]->Remaining(), 2500);
    EXPECT_EQ(gas.dropped, 0);
    ledger.ExpectBalanced("gas flowing");
}
