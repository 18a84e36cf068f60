#include "entities/Unit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/UnitDef.h"
#include "entities/Visuals.h"
#include "entities/Worker.h"
#include "host/core/Log.h"
#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMesh.h"
#include "host/physics/Rigidbody.h"

namespace VellmoorApp::Rts {

namespace {

// How far from the requested point each operation looks for walkable ground.
constexpr float SpawnSampleRadius = 6.f;
constexpr float MoveSampleRadius = 4.f;
constexpr float WarpSampleRadius = 3.f;

// Agent settings shared by every unit type.
constexpr float AgentAcceleration = 30.f;
constexpr float AgentAngularSpeed = 720.f;  // degrees per second
constexpr float AgentMaxRadius = 0.5f;      // the surface is baked for agents of this radius
constexpr float AgentHeight = 1.8f;
constexpr float AgentStoppingDistance = 0.05f;
// Lower goes first: workers give way to everyone else.
constexpr int WorkerAvoidancePriority = 60;
constexpr int UnitAvoidancePriority = 50;
// Slack on top of the stopping distance before a unit counts as still walking.
constexpr float ArrivalSlack = 0.1f;

constexpr float RingMargin = 0.4f;  // beyond the unit's radius

}  // namespace

Host::Ref<Unit> Unit::Spawn(std::shared_ptr<UnitDef> def, std::shared_ptr<PlayerState> owner,
                            Vec3 position) {
    Host::Scene& scene = GameWorld::Current()->GetScene();
    const std::optional<Vec3> ground =
        Host::NavMesh::SamplePosition(scene, position, SpawnSampleRadius);
    if (!ground) {
        Host::Log::Warning("Cannot spawn " + def->displayName + ": no NavMesh near " +
                           Host::ToString(position));
        return {};
    }
    // Placed before the agent exists, so it joins the surface where the unit stands.
    std::string name = def->displayName;
    const auto init = [&](Unit& unit) { unit.Init(std::move(def), std::move(owner)); };
    if (def->isWorker) {
        return Make<Worker>(std::move(name), *ground, init);
    }
    return Make<Unit>(std::move(name), *ground, init);
}

void Unit::Init(std::shared_ptr<UnitDef> def, std::shared_ptr<PlayerState> owner) {
    _def = std::move(def);
    SetOwner(std::move(owner));
    _agent = GetComponent<Host::NavMeshAgent>();

    if (Host::NavMeshAgent* agent = _agent.Get()) {
        agent->SetSpeed(_def->moveSpeed);
        agent->SetAcceleration(AgentAcceleration);
        agent->SetAngularSpeed(AgentAngularSpeed);
        agent->SetRadius(std::min(_def->radius, AgentMaxRadius));
        agent->SetHeight(AgentHeight);
        agent->SetStoppingDistance(AgentStoppingDistance);
        agent->SetAutoBraking(true);
        agent->SetAvoidancePriority(_def->isWorker ? WorkerAvoidancePriority
                                                   : UnitAvoidancePriority);
    }

    Host::Ref<Host::Rigidbody> body = GetObject().AddComponent<Host::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);

    // The body keeps its primitive's collider: it is what picking hits.
    Visuals::Primitive(_def->shape, GetTransform(), "Body", {0.f, _def->visualSize.y * 0.5f, 0.f},
                       Visuals::BodyScale(_def->shape, _def->visualSize), _def->color, true);

    RegisterEntity(_def->radius + RingMargin);
    OnInitialized();
}

std::string Unit::DisplayName() const {
    return _def ? _def->displayName : "Unit";
}

Vec2 Unit::FootprintHalfSize() const {
    if (!_def) {
        return {0.4f, 0.4f};
    }
    return {_def->radius, _def->radius};
}

std::string Unit::StatusText() const {
    return IsMoving() ? "Moving" : "Idle";
}

bool Unit::IsMoving() const {
    const Host::NavMeshAgent* agent = _agent.Get();
    if (!agent || !agent->IsOnNavMesh()) {
        return false;
    }
    if (agent->PathPending()) {
        return true;
    }
    // NaN compares false (not moving); infinity, an unknown distance, counts as moving.
    const float arrival = agent->StoppingDistance() + ArrivalSlack;
    return agent->RemainingDistanceUpTo(arrival) > arrival;
}

void Unit::OrderMove(Vec3 point) {
    CancelOrders();
    MoveTo(point);
}

void Unit::CancelOrders() {
    StopAgent();
}

bool Unit::MoveTo(Vec3 point) {
    Host::NavMeshAgent* agent = _agent.Get();
    if (!agent || !agent->IsOnNavMesh()) {
        return false;
    }
    const std::optional<Vec3> target =
        Host::NavMesh::SamplePosition(GetScene(), point, MoveSampleRadius);
    if (!target) {
        return false;
    }
    agent->SetStopped(false);
    return agent->SetDestination(*target);
}

void Unit::StopAgent() {
    Host::NavMeshAgent* agent = _agent.Get();
    if (agent && agent->IsOnNavMesh()) {
        agent->ResetPath();
    }
}

void Unit::WarpTo(Vec3 point) {
    Host::NavMeshAgent* agent = _agent.Get();
    if (!agent) {
        return;
    }
    if (std::optional<Vec3> target =
            Host::NavMesh::SamplePosition(GetScene(), point, WarpSampleRadius)) {
        agent->Warp(*target);
    }
}

}  // namespace VellmoorApp::Rts
