/*
 * Sets up a funded player and a rival, places entities for either of them, and moves the scene on
 * in fixed steps of Frame. Posted messages collect in the order they arrive.
 */
#include "support/PlayFixture.h"

namespace VellmoorApp::Rts::Testing {

PlayFixture::PlayFixture() : rival(std::make_shared<PlayerState>(defs.Race)) {
    player->SetResources(1000, 1000);
    world->MessagePosted().Subscribe([this](const std::string& m) { messages.push_back(m); });
}

Host::Ref<Worker> PlayFixture::SpawnWorker(Vec3 position, std::shared_ptr<PlayerState> owner) {
    Host::Ref<Unit> unit = Unit::Spawn(defs.Worker, owner ? owner : player, position);
    // A failed spawn is recorded without ending the test, so the caller may still receive an empty
    // ref.
    EXPECT_TRUE(unit) << "no ground near the worker's spawn point";
    return unit.As<Worker>();
}

Host::Ref<Unit> PlayFixture::SpawnSoldier(Vec3 position, std::shared_ptr<PlayerState> owner) {
    Host::Ref<Unit> unit = Unit::Spawn(defs.Soldier, owner ? owner : player, position);
    EXPECT_TRUE(unit) << "no ground near the soldier's spawn point";
    return unit;
}

Host::Ref<Building> PlayFixture::PlaceBuilding(const std::shared_ptr<BuildingDef>& def,
                                               Vec3 position, bool instant,
                                               std::shared_ptr<PlayerState> owner,
                                               Host::Ref<ResourceNode> geyser) {
    return Building::Place(def, owner ? owner : player, position, std::move(geyser), instant);
}

Host::Ref<ResourceNode> PlayFixture::AddNode(ResourceType type, Vec3 position, int amount) {
    return ResourceNode::Create(type, position, amount);
}

void PlayFixture::Run(float seconds) {
    // Rounding in the summed t can leave it just under seconds; the margin keeps that from adding
    // a step. Run(0.1f) takes two steps.
    for (float t = 0.f; t < seconds - 1e-4f; t += Frame) {
        scene.Step(Frame);
    }
}

bool PlayFixture::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0.f; t < maxSeconds; t += Frame) {
        if (done()) {
            return true;
        }
        scene.Step(Frame);
    }
    // The last step may have met the condition; with maxSeconds 0 this is the one check made.
    return done();
}

}  // namespace VellmoorApp::Rts::Testing
