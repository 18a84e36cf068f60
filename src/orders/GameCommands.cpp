/*
 * Checks a player's request, then hands it to the units, workers or buildings that carry it out.
 * Move spreads its units over the grid from FormationOffsets. Gather splits the selection: workers
 * get the gathering order, the rest go through Move to a shared point near the node. Build charges
 * the issuer only once Placement accepts the site. Nothing is kept between calls.
 */
#include "orders/GameCommands.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "data/BuildingDef.h"
#include "data/FootprintExtensions.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "orders/Placement.h"

namespace VellmoorApp::Rts {

namespace {

constexpr float FormationSpacing = 1.1f;
// Formation slots stay this far inside the map's edge.
constexpr float MapMargin = 1.f;
// Units that cannot gather wait this far outside the gathering point.
constexpr float GatherStandOff = 1.5f;

// Owners are compared by identity, and an empty reference counts as not owned, so callers need no
// null test of their own.
template <class T>
bool OwnedBy(const Host::Ref<T>& entity, const std::shared_ptr<PlayerState>& issuer) {
    return entity && entity->Owner() == issuer;
}

}  // namespace

// Foreign and empty entries are dropped before slots are dealt out, so they leave no holes in the
// grid. An empty selection is reported ahead of a bad target.
GameCommands::Result GameCommands::Move(const std::shared_ptr<PlayerState>& issuer,
                                        std::span<const Host::Ref<Unit>> units, Vec3 target) {
    std::vector<Unit*> acting;
    acting.reserve(units.size());
    for (const Host::Ref<Unit>& unit : units) {
        if (OwnedBy(unit, issuer)) {
            acting.push_back(unit.Get());
        }
    }
    if (acting.empty()) {
        return "No units selected";
    }
    // The clamp below would pass a point that is not a number straight on to every unit.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        return "Invalid target";
    }
    const std::vector<Vec3> offsets =
        FormationOffsets(static_cast<int>(acting.size()), FormationSpacing);
    const RectF map = GameWorld::Current()->MapBounds();
    const float xMin = map.XMin() + MapMargin;
    const float xMax = map.XMax() - MapMargin;
    const float zMin = map.YMin() + MapMargin;
    const float zMax = map.YMax() - MapMargin;
    // Each slot is clamped on its own, so the grid flattens along a map edge. With the edge at x =
    // 100 and two units sent there, the slots 99.45 and 100.55 both become 99. The height stays
    // the target's, since offsets have y = 0.
    for (std::size_t i = 0; i < acting.size(); ++i) {
        const Vec3 slot = target + offsets[i];
        acting[i]->OrderMove({Clamp(slot.x, xMin, xMax), target.y, Clamp(slot.z, zMin, zMax)});
    }
    return std::nullopt;
}

GameCommands::Result GameCommands::Gather(const std::shared_ptr<PlayerState>& issuer,
                                          std::span<const Host::Ref<Unit>> units,
                                          const Host::Ref<ResourceNode>& node) {
    if (!node) {
        return "Invalid target";
    }
    if (node->Depleted()) {
        return "Resource depleted";
    }
    if (!node->CanBeGathered()) {
        return node->Refinery() ? "Refinery is still under construction"
                                : "Build a refinery on the geyser first";
    }
    std::vector<Host::Ref<Unit>> acting;
    acting.reserve(units.size());
    for (const Host::Ref<Unit>& unit : units) {
        if (OwnedBy(unit, issuer)) {
            acting.push_back(unit);
        }
    }
    if (acting.empty()) {
        return "No units selected";
    }
    std::vector<Host::Ref<Unit>> others;
    for (const Host::Ref<Unit>& unit : acting) {
        if (Host::Ref<Worker> worker = unit.As<Worker>()) {
            worker->OrderGather(node);
        } else {
            others.push_back(unit);
        }
    }
    // The approach point is worked out from the first non-worker's position and serves the whole
    // group, which Move arranges around it. The test for empty also protects front().
    if (!others.empty()) {
        const Vec3 destination = FootprintExtensions::ApproachPoint(
            *node->GatherPoint(), others.front()->GetTransform().Position(), GatherStandOff);
        Move(issuer, others, destination);  // cannot fail: every one of them qualifies
    }
    return std::nullopt;
}

GameCommands::Result GameCommands::Build(const std::shared_ptr<PlayerState>& issuer,
                                         std::span<const Host::Ref<Worker>> workers,
                                         const std::shared_ptr<BuildingDef>& def, Vec3 position,
                                         const Host::Ref<ResourceNode>& geyser) {
    // The nearest of the issuer's workers, straight-line and height included; ties keep the
    // earlier one.
    Worker* chosen = nullptr;
    float best = 0.f;
    for (const Host::Ref<Worker>& worker : workers) {
        if (!OwnedBy(worker, issuer)) {
            continue;
        }
        const float d = glm::distance(worker->GetTransform().Position(), position);
        // The null test takes the first owned worker at any distance, so the starting 0 in best is
        // never compared. Distances 5, 3, 3 choose the second worker.
        if (chosen == nullptr || d < best) {
            chosen = worker.Get();
            best = d;
        }
    }
    if (chosen == nullptr) {
        return "Select a worker first";
    }
    if (Result error = issuer->AffordError(def->mineralCost, def->gasCost)) {
        return error;
    }
    if (Result error = Placement::Check(*def, position, geyser)) {
        return error;
    }
    // The costs already passed AffordError above, which holds as long as nothing spends in
    // between. Payment is taken when the order is given, before the worker is told to build.
    issuer->TrySpend(def->mineralCost, def->gasCost);
    chosen->OrderBuild(def, position, geyser);
    return std::nullopt;
}

GameCommands::Result GameCommands::Train(const std::shared_ptr<PlayerState>& issuer,
                                         const Host::Ref<Building>& building,
                                         const std::shared_ptr<UnitDef>& unit) {
    if (!OwnedBy(building, issuer)) {
        return "Invalid building";
    }
    // Only ownership is decided here; a refusal from TryEnqueue reaches the caller unchanged.
    return building->TryEnqueue(unit);
}

GameCommands::Result GameCommands::CancelTrain(const std::shared_ptr<PlayerState>& issuer,
                                               const Host::Ref<Building>& building) {
    if (!OwnedBy(building, issuer)) {
        return "Invalid building";
    }
    if (!building->CancelLast()) {
        return "Nothing to cancel";
    }
    return std::nullopt;
}

// Returns exactly count entries, filled row by row; Move indexes them by unit. Five units give 3
// columns and 2 rows: at spacing 1.1, x is -1.1, 0 or 1.1 and z is -0.55 or 0.55, so i = 4 lands
// on (0, 0, 0.55). A short last row fills from the low x side and is not centred.
std::vector<Vec3> GameCommands::FormationOffsets(int count, float spacing) {
    std::vector<Vec3> offsets;
    if (count <= 0) {
        return offsets;
    }
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const int rows =
        static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(columns)));
    const float columnCentre = static_cast<float>(columns - 1) * 0.5f;
    const float rowCentre = static_cast<float>(rows - 1) * 0.5f;
    offsets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        offsets.emplace_back((static_cast<float>(column) - columnCentre) * spacing, 0.f,
                             (static_cast<float>(row) - rowCentre) * spacing);
    }
    return offsets;
}

}  // namespace VellmoorApp::Rts
