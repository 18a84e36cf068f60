#include "data/GameWorld.h"

#include <algorithm>
#include <cmath>

#include "data/GameConfig.h"
#include "data/PlayerState.h"
#include "entities/Entity.h"
#include "host/core/Assets.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Shader.h"

namespace VellmoorApp::Rts {

namespace {
// Weak: reads as absent once the world is gone, even if it never got to clear it.
Host::Ref<GameWorld> g_current;

bool SameComponent(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The material cache's key equality: NaN never equals itself, which would make every request
// for such a colour a new material.
bool SameKey(const Rgba& a, const Rgba& b) {
    return SameComponent(a.r, b.r) && SameComponent(a.g, b.g) && SameComponent(a.b, b.b) &&
           SameComponent(a.a, b.a);
}
}  // namespace

Host::Ref<GameWorld> GameWorld::Create(Host::Scene& scene, std::shared_ptr<GameConfig> config) {
    Host::Ref<Host::Object> object = scene.CreateObject("GameWorld");
    Host::Ref<GameWorld> world = object->AddComponent<GameWorld>();
    world->_config = std::move(config);
    return world;
}

Host::Ref<GameWorld> GameWorld::Current() {
    return g_current;
}

void GameWorld::OnCreate() {
    g_current = SelfAs<GameWorld>();
}

void GameWorld::OnDestroy() {
    for (auto& [color, material] : _materials) {
        Host::Assets::Destroy(material);
    }
    _materials.clear();
    if (g_current.Identity() == this) {
        g_current.Reset();
    }
}

void GameWorld::CloseGaps() {
    // Below this size gaps cost nothing to walk. A held view may be walking: its entries stay.
    constexpr std::size_t MinCompactSize = 32;
    detail::RegistrySlots& slots = *_slots;
    if (slots.Size() < MinCompactSize || slots.Size() - slots.Live() <= slots.Live() ||
        _slots.use_count() > 1) {
        return;
    }
    slots.CloseGaps([this](const Host::Ref<Entity>& entry, std::size_t index) {
        auto held = _registered.find(entry.Identity());
        if (held != _registered.end() && held->second.entity == entry) {
            held->second.index = index;
        }
    });
}

void GameWorld::Register(const Host::Ref<Entity>& entity) {
    if (!entity) {
        return;
    }
    CloseGaps();
    const std::size_t index = _slots->Size();
    auto [it, added] = _registered.try_emplace(entity.Identity(), Held{entity, index});
    if (!added) {
        if (it->second.entity == entity) {
            return;  // already held
        }
        it->second = {entity, index};  // the address of one that left without a word
    }
    _slots->Append(entity);
    const std::uint64_t previous = _entitiesVersion++;
    for (EntityView& view : _views) {
        if (view.version == previous) {
            view.append(view.list, entity);
            view.version = _entitiesVersion;
        }
    }
}

void GameWorld::Unregister(const Host::Ref<Entity>& entity) {
    auto held = _registered.find(entity.Identity());
    if (held == _registered.end() || !(held->second.entity == entity)) {
        return;
    }
    _slots->Leave(held->second.index);
    _registered.erase(held);
    ++_entitiesVersion;
    CloseGaps();
}

void GameWorld::Post(std::optional<std::string_view> message) {
    if (!message || message->empty() || _messagePosted.ListenerCount() == 0) {
        return;
    }
    _messagePosted.Raise(std::string(*message));
}

Host::Ref<Host::Material> GameWorld::GetMaterial(Rgba color) {
    auto it = std::find_if(_materials.begin(), _materials.end(),
                           [&color](const auto& entry) { return SameKey(entry.first, color); });
    if (it != _materials.end() && it->second) {
        return it->second;
    }
    Host::Ref<Host::Material> material;
    if (_config && _config->baseMaterial) {
        material = Host::Material::CreateCopy(*_config->baseMaterial);
    } else {
        const Host::Shader* shader = Host::Shader::Find("Standard");
        if (!shader) {
            shader = Host::Shader::Find("Sprites/Default");
        }
        material = Host::Material::Create(shader);
    }
    material->SetColor(color);
    if (it != _materials.end()) {
        it->second = material;
    } else {
        _materials.emplace_back(color, material);
    }
    return material;
}

void GameWorld::DestroyAllEntities() {
    _selection.Set(nullptr);
    // Each destroy hook unregisters, now or when the host flushes: the view walks on regardless.
    for (const Host::Ref<Entity>& e : Entities()) {
        if (Entity* entity = e.Get()) {
            entity->GetScene().Destroy(entity->GetObject());
        }
    }
    if (_slots.use_count() > 1) {
        // Views held elsewhere read the registry as empty from here on; their entries stay put.
        _slots->LeaveAll();
    } else {
        _slots = std::make_shared<detail::RegistrySlots>();
    }
    _registered.clear();
    ++_entitiesVersion;
}

RectF GameWorld::MapBounds() const {
    if (!_config) {
        return {};
    }
    const Vec2 size = _config->mapSize;
    return {-size.x / 2.f, -size.y / 2.f, size.x, size.y};
}

}  // namespace VellmoorApp::Rts
