#pragma once
#include <memory>
#include <vector>

#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Rts {

class GameConfig;
class Building;
class GameWorld;
class PlayerState;
class ResourceNode;

// The one component a scene author places: builds the whole match from its config when started
// and tears it down when destroyed.
class GameBootstrap final : public Host::Component {
public:
    std::shared_ptr<GameConfig> config;
    bool autoBuild = true;
    bool createUi = true;
    bool edgeScroll = true;

    const Host::Ref<GameWorld>& World() const { return _world; }
    const Host::Ref<Building>& MainBase() const { return _mainBase; }

    // Builds the match from config; refused (with an error) while this component's world exists.
    void Build();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool BuildGround();  // false when the bake finds nothing walkable
    std::vector<Host::Ref<ResourceNode>> BuildResources();
    void SpawnStartingWorkers(const std::shared_ptr<PlayerState>& player,
                              const std::vector<Host::Ref<ResourceNode>>& patches);
    void BuildUi();

    static constexpr Vec3 BasePosition{-30.f, 0.f, -30.f};

    Host::Ref<GameWorld> _world;
    Host::Ref<Building> _mainBase;
};

}  // namespace VellmoorApp::Rts
