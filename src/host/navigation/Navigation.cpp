#include "host/navigation/Navigation.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshBuilder.h"
#include "host/navigation/NavMeshObstacle.h"

namespace VellmoorApp::Host {

namespace {

constexpr unsigned short WalkableFlag = 1;
constexpr unsigned char GroundArea = 0;
constexpr int QueryNodes = 2048;
constexpr int RequestBatch = 8;       // obstacle requests per tile-cache update: 8 x 8 tiles fit
constexpr int MaxStraightPath = 128;  // corners summed for the remaining distance
constexpr float DirectionEpsilon = 1e-6f;
constexpr float TouchSlack = 0.05f;  // agents this much beyond their radii apart still touch

// Debian ships no FastLZ, and a tile's layer is a few kilobytes: keep layers as they are.
class PassThroughCompressor final : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Bump allocator for the temporaries of one tile rebuild; the tile cache resets it before each
// tile. Should a tile need more than the buffer holds, the surplus comes from the heap for that
// build and the buffer grows at the next reset, so rebuilds soon allocate nothing.
class LinearAllocator final : public dtTileCacheAlloc {
public:
    explicit LinearAllocator(std::size_t capacity) : _buffer(capacity) {}

    void reset() override {
        if (_overflowBytes > 0) {
            _buffer.assign(_buffer.size() + _overflowBytes * 2, 0);
            _overflow.clear();
            _overflowBytes = 0;
        }
        _top = 0;
    }
    void* alloc(const size_t size) override {
        const std::size_t aligned = (size + 15) & ~static_cast<std::size_t>(15);
        if (_top + aligned <= _buffer.size()) {
            void* p = _buffer.data() + _top;
            _top += aligned;
            return p;
        }
        _overflowBytes += aligned;
        _overflow.push_back(std::make_unique<std::max_align_t[]>(
            (aligned + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)));
        return _overflow.back().get();
    }
    void free(void*) override {}

private:
    std::vector<unsigned char> _buffer;
    std::size_t _top = 0;
    std::vector<std::unique_ptr<std::max_align_t[]>> _overflow;
    std::size_t _overflowBytes = 0;
};

// Every polygon the tile cache builds is plain ground that every agent may walk.
class GroundMeshProcess final : public dtTileCacheMeshProcess {
public:
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = GroundArea;
            polyFlags[i] = WalkableFlag;
        }
    }
};

// Nearest point over the polygons of a box query, judged by true 3-D distance.
class NearestPointQuery final : public dtPolyQuery {
public:
    NearestPointQuery(const dtNavMeshQuery& query, const float* center)
        : _query(query), _center(center) {}

    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(_query.closestPointOnPoly(refs[i], _center, closest, nullptr))) {
                continue;
            }
            const float d = dtVdistSqr(_center, closest);
            if (d < bestDistanceSq) {
                bestDistanceSq = d;
                best = refs[i];
                dtVcopy(point, closest);
            }
        }
    }

    dtPolyRef best = 0;
    float point[3] = {0.f, 0.f, 0.f};
    float bestDistanceSq = std::numeric_limits<float>::max();

private:
    const dtNavMeshQuery& _query;
    const float* _center;
};

Vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

float Distance2D(const float* a, const float* b) {
    const float dx = b[0] - a[0];
    const float dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}

bool IsPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Turns the object about Y toward its horizontal motion, by at most maxDegrees. Below a walking
// pace the motion is jostling, not a heading.
void TurnToward(Transform& t, const float* velocity, float maxDegrees) {
    constexpr float MinTurnSpeed = 0.05f;
    if (maxDegrees <= 0.f ||
        velocity[0] * velocity[0] + velocity[2] * velocity[2] < MinTurnSpeed * MinTurnSpeed) {
        return;
    }
    const float target = glm::degrees(std::atan2(velocity[0], velocity[2]));
    const Vec3 f = t.Rotation() * Vec3(0.f, 0.f, 1.f);
    const float current =
        f.x * f.x + f.z * f.z > DirectionEpsilon ? glm::degrees(std::atan2(f.x, f.z)) : target;
    float delta = std::remainder(target - current, 360.f);
    if (std::abs(delta) < 1e-4f) {
        return;
    }
    delta = std::clamp(delta, -maxDegrees, maxDegrees);
    // Yaw alone (as Euler(0, yaw, 0)): positive turns +Z toward +X.
    t.SetRotation(glm::angleAxis(glm::radians(current + delta), Vec3(0.f, 1.f, 0.f)));
}

