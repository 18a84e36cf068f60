#pragma once
#include <string>

#include "data/ResourceType.h"
#include "data/Types.h"
#include "entities/Entity.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Host {
class BoxCollider;
class NavMeshObstacle;
class Object;
}  // namespace VellmoorApp::Host

namespace VellmoorApp::Rts {

class Building;

// A mineral patch or gas geyser. Belongs to nobody; a mined-out patch destroys itself, a geyser
// stays at 0. A refinery standing on a geyser takes over its visual, collider and obstacle.
class ResourceNode final : public Entity {
public:
    // Stands the node at (position.x, 0, position.z). Needs a current world.
    static Host::Ref<ResourceNode> Create(ResourceType type, Vec3 position, int amount);

    int Extract(int amount);  // what was taken, never more than is left
    void AttachRefinery(Host::Ref<Building> refinery);

    ResourceType Type() const { return _type; }
    int Remaining() const { return _remaining; }
    const Host::Ref<Building>& Refinery() const { return _refinery; }

    std::string DisplayName() const override;
    Vec2 FootprintHalfSize() const override { return _half; }
    bool BlocksPlacement() const override { return !Covered(); }

    bool Depleted() const { return _remaining <= 0; }
    bool Covered() const { return static_cast<bool>(_refinery); }
    bool CanBeGathered() const;
    Host::Ref<Entity> GatherPoint();  // the refinery when one stands here, else this node

private:
    void Init(ResourceType type, int amount);

    static const Rgba MineralColor;
    static const Rgba GeyserColor;

    Vec2 _half{0.5f, 0.5f};
    Host::Ref<Host::Object> _visual;
    Host::Ref<Host::BoxCollider> _collider;
    Host::Ref<Host::NavMeshObstacle> _obstacle;
    ResourceType _type = ResourceType::Minerals;
    int _remaining = 0;
    Host::Ref<Building> _refinery;
};

}  // namespace VellmoorApp::Rts
