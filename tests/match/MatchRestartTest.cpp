// A match torn down and another built in the same frame, as a restart button would do: the old
// match's entities must not act in the new one.
#include <gtest/gtest.h>

#include <vector>

#include "data/BuildingDef.h"
#include "orders/GameCommands.h"
#include "support/LiveMatch.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

TEST(MatchRestartTest, TheOldMatchsWorkersAndBuildingsDoNotActInTheNewOne) {
    LiveMatch::Options options;
    // A worker trained in no time would spawn in the very frame of the restart.
    options.tweak = [](DefaultDefSet& d) { d.Worker->buildTime = 0.f; };
    LiveMatch match(options);
    const std::shared_ptr<PlayerState> oldPlayer = match.Player();
    oldPlayer->SetResources(1000, 0);
    const Host::Ref<Worker> builder = match.Workers().front();
    const std::vector<Host::Ref<Unit>> units{builder};
    ASSERT_EQ(GameCommands::Move(oldPlayer, units, {-10, 0, -10}), std::nullopt);
    ASSERT_TRUE(match.RunUntil([&] { return builder->IsIdle(); }, 20.f));

    // A tower whose footprint starts 1 unit from the worker: it arrives at its next update.
    const Vec3 at = builder->GetTransform().Position();
    const std::vector<Host::Ref<Worker>> workers{builder};
    ASSERT_EQ(GameCommands::Build(oldPlayer, workers, match.defs.SupplyTower, {at.x + 2.f, 0, at.z},
                                  nullptr),
              std::nullopt);
    ASSERT_EQ(GameCommands::Train(oldPlayer, match.MainBase(), match.defs.Worker), std::nullopt);

    match.scene.Destroy(match.bootstrap->GetObject());
    Host::Ref<GameBootstrap> next = match.scene.CreateObject("Next")->AddComponent<GameBootstrap>();
    next->autoBuild = false;
    next->createUi = false;
    next->config = match.defs.Config;
    next->Build();
    ASSERT_EQ(GameWorld::Current(), next->World());
    match.Step(30);

    ASSERT_FALSE(match.bootstrap) << "the old match is gone";
    int buildings = 0;
    int newWorkers = 0;
    for (const Host::Ref<Entity>& e : next->World()->Entities()) {
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->Owner() == nullptr || e->Owner() == next->World()->Player())
            << e->DisplayName() << " of the old match registered in the new one";
        buildings += e.Is<Building>() ? 1 : 0;
        newWorkers += e.Is<Worker>() ? 1 : 0;
    }
    EXPECT_EQ(buildings, 1) << "the new main base alone";
    EXPECT_EQ(newWorkers, 12) << "the new starting workers alone";
    for (const auto& o : match.scene.Objects()) {
        EXPECT_NE(o->Name(), match.defs.SupplyTower->displayName) << "left in the scene";
    }
}
