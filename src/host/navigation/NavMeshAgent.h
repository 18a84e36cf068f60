#pragma once
// A path-following agent on the scene's walkable surface (a crowd agent). It joins the surface at
// its object's position as soon as a surface is baked and the object stands within
// Navigation::JoinReach of walkable ground (when added, when enabled, or at a later navigation
// step); from then on the navigation step moves the object's transform and turns it about Y
// toward its motion at the angular speed. Place the object before adding the agent; once on the
// surface, move it with Warp. A disabled agent, or one on an inactive object, leaves the surface.
//
// Path state, as the queries report it (P = PathPending, H = HasPath, R = RemainingDistance):
//   no destination (new, after ResetPath or Warp)   P false  H false  R 0
//   path being computed                              P true   H false  R infinity
//   walking its path                                 P false  H true   R straight-path length left
//   arrived (within the stopping distance)           P false  H false  R 0
//   no path could be found                           P false  H false  R infinity
// The agent arrives when its distance to the path's end is within StoppingDistance() + 0.01,
// whatever its speed; with auto-braking it decelerates at its acceleration so as to stop there.
// When the destination cannot be reached the path ends at the nearest reachable point; when an
// obstacle carves the destination away, the agent heads for the nearest open ground (within
// Navigation::RetargetReach of it).
//
// Crowds: an agent that stands (no destination, arrived, none reachable, or stopped) gives way:
// walkers do not steer around it but walk into it, and the crowd pushes it aside. An agent that
// hardly moves for a while (stalled, see Navigation::StallWindow) walks on without avoiding
// anyone; stalled for longer within Navigation::CrowdedReach of its end, pressed against an agent
// nearer that end that stands or is stalled too, it is crowded out and arrives where it is. An
// arrived agent pushed more than its radius off the ground it stopped on walks back: to its
// destination when nobody covers that, else to that ground when free; one crowded out goes on
// to its destination once nobody covers it and nobody nearer it presses against the agent.
//
// Avoidance priority: an agent all of whose walking neighbours have a strictly higher number
// (lower precedence) walks its line without avoiding them and they steer around it; agents of
// equal precedence avoid each other. A stopped agent, and one on its final straight to the end,
// avoid nobody.
#include <limits>

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace VellmoorApp::Host {

class NavMeshAgent final : public Component {
public:
    // Answers whether the destination was taken: false when off the surface or when no walkable
    // point lies within Navigation::DestinationReach of target. The destination is that point.
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return _destination; }
    // Jumps to the walkable point nearest position (within Navigation::JoinReach), joining the
    // surface when not on it yet, and drops the path; answers false (and stays) when there is no
    // such point, no surface, or the agent is disabled.
    bool Warp(Vec3 position);
    // Drops the path; the agent slows to a stop.
    void ResetPath();
    // A stopped agent keeps its path but stands (slowing at its acceleration) until un-stopped.
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped);

    float Speed() const { return _speed; }  // units per second
    void SetSpeed(float v);
    float AngularSpeed() const { return _angularSpeed; }  // degrees per second; 0: never turns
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
    void SetStoppingDistance(float v) { _stoppingDistance = v < 0.f ? 0.f : v; }

    // Along the path to the destination; see the table above.
    float RemainingDistance() const;
    // For comparing the remaining distance with threshold, cheaply: RemainingDistance() when it
    // is near threshold or below; otherwise maybe a lower bound (the straight line to the path's
    // end) that is itself above threshold, so that every comparison with threshold comes out as
    // with RemainingDistance(). Spares walking agents the path query while they are far.
    float RemainingDistanceUpTo(float threshold) const;
    bool PathPending() const;
    bool HasPath() const;
    bool IsOnNavMesh() const;
    Vec3 Velocity() const;

    // Implementation handle (index into the crowd), -1 while not on the surface.
    int CrowdIndex() const { return _crowdIndex; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Navigation;
    enum class Motion : unsigned char { Idle, Pending, Walking, Final, Arrived, Failed };
    void ApplyParameters();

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
    int _navigationSlot = -1;  // in Navigation's agent list
    Motion _motion = Motion::Idle;
    Vec3 _pathEnd{0.f};  // where the path being walked ends (the destination, or short of it)
    // Headway over the current window (Navigation::StallWindow): the way the agent wanted to go
    // and the way it made toward it.
    float _windowClock = 0.f;
    float _wantedWay = 0.f;
    float _madeWay = 0.f;
    int _stalls = 0;           // windows in a row that fell short, counted as each one closes
    bool _stalled = false;     // the window that just closed fell short of the headway wanted
    float _pushing = 0.f;      // seconds left walking without avoidance after a stall
    bool _crowdedOut = false;  // arrived short of the destination, crowded out by others
};

}  // namespace VellmoorApp::Host
