#pragma once
// The live match: configuration, player, selection, entity registry, message channel, material
// cache and map bounds. A component on its own top-level object named "GameWorld"; it has no
// per-frame behaviour. Entities and rules reach it through Current(); start-up, input and the
// display hold the world they were given.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/EntityList.h"
#include "data/RegistryView.h"
#include "data/SelectionManager.h"
#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Ref.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/render/Material.h"

namespace VellmoorApp::Rts {

class Entity;
class GameConfig;
class PlayerState;

class GameWorld final : public Host::Component {
public:
    // Creates the "GameWorld" object and the world on it. The world is current from its
    // creation callback on, while Config is still absent; Config is stored right after.
    static Host::Ref<GameWorld> Create(Host::Scene& scene, std::shared_ptr<GameConfig> config);
    // The one live world, or absent. Set by each new world, cleared when the current one is
    // destroyed.
    static Host::Ref<GameWorld> Current();

    const std::shared_ptr<GameConfig>& Config() const { return _config; }
    const std::shared_ptr<PlayerState>& Player() const { return _player; }
    void SetPlayer(std::shared_ptr<PlayerState> player) { _player = std::move(player); }
    // The navigation surface start-up baked on the ground; nothing here reads it.
    const Host::Ref<Host::NavMeshSurface>& Surface() const { return _surface; }
    void SetSurface(Host::Ref<Host::NavMeshSurface> surface) { _surface = std::move(surface); }
    SelectionManager& Selection() { return _selection; }

    // Every registered entity in registration order, each at most once. Readers still test each
    // entry for presence. A view (see RegistryView): safe to walk while entities register or
    // unregister; reading it changes nothing. Only Register, Unregister and DestroyAllEntities
    // change the registry.
    RegistryView Entities() const { return RegistryView(_slots); }
    // Appends unless already held (or absent). Constant time, as is Unregister.
    void Register(const Host::Ref<Entity>& entity);
    // Removes the entity's entry; one that is not held changes nothing.
    void Unregister(const Host::Ref<Entity>& entity);
    // The registered entities that are a T, in registration order: the registry filtered, kept
    // until the registry next changes, so per-frame searches for a few kinds of entity (a worker
    // looking for a main base) need not walk every unit. The answer is a snapshot that stays
    // valid while held, whatever registers meanwhile. Readers still test each entry.
    template <class T>
    EntityList<T> EntitiesOf();

    // Raised by Post for each non-empty message.
    Host::Event<const std::string&>& MessagePosted() { return _messagePosted; }
    // Drops an absent or empty message; anything else (whitespace too) raises MessagePosted.
    void Post(std::optional<std::string_view> message);

    // One shared material per exact colour: a copy of Config's base material when there is one,
    // else of the "Standard" shader, else of "Sprites/Default". Callers never change it; the
    // world destroys it when it is destroyed. A cached material destroyed from outside is
    // replaced on the next request.
    Host::Ref<Host::Material> GetMaterial(Rgba color);

    // Empties the selection, asks the host to destroy every live registered entity's object and
    // empties the registry.
    void DestroyAllEntities();

    // (-mapSize.x / 2, -mapSize.y / 2) with size mapSize, y being world Z. Without a Config it
    // is the empty rectangle at the origin.
    RectF MapBounds() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<GameConfig> _config;
    std::shared_ptr<PlayerState> _player;
    Host::Ref<Host::NavMeshSurface> _surface;
    SelectionManager _selection;
    void CloseGaps();

    // Unregistering leaves a gap (an empty Ref), closed once gaps outnumber the entries and no
    // view is held, so that a teardown unregistering everything costs no more than its walk.
    std::shared_ptr<detail::RegistrySlots> _slots = std::make_shared<detail::RegistrySlots>();
    // The held entries by identity, with their index in _slots. An address can come back for a
    // new entity when an old one left without unregistering: the Ref tells them apart.
    struct Held {
        Host::Ref<Entity> entity;
        std::size_t index;
    };
    std::unordered_map<const Entity*, Held> _registered;
    // Filtered views of the registry, each valid while its version matches _entitiesVersion.
    // Registering appends to the views that are valid, so a registry that only grows (start-up,
    // production) never rebuilds them; anything else marks them for a rebuild.
    struct EntityView {
        std::type_index type;
        std::uint64_t version;
        std::shared_ptr<void> list;
        void (*append)(std::shared_ptr<void>& list, const Host::Ref<Entity>& entity);
    };
    template <class T>
    static void AppendTo(std::shared_ptr<void>& list, const Host::Ref<Entity>& entity);
    std::vector<EntityView> _views;
    std::uint64_t _entitiesVersion = 0;
    Host::Event<const std::string&> _messagePosted;
    // A flat map, looked up by walking: a match uses a dozen colours. Keys compare component by
    // component, a NaN matching a NaN, so that such a colour too gets one material.
    std::vector<std::pair<Rgba, Host::Ref<Host::Material>>> _materials;
};

template <class T>
EntityList<T> GameWorld::EntitiesOf() {
    using List = typename EntityList<T>::List;
    const std::type_index type(typeid(T));
    EntityView* view = nullptr;
    for (EntityView& v : _views) {
        if (v.type == type) {
            view = &v;
            break;
        }
    }
    if (!view) {
        _views.push_back({type, _entitiesVersion + 1, std::make_shared<List>(), &AppendTo<T>});
        view = &_views.back();
    }
    if (view->version != _entitiesVersion) {
        // Rebuilt in place when nobody walks the old snapshot, else afresh beside it.
        if (view->list.use_count() > 1) {
            view->list = std::make_shared<List>();
        }
        auto& list = *std::static_pointer_cast<List>(view->list);
        list.clear();
        for (const Host::Ref<Entity>& e : Entities()) {
            if (Host::Ref<T> t = e.template As<T>()) {
                list.push_back(std::move(t));
            }
        }
        view->version = _entitiesVersion;
    }
    return EntityList<T>(std::static_pointer_cast<const List>(view->list));
}

template <class T>
void GameWorld::AppendTo(std::shared_ptr<void>& list, const Host::Ref<Entity>& entity) {
    using List = typename EntityList<T>::List;
    Host::Ref<T> t = entity.template As<T>();
    if (!t) {
        return;
    }
    if (list.use_count() > 1) {
        // Someone walks the current snapshot: it stays as it is.
        list = std::make_shared<List>(*std::static_pointer_cast<List>(list));
    }
    std::static_pointer_cast<List>(list)->push_back(std::move(t));
}

}  // namespace VellmoorApp::Rts
