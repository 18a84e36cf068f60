#include "entities/Worker.h"

#include <cfloat>

#include <glm/geometric.hpp>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Visuals.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/render/MeshRenderer.h"
#include "orders/Placement.h"

namespace VellmoorApp::Rts {

namespace {

constexpr Rgba MarkerColor{1.f, 1.f, 1.f, 1.f};
constexpr Rgba MineralsCargoColor{0.5f, 0.8f, 1.f, 1.f};
constexpr Rgba GasCargoColor{0.4f, 1.f, 0.5f, 1.f};

// A replacement node must lie strictly nearer than this.
constexpr float NodeSearchRadius = 20.f;
// How far outside a footprint the worker aims when it walks up to it.
constexpr float ApproachOffset = 0.8f;
// A build site counts as reached a little farther out than a node or a depot.
constexpr float BuildRangeBonus = 0.3f;
// Minimum time between two re-paths of one approach, and how many it may make before giving up.
constexpr float RepathSeconds = 0.4f;
constexpr int MaxRepaths = 5;
// A path counts as walked out once this little of it is left beyond the stopping distance.
constexpr float PathEndSlack = 0.05f;

void PostMessage(std::string_view message) {
    if (Host::Ref<GameWorld> world = GameWorld::Current()) {
        world->Post(message);
    }
}

bool Usable(const ResourceNode* node) {
    return node != nullptr && node->CanBeGathered();
}

}  // namespace

void Worker::OrderGather(const Host::Ref<ResourceNode>& node) {
    if (!NodeUsable(node)) {
        return;
    }
    if (_carried >= 1 && _carriedType == node->Type()) {
        CancelOrders();
        _node = node;
        _gatherType = node->Type();
        BeginReturn();
        return;
    }
    _carried = 0;  // a load of the other kind is lost
    CancelOrders();
    _node = node;
    _state = State::ToNode;
    _gatherType = node->Type();
    BeginApproach(*node->GatherPoint());
}

void Worker::OrderBuild(std::shared_ptr<BuildingDef> def, Vec3 position,
                        Host::Ref<ResourceNode> geyser) {
    if (!def) {
        return;  // nothing to build and nothing paid for
    }
    CancelOrders();
    const RectFootprint site({position.x, position.z}, {def->size.x / 2.f, def->size.z / 2.f});
    _pending = PendingBuild{std::move(def), position, std::move(geyser), site};
    _state = State::ToBuild;
    BeginApproach(_pending->Site);
}

void Worker::CancelOrders() {
    StopAgent();
    if (_pending) {
        if (const auto& owner = Owner()) {
            owner->Refund(_pending->Def->mineralCost, _pending->Def->gasCost);
        }
        _pending.reset();
    }
    _node.Reset();
    _depot.Reset();
    _state = State::Idle;
}

bool Worker::IsIdle() const {
    return _state == State::Idle && !IsMoving();
}

std::string Worker::StatusText() const {
    switch (_state) {
        case State::ToNode:
        case State::Gathering:
            return _gatherType == ResourceType::Gas ? "Harvesting gas" : "Mining minerals";
        case State::Returning:
            return "Returning cargo";
        case State::ToBuild:
            return "Going to build " + _pending->Def->displayName;
        case State::Idle:
            break;
    }
    return Unit::StatusText();
}

void Worker::OnInitialized() {
    const float top = Def() ? Def()->visualSize.y : 1.f;
    _carryMarker =
        Visuals::Primitive(PrimitiveKind::Cube, GetTransform(), "Cargo", {0.f, top + 0.25f, 0.f},
                           {0.35f, 0.35f, 0.35f}, MarkerColor, false);
    _carryMarker->SetActive(false);
}

void Worker::Update() {
    if (!InItsWorld()) {
        return;
    }
    switch (_state) {
        case State::ToNode:
            UpdateToNode();
            break;
        case State::Gathering:
            UpdateGathering();
            break;
        case State::Returning:
            UpdateReturning();
            break;
        case State::ToBuild:
            UpdateToBuild();
            break;
        case State::Idle:
            break;
    }
    if (Host::Object* marker = _carryMarker.Get()) {
        marker->SetActive(_carried > 0);
    }
}

void Worker::UpdateToNode() {
    if (!NodeUsable(_node)) {
        _node = FindNearbyNode(_gatherType, GetTransform().Position());
        if (!_node) {
            GoIdle();
            return;
        }
        BeginApproach(*_node->GatherPoint());
    }
    // The gather point is read anew: a refinery may have been placed on the geyser meanwhile.
    switch (Approach(*_node->GatherPoint(), Def()->interactRange)) {
        case ApproachResult::Failed:
            GoIdle();
            break;
        case ApproachResult::Arrived:
            _state = State::Gathering;
            _gatherTimer = Def()->gatherSeconds;
            break;
        case ApproachResult::Moving:
            break;
    }
}

void Worker::UpdateGathering() {
    _gatherTimer -= GetScene().GetTime().DeltaTime();
    if (_gatherTimer > 0.f) {
        return;
    }
    if (!NodeUsable(_node)) {
        // The load comes from the replacement at once, wherever the worker stands.
        _node = FindNearbyNode(_gatherType, GetTransform().Position());
        if (!_node) {
            GoIdle();
            return;
        }
    }
    // Read the kind first: taking the last minerals destroys the patch.
    const ResourceType kind = _node->Type();
    const int take =
        _node->Extract(kind == ResourceType::Gas ? Def()->carryGas : Def()->carryMinerals);
    _carried = take;
    _carriedType = kind;
    if (take <= 0) {
        GoIdle();
        return;
    }
    if (Host::Object* marker = _carryMarker.Get()) {
        if (auto renderer = marker->GetComponent<Host::MeshRenderer>()) {
            if (Host::Ref<GameWorld> world = GameWorld::Current()) {
                renderer->SetSharedMaterial(world->GetMaterial(
                    kind == ResourceType::Gas ? GasCargoColor : MineralsCargoColor));
            }
        }
    }
    BeginReturn();
}

void Worker::UpdateReturning() {
    if (!_depot || !_depot->IsComplete()) {
        _depot = FindDepot();
        if (!_depot) {
            PostMessage("No Main Base to return resources to");
            GoIdle();
            return;
        }
        BeginApproach(*_depot);
    }
    switch (Approach(*_depot, Def()->interactRange)) {
        case ApproachResult::Moving:
            return;
        case ApproachResult::Failed:
            GoIdle();  // the cargo stays with the worker
            return;
        case ApproachResult::Arrived:
            break;
    }
    if (const auto& owner = Owner()) {
        owner->Add(_carriedType, _carried);
    }
    _carried = 0;
    // The old node is preferred while it lasts, even when another lies nearer.
    if (!NodeUsable(_node)) {
        _node = FindNearbyNode(_gatherType, GetTransform().Position());
    }
    if (_node) {
        _state = State::ToNode;
        BeginApproach(*_node->GatherPoint());
    } else {
        GoIdle();
    }
}

void Worker::UpdateToBuild() {
    switch (Approach(_pending->Site, Def()->interactRange + BuildRangeBonus)) {
        case ApproachResult::Failed:
            CancelOrders();  // refunds the cost and stops
            PostMessage("Can't reach the build site");
            break;
        case ApproachResult::Arrived:
            TryPlace(std::move(*_pending));
            break;
        case ApproachResult::Moving:
            break;
    }
}

void Worker::TryPlace(PendingBuild pending) {
    _pending.reset();
    // Only registered entities count at the command, so the site may have filled up meanwhile.
    if (std::optional<std::string> message =
            Placement::Check(*pending.Def, pending.Position, pending.Geyser)) {
        if (const auto& owner = Owner()) {
            owner->Refund(pending.Def->mineralCost, pending.Def->gasCost);
        }
        PostMessage(*message);
    } else {
        Building::Place(pending.Def, Owner(), pending.Position, pending.Geyser, false);
    }
    GoIdle();
}

void Worker::GoIdle() {
    _state = State::Idle;
    StopAgent();
}

void Worker::BeginReturn() {
    _depot = FindDepot();
    if (!_depot) {
        PostMessage("No Main Base to return resources to");
        GoIdle();  // the cargo stays with the worker
        return;
    }
    _state = State::Returning;
    BeginApproach(*_depot);
}

void Worker::BeginApproach(const IFootprint& target) {
    _repathTimer = 0.f;
    _repathFails = 0;
    MoveTo(FootprintExtensions::ApproachPoint(target, GetTransform().Position(), ApproachOffset));
}

Worker::ApproachResult Worker::Approach(const IFootprint& target, float range) {
    const Vec3 position = GetTransform().Position();
    if (FootprintExtensions::DistanceTo(target, position) <= range) {
        StopAgent();
        return ApproachResult::Arrived;
    }
    _repathTimer -= GetScene().GetTime().DeltaTime();
    if (const Host::NavMeshAgent* agent = Agent()) {
        if (agent->PathPending()) {
            return ApproachResult::Moving;
        }
        // Negated so that a remaining distance that is not a number also keeps walking.
        const float endSlack = agent->StoppingDistance() + PathEndSlack;
        if (agent->HasPath() && !(agent->RemainingDistanceUpTo(endSlack) <= endSlack)) {
            return ApproachResult::Moving;
        }
    }
    // The walk has ended short of the target (or never started): try again, within limits.
    if (_repathTimer > 0.f) {
        return ApproachResult::Moving;
    }
    _repathTimer = RepathSeconds;
    _repathFails += 1;
    if (_repathFails > MaxRepaths) {
        return ApproachResult::Failed;
    }
    MoveTo(FootprintExtensions::ApproachPoint(target, position, ApproachOffset));
    return ApproachResult::Moving;
}

bool Worker::NodeUsable(const Host::Ref<ResourceNode>& node) {
    return Usable(node.Get());
}

Host::Ref<ResourceNode> Worker::FindNearbyNode(ResourceType type, Vec3 around) const {
    Host::Ref<GameWorld> world = GameWorld::Current();
    if (!world) {
        return {};
    }
    float best = NodeSearchRadius;
    const Host::Ref<ResourceNode>* result = nullptr;
    const EntityList<ResourceNode> nodes = world->EntitiesOf<ResourceNode>();  // holds result
    for (const Host::Ref<ResourceNode>& entry : nodes) {
        const ResourceNode* node = entry.Get();
        if (!Usable(node) || node->Type() != type) {
            continue;
        }
        const float d = glm::distance(node->GetTransform().Position(), around);
        if (d < best) {
            best = d;
            result = &entry;
        }
    }
    return result ? *result : Host::Ref<ResourceNode>();
}

Host::Ref<Building> Worker::FindDepot() const {
    Host::Ref<GameWorld> world = GameWorld::Current();
    if (!world) {
        return {};
    }
    const Vec3 position = GetTransform().Position();
    float best = FLT_MAX;
    const Host::Ref<Building>* result = nullptr;
    // Only the buildings: every delivery asks, so walking every unit would grow with the square
    // of the number of workers.
    const EntityList<Building> buildings = world->EntitiesOf<Building>();  // holds result
    for (const Host::Ref<Building>& entry : buildings) {
        const Building* building = entry.Get();
        if (building == nullptr || building->Owner() != Owner() || !building->IsComplete() ||
            !building->Def() || !building->Def()->isTownHall) {
            continue;
        }
        const float d = FootprintExtensions::DistanceTo(*building, position);
        if (d < best) {
            best = d;
            result = &entry;
        }
    }
    return result ? *result : Host::Ref<Building>();
}

}  // namespace VellmoorApp::Rts
