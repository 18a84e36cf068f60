#pragma once
// A world whose registry holds 500 entities, for the benchmarks of per-frame site checks: 460
// small buildings on a grid, 32 mineral patches in a row near the far edge and 8 geysers behind
// them (at x = -50 + 12 i, z = 56). Free sites: around (54, 0, 20); the last registered
// entity, a geyser, stands at (34, 0, 56).
#include <cstdlib>
#include <memory>

#include "data/BuildingDef.h"
#include "data/DefaultDefs.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"
#include "input/BuildPlacer.h"
#include "input/RtsCamera.h"

namespace VellmoorApp::Bench {

struct CrowdedRegistry {
    static constexpr int EntityCount = 500;

    Host::Scene scene;
    Rts::DefaultDefSet defs = Rts::DefaultDefs::Create();
    Host::Ref<Rts::GameWorld> world = Rts::GameWorld::Create(scene, defs.Config);
    std::shared_ptr<Rts::PlayerState> player = std::make_shared<Rts::PlayerState>(defs.Race);
    std::shared_ptr<Rts::BuildingDef> hut = std::make_shared<Rts::BuildingDef>(*defs.SupplyTower);

    CrowdedRegistry() {
        hut->size = {2.f, 1.f, 2.f};
        int made = 0;
        for (int row = 0; row < 20 && made < 460; ++row) {
            for (int col = 0; col < 25 && made < 460; ++col, ++made) {
                Rts::Building::Place(hut, player, {-50.f + 4.f * col, 0.f, -40.f + 4.f * row},
                                     nullptr, true);
            }
        }
        for (int i = 0; i < 32; ++i) {
            Rts::ResourceNode::Create(Rts::ResourceType::Minerals, {-58.f + 3.5f * i, 0.f, 50.f},
                                      1500);
        }
        for (int i = 0; i < 8; ++i) {
            Rts::ResourceNode::Create(Rts::ResourceType::Gas, {-50.f + 12.f * i, 0.f, 56.f}, 2500);
        }
        scene.Step(1.f / 60.f);
        if (world->Entities().size() != EntityCount) {
            std::abort();
        }
    }

    // The camera rig and the placement ghost, wired as start-up wires them, over this world.
    struct Rig {
        Host::Ref<Rts::RtsCamera> camera;
        Host::Ref<Rts::BuildPlacer> placer;
    };
    Rig AddPlacer() {
        world->SetPlayer(player);
        Host::Ref<Host::Object> object = scene.CreateObject("Main Camera");
        object->AddComponent<Host::Camera>();
        Rig rig{object->AddComponent<Rts::RtsCamera>(), {}};
        rig.camera->Init(world->MapBounds(), {-30.f, 0.f, -30.f});
        rig.placer = scene.CreateObject("Bootstrap")->AddComponent<Rts::BuildPlacer>();
        rig.placer->Init(world, rig.camera);
        return rig;
    }
};

}  // namespace VellmoorApp::Bench
