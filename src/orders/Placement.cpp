/*
 * Decides whether a building may stand at a point, and finds an uncovered gas geyser near one.
 * Refusal tests size, map edge, geyser and overlap in that order, and the first failure supplies
 * the message; Check wraps it for callers that need an owned string. Both searches walk the
 * entities of the current GameWorld and change nothing.
 */
#include "orders/Placement.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/GameWorld.h"
#include "data/RectFootprint.h"
#include "entities/Entity.h"
#include "entities/ResourceNode.h"
#include "host/core/Object.h"

namespace VellmoorApp::Rts {

std::optional<std::string> Placement::Check(const BuildingDef& def, Vec3 position,
                                            const Host::Ref<ResourceNode>& geyser) {
    if (std::optional<std::string_view> refusal = Refusal(def, position, geyser)) {
        return std::string(*refusal);
    }
    return std::nullopt;
}

// A current world must exist, since it is dereferenced untested. The returned views point at
// string literals, so they stay valid after the call.
std::optional<std::string_view> Placement::Refusal(const BuildingDef& def, Vec3 position,
                                                   const Host::Ref<ResourceNode>& geyser) {
    GameWorld& world = *GameWorld::Current().Get();
    if (!HasRealSize(def)) {
        return "Can't build here";
    }
    const float hx = def.size.x / 2.f;
    const float hz = def.size.z / 2.f;

    // Touching the map's edge is allowed. Written as the test for inside, so that a site that is
    // not a number fails it rather than passing every comparison.
    const RectF map = world.MapBounds();
    // With the map starting at x = 0, a building 4 wide fits at x = 2 (2 - 2 = 0) but not at x =
    // 1.9.
    if (!(position.x - hx >= map.XMin() && position.x + hx <= map.XMax() &&
          position.z - hz >= map.YMin() && position.z + hz <= map.YMax())) {
        return "Outside the map";
    }

    const ResourceNode* target = geyser.Get();
    if (def.isRefinery) {
        if (!target || target->Type() != ResourceType::Gas) {
            return "Must be built on a gas geyser";
        }
        if (target->Refinery()) {
            return "This geyser already has a refinery";
        }
        if (target->Remaining() <= 0) {
            return "This geyser is empty";
        }
    } else if (target) {
        return "Invalid build target";
    }

    // The target geyser would block the refinery that is meant to cover it.
    const RectFootprint site(Vec2(position.x, position.z), Vec2(hx, hz));
    for (const Host::Ref<Entity>& ref : world.Entities()) {
        const Entity* entity = ref.Get();
        if (!entity || !entity->BlocksPlacement() || (target && entity == target)) {
            continue;
        }
        if (FootprintExtensions::Overlaps(site, *entity, Gap)) {
            return "Can't build here";
        }
    }
    return std::nullopt;
}

bool Placement::HasRealSize(const BuildingDef& def) {
    // Infinity passes the comparisons with zero, so the sum catches it; as all three terms are
    // positive, infinities cannot cancel out.
    const Vec3 s = def.size;
    return s.x > 0.f && s.y > 0.f && s.z > 0.f && std::isfinite(s.x + s.y + s.z);
}

Host::Ref<ResourceNode> Placement::FindGeyserNear(Vec3 point, float radius) {
    const Host::Ref<GameWorld> world = GameWorld::Current();
    if (!world) {
        return {};
    }
    const RegistryView entities = world->Entities();
    const Host::Ref<Entity>* best = nullptr;
    // Starting from the radius makes it an exclusive limit: a geyser exactly that far away is not
    // found, and a radius of 0 finds none. Height counts towards the distance.
    float bestDistance = radius;
    for (const Host::Ref<Entity>& ref : entities) {
        const auto* node = dynamic_cast<const ResourceNode*>(ref.Get());
        if (!node || node->Type() != ResourceType::Gas || node->Covered() ||
            node->Remaining() < 1) {
            continue;
        }
        const float distance = glm::distance(node->GetTransform().Position(), point);
        // Strictly nearer only: the first registered of equally near geysers stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            // Points into the registry, so the entities must stay unchanged until the return below
            // has made its own reference.
            best = &ref;
        }
    }
    return best ? best->As<ResourceNode>() : Host::Ref<ResourceNode>();
}

}  // namespace VellmoorApp::Rts
