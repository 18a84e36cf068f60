#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/Types.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Rts {

class BuildingDef;
class UnitDef;
class Building;
class PlayerState;
class ResourceNode;
class Unit;
class Worker;

// The player's orders. Each answers nothing on success or the message of the first failed check,
// in which case nothing has changed. Commands act only on the issuer's own units and buildings.
class GameCommands {
public:
    using Result = std::optional<std::string>;

    // A target that is not a number on every axis orders nothing: "Invalid target".
    static Result Move(const std::shared_ptr<PlayerState>& issuer,
                       std::span<const Host::Ref<Unit>> units, Vec3 target);
    static Result Gather(const std::shared_ptr<PlayerState>& issuer,
                         std::span<const Host::Ref<Unit>> units,
                         const Host::Ref<ResourceNode>& node);
    static Result Build(const std::shared_ptr<PlayerState>& issuer,
                        std::span<const Host::Ref<Worker>> workers,
                        const std::shared_ptr<BuildingDef>& def, Vec3 position,
                        const Host::Ref<ResourceNode>& geyser);
    static Result Train(const std::shared_ptr<PlayerState>& issuer,
                        const Host::Ref<Building>& building, const std::shared_ptr<UnitDef>& unit);
    static Result CancelTrain(const std::shared_ptr<PlayerState>& issuer,
                              const Host::Ref<Building>& building);

    // Offsets of a centred grid: ceil(sqrt(count)) columns along X, rows along Z.
    static std::vector<Vec3> FormationOffsets(int count, float spacing);
};

}  // namespace VellmoorApp::Rts
