#include "entities/Building.h"

#include <algorithm>
#include <cmath>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/UnitDef.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Visuals.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"
#include "host/render/MeshRenderer.h"

namespace VellmoorApp::Rts {

namespace {

// The lowest the visual gets: a site under construction still reads as a box on the ground.
constexpr float MinVisualFraction = 0.15f;
constexpr float ConstructingShade = 0.55f;
// How far beyond the units' own radius a new building keeps them, and how far it throws them.
constexpr float PushClearance = 0.3f;
constexpr float PushMargin = 0.4f;

// Tried in this order, turning away from the map centre on alternate sides.
constexpr float SpawnAngles[] = {0.f, 45.f, -45.f, 90.f, -90.f, 135.f, -135.f, 180.f};
constexpr float SpawnProbeDistance = 100.f;
constexpr float SpawnOffset = 1.2f;        // beyond the footprint
constexpr float SpawnSampleRadius = 0.8f;  // how far the walkable point may be from a candidate

float Clamp01(float v) {
    if (v < 0.f) {
        return 0.f;
    }
    if (v > 1.f) {
        return 1.f;
    }
    return v;
}

}  // namespace

Host::Ref<Building> Building::Place(std::shared_ptr<BuildingDef> def,
                                    std::shared_ptr<PlayerState> owner, Vec3 position,
                                    Host::Ref<ResourceNode> geyser, bool instant) {
    std::string name = def->displayName;
    return Make<Building>(std::move(name), {position.x, 0.f, position.z}, [&](Building& b) {
        b.Init(std::move(def), std::move(owner), std::move(geyser), instant);
    });
}

void Building::Init(std::shared_ptr<BuildingDef> def, std::shared_ptr<PlayerState> owner,
                    Host::Ref<ResourceNode> geyser, bool instant) {
    _def = std::move(def);
    SetOwner(std::move(owner));
    _linkedNode = geyser;

    const Vec3 size = _def->size;
    _doneColor = _def->color;
    _constructingColor = {_doneColor.r * ConstructingShade, _doneColor.g * ConstructingShade,
                          _doneColor.b * ConstructingShade, 1.f};

    // Collider and obstacle have full size from the start; only the visual grows.
    const Vec3 center{0.f, size.y * 0.5f, 0.f};
    Host::Ref<Host::BoxCollider> collider = GetObject().AddComponent<Host::BoxCollider>();
    collider->SetCenter(center);
    collider->SetSize(size);

    _visual = Visuals::Primitive(PrimitiveKind::Cube, GetTransform(), "Visual", Vec3(0.f), size,
                                 _def->color, false);
    _renderer = _visual->GetComponent<Host::MeshRenderer>();

    Host::Ref<Host::NavMeshObstacle> obstacle = GetObject().AddComponent<Host::NavMeshObstacle>();
    obstacle->SetCenter(center);
    obstacle->SetSize(size);
    obstacle->SetCarving(true);

    RegisterEntity(0.75f * std::max(size.x, size.z));
    PushUnitsOut();

    if (ResourceNode* node = geyser.Get()) {
        node->AttachRefinery(SelfAs<Building>());
    }

    if (instant) {
        _buildElapsed = _def->buildTime;
        Complete();
    } else {
        ApplyVisual();
    }
}

std::string Building::DisplayName() const {
    return _def ? _def->displayName : "Building";
}

Vec2 Building::FootprintHalfSize() const {
    if (!_def) {
        return {1.f, 1.f};
    }
    return {_def->size.x * 0.5f, _def->size.z * 0.5f};
}

void Building::Update() {
    if (!InItsWorld()) {
        return;
    }
    if (_isComplete) {
        UpdateProduction();
        return;
    }
    _buildElapsed += GetScene().GetTime().DeltaTime();
    // A build time of 0, below 0 or NaN means there is nothing to wait for.
    _progress01 = _def->buildTime > 0.f ? Clamp01(_buildElapsed / _def->buildTime) : 1.f;
    ApplyVisual();
    if (_progress01 >= 1.f) {
        Complete();
    }
}

void Building::PushUnitsOut() {
    // The registry's units, in its order: a building placed among thousands of other entities
    // need not look at each of them.
    for (const Host::Ref<Unit>& entry : GameWorld::Current()->EntitiesOf<Unit>()) {
        Unit* unit = entry.Get();
        if (!unit) {
            continue;
        }
        // The definition's radius, not the agent's (which is capped).
        const float r = unit->Def() ? unit->Def()->radius : unit->FootprintHalfSize().x;
        const Vec3 at = unit->GetTransform().Position();
        const float clearance = r + PushClearance;
        if (FootprintExtensions::DistanceTo(*this, at) < clearance) {
            unit->WarpTo(FootprintExtensions::ApproachPoint(*this, at, clearance + PushMargin));
        }
    }
}

void Building::ApplyVisual() {
    const float fraction = _progress01 < 0.f ? MinVisualFraction
                                             : MinVisualFraction + (1.f - MinVisualFraction) *
                                                                       std::min(_progress01, 1.f);
    const Vec3 size = _def->size;
    const float h = size.y * fraction;
    if (Host::Object* visual = _visual.Get()) {
        visual->GetTransform().SetLocalScale({size.x, h, size.z});
        visual->GetTransform().SetLocalPosition({0.f, h * 0.5f, 0.f});
    }
    Host::MeshRenderer* renderer = _renderer.Get();
    if (Host::Ref<GameWorld> world = GameWorld::Current(); renderer && world) {
        renderer->SetSharedMaterial(
            world->GetMaterial(_isComplete ? _doneColor : _constructingColor));
    }
}

void Building::Complete() {
    _isComplete = true;
    _progress01 = 1.f;
    ApplyVisual();
    if (_def->supplyProvided != 0 && Owner()) {
        Owner()->AddSupplyCap(_def->supplyProvided);
    }
}

std::optional<std::string> Building::TryEnqueue(const std::shared_ptr<UnitDef>& unit) {
    if (!_isComplete) {
        return "Still under construction";
    }
    // A missing unit is never produced, even when the list holds an empty entry.
    const auto& produces = _def->produces;
    if (!unit || std::find(produces.begin(), produces.end(), unit) == produces.end()) {
        return "This building can't produce that";
    }
    if (static_cast<long long>(_queue.size()) >= _def->maxQueue) {
        return "Queue is full";
    }
    if (!Owner()) {
        return "This building can't produce that";  // nobody to pay for it
    }
    PlayerState& owner = *Owner();
    if (std::optional<std::string> error = owner.AffordError(unit->mineralCost, unit->gasCost)) {
        return error;
    }
    // Free supply equal to the cost suffices.
    if (owner.SupplyFree() < unit->supplyCost) {
        return "Supply blocked: build a Supply Tower";
    }
    owner.TrySpend(unit->mineralCost, unit->gasCost);
    owner.UseSupply(unit->supplyCost);
    _queue.push_back(unit);
    return std::nullopt;
}

bool Building::CancelLast() {
    if (_queue.empty()) {
        return false;
    }
    const std::shared_ptr<UnitDef> last = std::move(_queue.back());
    _queue.pop_back();
    if (_queue.empty()) {
        _trainTimer = 0.f;  // the head itself went: the next entry starts afresh
    }
    Refund(*last);
    return true;
}

void Building::Refund(const UnitDef& unit) {
    if (PlayerState* owner = Owner().get()) {
        owner->Refund(unit.mineralCost, unit.gasCost);
        owner->ReleaseSupply(unit.supplyCost);
    }
}

float Building::TrainProgress01() const {
    if (_queue.empty() || !(_queue.front()->buildTime > 0.f)) {
        return 0.f;
    }
    return Clamp01(_trainTimer / _queue.front()->buildTime);
}

void Building::UpdateProduction() {
    if (_queue.empty()) {
        return;
    }
    const std::shared_ptr<UnitDef> head = _queue.front();
    _trainTimer += GetScene().GetTime().DeltaTime();
    if (_trainTimer < head->buildTime) {
        return;
    }
    // Time beyond the build time is dropped: the next entry starts from 0 next frame.
    _trainTimer = 0.f;
    _queue.erase(_queue.begin());

    Host::Random& random = GetScene().GetRandom();
    const float jx = random.Range(-0.4f, 0.4f);
    const float jz = random.Range(-0.4f, 0.4f);
    const Vec3 p = FindSpawnPoint();
    if (!Unit::Spawn(head, Owner(), {p.x + jx, p.y, p.z + jz})) {
        // Spawn has logged the reason; the player just gets the unit's price back.
        Refund(*head);
    }
}

Vec3 Building::FindSpawnPoint() const {
    const Vec3 p = GetTransform().Position();
    Vec3 dir{0.f, 0.f, -1.f};
    if (!(p.x * p.x + p.z * p.z < 1.f)) {
        // Toward the map centre; a building right on it faces -Z instead.
        dir = {-p.x, 0.f, -p.z};
        const float len = glm::length(dir);
        dir = len > 0.00001f ? dir / len : Vec3(0.f);
    }

    Host::Scene& scene = GetScene();
    for (const float degrees : SpawnAngles) {
        const float a = glm::radians(degrees);
        const float c = std::cos(a);
        const float s = std::sin(a);
        // A positive angle turns +Z toward +X.
        const Vec3 d{dir.x * c + dir.z * s, dir.y, -dir.x * s + dir.z * c};
        const Vec3 probe = p + d * SpawnProbeDistance;
        const Vec3 candidate = FootprintExtensions::ApproachPoint(*this, probe, SpawnOffset);
        if (std::optional<Vec3> hit =
                Host::NavMesh::SamplePosition(scene, candidate, SpawnSampleRadius)) {
            return *hit;
        }
    }
    // Nothing walkable beside the building: the spawn's own wider search takes it from here.
    return p + dir * (0.5f * std::max(_def->size.x, _def->size.z) + 2.f);
}

}  // namespace VellmoorApp::Rts