// Puts the crowd agent at pos on polygon ref (0: off the surface), standing, with no history:
// as the crowd places a new agent.
void PlaceAgent(dtCrowdAgent& ag, dtPolyRef ref, const float* pos) {
    ag.corridor.reset(ref, pos);
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0.f;
    ag.targetReplanTime = 0.f;
    ag.nneis = 0;
    ag.ncorners = 0;
    ag.desiredSpeed = 0.f;
    dtVset(ag.dvel, 0.f, 0.f, 0.f);
    dtVset(ag.nvel, 0.f, 0.f, 0.f);
    dtVset(ag.vel, 0.f, 0.f, 0.f);
    dtVset(ag.disp, 0.f, 0.f, 0.f);
    dtVcopy(ag.npos, pos);
    ag.state = ref != 0 ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace

struct Navigation::Detour {
    PassThroughCompressor compressor;
    LinearAllocator allocator{512 * 1024};
    GroundMeshProcess meshProcess;
    dtQueryFilter filter;  // every polygon with a flag: all areas
    dtNavMesh* navMesh = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int queuedRequests = 0;  // obstacle requests not yet taken by a tile-cache update
    int firstFreeAgent = 0;  // every crowd slot below it is taken
    // The tile grid's bounds and a tile's width: obstacles are clipped to the one and cut into
    // pieces no wider than the other.
    Vec3 gridMin{0.f};
    Vec3 gridMax{0.f};
    float tileWorld = 1.f;

    Detour() = default;
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;
    ~Detour() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(tileCache);
        dtFreeNavMesh(navMesh);
    }

    // As crowd->addAgent, which looks for a free slot from the first one each time: filling the
    // crowd that way is quadratic in its size, each look a cache miss. A slot is free while its
    // agent is not active, and every slot below firstFreeAgent is taken, so the search starts
    // there and finds the slot addAgent would take (the lowest free one) as long as agents join
    // and leave only through these two. The agent is set up as addAgent sets it up (and its
    // corners cleared, which addAgent leaves from the slot's last agent).
    int JoinCrowd(const float* pos, const dtCrowdAgentParams& params) {
        const int capacity = crowd->getAgentCount();
        int idx = firstFreeAgent;
        while (idx < capacity && crowd->getAgent(idx)->active) {
            ++idx;
        }
        firstFreeAgent = idx;
        if (idx >= capacity) {
            return -1;
        }
        ++firstFreeAgent;
        crowd->updateAgentParameters(idx, &params);
        float nearest[3];
        dtVcopy(nearest, pos);
        dtPolyRef ref = 0;
        if (dtStatusFailed(crowd->getNavMeshQuery()->findNearestPoly(
                pos, crowd->getQueryHalfExtents(), crowd->getFilter(params.queryFilterType), &ref,
                nearest))) {
            dtVcopy(nearest, pos);
            ref = 0;
        }
        dtCrowdAgent& ag = *crowd->getEditableAgent(idx);
        PlaceAgent(ag, ref, nearest);
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        ag.active = true;
        return idx;
    }
    void LeaveCrowd(int idx) {
        crowd->removeAgent(idx);
        if (idx >= 0) {
            firstFreeAgent = std::min(firstFreeAgent, idx);
        }
    }

    // The walkable point nearest to p within maxDistance (true 3-D distance).
    bool Nearest(Vec3 p, float maxDistance, dtPolyRef& ref, Vec3& out) const {
        if (!(maxDistance >= 0.f) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
            !std::isfinite(p.z)) {
            return false;
        }
        const float center[3] = {p.x, p.y, p.z};
        const float reach = std::min(maxDistance, 1e6f);
        const float half[3] = {reach, reach, reach};
        NearestPointQuery nearest(*query, center);
        query->queryPolygons(center, half, &filter, &nearest);
        if (nearest.best == 0 || nearest.bestDistanceSq > maxDistance * maxDistance) {
            return false;
        }
        ref = nearest.best;
        out = ToVec3(nearest.point);
        return true;
    }
};

Navigation::Navigation() : _priority(MaxAgents, 0), _stalling(MaxAgents, 0) {}
Navigation::~Navigation() = default;

dtNavMesh* Navigation::DetourNavMesh() const {
    return _dt ? _dt->navMesh : nullptr;
}
dtTileCache* Navigation::DetourTileCache() const {
    return _dt ? _dt->tileCache : nullptr;
}
dtCrowd* Navigation::DetourCrowd() const {
    return _dt ? _dt->crowd : nullptr;
}
dtNavMeshQuery* Navigation::DetourQuery() const {
    return _dt ? _dt->query : nullptr;
}

std::optional<Vec3> Navigation::SamplePosition(Vec3 point, float maxDistance) const {
    dtPolyRef ref = 0;
    Vec3 out;
    if (_dt && _dt->Nearest(point, maxDistance, ref, out)) {
        return out;
    }
    return std::nullopt;
}

