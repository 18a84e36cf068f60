#pragma once
// A scene with a world made from a default configuration, and a way to put test entities in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "host/core/Scene.h"
#include "support/TestEntity.h"

namespace VellmoorApp::Rts::Testing {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture();

    // A new top-level object at `position` carrying an initialised T (a TestEntity).
    template <class T = TestEntity>
    Host::Ref<T> Spawn(Vec3 position = {}, float ringRadius = 0.8f,
                       std::shared_ptr<PlayerState> owner = nullptr, std::string name = "Entity");

    Host::Scene scene;
    std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
    Host::Ref<GameWorld> world;
};

template <class T>
Host::Ref<T> WorldFixture::Spawn(Vec3 position, float ringRadius,
                                 std::shared_ptr<PlayerState> owner, std::string name) {
    Host::Ref<Host::Object> object = scene.CreateObject(std::move(name));
    object->GetTransform().SetPosition(position);
    Host::Ref<T> entity = object->AddComponent<T>();
    entity->Init(ringRadius, std::move(owner));
    return entity;
}

}  // namespace VellmoorApp::Rts::Testing
