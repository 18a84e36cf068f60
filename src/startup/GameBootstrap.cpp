#include "startup/GameBootstrap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include <glm/trigonometric.hpp>

#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/RaceDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/render/Camera.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Primitive.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/InputController.h"
#include "input/RtsCamera.h"
#include "orders/Placement.h"

namespace VellmoorApp::Rts {

namespace {

// The mineral arc: patches this far from the base, from 155 to 295 degrees (measured from +X
// toward +Z), so it is centred on 225 degrees, on the base's side away from the map centre.
constexpr float PatchDistance = 8.5f;
constexpr float ArcStartDeg = 155.f;
constexpr float ArcSpanDeg = 140.f;
// The geysers flank the side of the base that faces the map centre.
constexpr Vec3 GeyserOffsets[] = {{11.f, 0.f, -3.f}, {-3.f, 0.f, 11.f}};
// Starting workers appear within this much of the spawn point on X and on Z.
constexpr float SpawnJitter = 0.6f;
// The starting workers spawn beside the main base, on ground at most this far from it.
constexpr float BaseGroundReach = 6.f;

// The first unit type the race can field (its workers, or trained by its town hall or by what
// its workers build) whose body shape is not a primitive; nullptr when there is none.
const UnitDef* UnitWithoutPrimitiveShape(const RaceDef& race) {
    const auto bad = [](const std::shared_ptr<UnitDef>& unit) {
        return unit && !Host::Mesh::Has(unit->shape);
    };
    if (bad(race.worker)) {
        return race.worker.get();
    }
    const auto producedBy = [&](const std::shared_ptr<BuildingDef>& building) -> const UnitDef* {
        if (building) {
            for (const std::shared_ptr<UnitDef>& unit : building->produces) {
                if (bad(unit)) {
                    return unit.get();
                }
            }
        }
        return nullptr;
    };
    if (const UnitDef* unit = producedBy(race.townHall)) {
        return unit;
    }
    for (const std::shared_ptr<BuildingDef>& building : race.workerBuilds) {
        if (const UnitDef* unit = producedBy(building)) {
            return unit;
        }
    }
    return nullptr;
}

// What a configuration lacks for a match to be built from it, or asks beyond what the host can
// hold; the first problem found, or nothing. Building stops before anything is made, so no
// half-built world is left behind.
std::optional<std::string> ConfigProblem(const GameConfig* config) {
    if (config == nullptr) {
        return "GameBootstrap: config is not assigned.";
    }
    const RaceDef* race = config->playerRace.get();
    if (race == nullptr) {
        return "GameBootstrap: config has no player race.";
    }
    if (!race->townHall) {
        return "GameBootstrap: race has no town hall.";
    }
    // Placed without the site rule, so its rule on sizes is applied here.
    if (!Placement::HasRealSize(*race->townHall)) {
        return "GameBootstrap: the town hall has no real size.";
    }
    if (!race->worker && race->startingWorkers > 0) {
        return "GameBootstrap: race has no worker type.";
    }
    // A body drawn with a shape the renderer does not have would draw nothing.
    if (const UnitDef* unit = UnitWithoutPrimitiveShape(*race)) {
        return "GameBootstrap: the unit type \"" + unit->Name() + "\" has no primitive shape.";
    }
    // The ground is baked at the surface's default settings.
    const Vec2 size = config->mapSize;
    if (!(size.x > 0.f && size.y > 0.f && std::isfinite(size.x) && std::isfinite(size.y))) {
        return "GameBootstrap: map size must be finite and above 0.";
    }
    // Whole units, a little inside the surface's own limit, so that rounding never has the
    // bake refuse a size allowed here.
    const float widest = std::floor(Host::NavMeshSurface::MaxExtent({}));
    if (size.x > widest || size.y > widest) {
        return "GameBootstrap: map size is too large for the navigation surface (at most " +
               std::to_string(static_cast<int>(widest)) + " on a side).";
    }
    const int agents = Host::NavMesh::AgentCapacity();
    if (race->startingWorkers > agents) {
        return "GameBootstrap: more starting workers than the navigation holds agents (at most " +
               std::to_string(agents) + ").";
    }
    // Besides the patches, each geyser carves a box, and so does the main base: several if it is
    // wider than a tile, though only its part on the map carves.
    const Vec3 base = race->townHall->size;
    const int baseBoxes = Host::NavMeshSurface::ObstacleBoxes(
        {std::min(std::abs(base.x), size.x), std::min(std::abs(base.z), size.y)}, {});
    const int patches =
        Host::NavMesh::ObstacleCapacity() - static_cast<int>(std::size(GeyserOffsets)) - baseBoxes;
    if (config->mineralPatchCount > patches) {
        return "GameBootstrap: more mineral patches than the navigation can carve (at most " +
               std::to_string(patches) + ").";
    }
    return std::nullopt;
}

}  // namespace

void GameBootstrap::Start() {
    if (!autoBuild) {
        return;  // the configuration is not even looked at
    }
    Build();
}

void GameBootstrap::Build() {
    if (_world) {
        // A second match over the first would leave the first world and its entities behind.
        Host::Log::Error("GameBootstrap: a match is already built; Build is refused.");
        return;
    }
    if (std::optional<std::string> problem = ConfigProblem(config.get())) {
        Host::Log::Error(*problem);
        return;
    }
    _world = GameWorld::Create(GetScene(), config);
    if (!BuildGround() ||
        !Host::NavMesh::SamplePosition(GetScene(), BasePosition, BaseGroundReach)) {
        // No worker could spawn (a map too small to reach the base, or a failed bake): take
        // back what was made and stop.
        Host::Log::Error("GameBootstrap: the ground has no walkable surface at the main base.");
        GetScene().Destroy(_world->GetObject());
        _world.Reset();
        return;
    }

    auto player = std::make_shared<PlayerState>(config->playerRace);
    _world->SetPlayer(player);

    _mainBase = Building::Place(config->playerRace->townHall, player, BasePosition, nullptr, true);

    const std::vector<Host::Ref<ResourceNode>> patches = BuildResources();
    SpawnStartingWorkers(player, patches);

    if (createUi) {
        BuildUi();
    }
}

void GameBootstrap::OnDestroy() {
    if (!_world) {
        return;
    }
    _world->DestroyAllEntities();
    // The ground goes with the world's object; the world then drops its materials and Current.
    GetScene().Destroy(_world->GetObject());
}

bool GameBootstrap::BuildGround() {
    Host::Scene& scene = GetScene();
    Host::Ref<Host::Object> ground = Host::Primitive::Create(scene, PrimitiveKind::Cube);
    ground->SetName("Ground");
    Host::Transform& t = ground->GetTransform();
    t.SetParent(&_world->GetTransform(), false);
    // Top face at y = 0 over exactly the map rectangle.
    t.SetLocalPosition({0.f, -0.5f, 0.f});
    t.SetLocalScale({config->mapSize.x, 1.f, config->mapSize.y});
    if (auto renderer = ground->GetComponent<Host::MeshRenderer>()) {
        renderer->SetSharedMaterial(_world->GetMaterial(config->groundColor));
    }
    // Baked from the ground alone; buildings carve their footprints out of it afterwards.
    Host::Ref<Host::NavMeshSurface> surface = ground->AddComponent<Host::NavMeshSurface>();
    if (!surface->Bake()) {
        return false;
    }
    _world->SetSurface(surface);
    return true;
}

std::vector<Host::Ref<ResourceNode>> GameBootstrap::BuildResources() {
    const int count = config->mineralPatchCount;
    const int n = count >= 2 ? count : 1;
    std::vector<Host::Ref<ResourceNode>> patches;
    patches.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = count >= 2 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
        const float a = glm::radians(ArcStartDeg + ArcSpanDeg * t);
        const Vec3 position =
            BasePosition + Vec3(PatchDistance * std::cos(a), 0.f, PatchDistance * std::sin(a));
        patches.push_back(
            ResourceNode::Create(ResourceType::Minerals, position, config->mineralPerPatch));
    }
    for (const Vec3& offset : GeyserOffsets) {
        ResourceNode::Create(ResourceType::Gas, BasePosition + offset, config->gasPerGeyser);
    }
    return patches;
}

