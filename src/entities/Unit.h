#pragma once
#include <memory>
#include <string>
#include <tuple>

#include "data/Types.h"
#include "entities/Entity.h"
#include "host/core/Ref.h"
#include "host/navigation/NavMeshAgent.h"

namespace VellmoorApp::Rts {

class UnitDef;
class PlayerState;

// A mobile entity, moved only by its navigation agent. Plain units have no per-frame logic.
class Unit : public Entity {
public:
    using RequiredComponents = std::tuple<Host::NavMeshAgent>;

    // The unit (a Worker for a worker type) on the walkable point nearest to position within 6;
    // absent, after a host-log warning, when there is none. def must be given.
    static Host::Ref<Unit> Spawn(std::shared_ptr<UnitDef> def, std::shared_ptr<PlayerState> owner,
                                 Vec3 position);

    const std::shared_ptr<UnitDef>& Def() const { return _def; }
    std::string DisplayName() const override;
    Vec2 FootprintHalfSize() const override;

    virtual std::string StatusText() const;
    bool IsMoving() const;
    virtual void OrderMove(Vec3 point);  // cancels orders, then walks; nothing is reported
    virtual void CancelOrders();
    void WarpTo(Vec3 point);  // jumps to the walkable point within 3, else stays

protected:
    virtual void OnInitialized() {}
    bool MoveTo(Vec3 point);  // toward the walkable point within 4; whether the agent took it
    void StopAgent();
    Host::NavMeshAgent* Agent() const { return _agent.Get(); }

private:
    void Init(std::shared_ptr<UnitDef> def, std::shared_ptr<PlayerState> owner);

    std::shared_ptr<UnitDef> _def;
    Host::Ref<Host::NavMeshAgent> _agent;
};

}  // namespace VellmoorApp::Rts