int Navigation::AgentsOnSurface() const {
    int n = 0;
    for (const Ref<NavMeshAgent>& r : _agents.Entries()) {
        if (const NavMeshAgent* a = r.Get(); a && a->_crowdIndex >= 0) {
            ++n;
        }
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Baking

bool Navigation::Bake(NavMeshSurface& surface) {
    detail::NavMeshBuilder builder(surface.GetSettings());
    if (surface.GetObject().ActiveInHierarchy()) {
        builder.Collect(surface.GetObject());
    }
    if (builder.Empty()) {
        return false;
    }
    builder.Prepare();
    if (builder.TilesX() > detail::NavMeshBuilder::MaxTilesPerSide ||
        builder.TilesZ() > detail::NavMeshBuilder::MaxTilesPerSide) {
        Log::Error("NavMeshSurface: the ground is wider than a walkable surface can be");
        return false;
    }
    auto dt = std::make_unique<Detour>();

    // Rasterise the tiles: independent of one another, so spread over a few threads. Results
    // land in tile order whatever the threads' timing.
    const int tilesX = builder.TilesX();
    const int tileCount = tilesX * builder.TilesZ();
    std::vector<std::vector<detail::NavMeshBuilder::Layer>> layers(tileCount);
    std::vector<char> failed(tileCount, 0);
    std::atomic<int> next{0};
    const auto work = [&] {
        detail::NavMeshBuilder::Scratch scratch;
        for (int i = next++; i < tileCount; i = next++) {
            failed[i] =
                builder.BuildTile(i % tilesX, i / tilesX, dt->compressor, scratch, layers[i]) ? 0
                                                                                              : 1;
        }
    };
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    const int threadCount = std::clamp(std::min(hardware, tileCount / 8), 1, 8);
    {
        std::vector<std::jthread> threads;
        for (int i = 1; i < threadCount; ++i) {
            threads.emplace_back(work);
        }
        work();
    }
    int layerCount = 0;
    bool ok = true;
    for (int i = 0; i < tileCount; ++i) {
        layerCount += static_cast<int>(layers[i].size());
        ok = ok && !failed[i];
    }
    const auto freeLayers = [&layers](int fromTile, std::size_t fromLayer) {
        for (int i = fromTile; i < static_cast<int>(layers.size()); ++i) {
            for (std::size_t k = (i == fromTile ? fromLayer : 0); k < layers[i].size(); ++k) {
                dtFree(layers[i][k].data);
            }
        }
    };
    if (!ok || layerCount == 0) {
        if (!ok) {
            Log::Warning("NavMeshSurface: the walkable surface could not be built");
        }
        freeLayers(0, 0);
        return false;
    }

    const int maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(layerCount)));
    dtTileCacheParams tcParams;
    builder.FillTileCacheParams(tcParams, maxTiles, MaxObstacles);
    dtNavMeshParams nmParams;
    builder.FillNavMeshParams(nmParams, maxTiles);
    dt->gridMin = builder.GridMin();
    dt->gridMax = builder.GridMax();
    dt->tileWorld = builder.TileWorld();
    dt->tileCache = dtAllocTileCache();
    dt->navMesh = dtAllocNavMesh();
    dt->query = dtAllocNavMeshQuery();
    dt->crowd = dtAllocCrowd();
    ok = dt->tileCache && dt->navMesh && dt->query && dt->crowd &&
         dtStatusSucceed(
             dt->tileCache->init(&tcParams, &dt->allocator, &dt->compressor, &dt->meshProcess)) &&
         dtStatusSucceed(dt->navMesh->init(&nmParams));
    if (!ok) {
        freeLayers(0, 0);
    }
    for (int i = 0; i < tileCount && ok; ++i) {
        for (std::size_t k = 0; k < layers[i].size(); ++k) {
            const auto& layer = layers[i][k];
            if (dtStatusFailed(dt->tileCache->addTile(layer.data, layer.size,
                                                      DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                freeLayers(i, k);
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        Log::Warning("NavMeshSurface: the walkable surface could not be built");
        return false;
    }
    for (int i = 0; i < tileCount && ok; ++i) {
        // A tile that fails to build would leave a hole in the surface that nothing reports.
        ok = layers[i].empty() || dtStatusSucceed(dt->tileCache->buildNavMeshTilesAt(
                                      i % tilesX, i / tilesX, dt->navMesh));
    }
    if (!ok || dtStatusFailed(dt->query->init(dt->navMesh, QueryNodes)) ||
        !dt->crowd->init(MaxAgents, MaxAgentRadius, dt->navMesh)) {
        Log::Warning("NavMeshSurface: the walkable surface could not be built");
        return false;
    }
    dtObstacleAvoidanceParams avoidance = *dt->crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    dt->crowd->setObstacleAvoidanceParams(0, &avoidance);

    // Swap the new surface in. Agents on the old one keep their destinations.
    std::vector<char> hadDestination(_agents.Extent(), 0);
    for (std::size_t i = 0; i < _agents.Extent(); ++i) {
        if (NavMeshAgent* a = _agents[i].Get()) {
            hadDestination[i] = a->_motion != NavMeshAgent::Motion::Idle &&
                                a->_motion != NavMeshAgent::Motion::Arrived;
        }
    }
    ForgetMesh();
    if (NavMeshSurface* old = _surface.Get()) {
        old->_baked = false;
    }
    _dt = std::move(dt);
    _surface = surface.SelfAs<NavMeshSurface>();
    _settings = surface.GetSettings();
    surface._baked = true;

    SyncObstacles();
    for (std::size_t i = 0; i < _agents.Extent(); ++i) {
        NavMeshAgent* a = _agents[i].Get();
        if (a && a->IsActiveAndEnabled() && Join(*a, a->GetTransform().Position()) &&
            hadDestination[i]) {
            SetDestination(*a, a->_destination);
        }
    }
    return true;
}

void Navigation::OnSurfaceDestroyed(NavMeshSurface& surface) {
    surface._baked = false;
    if (_surface.Identity() != &surface) {
        return;
    }
    ForgetMesh();
    _dt.reset();
    _surface.Reset();
}

void Navigation::ForgetMesh() {
    // Off the old mesh: agents stand idle off the surface, obstacles carve nothing.
    for (const Ref<NavMeshAgent>& r : _agents.Entries()) {
        if (NavMeshAgent* a = r.Get()) {
            a->_crowdIndex = -1;
            a->_motion = NavMeshAgent::Motion::Idle;
        }
    }
    for (const Ref<NavMeshObstacle>& r : _obstacles.Entries()) {
        if (NavMeshObstacle* o = r.Get()) {
            o->_boxes.clear();
        }
    }
    _orphanObstacles.clear();
}

// ---------------------------------------------------------------------------------------------
// Obstacles

void Navigation::AddObstacle(NavMeshObstacle& obstacle) {
    obstacle._navigationSlot = _obstacles.Add(obstacle.SelfAs<NavMeshObstacle>());
}

void Navigation::RemoveObstacle(NavMeshObstacle& obstacle) {
    // Carved out at the next step, so a surface destroyed in the same frame costs no rebuild.
    if (_dt) {
        for (unsigned int ref : obstacle._boxes) {
            if (ref != 0) {
                _orphanObstacles.push_back(ref);
            }
        }
    }
    obstacle._boxes.clear();
    _obstacles.Remove(obstacle._navigationSlot);
    obstacle._navigationSlot = -1;
    // Nothing walks the list while destructions are carried out.
    _obstacles.Compact([](const Ref<NavMeshObstacle>& o) { return o.Present(); },
                       [](const Ref<NavMeshObstacle>& o, int slot) { o->_navigationSlot = slot; });
}

bool Navigation::WantedBox(const NavMeshObstacle& o, Vec3& bmin, Vec3& bmax) const {
    if (!o.Carving() || !o.IsActiveAndEnabled()) {
        return false;
    }
    const Transform& t = o.GetTransform();
    const Vec3 c = t.TransformPoint(o.Center());
    Vec3 half = glm::abs(o.Size() * t.LossyScale()) * 0.5f;
    if (!std::isfinite(c.x + c.y + c.z + half.x + half.y + half.z)) {
        return false;
    }
    // Grown by the agent radius: the surface stands for agents' centres. Down by the agent
    // height: nobody fits under it either.
    half.x += _settings.agentRadius;
    half.z += _settings.agentRadius;
    bmin = c - half;
    bmax = c + half;
    bmin.y -= _settings.agentHeight;
    // Only the part over the surface carves: the tile cache walks every tile position a box
    // spans, so a box far wider than the map would take minutes.
    const Vec3 margin(0.f, _settings.agentHeight, 0.f);
    bmin = glm::max(bmin, _dt->gridMin - margin);
    bmax = glm::min(bmax, _dt->gridMax + margin);
    return bmin.x < bmax.x && bmin.y < bmax.y && bmin.z < bmax.z;
}

namespace {

// Cuts [lo, hi] (clipped to the surface) into n equal pieces no longer than `piece`; piece i
// spans [From(i), From(i + 1)], neighbours sharing their edge exactly.
struct Split {
    Split(float lo, float hi, float piece)
        : lo(lo), hi(hi), n(detail::NavMeshBuilder::TilesAlong(hi - lo, piece)) {}
    float From(int i) const {
        return i >= n ? hi : lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n);
    }
    float lo, hi;
    int n;
};

}  // namespace

bool Navigation::CarveMissingBoxes(NavMeshObstacle& o) {
    // One tile-cache obstacle marks at most DT_MAX_TOUCHED_TILES tiles and silently leaves the
    // rest walkable. Pieces no wider than a tile touch at most 2 by 2 tile positions.
    const Split xs(o._carvedMin.x, o._carvedMax.x, _dt->tileWorld);
    const Split zs(o._carvedMin.z, o._carvedMax.z, _dt->tileWorld);
    const std::size_t count = static_cast<std::size_t>(xs.n) * static_cast<std::size_t>(zs.n);
    if (o._boxes.size() != count) {
        o._boxes.assign(count, 0);
    }
    bool queued = false;
    for (int iz = 0; iz < zs.n; ++iz) {
        for (int ix = 0; ix < xs.n; ++ix) {
            unsigned int& ref = o._boxes[static_cast<std::size_t>(iz * xs.n + ix)];
            if (ref == 0) {
                ref = QueueObstacleAdd({xs.From(ix), o._carvedMin.y, zs.From(iz)},
                                       {xs.From(ix + 1), o._carvedMax.y, zs.From(iz + 1)});
                queued = queued || ref != 0;
            }
        }
    }
    return queued;
}

unsigned int Navigation::QueueObstacleAdd(Vec3 bmin, Vec3 bmax) {
    // A tile-cache update takes at most 64 touched tiles at once (8 per obstacle) and drops the
    // rest, so requests go in batches that fit.
    if (_dt->queuedRequests >= RequestBatch) {
        FinishTileUpdates();
    }
    dtObstacleRef ref = 0;
    dtStatus status = _dt->tileCache->addBoxObstacle(&bmin.x, &bmax.x, &ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        FinishTileUpdates();
        status = _dt->tileCache->addBoxObstacle(&bmin.x, &bmax.x, &ref);
    }
    if (dtStatusFailed(status)) {
        if (!_warnedObstaclesFull) {
            _warnedObstaclesFull = true;
            Log::Warning("NavMeshObstacle: too many obstacles; some are not carved");
        }
        return 0;
    }
    ++_dt->queuedRequests;
    return ref;
}

bool Navigation::QueueObstacleRemove(unsigned int ref) {
    if (_dt->queuedRequests >= RequestBatch) {
        FinishTileUpdates();
    }
    dtStatus status = _dt->tileCache->removeObstacle(ref);
    if (dtStatusFailed(status)) {
        FinishTileUpdates();
        status = _dt->tileCache->removeObstacle(ref);
    }
    if (dtStatusFailed(status)) {
        if (!_warnedRemoveFailed) {
            _warnedRemoveFailed = true;
            Log::Error(
                "NavMeshObstacle: the tile cache refused to remove a carved box; trying "
                "again next step");
        }
        return false;
    }
    ++_dt->queuedRequests;
    return true;
}

void Navigation::FinishTileUpdates() {
    // Each update rebuilds at most one tile; a failed tile is dropped from the list all the same,
    // so this ends. The bound only guards against a tile cache that never settles.
    bool upToDate = false;
    bool failed = false;
    for (int guard = 0; !upToDate && guard < 100000; ++guard) {
        failed = dtStatusFailed(_dt->tileCache->update(0.f, _dt->navMesh, &upToDate)) || failed;
    }
    _dt->queuedRequests = 0;
    if (failed && !_warnedTileRebuild) {
        // The tile keeps its old polygons: carving there is out of date until it rebuilds.
        _warnedTileRebuild = true;
        Log::Warning("NavMeshObstacle: a tile of the surface could not be rebuilt");
    }
}

bool Navigation::SyncObstacles() {
    bool changed = false;
    // A removal the tile cache refuses stays listed, so no box is left carved for good.
    std::vector<unsigned int> removals;
    removals.swap(_orphanObstacles);
    const auto remove = [this, &changed](unsigned int ref) {
        if (QueueObstacleRemove(ref)) {
            changed = true;
        } else {
            _orphanObstacles.push_back(ref);
        }
    };
    for (unsigned int ref : removals) {
        remove(ref);
    }
    for (const Ref<NavMeshObstacle>& r : _obstacles.Entries()) {
        NavMeshObstacle* o = r.Get();
        if (!o) {
            continue;
        }
        Vec3 bmin, bmax;
        const bool want = WantedBox(*o, bmin, bmax);
        if (!o->_boxes.empty() && (!want || bmin != o->_carvedMin || bmax != o->_carvedMax)) {
            for (unsigned int ref : o->_boxes) {
                if (ref != 0) {
                    remove(ref);
                }
            }
            o->_boxes.clear();
        }
        if (want) {
            o->_carvedMin = bmin;
            o->_carvedMax = bmax;
            changed = CarveMissingBoxes(*o) || changed;
        }
    }
    if (changed) {
        FinishTileUpdates();
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------
// Agents

namespace {

dtCrowdAgentParams CrowdParams(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.Radius(), 0.01f);
    p.height = std::max(a.Height(), 0.01f);
    p.maxAcceleration = std::max(a.Acceleration(), 0.f);
    p.maxSpeed = a.IsStopped() ? 0.f : std::max(a.Speed(), 0.f);
    p.collisionQueryRange = p.radius * 8.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 0.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

float ArriveDistance(const NavMeshAgent& a) {
    return a.StoppingDistance() + Navigation::ArriveSlack;
}

// Within this distance of the path's end (in a straight line) the agent is steered by velocity,
// so that it brakes at its own acceleration and stops at its stopping distance instead of
// creeping in under the crowd's built-in slow-down (which begins at two radii).
float FinalApproachDistance(const NavMeshAgent& a) {
    const float speed = std::max(a.Speed(), 0.f);
    const float braking =
        a.AutoBraking() && a.Acceleration() > 0.f ? speed * speed / (2.f * a.Acceleration()) : 0.f;
    return std::max(2.f * std::max(a.Radius(), 0.01f) + 0.05f,
                    a.StoppingDistance() + braking + speed * Navigation::MaxSubstep);
}

// Standing agents (no destination, none reachable, or stopped) give way: others walk into them
// and the crowd's collision pass pushes them aside.
bool Stands(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
           ag.targetState == DT_CROWDAGENT_TARGET_FAILED || !(ag.params.maxSpeed > 0.f);
}

}  // namespace

void Navigation::AddAgent(NavMeshAgent& agent) {
    agent._navigationSlot = _agents.Add(agent.SelfAs<NavMeshAgent>());
    if (_dt && agent.IsActiveAndEnabled()) {
        Join(agent, agent.GetTransform().Position());
    }
}

void Navigation::RemoveAgent(NavMeshAgent& agent) {
    Leave(agent);
    _agents.Remove(agent._navigationSlot);
    agent._navigationSlot = -1;
    // Nothing walks the list while destructions are carried out.
    _agents.Compact([](const Ref<NavMeshAgent>& a) { return a.Present(); },
                    [](const Ref<NavMeshAgent>& a, int slot) { a->_navigationSlot = slot; });
}

bool Navigation::Join(NavMeshAgent& agent, Vec3 at) {
    if (agent._crowdIndex >= 0) {
        return true;
    }
    dtPolyRef ref = 0;
    Vec3 p;
    if (!_dt || !_dt->Nearest(at, JoinReach, ref, p)) {
        return false;
    }
    const dtCrowdAgentParams params = CrowdParams(agent);
    const int idx = _dt->JoinCrowd(&p.x, params);
    if (idx < 0) {
        if (!_warnedCrowdFull) {
            _warnedCrowdFull = true;
            Log::Warning("NavMeshAgent: the crowd is full; an agent stays off the surface");
        }
        return false;
    }
    if (_dt->crowd->getAgent(idx)->state != DT_CROWDAGENT_STATE_WALKING) {
        _dt->LeaveCrowd(idx);
        return false;
    }
    agent._crowdIndex = idx;
    agent._motion = NavMeshAgent::Motion::Idle;
    _priority[idx] = agent._avoidancePriority;
    _stalling[idx] = 0;
    agent.GetTransform().SetPosition(p);
    return true;
}

void Navigation::Leave(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0 && _dt) {
        _dt->LeaveCrowd(agent._crowdIndex);
    }
    agent._crowdIndex = -1;
    agent._motion = NavMeshAgent::Motion::Idle;
}

void Navigation::SyncAgents() {
    for (const Ref<NavMeshAgent>& r : _agents.Entries()) {
        NavMeshAgent* a = r.Get();
        if (!a) {
            continue;
        }
        const bool wanted = a->IsActiveAndEnabled();
        if (a->_crowdIndex >= 0 && !wanted) {
            Leave(*a);
        } else if (a->_crowdIndex < 0 && wanted) {
            Join(*a, a->GetTransform().Position());
        }
    }
}

bool Navigation::SetDestination(NavMeshAgent& agent, Vec3 target) {
    dtPolyRef ref = 0;
    Vec3 p;
    if (!_dt || agent._crowdIndex < 0 || !_dt->Nearest(target, DestinationReach, ref, p) ||
        !_dt->crowd->requestMoveTarget(agent._crowdIndex, ref, &p.x)) {
        return false;
    }
    agent._destination = p;
    agent._pathEnd = p;
    agent._motion = NavMeshAgent::Motion::Pending;
    ResetHeadway(agent);
    return true;
}

bool Navigation::Warp(NavMeshAgent& agent, Vec3 position) {
    dtPolyRef ref = 0;
    Vec3 p;
    if (!_dt || !agent.IsActiveAndEnabled() || !_dt->Nearest(position, JoinReach, ref, p)) {
        return false;
    }
    if (agent._crowdIndex < 0) {
        return Join(agent, p);
    }
    // In place, as the crowd places a new agent, so the agent keeps its crowd slot.
    const int idx = agent._crowdIndex;
    _dt->crowd->resetMoveTarget(idx);
    PlaceAgent(*_dt->crowd->getEditableAgent(idx), ref, &p.x);
    agent._motion = NavMeshAgent::Motion::Idle;
    agent.GetTransform().SetPosition(p);
    return true;
}

void Navigation::ResetPath(NavMeshAgent& agent) {
    if (_dt && agent._crowdIndex >= 0) {
        _dt->crowd->resetMoveTarget(agent._crowdIndex);
    }
    agent._motion = NavMeshAgent::Motion::Idle;
}

void Navigation::UpdateParameters(NavMeshAgent& agent) {
    if (!_dt || agent._crowdIndex < 0) {
        return;
    }
    const int idx = agent._crowdIndex;
    dtCrowdAgentParams params = CrowdParams(agent);
    // Keep the avoidance the precedence pass chose for the coming update.
    const unsigned char avoid = _dt->crowd->getAgent(idx)->params.updateFlags &
                                static_cast<unsigned char>(DT_CROWD_OBSTACLE_AVOIDANCE);
    params.updateFlags =
        static_cast<unsigned char>((params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE) | avoid);
    _dt->crowd->updateAgentParameters(idx, &params);
    _priority[idx] = agent._avoidancePriority;
}

float Navigation::RemainingDistance(const NavMeshAgent& agent) const {
    constexpr float Unknown = std::numeric_limits<float>::infinity();
    switch (agent._motion) {
        case NavMeshAgent::Motion::Idle:
        case NavMeshAgent::Motion::Arrived:
            return 0.f;
        case NavMeshAgent::Motion::Pending:
        case NavMeshAgent::Motion::Failed:
            return Unknown;
        case NavMeshAgent::Motion::Final:
        case NavMeshAgent::Motion::Walking:
            break;
    }
    if (!_dt || agent._crowdIndex < 0) {
        return Unknown;
    }
    const dtCrowdAgent* ag = _dt->crowd->getAgent(agent._crowdIndex);
    if (agent._motion == NavMeshAgent::Motion::Final) {
        return dtVdist(ag->npos, &agent._pathEnd.x);
    }
    const dtPathCorridor& corridor = ag->corridor;
    float verts[MaxStraightPath * 3];
    unsigned char flags[MaxStraightPath];
    dtPolyRef polys[MaxStraightPath];
    int count = 0;
    const dtStatus status = _dt->query->findStraightPath(
        corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), verts,
        flags, polys, &count, MaxStraightPath, 0);
    if (dtStatusFailed(status) || count == 0) {
        return dtVdist(corridor.getPos(), corridor.getTarget());
    }
    float sum = 0.f;
    const float* previous = corridor.getPos();
    for (int i = 0; i < count; ++i) {
        sum += dtVdist(previous, &verts[i * 3]);
        previous = &verts[i * 3];
    }
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        sum += dtVdist(previous, corridor.getTarget());  // corners beyond the buffer: straight on
    }
    return sum;
}

float Navigation::RemainingDistanceUpTo(const NavMeshAgent& agent, float threshold) const {
    if (agent._motion == NavMeshAgent::Motion::Walking && _dt && agent._crowdIndex >= 0) {
        // The straight path runs from the agent to the corridor's end, so it is never shorter
        // than the straight line between them. The margin covers the rounding of the sum.
        const dtPathCorridor& corridor = _dt->crowd->getAgent(agent._crowdIndex)->corridor;
        const float line = dtVdist(corridor.getPos(), corridor.getTarget());
        if (line > threshold + 0.01f + 0.001f * line) {
            return line;
        }
    }
    return RemainingDistance(agent);
}

Vec3 Navigation::Velocity(const NavMeshAgent& agent) const {
    if (!_dt || agent._crowdIndex < 0) {
        return Vec3(0.f);
    }
    return ToVec3(_dt->crowd->getAgent(agent._crowdIndex)->vel);
}

bool Navigation::IsOnSurface(const NavMeshAgent& agent) const {
    return _dt && agent._crowdIndex >= 0 &&
           _dt->crowd->getAgent(agent._crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

// ---------------------------------------------------------------------------------------------
// The step

void Navigation::Simulate(Scene& scene) {
    if (!_dt) {
        return;
    }
    const bool tilesChanged = SyncObstacles();
    SyncAgents();
    if (tilesChanged) {
        // A rebuilt tile may have put a wall across a final straight: plan those again.
        for (const Ref<NavMeshAgent>& r : _agents.Entries()) {
            NavMeshAgent* a = r.Get();
            if (a && a->_crowdIndex >= 0 && a->_motion == NavMeshAgent::Motion::Final) {
                dtPolyRef ref = 0;
                Vec3 p;
                if (_dt->Nearest(a->_pathEnd, DestinationReach, ref, p) &&
                    _dt->crowd->requestMoveTarget(a->_crowdIndex, ref, &p.x)) {
                    a->_motion = NavMeshAgent::Motion::Pending;
                } else {
                    ResetPath(*a);
                    a->_motion = NavMeshAgent::Motion::Failed;
                }
            }
        }
    }
    // A huge step would carry agents far past the corners and ends the crowd steers by, and
    // the crowd's grid would turn their positions into out-of-range cell numbers. Bounded
    // before any conversion, so an infinite or enormous delta saturates.
    const float dt = std::min(scene.GetTime().DeltaTime(), MaxFrameStep);
    if (!(dt > 0.f)) {
        return;
    }
    const int substeps = std::clamp(static_cast<int>(std::ceil(dt / MaxSubstep)), 1, MaxSubsteps);
    const float h = std::min(dt / static_cast<float>(substeps), MaxSubstep);
    for (int i = 0; i < substeps; ++i) {
        BeforeCrowd(h);
        _dt->crowd->update(h, nullptr);
        AfterCrowd(h);
    }
}

void Navigation::BeforeCrowd(float h) {
    dtCrowd& crowd = *_dt->crowd;
    for (const Ref<NavMeshAgent>& r : _agents.Entries()) {
        NavMeshAgent* a = r.Get();
        if (!a || a->_crowdIndex < 0) {
            continue;
        }
        const int idx = a->_crowdIndex;
        dtCrowdAgent* ag = crowd.getEditableAgent(idx);
        // Precedence: an agent whose walking neighbours (as of the last update) all have a higher
        // number ignores them; they still avoid it. Equal numbers avoid each other. Standing
        // neighbours never count: steering round them would keep a walker off ground they cover.
        // On the final straight, or pushing on after a stall, an agent avoids nobody: the crowd's
        // sampling looks past the end and would hold it back there.
        bool avoid = false;
        if (!a->_stopped && a->_motion != NavMeshAgent::Motion::Final && !(a->_pushing > 0.f)) {
            for (int j = 0; j < ag->nneis && !avoid; ++j) {
                const int other = ag->neis[j].idx;
                avoid =
                    !Stands(*crowd.getAgent(other)) && _priority[other] <= a->_avoidancePriority;
            }
        }
        if (avoid) {
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        } else {
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
        if (a->_motion == NavMeshAgent::Motion::Final) {
            // Straight at the end: as fast as allowed, no faster than braking at the agent's
            // acceleration allows (auto-braking), and never past the stopping point this step.
            float to[3] = {a->_pathEnd.x - ag->npos[0], 0.f, a->_pathEnd.z - ag->npos[2]};
            const float d = std::sqrt(to[0] * to[0] + to[2] * to[2]);
            const float left = std::max(d - a->_stoppingDistance, 0.f);
            float v = a->_stopped ? 0.f : std::max(a->_speed, 0.f);
            if (a->_autoBraking) {
                v = std::min(v, std::sqrt(2.f * std::max(a->_acceleration, 0.f) * left));
            }
            v = std::min(v, left / h);
            float vel[3] = {0.f, 0.f, 0.f};
            if (d > DirectionEpsilon) {
                dtVscale(vel, to, v / d);
            }
            crowd.requestMoveVelocity(idx, vel);
        }
    }
}

void Navigation::AfterCrowd(float h) {
    for (const Ref<NavMeshAgent>& r : _agents.Entries()) {
        NavMeshAgent* a = r.Get();
        if (!a || a->_crowdIndex < 0) {
            continue;
        }
        const dtCrowdAgent* ag = _dt->crowd->getAgent(a->_crowdIndex);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
            Leave(*a);  // the ground went from under it; it rejoins when some is within reach
            continue;
        }
        Transform& t = a->GetTransform();
        const Vec3 before = t.Position();
        t.SetPosition(ToVec3(ag->npos));
        TurnToward(t, ag->vel, a->_angularSpeed * h);
        TrackHeadway(*a, before, h);
        FollowPath(*a);
    }
}

void Navigation::ResetHeadway(NavMeshAgent& a) {
    a._windowClock = 0.f;
    a._wantedWay = 0.f;
    a._madeWay = 0.f;
    a._stalls = 0;
    a._stalled = false;
    a._pushing = 0.f;
    if (a._crowdIndex >= 0) {
        _stalling[a._crowdIndex] = 0;
    }
}

void Navigation::TrackHeadway(NavMeshAgent& a, Vec3 before, float h) {
    // The way a heading agent needs for its headway to be judged: less is braking or jostling.
    constexpr float MinWantedWay = 0.05f;
    if (a._motion != NavMeshAgent::Motion::Walking && a._motion != NavMeshAgent::Motion::Final) {
        ResetHeadway(a);
        return;
    }
    const dtCrowdAgent* ag = _dt->crowd->getAgent(a._crowdIndex);
    const float want = std::sqrt(ag->dvel[0] * ag->dvel[0] + ag->dvel[2] * ag->dvel[2]);
    if (want > DirectionEpsilon) {
        a._wantedWay += want * h;
        a._madeWay +=
            ((ag->npos[0] - before.x) * ag->dvel[0] + (ag->npos[2] - before.z) * ag->dvel[2]) /
            want;
    }
    a._pushing = std::max(a._pushing - h, 0.f);
    a._windowClock += h;
    a._stalled = false;
    if (a._windowClock >= StallWindow) {
        a._stalled = a._wantedWay > MinWantedWay && a._madeWay < StallHeadway * a._wantedWay;
        a._stalls = a._stalled ? a._stalls + 1 : 0;
        _stalling[a._crowdIndex] = a._stalls > 0 ? 1 : 0;
        if (a._stalled) {
            a._pushing = StallWindow;
        }
        a._windowClock = 0.f;
        a._wantedWay = 0.f;
        a._madeWay = 0.f;
    }
}

bool Navigation::CrowdedOut(const NavMeshAgent& a, Vec3 end) const {
    dtCrowd& crowd = *_dt->crowd;
    const dtCrowdAgent* ag = crowd.getAgent(a._crowdIndex);
    const float own = Distance2D(ag->npos, &end.x);
    if (!a._stalled || a._stalls < CrowdedStalls || own > CrowdedReach) {
        return false;
    }
    for (int j = 0; j < ag->nneis; ++j) {
        const dtCrowdAgent* other = crowd.getAgent(ag->neis[j].idx);
        if ((Stands(*other) || _stalling[ag->neis[j].idx]) &&
            Distance2D(ag->npos, other->npos) <=
                ag->params.radius + other->params.radius + TouchSlack &&
            Distance2D(other->npos, &end.x) < own) {
            return true;
        }
    }
    return false;
}

void Navigation::FollowPath(NavMeshAgent& a) {
    using Motion = NavMeshAgent::Motion;
    const int idx = a._crowdIndex;
    const dtCrowdAgent* ag = _dt->crowd->getAgent(idx);
    const unsigned char state = ag->targetState;
    switch (a._motion) {
        case Motion::Idle:
        case Motion::Failed:
            return;
        case Motion::Arrived:
            HoldGround(a);
            return;
        case Motion::Final: {
            const float d = Distance2D(ag->npos, &a._pathEnd.x);
            if (d <= ArriveDistance(a)) {
                Arrive(a, false);
            } else if (CrowdedOut(a, a._pathEnd)) {
                Arrive(a, true);
            } else if (d > FinalApproachDistance(a) + 0.5f) {
                // Pushed well away from the end: plan the way back.
                dtPolyRef ref = 0;
                Vec3 p;
                if (_dt->Nearest(a._pathEnd, DestinationReach, ref, p) &&
                    _dt->crowd->requestMoveTarget(idx, ref, &p.x)) {
                    a._motion = Motion::Pending;
                }
            }
            return;
        }
        case Motion::Pending:
        case Motion::Walking:
            break;
    }
    if (IsPending(state)) {
        a._motion = Motion::Pending;  // first plan, or a re-plan after the surface changed
        return;
    }
    if (state == DT_CROWDAGENT_TARGET_NONE) {
        // The crowd dropped the destination: its ground was carved away with no walkable point
        // close by. Aim at the nearest open ground instead, as a partial path would.
        dtPolyRef ref = 0;
        Vec3 p;
        if (_dt->Nearest(a._destination, RetargetReach, ref, p) &&
            _dt->crowd->requestMoveTarget(idx, ref, &p.x)) {
            a._pathEnd = p;
            a._motion = Motion::Pending;
        } else {
            a._motion = Motion::Failed;
        }
        return;
    }
    if (state != DT_CROWDAGENT_TARGET_VALID) {
        a._motion = Motion::Failed;  // no path could be found
        return;
    }
    a._motion = Motion::Walking;
    // Distance to the end of the path, when the end is among the next corners.
    float d = 0.f;
    const float* end = ag->corridor.getTarget();
    if (ag->ncorners == 0) {
        d = Distance2D(ag->npos, end);
    } else if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
        end = &ag->cornerVerts[(ag->ncorners - 1) * 3];
        d = Distance2D(ag->npos, &ag->cornerVerts[0]);
        for (int i = 1; i < ag->ncorners; ++i) {
            d += Distance2D(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        }
    } else {
        return;
    }
    if (d <= ArriveDistance(a)) {
        Arrive(a, false);
    } else if (CrowdedOut(a, ToVec3(end))) {
        Arrive(a, true);
    } else if (ag->ncorners <= 1 && d <= FinalApproachDistance(a)) {
        a._pathEnd =
            ag->ncorners == 1 ? ToVec3(&ag->cornerVerts[0]) : ToVec3(ag->corridor.getTarget());
        a._motion = Motion::Final;
    }
}

void Navigation::Arrive(NavMeshAgent& agent, bool crowdedOut) {
    agent._crowdedOut = crowdedOut;
    _dt->crowd->resetMoveTarget(agent._crowdIndex);
    agent._motion = NavMeshAgent::Motion::Arrived;
    agent._pathEnd = ToVec3(_dt->crowd->getAgent(agent._crowdIndex)->npos);  // its ground now
}

void Navigation::HoldGround(NavMeshAgent& agent) {
    dtCrowd& crowd = *_dt->crowd;
    const int idx = agent._crowdIndex;
    const dtCrowdAgent* ag = crowd.getAgent(idx);
    const float r = ag->params.radius;
    const Vec3 home = agent._pathEnd;
    const Vec3 destination = agent._destination;
    const bool pushed = Distance2D(ag->npos, &home.x) > r;
    if (!pushed && !agent._crowdedOut) {
        return;
    }
    const float own = Distance2D(ag->npos, &destination.x);
    bool destinationClear = true;
    bool homeClear = true;
    bool blocked = false;  // pressed against someone nearer the destination
    for (int j = 0; j < ag->nneis; ++j) {
        const dtCrowdAgent* other = crowd.getAgent(ag->neis[j].idx);
        const float reach = r + other->params.radius;
        destinationClear = destinationClear && Distance2D(other->npos, &destination.x) >= reach;
        homeClear = homeClear && Distance2D(other->npos, &home.x) >= reach;
        blocked = blocked || (Distance2D(other->npos, ag->npos) <= reach + TouchSlack &&
                              Distance2D(other->npos, &destination.x) < own);
    }
    // Pushed off: back to the destination when that is free now, else to where it stood. Crowded
    // out short of it: on to the destination once it is free and nobody stands in the way.
    Vec3 target;
    if (destinationClear && (pushed || !blocked)) {
        target = destination;
    } else if (pushed && homeClear) {
        target = home;
    } else {
        return;
    }
    dtPolyRef ref = 0;
    Vec3 p;
    if (_dt->Nearest(target, DestinationReach, ref, p) && crowd.requestMoveTarget(idx, ref, &p.x)) {
        agent._pathEnd = p;
        agent._motion = NavMeshAgent::Motion::Pending;
        ResetHeadway(agent);
    }
}

}  // namespace VellmoorApp::Host
