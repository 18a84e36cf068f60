/*
 * Lets an object walk the surface by handing the work to the scene's Navigation system, which is
 * looked up again on each call. The component's life cycle registers, joins, leaves and
 * unregisters the agent. Setters store a value here first and then have Navigation read it from
 * the agent. Without a Navigation, commands fail or do nothing and queries give false or zero.
 */
#include "host/navigation/NavMeshAgent.h"

#include <algorithm>

#include "host/core/Scene.h"
#include "host/navigation/Navigation.h"

namespace VellmoorApp::Host {

namespace {

Navigation* NavigationOf(const Component& c) {
    return c.GetScene().FindSystem<Navigation>();
}

}  // namespace

void NavMeshAgent::OnCreate() {
    GetScene().System<Navigation>().AddAgent(*this);
}

void NavMeshAgent::OnEnable() {
    // Being enabled is not enough: under an inactive object the agent stays off the surface.
    if (Navigation* nav = NavigationOf(*this); nav && GetObject().ActiveInHierarchy()) {
        nav->Join(*this, GetTransform().Position());
    }
}

void NavMeshAgent::OnDisable() {
    if (Navigation* nav = NavigationOf(*this)) {
        nav->Leave(*this);
    }
}

void NavMeshAgent::OnDestroy() {
    if (Navigation* nav = NavigationOf(*this)) {
        nav->RemoveAgent(*this);
    }
    // Reset even when no Navigation is found, so PathPending and HasPath read false from here on.
    _crowdIndex = -1;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    Navigation* nav = NavigationOf(*this);
    return nav && nav->SetDestination(*this, target);
}

bool NavMeshAgent::Warp(Vec3 position) {
    Navigation* nav = NavigationOf(*this);
    return nav && nav->Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
    if (Navigation* nav = NavigationOf(*this)) {
        nav->ResetPath(*this);
    }
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Stored before the call, since ApplyParameters passes the agent and not the new value.
    _stopped = stopped;
    ApplyParameters();
}

void NavMeshAgent::SetSpeed(float v) {
    _speed = std::max(v, 0.f);
    ApplyParameters();
}

void NavMeshAgent::SetAcceleration(float v) {
    _acceleration = std::max(v, 0.f);
    ApplyParameters();
}

void NavMeshAgent::SetRadius(float v) {
    _radius = std::max(v, 0.f);
    ApplyParameters();
}

void NavMeshAgent::SetHeight(float v) {
    _height = std::max(v, 0.f);
    ApplyParameters();
}

void NavMeshAgent::SetAvoidancePriority(int v) {
    // Out-of-range values are pulled in: 120 becomes 99 and -5 becomes 0.
    _avoidancePriority = std::clamp(v, 0, 99);
    ApplyParameters();
}

void NavMeshAgent::SetAutoBraking(bool v) {
    _autoBraking = v;
}

float NavMeshAgent::RemainingDistance() const {
    const Navigation* nav = NavigationOf(*this);
    return nav ? nav->RemainingDistance(*this) : 0.f;
}

float NavMeshAgent::RemainingDistanceUpTo(float threshold) const {
    const Navigation* nav = NavigationOf(*this);
    return nav ? nav->RemainingDistanceUpTo(*this, threshold) : 0.f;
}

bool NavMeshAgent::PathPending() const {
    // The motion state counts only while the agent holds a crowd index.
    return _crowdIndex >= 0 && _motion == Motion::Pending;
}

bool NavMeshAgent::HasPath() const {
    return _crowdIndex >= 0 && (_motion == Motion::Walking || _motion == Motion::Final);
}

bool NavMeshAgent::IsOnNavMesh() const {
    const Navigation* nav = NavigationOf(*this);
    return nav && nav->IsOnSurface(*this);
}

Vec3 NavMeshAgent::Velocity() const {
    const Navigation* nav = NavigationOf(*this);
    return nav ? nav->Velocity(*this) : Vec3(0.f);
}

void NavMeshAgent::ApplyParameters() {
    if (Navigation* nav = NavigationOf(*this)) {
        nav->UpdateParameters(*this);
    }
}

}  // namespace VellmoorApp::Host
