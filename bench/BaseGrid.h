#pragma once
// A match laid out for benchmarks: a grid of complete bases on a square map, the same map for
// every worker count. Each base is a main base with its arc of eight mineral patches and two
// geysers laid as start-up lays its one, and twelve workers spawned at its spawn point and sent to
// its patches in turn (the last base takes what is left of the count). As in start-up, the
// structures stand before the first worker spawns.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/trigonometric.hpp>

#include "data/DefaultDefs.h"
#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/render/Primitive.h"

namespace VellmoorApp::Bench {

class BaseGrid {
public:
    static constexpr float Dt = 1.f / 60.f;
    static constexpr int WorkersPerBase = 12;
    static constexpr float CellSize = 28.f;  // a base and its resources span about 22 by 22

    struct Entry {
        Host::Ref<Rts::Worker> worker;
        Host::Ref<Rts::Building> base;
    };

    // The world, its player and the baked ground of gridSide x gridSide cells.
    explicit BaseGrid(int gridSide)
        : _gridSide(gridSide), _mapSide(static_cast<float>(gridSide) * CellSize + 16.f) {
        Rts::DefaultDefSet defs = Rts::DefaultDefs::Create();
        _defs = defs;
        defs.Config->mapSize = {_mapSide, _mapSide};
        world = Rts::GameWorld::Create(scene, defs.Config);
        player = std::make_shared<Rts::PlayerState>(defs.Race);
        world->SetPlayer(player);

        Host::Ref<Host::Object> ground = Host::Primitive::Create(scene, Rts::PrimitiveKind::Cube);
        ground->SetName("Ground");
        ground->GetTransform().SetParent(&world->GetTransform(), false);
        ground->GetTransform().SetLocalPosition({0.f, -0.5f, 0.f});
        ground->GetTransform().SetLocalScale({_mapSide, 1.f, _mapSide});
        Host::Ref<Host::NavMeshSurface> surface = ground->AddComponent<Host::NavMeshSurface>();
        surface->Bake();
        world->SetSurface(surface);
    }

    // Lays bases until `workers` workers stand and gather (at most gridSide^2 bases): every
    // building and resource first, then the workers, base by base, as start-up does for its one.
    void Populate(int workers) {
        struct Base {
            Host::Ref<Rts::Building> building;
            std::vector<Host::Ref<Rts::ResourceNode>> patches;
        };
        std::vector<Base> bases;
        for (int b = 0; b * WorkersPerBase < workers && b < _gridSide * _gridSide; ++b) {
            const float origin =
                -0.5f * static_cast<float>(_gridSide) * CellSize + 0.5f * CellSize + BaseShift;
            const Host::Vec3 at{origin + CellSize * static_cast<float>(b % _gridSide), 0.f,
                                origin + CellSize * static_cast<float>(b / _gridSide)};
            Base& base = bases.emplace_back();
            base.building = Rts::Building::Place(_defs.MainBase, player, at, nullptr, true);
            for (int i = 0; i < PatchesPerBase; ++i) {
                const float a = glm::radians(ArcStartDeg + ArcSpanDeg * static_cast<float>(i) /
                                                               (PatchesPerBase - 1));
                base.patches.push_back(Rts::ResourceNode::Create(
                    Rts::ResourceType::Minerals,
                    at + Host::Vec3(PatchDistance * std::cos(a), 0.f, PatchDistance * std::sin(a)),
                    _defs.Config->mineralPerPatch));
            }
            for (const Host::Vec3& offset : GeyserOffsets) {
                Rts::ResourceNode::Create(Rts::ResourceType::Gas, at + offset,
                                          _defs.Config->gasPerGeyser);
            }
        }
        Host::Random& random = scene.GetRandom();
        for (std::size_t b = 0; b < bases.size(); ++b) {
            const Base& base = bases[b];
            const int here =
                std::min(WorkersPerBase, workers - static_cast<int>(b) * WorkersPerBase);
            for (int i = 0; i < here; ++i) {
                const float jx = random.Range(-SpawnJitter, SpawnJitter);
                const float jz = random.Range(-SpawnJitter, SpawnJitter);
                const Host::Vec3 p = base.building->FindSpawnPoint();
                Host::Ref<Rts::Worker> w =
                    Rts::Unit::Spawn(_defs.Worker, player, {p.x + jx, p.y, p.z + jz})
                        .As<Rts::Worker>();
                if (!w) {
                    continue;
                }
                player->UseSupply(_defs.Worker->supplyCost);
                w->OrderGather(base.patches[static_cast<std::size_t>(i) % base.patches.size()]);
                _workers.push_back({w, base.building});
            }
        }
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(Dt);
        }
    }

    // Workers still walking to a patch, gathering or returning.
    int InCycle() const {
        int n = 0;
        for (const auto& [w, base] : _workers) {
            const Rts::Worker::State s = w->CurrentState();
            n += s == Rts::Worker::State::ToNode || s == Rts::Worker::State::Gathering ||
                         s == Rts::Worker::State::Returning
                     ? 1
                     : 0;
        }
        return n;
    }

    const std::vector<Entry>& Workers() const { return _workers; }
    const std::shared_ptr<Rts::UnitDef>& WorkerDef() const { return _defs.Worker; }

    Host::Scene scene;
    Host::Ref<Rts::GameWorld> world;
    std::shared_ptr<Rts::PlayerState> player;

private:
    // A base as start-up lays one, around its main building.
    static constexpr float PatchDistance = 8.5f;
    static constexpr float ArcStartDeg = 155.f;
    static constexpr float ArcSpanDeg = 140.f;
    static constexpr int PatchesPerBase = 8;
    static constexpr Host::Vec3 GeyserOffsets[] = {{11.f, 0.f, -3.f}, {-3.f, 0.f, 11.f}};
    static constexpr float SpawnJitter = 0.6f;
    // The resources reach 9.2 from the main building on one side and 12.3 on the other.
    static constexpr float BaseShift = -1.55f;

    int _gridSide;
    float _mapSide;
    Rts::DefaultDefSet _defs;
    std::vector<Entry> _workers;
};

}  // namespace VellmoorApp::Bench
