#pragma once
// A scene holding a world made from the default content's configuration (a 120 by 120 map), a
// flat ground cube named "Ground" under the world's object with a navigation surface baked on
// it, and the match's player. The real surface, nothing stood in for.
#include <gtest/gtest.h>

#include <memory>

#include "data/DefaultDefSet.h"
#include "data/DefaultDefs.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshSurface.h"

namespace VellmoorApp::Rts::Testing {

class MatchFixture : public ::testing::Test {
protected:
    static constexpr float FrameTime = 1.f / 60.f;

    MatchFixture();

    // Runs `frames` frames of FrameTime each.
    void Step(int frames = 1);
    // Runs frames of FrameTime until `done` holds or `maxSeconds` have passed; answers whether
    // it held.
    template <class Done>
    bool StepUntil(Done done, float maxSeconds);

    Host::Scene scene;
    DefaultDefSet defs = DefaultDefs::Create();
    Host::Ref<GameWorld> world;
    Host::Ref<Host::Object> ground;
    Host::Ref<Host::NavMeshSurface> surface;
    std::shared_ptr<PlayerState> player;
};

template <class Done>
bool MatchFixture::StepUntil(Done done, float maxSeconds) {
    for (float t = 0.f; t < maxSeconds; t += FrameTime) {
        if (done()) {
            return true;
        }
        Step();
    }
    return done();
}

}  // namespace VellmoorApp::Rts::Testing
