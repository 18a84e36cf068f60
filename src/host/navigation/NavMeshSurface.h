#pragma once
// A walkable surface baked on demand from the enabled physics colliders of this object and its
// children, as a tiled mesh with a tile cache, so that obstacles can carve it afterwards. The
// scene has one baked surface at a time: baking another one replaces it, and destroying the baked
// surface takes the walkable ground away (agents leave it; obstacles wait for the next bake).
#include "host/core/Component.h"
#include "host/core/Math.h"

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
        int tileSize = 64;  // cells per tile side (8..240)
    };

    // The widest extent, along X and along Z alike, that a surface with these settings covers;
    // Bake refuses wider ground. 2730 units with the default settings.
    static float MaxExtent(const Settings& settings);
    // How many of the navigation's carved boxes (NavMesh::ObstacleCapacity) an obstacle with
    // this footprint (world size along X and Z) takes on such a surface: one per tile-wide piece
    // of the footprint grown by the agent radius. 0 for a footprint that is not a number.
    static int ObstacleBoxes(Vec2 footprint, const Settings& settings);

    Settings& GetSettings() { return _settings; }
    const Settings& GetSettings() const { return _settings; }

    // Collects the colliders and builds every tile (the obstacles in place are carved in); the
    // agents waiting for a surface join it. Answers false, and leaves the scene's navigation as it
    // was, when there is nothing walkable to build from.
    bool Bake();
    bool IsBaked() const { return _baked; }

protected:
    void OnDestroy() override;

private:
    friend class Navigation;
    Settings _settings;
    bool _baked = false;
};

}  // namespace VellmoorApp::Host
