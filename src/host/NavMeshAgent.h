#pragma once
// A path-following agent on the scene's walkable surface (a crowd agent). Joins the surface at
// its object's position at the first navigation step at which a surface is baked and the object
// stands within reach of it; from then on the navigation step moves the object's transform and
// turns it toward its motion at the angular speed.
#include <limits>

#include "host/Component.h"
#include "host/Math.h"

namespace VellmoorApp::Host {

class NavMeshAgent final : public Component {
public:
    // Answers whether the destination was taken (false when off the surface or unreachable).
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return _destination; }
    // Jumps to the walkable point at position; answers false when there is none nearby.
    bool Warp(Vec3 position);
    // Drops the path; the agent slows to a stop.
    void ResetPath();
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped);

    float Speed() const { return _speed; }  // units per second
    void SetSpeed(float v);
    float AngularSpeed() const { return _angularSpeed; }  // degrees per second
    void SetAngularSpeed(float v) { _angularSpeed = v; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float v);
    float Radius() const { return _radius; }
    void SetRadius(float v);
    float Height() const { return _height; }
    void SetHeight(float v);
    // Lower values take precedence in mutual avoidance (0..99).
    int AvoidancePriority() const { return _avoidancePriority; }
    void SetAvoidancePriority(int v);
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool v);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float v) { _stoppingDistance = v; }

    // Along the path to the destination; infinity while no path is known.
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    bool IsOnNavMesh() const;
    Vec3 Velocity() const;

    // Implementation handle (index into the crowd), -1 while not on the surface.
    int CrowdIndex() const { return _crowdIndex; }

protected:
    void OnDestroy() override;

private:
    friend class Navigation;
    Vec3 _destination{0.f};
    bool _stopped = false;
    float _speed = 3.5f;
    float _angularSpeed = 120.f;
    float _acceleration = 8.f;
    float _radius = 0.5f;
    float _height = 2.f;
    int _avoidancePriority = 50;
    bool _autoBraking = true;
    float _stoppingDistance = 0.f;
    int _crowdIndex = -1;
};

}  // namespace VellmoorApp::Host
