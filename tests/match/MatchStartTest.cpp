// A match from the built-in default content, started by its GameBootstrap: what the player has
// at the first frame, and what the starting workers make of the first minute on their own.
#include <gtest/gtest.h>

#include <vector>

#include "host/core/LogCapture.h"
#include "support/LiveMatch.h"
#include "support/MatchLedger.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

bool InGatherCycle(const Worker& w) {
    const Worker::State s = w.CurrentState();
    return s == Worker::State::ToNode || s == Worker::State::Gathering ||
           s == Worker::State::Returning;
}

}  // namespace

TEST(MatchStartTest, TheFirstFrameHasTheStartingEconomyAndTwelveMiners) {
    for (const bool createUi : {true, false}) {
        SCOPED_TRACE(createUi ? "with the interface step" : "without it");
        Host::LogCapture log;
        LiveMatch match({.createUi = createUi});
        EXPECT_TRUE(log.Entries().empty());
        ASSERT_TRUE(match.bootstrap->World());
        EXPECT_EQ(GameWorld::Current(), match.bootstrap->World());

        const PlayerState& player = *match.Player();
        EXPECT_EQ(player.Minerals(), 50);
        EXPECT_EQ(player.Gas(), 0);
        EXPECT_EQ(player.SupplyUsed(), 12);
        EXPECT_EQ(player.SupplyCap(), 15);

        const std::vector<Host::Ref<ResourceNode>> patches = match.Nodes(ResourceType::Minerals);
        ASSERT_EQ(patches.size(), 8u);
        ASSERT_EQ(match.Nodes(ResourceType::Gas).size(), 2u);
        const std::vector<Host::Ref<Worker>> workers = match.Workers();
        ASSERT_EQ(workers.size(), 12u);
        for (std::size_t i = 0; i < workers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(workers[i]->Owner(), match.Player());
            EXPECT_EQ(workers[i]->CurrentState(), Worker::State::ToNode);
            EXPECT_EQ(workers[i]->Node(), patches[i % 8]) << "workers 0..7 to 0..7, 8..11 to 0..3";
            EXPECT_TRUE(workers[i]->IsMoving());
        }
    }
}

TEST(MatchStartTest, AMinuteOfMiningRaisesMineralsThroughDeliveriesAlone) {
    LiveMatch match;
    MatchLedger ledger(match);
    ledger.Run(60.f);

    const MatchLedger::Account& minerals = ledger.Of(ResourceType::Minerals);
    // Twelve workers on short trips: well over a load each in a minute.
    EXPECT_GE(minerals.delivered, 12 * 5 * 3);
    EXPECT_EQ(match.Player()->Minerals(), 50 + minerals.delivered);
    EXPECT_EQ(match.Player()->Minerals() - 50 + ledger.Carried(ResourceType::Minerals),
              ledger.Extracted(ResourceType::Minerals));
    EXPECT_EQ(minerals.frameRefunds, 0);
    EXPECT_EQ(match.Player()->Gas(), 0);
    EXPECT_EQ(ledger.Extracted(ResourceType::Gas), 0);
    ledger.ExpectBalanced("after 60 s");

    const std::vector<Host::Ref<Worker>> workers = match.Workers();
    ASSERT_EQ(workers.size(), 12u);
    for (std::size_t i = 0; i < workers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(InGatherCycle(*workers[i]));
        // Each still works its starting patch: none has run dry.
        EXPECT_EQ(workers[i]->Node(), match.Nodes(ResourceType::Minerals)[i % 8]);
    }
    // Every patch gave; the four with two workers each gave more than any with one.
    const std::vector<Host::Ref<ResourceNode>> patches = match.Nodes(ResourceType::Minerals);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 4; j < 8; ++j) {
            EXPECT_LT(patches[i]->Remaining(), patches[j]->Remaining()) << i << " vs " << j;
        }
    }
    for (std::size_t j = 4; j < 8; ++j) {
        EXPECT_LT(patches[j]->Remaining(), 1500);
    }
    EXPECT_EQ(match.Player()->SupplyUsed(), 12);
}
