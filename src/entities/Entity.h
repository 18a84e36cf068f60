#pragma once
// The base of everything selectable on the map: resource nodes, buildings, units and workers.
// Gives each an owner, a selected flag shown by a selection ring, a footprint centred on its
// object, a display name, a say in whether it blocks building sites, and its membership of the
// current world's registry (joined by RegisterEntity, left when the component is destroyed). An
// entity belongs to the world it registered with and acts only while that world is current.
#include <memory>
#include <string>

#include "data/GameWorld.h"
#include "data/IFootprint.h"
#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/core/Ref.h"
#include "host/core/Scene.h"

namespace VellmoorApp::Rts {

class GameWorld;
class PlayerState;

class Entity : public Host::Component, public IFootprint {
public:
    // The player the entity belongs to, compared by identity; none for resource nodes.
    const std::shared_ptr<PlayerState>& Owner() const { return _owner; }
    bool Selected() const { return _selected; }
    // Shows or hides the ring; once the ring is gone only the flag changes.
    void SetSelected(bool value);

    virtual std::string DisplayName() const = 0;
    // (x, z) of the entity's object, whatever its height; the same for every kind.
    Vec2 FootprintCenter() const final;
    Vec2 FootprintHalfSize() const override { return {0.5f, 0.5f}; }
    virtual bool BlocksPlacement() const { return false; }

protected:
    Entity() = default;

    // Each kind's factory: a new top-level object named `name` at `position` in the current
    // world's scene, carrying a new T, which init(T&) then initialises. Needs a current world.
    template <class T, class Init>
    static Host::Ref<T> Make(std::string name, Vec3 position, Init&& init);

    void SetOwner(std::shared_ptr<PlayerState> owner) { _owner = std::move(owner); }
    // Called once by each kind's initialiser, after its collider and visual parts exist: joins
    // the current world's registry and adds the hidden ring, a flat disc of radius
    // `ringRadius` just above the entity's origin. Without a current world nothing registers
    // and the ring keeps the host's default material. A second call only registers again.
    void RegisterEntity(float ringRadius);
    // Whether the world the entity registered with (none if there was none) is the current one.
    // Each kind's per-frame step does nothing otherwise: the entities of a match torn down in the
    // frame in which another was built must not act in the new one.
    bool InItsWorld() const;
    // Leaves the current world's registry; tolerates the world being gone.
    void OnDestroy() override;

private:
    static constexpr Rgba SelectionColor{0.3f, 1.f, 0.35f, 1.f};

    Host::Ref<GameWorld> _world;
    Host::Ref<Host::Object> _ring;
    std::shared_ptr<PlayerState> _owner;
    bool _selected = false;
};

template <class T, class Init>
Host::Ref<T> Entity::Make(std::string name, Vec3 position, Init&& init) {
    Host::Scene& scene = GameWorld::Current()->GetScene();
    Host::Ref<Host::Object> object = scene.CreateObject(std::move(name));
    object->GetTransform().SetPosition(position);
    Host::Ref<T> entity = object->AddComponent<T>();
    init(*entity);
    return entity;
}

}  // namespace VellmoorApp::Rts
