#pragma once
// MatchFixture with what order and start-up tests need on top: a second player for ownership
// tests, the posted messages collected, helpers that place entities, and a coarser clock for
// long walks. The player starts rich so costs rarely get in the way.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ResourceType.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "support/MatchFixture.h"

namespace VellmoorApp::Rts::Testing {

class PlayFixture : public MatchFixture {
protected:
    static constexpr float Frame = 0.05f;  // seconds of scaled time per Run step

    PlayFixture();

    // The player's own unless another owner is given.
    Host::Ref<Worker> SpawnWorker(Vec3 position, std::shared_ptr<PlayerState> owner = nullptr);
    Host::Ref<Unit> SpawnSoldier(Vec3 position, std::shared_ptr<PlayerState> owner = nullptr);
    Host::Ref<Building> PlaceBuilding(const std::shared_ptr<BuildingDef>& def, Vec3 position,
                                      bool instant = true,
                                      std::shared_ptr<PlayerState> owner = nullptr,
                                      Host::Ref<ResourceNode> geyser = nullptr);
    Host::Ref<ResourceNode> AddNode(ResourceType type, Vec3 position, int amount = 1500);

    void Run(float seconds);
    // Steps of Frame until done() holds (checked before each step); false when maxSeconds run
    // out first.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    std::shared_ptr<PlayerState> rival;
    std::vector<std::string> messages;
};

}  // namespace VellmoorApp::Rts::Testing
