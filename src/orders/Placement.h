#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/Types.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Rts {

class BuildingDef;
class ResourceNode;

// Build-site rules, judged the same by the ghost, the build command and the arriving worker.
// Both rules read the current world (its map bounds and registry) and need one to exist.
class Placement {
public:
    // Nothing when a building of def may stand centred at position (x and z), else one message.
    // A site that is not a number lies outside the map; a definition whose size is not a
    // positive number on every axis can't be built anywhere. Allocates nothing for a valid
    // site; a refusal is copied into the returned text.
    static std::optional<std::string> Check(const BuildingDef& def, Vec3 position,
                                            const Host::Ref<ResourceNode>& geyser);
    // The same judgement as Check, its message a view of a fixed text: allocates nothing
    // whatever the answer, for callers that judge a site every frame.
    static std::optional<std::string_view> Refusal(const BuildingDef& def, Vec3 position,
                                                   const Host::Ref<ResourceNode>& geyser);
    // Whether def's size is a positive number on every axis: without one a building has no
    // footprint to judge, and every distance to it reads 0.
    static bool HasRealSize(const BuildingDef& def);
    // The nearest gas geyser strictly within radius (3-D distance) that can still take a
    // refinery: present, not covered, with gas left. Of equally near ones the first registered.
    static Host::Ref<ResourceNode> FindGeyserNear(Vec3 point, float radius);

private:
    static constexpr float Gap = 0.3f;  // clearance kept from every blocking entity
};

}  // namespace VellmoorApp::Rts
