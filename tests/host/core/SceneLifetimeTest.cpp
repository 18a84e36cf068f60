// Lifetimes the scene's callbacks cannot break: a flush asked for inside a frame, systems made
// during a phase, components added to objects being destroyed, absent Refs dereferenced, views
// held past a destruction or walked while things are created, children given to dying parents.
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

// Creating while walking: the lists grow under the walk (far past their first capacity), and
// the walk still sees exactly what was there when the view was taken, in order.
TEST(SceneLifetimeTest, WalksHoldStillWhileThingsAreCreated) {
    Scene scene;
    std::vector<Object*> before;
    for (const char* name : {"A", "B", "C"}) {
        before.push_back(scene.CreateObject(name).Get());
    }
    std::vector<Object*> walked;
    for (Object* o : scene.Objects()) {
        walked.push_back(o);
        for (int i = 0; i < 100; ++i) {
            scene.CreateObject("Made while walking");
        }
    }
    EXPECT_EQ(walked, before);
    EXPECT_EQ(scene.Objects().size(), 303u) << "the next walk sees them";

    Ref<Object> o = scene.CreateObject("Holder");
    std::vector<Component*> components{o->AddComponent<Counter>().Get(),
                                       o->AddComponent<Counter>().Get()};
    std::vector<Component*> seen;
    for (Component* c : o->Components()) {
        seen.push_back(c);
        for (int i = 0; i < 100; ++i) {
            o->AddComponent<Counter>();
        }
    }
    EXPECT_EQ(seen, components);
    EXPECT_EQ(o->Components().size(), 202u);
}

namespace {
// From its destroy callback, makes a new object under its own (doomed) object.
class AddsChildWhileDying final : public Component {
public:
    Ref<Object>* made = nullptr;
    Ref<Counter>* madeCounter = nullptr;

protected:
    void OnDestroy() override {
        *made = GetScene().CreateObject("Orphan?");
        *madeCounter = (*made)->AddComponent<Counter>();
        (*made)->GetTransform().SetParent(&GetTransform());
    }
};
// Counts its destroy callbacks.
class DestroyCounter final : public Component {
public:
    int* destroyed = nullptr;

protected:
    void OnDestroy() override { ++*destroyed; }
};
}  // namespace

// Children go with their parents, also those that join a parent while it is being destroyed.
TEST(SceneLifetimeTest, AChildGivenToADoomedObjectGoesWithIt) {
    Scene scene;
    Ref<Object> made;
    Ref<Counter> madeCounter;
    Ref<Object> parent = scene.CreateObject("Parent");
    Ref<Object> doomed = scene.CreateObject("Doomed");
    doomed->GetTransform().SetParent(&parent->GetTransform());
    AddsChildWhileDying& adder = *doomed->AddComponent<AddsChildWhileDying>();
    adder.made = &made;
    adder.madeCounter = &madeCounter;
    Ref<Object> bystander = scene.CreateObject("Bystander");
    scene.Destroy(parent);
    scene.Step(0.1f);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(made) << "destroyed with the parent it was given";
    EXPECT_FALSE(madeCounter);
    EXPECT_TRUE(bystander);
    EXPECT_EQ(scene.Objects().size(), 1u);

    // An object that already lives, moved under a dying one, goes too, its callbacks first.
    int destroyed = 0;
    Ref<Object> mover = scene.CreateObject("Mover");
    class Adopts final : public Component {
    public:
        Ref<Object> adoptee;

    protected:
        void OnDestroy() override { adoptee->GetTransform().SetParent(&GetTransform()); }
    };
    mover->AddComponent<Adopts>()->adoptee = bystander;
    bystander->AddComponent<DestroyCounter>()->destroyed = &destroyed;
    scene.Destroy(mover);
    scene.Step(0.1f);
    EXPECT_FALSE(mover);
    EXPECT_FALSE(bystander);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(scene.Objects().empty());
}
