#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/Types.h"
#include "host/Ref.h"

namespace VellmoorApp::Rts {

class BuildingDef;
class ResourceNode;

// Build-site rules, judged the same by the ghost, the build command and the arriving worker.
class Placement {
public:
    // Nothing when a building of def may stand centred at position (x and z), else one message.
    // Allocates nothing. Needs a current world.
    static std::optional<std::string> Check(const BuildingDef& def, Vec3 position,
                                            const Host::Ref<ResourceNode>& geyser);
    // The nearest gas geyser strictly within radius that can still take a refinery.
    static Host::Ref<ResourceNode> FindGeyserNear(Vec3 point, float radius);

private:
    static constexpr float Gap = 0.3f;
};

}  // namespace VellmoorApp::Rts
