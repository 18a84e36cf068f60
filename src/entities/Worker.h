/*
 * Orders set _state, and Update turns that state into one step per frame: walk to a node, gather
 * until the timer runs out, carry the load to a depot and go back, or walk to a site and place a
 * building. The three walking states share one approach helper and its repath timer and counter.
 * _pending holds a paid build order while the worker walks to its site.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/RectFootprint.h"
#include "data/ResourceType.h"
#include "data/Types.h"
#include "entities/Unit.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Host {
class Object;
}

namespace VellmoorApp::Rts {

class BuildingDef;
class Building;
class IFootprint;
class ResourceNode;

// The unit that gathers and builds: a small state machine stepped once per frame.
class Worker final : public Unit {
public:
    enum class State : std::int32_t {
        Idle = 0,
        ToNode = 1,
        Gathering = 2,
        Returning = 3,
        ToBuild = 4
    };
    enum class ApproachResult : std::int32_t { Moving = 0, Arrived = 1, Failed = 2 };

    struct PendingBuild {
        std::shared_ptr<BuildingDef> Def;
        Vec3 Position{0.f};
        Host::Ref<ResourceNode> Geyser;
        // Taken on the ground plane from the order: a def 4 by 3 in x and z gives the half sizes
        // (2, 1.5) around Position.
        RectFootprint Site{Vec2(0.f), Vec2(0.f)};
    };

    // An unusable node leaves the current order untouched. A worker already carrying this kind
    // delivers that load first and then walks to the node.
    void OrderGather(const Host::Ref<ResourceNode>& node);
    // The caller has paid def's cost; from here on the worker refunds it when the order ends
    // without a building.
    void OrderBuild(std::shared_ptr<BuildingDef> def, Vec3 position,
                    Host::Ref<ResourceNode> geyser);
    void CancelOrders() override;

    int Carried() const { return _carried; }
    bool IsIdle() const;
    std::string StatusText() const override;
    State CurrentState() const { return _state; }
    ResourceType CarriedType() const { return _carriedType; }
    const Host::Ref<ResourceNode>& Node() const { return _node; }

protected:
    void OnInitialized() override;
    void Update() override;

private:
    void UpdateToNode();
    void UpdateGathering();
    void UpdateReturning();
    void UpdateToBuild();
    // Takes the order by value because it clears _pending before checking the site.
    void TryPlace(PendingBuild pending);
    void GoIdle();
    void BeginReturn();
    void BeginApproach(const IFootprint& target);
    // Polled each frame after BeginApproach has reset the timer and counter. A walk that ends
    // short is retried up to five times, at least 0.4 s apart; the sixth attempt answers Failed.
    ApproachResult Approach(const IFootprint& target, float range);
    static bool NodeUsable(const Host::Ref<ResourceNode>& node);
    Host::Ref<ResourceNode> FindNearbyNode(ResourceType type, Vec3 around) const;
    Host::Ref<Building> FindDepot() const;

    State _state = State::Idle;
    Host::Ref<ResourceNode> _node;
    // Outlives _node, so that a replacement of the same kind can be sought once the node is used
    // up.
    ResourceType _gatherType = ResourceType::Minerals;
    Host::Ref<Building> _depot;
    float _gatherTimer = 0.f;
    // Cancelling or going idle does not clear it; a later gather order of the same kind delivers
    // it.
    int _carried = 0;
    ResourceType _carriedType = ResourceType::Minerals;
    std::optional<PendingBuild> _pending;
    float _repathTimer = 0.f;
    int _repathFails = 0;
    Host::Ref<Host::Object> _carryMarker;
};

}  // namespace VellmoorApp::Rts
