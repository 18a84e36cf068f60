/*
 * Builds a small playable world by hand and moves it on in fixed steps of 0.05 s. The constructor
 * works in dependency order: map size, world, ground cube, baked surface, then players. The spawn
 * and placement helpers rely on that finished setup, and fall back to player when no owner is
 * passed. Nothing here advances the clock except Run and RunUntil.
 */
#include "support/GroundFixture.h"

#include "data/DefaultDefs.h"
#include "data/GameConfig.h"
#include "host/Primitive.h"

namespace VellmoorApp::Rts::Testing {

GroundFixture::GroundFixture(Vec2 mapSize) : defs(DefaultDefs::Create()) {
    // Set before the world is created from the same config, so that world and ground agree on the
    // size.
    defs.Config->mapSize = mapSize;
    world = GameWorld::Create(scene, defs.Config);

    // The same ground start-up lays: top face at y = 0 over the map, baked from its collider.
    Host::Ref<Host::Object> ground = Host::Primitive::Create(scene, PrimitiveKind::Cube);
    ground->SetName("Ground");
    ground->GetTransform().SetParent(&world->GetTransform(), false);
    // The cube is 1 high, so a centre at -0.5 spans y = -1 to 0. The map's y becomes the scale
    // along z.
    ground->GetTransform().SetLocalPosition({0.f, -0.5f, 0.f});
    ground->GetTransform().SetLocalScale({mapSize.x, 1.f, mapSize.y});
    surface = ground->AddComponent<Host::NavMeshSurface>();
    EXPECT_TRUE(surface->Bake());
    world->SetSurface(surface);

    player = std::make_shared<PlayerState>(defs.Race);
    player->SetResources(1000, 1000);
    world->SetPlayer(player);
    rival = std::make_shared<PlayerState>(defs.Race);
    // Subscribed last, so messages posted during the setup above are not collected.
    world->MessagePosted().Subscribe([this](const std::string& m) { messages.push_back(m); });
}

Host::Ref<Worker> GroundFixture::SpawnWorker(Vec3 position, std::shared_ptr<PlayerState> owner) {
    Host::Ref<Unit> unit = Unit::Spawn(defs.Worker, owner ? owner : player, position);
    EXPECT_TRUE(unit) << "no ground near the worker's spawn point";
    return unit.As<Worker>();
}

Host::Ref<Unit> GroundFixture::SpawnSoldier(Vec3 position, std::shared_ptr<PlayerState> owner) {
    Host::Ref<Unit> unit = Unit::Spawn(defs.Soldier, owner ? owner : player, position);
    // A failed spawn is recorded without ending the test, and the empty reference still goes back
    // to the caller.
    EXPECT_TRUE(unit) << "no ground near the soldier's spawn point";
    return unit;
}

Host::Ref<Building> GroundFixture::PlaceBuilding(const std::shared_ptr<BuildingDef>& def,
                                                 Vec3 position, bool instant,
                                                 std::shared_ptr<PlayerState> owner,
                                                 Host::Ref<ResourceNode> geyser) {
    // Unlike the spawn helpers, nothing is expected of the result here; the caller judges it.
    return Building::Place(def, owner ? owner : player, position, std::move(geyser), instant);
}

Host::Ref<ResourceNode> GroundFixture::AddNode(ResourceType type, Vec3 position, int amount) {
    return ResourceNode::Create(type, position, amount);
}

void GroundFixture::Run(float seconds) {
    // The slack absorbs rounding in the summed floats: Run(1) takes 20 steps, even if the
    // twentieth sum lands just under 1.
    for (float t = 0.f; t < seconds - 1e-4f; t += Frame) {
        scene.Step(Frame);
    }
}

bool GroundFixture::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0.f; t < maxSeconds; t += Frame) {
        if (done()) {
            return true;
        }
        scene.Step(Frame);
    }
    // The last step may have met the condition, and the loop ends before looking again.
    return done();
}

}  // namespace VellmoorApp::Rts::Testing
