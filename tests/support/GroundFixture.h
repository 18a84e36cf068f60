#pragma once
// A match without start-up: the built-in content, a world with a real baked ground, one player
// holding plenty of minerals, the posted messages collected, and helpers that place entities and
// run the clock. Map sizes stay small so each test bakes quickly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DefaultDefSet.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/ResourceType.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/NavMeshSurface.h"
#include "host/Scene.h"

namespace VellmoorApp::Rts::Testing {

class GroundFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 0.05f;  // seconds of scaled time per step

    explicit GroundFixture(Vec2 mapSize = {60.f, 60.f});

    // The player's own unless another owner is given.
    Host::Ref<Worker> SpawnWorker(Vec3 position, std::shared_ptr<PlayerState> owner = nullptr);
    Host::Ref<Unit> SpawnSoldier(Vec3 position, std::shared_ptr<PlayerState> owner = nullptr);
    Host::Ref<Building> PlaceBuilding(const std::shared_ptr<BuildingDef>& def, Vec3 position,
                                      bool instant = true,
                                      std::shared_ptr<PlayerState> owner = nullptr,
                                      Host::Ref<ResourceNode> geyser = nullptr);
    Host::Ref<ResourceNode> AddNode(ResourceType type, Vec3 position, int amount = 1500);

    void Run(float seconds);
    // Steps until done() holds (checked before each step); false when maxSeconds run out first.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    Host::Scene scene;
    DefaultDefSet defs;
    Host::Ref<GameWorld> world;
    Host::Ref<Host::NavMeshSurface> surface;
    std::shared_ptr<PlayerState> player;
    std::shared_ptr<PlayerState> rival;  // another player, for ownership tests
    std::vector<std::string> messages;
};

}  // namespace VellmoorApp::Rts::Testing
