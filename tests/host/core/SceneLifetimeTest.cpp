// Lifetimes the scene's callbacks cannot break: a flush asked for inside a frame, systems made
// during a phase, components added to objects being destroyed, absent Refs dereferenced, views
// held past a destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/LogCapture.h"
#include "host/core/Scene.h"

using namespace VellmoorApp::Host;

namespace {

class Counter : public Component {
public:
    int updates = 0;
    int starts = 0;

protected:
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

// Destroys its own object and asks for the flush at once, then touches itself.
class SelfFlusher final : public Component {
public:
    int updates = 0;

protected:
    void Update() override {
        GetScene().Destroy(GetObject());
        GetScene().FlushDestroyed();
        ++updates;
    }
};

// From its destroy callback, tries to add a component to its own (doomed) object.
class AddsWhileDying final : public Component {
public:
    Ref<Counter>* added = nullptr;

protected:
    void OnDestroy() override { *added = GetObject().AddComponent<Counter>(); }
};

std::vector<std::string>* g_phases = nullptr;

template <char Name>
class Recording : public SceneSystem {
public:
    void Input(Scene&) override { Record("input"); }
    void Simulate(Scene&) override { Record("simulate"); }
    void Render(Scene&) override { Record("render"); }

protected:
    void Record(const char* phase) { g_phases->push_back(std::string(1, Name) + ":" + phase); }
};

// Makes system B in its own simulation phase.
class MakesB final : public Recording<'A'> {
public:
    void Simulate(Scene& scene) override;
};
using B = Recording<'B'>;
using C = Recording<'C'>;
void MakesB::Simulate(Scene& scene) {
    Record("simulate");
    scene.System<B>();
}

// Records the component phase between the systems' phases; makes system C on its first update.
class UpdateMarker final : public Component {
protected:
    void Update() override {
        g_phases->push_back("update");
        GetScene().System<C>();
    }
    void LateUpdate() override { g_phases->push_back("late"); }
};

}  // namespace

TEST(SceneLifetimeTest, AFlushAskedForDuringAFrameIsRefusedAndTheFrameCarriesItOut) {
    Scene scene;
    Ref<Object> doomed = scene.CreateObject("Doomed");
    Ref<SelfFlusher> flusher = doomed->AddComponent<SelfFlusher>();
    Ref<Counter> after = scene.CreateObject("After")->AddComponent<Counter>();
    LogCapture log;
    scene.Step(0.1f);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(doomed) << "destroyed at the end of the frame all the same";
    EXPECT_EQ(after->updates, 1) << "the rest of the pass ran";
}

TEST(SceneLifetimeTest, SystemsRunInFixedPhasesAndNewOnesJoinFromTheNextPhase) {
    std::vector<std::string> phases;
    g_phases = &phases;
    {
        Scene scene;
        scene.System<MakesB>();
        scene.CreateObject("Marker")->AddComponent<UpdateMarker>();
        scene.Step(0.1f);
        EXPECT_EQ(phases,
                  (std::vector<std::string>{"A:input", "update", "late", "A:simulate", "C:simulate",
                                            "A:render", "C:render", "B:render"}))
            << "C, made in an update, joins at the simulation; B, made there, at the render";
        phases.clear();
        scene.Step(0.1f);
        EXPECT_EQ(phases, (std::vector<std::string>{
                              "A:input", "C:input", "B:input", "update", "late", "A:simulate",
                              "C:simulate", "B:simulate", "A:render", "C:render", "B:render"}))
            << "every frame: input, updates, late updates, simulation, render";
    }
    g_phases = nullptr;
}

TEST(SceneLifetimeTest, ADoomedObjectTakesNoNewComponents) {
    Scene scene;
    LogCapture log;
    Ref<Counter> fromCallback;
    {
        Ref<Object> o = scene.CreateObject("Dying");
        o->AddComponent<AddsWhileDying>()->added = &fromCallback;
        scene.Destroy(*o);
        scene.Step(0.1f);
    }
    EXPECT_FALSE(fromCallback) << "refused from the destroy callback";

    Ref<Object> marked = scene.CreateObject("Marked");
    scene.Destroy(*marked);
    Ref<Counter> late = marked->AddComponent<Counter>();
    EXPECT_FALSE(late) << "refused once destruction is asked for";
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_FALSE(marked);
}

TEST(SceneLifetimeDeathTest, DereferencingAnAbsentRefStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scene scene;
    Ref<Counter> counter = scene.CreateObject("A")->AddComponent<Counter>();
    scene.Destroy(counter->GetObject());
    scene.Step(0.1f);
    ASSERT_FALSE(counter);
    EXPECT_DEATH((void)counter->updates, "dereferenced an absent Ref");
    EXPECT_DEATH((void)(*counter).starts, "dereferenced an absent Ref");
    const Ref<Object> never;
    EXPECT_DEATH((void)never->Name(), "dereferenced an absent Ref");
}

TEST(SceneLifetimeTest, HeldViewsKeepNothingAlive) {
    Scene scene;
    Ref<Object> o = scene.CreateObject("A");
    Ref<Counter> counter = o->AddComponent<Counter>();
    const auto components = o->Components();
    const auto objects = scene.Objects();
    EXPECT_EQ(components.size(), 1u);
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_EQ(*components.begin(), counter.Get());
    scene.Destroy(*o);
    scene.Step(0.1f);
    EXPECT_FALSE(counter) << "absent, whoever walked the lists";
    EXPECT_FALSE(o);
    EXPECT_TRUE(scene.Objects().empty());
}
