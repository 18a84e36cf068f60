/*
 * Assembles world, player and baked ground directly, without the start-up component, and steps the
 * scene on request.
 */
#include "support/MatchFixture.h"

#include "host/render/Primitive.h"

namespace VellmoorApp::Rts::Testing {

// The initialisers read scene and defs, which are declared ahead of world and player and so are
// already constructed.
MatchFixture::MatchFixture()
    : world(GameWorld::Create(scene, defs.Config)),
      player(std::make_shared<PlayerState>(defs.Race)) {
    world->SetPlayer(player);

    ground = Host::Primitive::Create(scene, PrimitiveKind::Cube);  // keeps its box collider
    ground->SetName("Ground");
    Host::Transform& t = ground->GetTransform();
    t.SetParent(&world->GetTransform(), false);
    // With a height of 1, this centre puts the top face at y = 0.
    t.SetLocalPosition({0.f, -0.5f, 0.f});
    t.SetLocalScale({defs.Config->mapSize.x, 1.f, defs.Config->mapSize.y});

    surface = ground->AddComponent<Host::NavMeshSurface>();
    EXPECT_TRUE(surface->Bake());
    world->SetSurface(surface);
}

void MatchFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        scene.Step(FrameTime);
    }
}

}  // namespace VellmoorApp::Rts::Testing
