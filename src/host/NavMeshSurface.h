#pragma once
// A walkable surface baked on demand from the enabled physics colliders of this object and its
// children, as a tiled mesh with a tile cache, so that obstacles can carve it afterwards.
#include "host/Component.h"
#include "host/Math.h"

namespace VellmoorApp::Host {

class NavMeshSurface final : public Component {
public:
    struct Settings {
        float agentRadius = 0.5f;
        float agentHeight = 2.f;
        float agentMaxClimb = 0.75f;
        float agentMaxSlope = 45.f;   // degrees
        float cellSize = 0.1666667f;  // a third of the agent radius
        float cellHeight = 0.1f;
        int tileSize = 64;  // cells per tile side
    };

    Settings& GetSettings() { return _settings; }
    const Settings& GetSettings() const { return _settings; }

    // Collects the colliders and builds every tile (the obstacles in place are carved in).
    // Answers false when there is nothing walkable to build from.
    bool Bake();
    bool IsBaked() const { return _baked; }

protected:
    void OnDestroy() override;

private:
    Settings _settings;
    bool _baked = false;
};

}  // namespace VellmoorApp::Host
