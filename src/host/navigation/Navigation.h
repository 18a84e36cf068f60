#pragma once
// The scene's navigation (Scene::System<Navigation>()): owns the baked walkable surface, a tiled
// Detour mesh behind a tile cache; the box obstacles carved into it; the crowd that moves the
// agents; and the nearest-walkable-point query. Surfaces, agents and obstacles register
// themselves; game code uses those components and NavMesh::SamplePosition, not this class.
//
// The scene steps it once per frame, after the updates and the destructions, with the scaled
// frame time:
//   1. obstacles added, moved, resized, enabled, disabled or destroyed since the last step are
//      carved in or out, and the tiles they touch rebuilt until the tile cache is up to date;
//   2. agents waiting for the surface join it, disabled ones (or on inactive objects) leave it;
//   3. the crowd advances, in substeps of at most MaxSubstep seconds, and every agent's object
//      follows its agent. A paused clock (delta 0) moves nothing. A frame longer than
//      MaxFrameStep (a hitch, or a fast-forward beyond what the crowd can follow) advances the
//      crowd by MaxFrameStep only: agents fall behind the clock rather than take a step so long
//      that they shoot past their corners and ends.
// Everything is done in registration order, with no clock or randomness of its own, so identical
// inputs (frame times, order of calls) give identical results. Baking spreads the tiles over a
// few threads, but each tile is built on its own and added in tile order, so the mesh does not
// depend on their timing.
#include <memory>
#include <optional>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/SceneSystem.h"
#include "host/core/StableList.h"
#include "host/navigation/NavMeshSurface.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;

namespace VellmoorApp::Host {

class NavMeshAgent;
class NavMeshObstacle;

class Navigation final : public SceneSystem {
public:
    static constexpr int MaxAgents = 4096;        // crowd capacity
    static constexpr int MaxObstacles = 4096;     // tile-cache boxes carved at once
    static constexpr float MaxAgentRadius = 1.f;  // crowd grid cell and placement reach scale
    static constexpr float JoinReach = 2.f;  // an agent joins or warps only this close to ground
    static constexpr float DestinationReach = 4.f;  // a destination snaps to ground this close
    static constexpr float RetargetReach = 16.f;  // a destination carved away: nearest open ground
    static constexpr float ArriveSlack = 0.01f;   // arrival tolerance beyond stopping distance
    static constexpr float MaxSubstep = 0.1f;     // seconds per crowd update
    // Crowd updates per frame: at the fastest time scale (Time::MaxTimeScale) a frame of 1/30 s
    // still advances the crowd in full.
    static constexpr int MaxSubsteps = 34;
    static constexpr float MaxFrameStep = MaxSubstep * MaxSubsteps;  // seconds per frame
    // A walking agent that makes less than StallHeadway of the way it wants over a StallWindow
    // is stalled: it walks the next window without avoiding anyone, pushing through. Stalled for
    // CrowdedStalls windows in a row within CrowdedReach of its end, while touching an agent
    // nearer that end that stands or is stalled too, it is crowded out and arrives where it is.
    static constexpr float StallWindow = 0.5f;  // seconds
    static constexpr float StallHeadway = 0.25f;
    static constexpr int CrowdedStalls = 3;
    static constexpr float CrowdedReach = 2.f;

    Navigation();
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void Simulate(Scene& scene) override;

    bool IsBaked() const { return _dt != nullptr; }
    Ref<NavMeshSurface> Surface() const { return _surface; }
    // The walkable point nearest to point (any area) whose true 3-D distance is at most
    // maxDistance; nothing when there is none or nothing is baked. Allocates nothing.
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;
    int AgentsOnSurface() const;

    // The Detour objects, for benchmarks and debugging tools: null while nothing is baked,
    // replaced by the next bake.
    dtNavMesh* DetourNavMesh() const;
    dtTileCache* DetourTileCache() const;
    dtCrowd* DetourCrowd() const;
    dtNavMeshQuery* DetourQuery() const;

private:
    friend class NavMeshSurface;
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    struct Detour;

    bool Bake(NavMeshSurface& surface);
    void OnSurfaceDestroyed(NavMeshSurface& surface);
    void ForgetMesh();

    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    bool SyncObstacles();  // answers whether any tile was rebuilt
    bool WantedBox(const NavMeshObstacle& obstacle, Vec3& bmin, Vec3& bmax) const;
    bool CarveMissingBoxes(NavMeshObstacle& obstacle);
    unsigned int QueueObstacleAdd(Vec3 bmin, Vec3 bmax);
    bool QueueObstacleRemove(unsigned int ref);
    void FinishTileUpdates();

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool Join(NavMeshAgent& agent, Vec3 at);
    void Leave(NavMeshAgent& agent);
    void SyncAgents();
    void BeforeCrowd(float dt);
    void AfterCrowd(float dt);
    void ResetHeadway(NavMeshAgent& agent);
    void TrackHeadway(NavMeshAgent& agent, Vec3 before, float h);
    bool CrowdedOut(const NavMeshAgent& agent, Vec3 end) const;
    void FollowPath(NavMeshAgent& agent);
    void Arrive(NavMeshAgent& agent, bool crowdedOut);
    void HoldGround(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vec3 target);
    bool Warp(NavMeshAgent& agent, Vec3 position);
    void ResetPath(NavMeshAgent& agent);
    void UpdateParameters(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    float RemainingDistanceUpTo(const NavMeshAgent& agent, float threshold) const;
    Vec3 Velocity(const NavMeshAgent& agent) const;
    bool IsOnSurface(const NavMeshAgent& agent) const;

    std::unique_ptr<Detour> _dt;
    Ref<NavMeshSurface> _surface;
    NavMeshSurface::Settings _settings;           // of the baked surface
    StableList<Ref<NavMeshAgent>> _agents;        // in registration order; removal leaves a hole
    StableList<Ref<NavMeshObstacle>> _obstacles;  // in registration order, as the agents
    // Boxes to carve out at the next step: of obstacles destroyed since the last one, and any
    // whose removal the tile cache refused.
    std::vector<unsigned int> _orphanObstacles;
    std::vector<int> _priority;   // avoidance priority by crowd index
    std::vector<char> _stalling;  // by crowd index: the agent's last headway window fell short
    bool _warnedCrowdFull = false;
    bool _warnedObstaclesFull = false;
    bool _warnedTileRebuild = false;
    bool _warnedRemoveFailed = false;
};

}  // namespace VellmoorApp::Host
