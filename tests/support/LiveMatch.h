#pragma once
// A whole match as a player gets it: a scene holding one GameBootstrap whose config is the
// built-in default content, started on construction and stepped at 1/60 s with Scene::Step.
// Nothing is stood in for: the ground is baked for real and the workers walk it. Not a gtest
// fixture, so one test can play two matches one after the other (only one may be live at a
// time: the world is a global current).
#include <cstdint>
#include <memory>
#include <vector>

#include "data/DefaultDefSet.h"
#include "data/DefaultDefs.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/ResourceType.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/Scene.h"
#include "startup/GameBootstrap.h"

namespace VellmoorApp::Rts::Testing {

class LiveMatch {
public:
    static constexpr float FrameTime = 1.f / 60.f;
    static constexpr int FramesPerSecond = 60;

    struct Options {
        std::uint32_t seed = 0x5EEDu;  // the scene's random numbers (spawn jitter)
        bool createUi = true;          // camera, ghost, display and input controller
        // Changes to the default content before start-up reads it (nothing by default).
        void (*tweak)(DefaultDefSet&) = nullptr;
    };

    LiveMatch() : LiveMatch(Options{}) {}
    // Seeds the scene, adds the start-up component and runs the first frame, which starts it.
    explicit LiveMatch(const Options& options);
    LiveMatch(const LiveMatch&) = delete;
    LiveMatch& operator=(const LiveMatch&) = delete;

    void Step(int frames = 1);
    void Run(float seconds) { Step(Frames(seconds)); }
    // Steps until done() holds (checked before each frame); false when maxSeconds run out.
    template <class Done>
    bool RunUntil(Done done, float maxSeconds);
    static int Frames(float seconds);
    int FrameCount() const { return _frames; }  // frames run, the first one included

    GameWorld& World() const { return *bootstrap->World(); }
    const std::shared_ptr<PlayerState>& Player() const { return World().Player(); }
    Host::Ref<Building> MainBase() const { return bootstrap->MainBase(); }

    // Registered entities of type T, in registration order.
    template <class T>
    std::vector<Host::Ref<T>> Registered() const;
    std::vector<Host::Ref<Worker>> Workers() const { return Registered<Worker>(); }
    std::vector<Host::Ref<ResourceNode>> Nodes(ResourceType type) const;

    Host::Scene scene;  // first: destroyed last, after everything the match made
    DefaultDefSet defs = DefaultDefs::Create();
    Host::Ref<GameBootstrap> bootstrap;

private:
    int _frames = 0;
};

template <class Done>
bool LiveMatch::RunUntil(Done done, float maxSeconds) {
    const int limit = Frames(maxSeconds);
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        Step();
    }
    return done();
}

template <class T>
std::vector<Host::Ref<T>> LiveMatch::Registered() const {
    std::vector<Host::Ref<T>> out;
    if (Host::Ref<GameWorld> world = bootstrap ? bootstrap->World() : nullptr) {
        for (const Host::Ref<Entity>& e : world->Entities()) {
            if (Host::Ref<T> t = e.As<T>()) {
                out.push_back(t);
            }
        }
    }
    return out;
}

}  // namespace VellmoorApp::Rts::Testing
