#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Types.h"
#include "entities/Entity.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Host {
class MeshRenderer;
class Object;
}  // namespace VellmoorApp::Host

namespace VellmoorApp::Rts {

class BuildingDef;
class UnitDef;
class PlayerState;
class ResourceNode;

// A structure placed from a BuildingDef. Grows from a low, darker box to full height over its
// build time; once complete it adds its supply and trains the units its definition produces.
class Building final : public Entity {
public:
    // Stands the building at (position.x, 0, position.z); with instant it is complete on return.
    // def must be given. Needs a current world.
    static Host::Ref<Building> Place(std::shared_ptr<BuildingDef> def,
                                     std::shared_ptr<PlayerState> owner, Vec3 position,
                                     Host::Ref<ResourceNode> geyser, bool instant);

    const std::shared_ptr<BuildingDef>& Def() const { return _def; }
    const Host::Ref<ResourceNode>& LinkedNode() const { return _linkedNode; }
    bool IsComplete() const { return _isComplete; }
    float Progress01() const { return _progress01; }

    std::string DisplayName() const override;
    Vec2 FootprintHalfSize() const override;
    bool BlocksPlacement() const override { return true; }

    // Production. A command result: nothing on success, else the first failing check's message.
    std::optional<std::string> TryEnqueue(const std::shared_ptr<UnitDef>& unit);
    bool CancelLast();  // false when the queue is empty
    Vec3 FindSpawnPoint() const;
    const std::vector<std::shared_ptr<UnitDef>>& Queue() const { return _queue; }  // head first
    float TrainProgress01() const;

protected:
    void Update() override;

private:
    void Init(std::shared_ptr<BuildingDef> def, std::shared_ptr<PlayerState> owner,
              Host::Ref<ResourceNode> geyser, bool instant);
    void PushUnitsOut();
    void ApplyVisual();
    void Complete();
    void UpdateProduction();
    // A queue entry that will never be produced: its price back to the owner, its supply freed.
    void Refund(const UnitDef& unit);

    std::vector<std::shared_ptr<UnitDef>> _queue;
    float _buildElapsed = 0.f;
    float _trainTimer = 0.f;
    Host::Ref<Host::Object> _visual;
    Host::Ref<Host::MeshRenderer> _renderer;
    Rgba _doneColor;
    Rgba _constructingColor;
    std::shared_ptr<BuildingDef> _def;
    Host::Ref<ResourceNode> _linkedNode;
    bool _isComplete = false;
    float _progress01 = 0.f;
};

}  // namespace VellmoorApp::Rts
