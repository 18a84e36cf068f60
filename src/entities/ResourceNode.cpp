/*
 * Keeps a finite amount that Extract draws down, and gives up the node's place on the map once a
 * refinery stands on it. Init builds the box, collider and carving obstacle from one set of
 * dimensions; AttachRefinery later switches all three off. From then on GatherPoint answers with
 * the building, and a geyser can be gathered only when that building is complete.
 */
#include "entities/ResourceNode.h"

#include <algorithm>
#include <memory>

#include "data/GameWorld.h"
#include "entities/Building.h"
#include "entities/Visuals.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"

namespace VellmoorApp::Rts {

const Rgba ResourceNode::MineralColor{0.35f, 0.65f, 1.f, 1.f};
const Rgba ResourceNode::GeyserColor{0.2f, 0.55f, 0.3f, 1.f};

namespace {

const char* NameOf(ResourceType type) {
    return type == ResourceType::Minerals ? "Mineral Patch" : "Gas Geyser";
}

}  // namespace

Host::Ref<ResourceNode> ResourceNode::Create(ResourceType type, Vec3 position, int amount) {
    return Make<ResourceNode>(NameOf(type), {position.x, 0.f, position.z},
                              [&](ResourceNode& node) { node.Init(type, amount); });
}

void ResourceNode::Init(ResourceType type, int amount) {
    _type = type;
    _remaining = amount;
    SetOwner(nullptr);

    const bool minerals = type == ResourceType::Minerals;
    const float side = minerals ? 1.4f : 2.6f;
    const float height = minerals ? 1.f : 0.5f;
    _half = {side * 0.5f, side * 0.5f};
    // Raised by half the height so that the box stands on the ground instead of being sunk halfway
    // into it.
    const Vec3 center{0.f, height * 0.5f, 0.f};
    const Vec3 size{side, height, side};

    _visual = Visuals::Primitive(PrimitiveKind::Cube, GetTransform(), "Visual", center, size,
                                 minerals ? MineralColor : GeyserColor, false);

    // The node's only collider: picks hit it.
    _collider = GetObject().AddComponent<Host::BoxCollider>();
    _collider->SetCenter(center);
    _collider->SetSize(size);

    _obstacle = GetObject().AddComponent<Host::NavMeshObstacle>();
    _obstacle->SetCenter(center);
    _obstacle->SetSize(size);
    _obstacle->SetCarving(true);

    // 0.8 of the side exceeds the half diagonal, about 0.71 of it, so the ring shows around the
    // corners too: 1.12 against 0.99 for minerals.
    RegisterEntity(0.8f * side);
}

// With 3 left, a request for 5 returns 3 and leaves 0; a request for -2 returns 0 and changes
// nothing.
int ResourceNode::Extract(int amount) {
    // Never negative: a request below 0 must not put anything back into the node.
    const int taken = std::max(0, std::min(amount, _remaining));
    _remaining -= taken;
    if (_remaining <= 0 && _type == ResourceType::Minerals) {
        // Carried out after this frame's updates; the node stays readable until then.
        GetScene().Destroy(GetObject());
    }
    return taken;
}

// Building::Init calls this after adding its own collider and obstacle, so the building already
// stands in for the parts disabled here.
void ResourceNode::AttachRefinery(Host::Ref<Building> refinery) {
    _refinery = std::move(refinery);
    if (Host::Object* visual = _visual.Get()) {
        visual->SetActive(false);
    }
    if (Host::BoxCollider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
    if (Host::NavMeshObstacle* obstacle = _obstacle.Get()) {
        obstacle->SetEnabled(false);
    }
}

std::string ResourceNode::DisplayName() const {
    return NameOf(_type);
}

bool ResourceNode::CanBeGathered() const {
    if (_remaining <= 0) {
        return false;
    }
    if (_type == ResourceType::Minerals) {
        return true;
    }
    // A refinery still under construction covers the geyser but does not open it for gathering.
    const Building* refinery = _refinery.Get();
    return refinery && refinery->IsComplete();
}

Host::Ref<Entity> ResourceNode::GatherPoint() {
    if (_refinery) {
        return _refinery;
    }
    // Static: this is an Entity, so no dynamic cast is needed (workers ask every frame).
    return Host::Ref<Entity>(std::static_pointer_cast<Entity>(shared_from_this()));
}

}  // namespace VellmoorApp::Rts