void GameBootstrap::SpawnStartingWorkers(const std::shared_ptr<PlayerState>& player,
                                         const std::vector<Host::Ref<ResourceNode>>& patches) {
    const std::shared_ptr<RaceDef> race = config->playerRace;
    Host::Random& random = GetScene().GetRandom();
    for (int i = 0; i < race->startingWorkers; ++i) {
        const float jx = random.Range(-SpawnJitter, SpawnJitter);
        const float jz = random.Range(-SpawnJitter, SpawnJitter);
        const Vec3 p = _mainBase->FindSpawnPoint();
        Host::Ref<Unit> unit = Unit::Spawn(race->worker, player, {p.x + jx, p.y, p.z + jz});
        if (!unit) {
            continue;  // warned by Spawn; its patch stays one worker short
        }
        player->UseSupply(race->worker->supplyCost);
        if (!config->autoStartMining || patches.empty()) {
            continue;
        }
        if (Host::Ref<Worker> worker = unit.As<Worker>()) {
            worker->OrderGather(patches[static_cast<std::size_t>(i) % patches.size()]);
        }
    }
}

void GameBootstrap::BuildUi() {
    Host::Scene& scene = GetScene();
    scene.System<Host::Screen>().SetSleepTimeout(Host::SleepTimeout::NeverSleep);

    // The scene's main camera, or a new one with the host's defaults.
    Host::Ref<Host::Camera> camera = Host::Camera::Main(scene);
    if (!camera) {
        Host::Ref<Host::Object> object = scene.CreateObject("Main Camera");
        camera = object->AddComponent<Host::Camera>();
        object->SetTag(std::string(Host::Camera::MainCameraTag));
    }
    // A rig already on the camera keeps the settings the scene gave it.
    Host::Ref<RtsCamera> rig = camera->GetComponent<RtsCamera>();
    if (!rig) {
        rig = camera->GetObject().AddComponent<RtsCamera>();
    }
    rig->Init(_world->MapBounds(), BasePosition);

    // Each piece after the pieces it is handed.
    Host::Ref<BuildPlacer> placer = GetObject().AddComponent<BuildPlacer>();
    placer->Init(_world, rig);
    Host::Ref<Hud> hud = Hud::Create(_world, placer);
    Host::Ref<InputController> input = GetObject().AddComponent<InputController>();
    input->edgeScroll = edgeScroll;
    input->Init(_world, rig, hud, placer);
}

}  // namespace VellmoorApp::Rts
