#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Scene.h"
#include "host/physics/BoxCollider.h"

using namespace VellmoorApp::Host;

namespace {

std::vector<std::string>* g_calls = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string tag = "p") : _tag(std::move(tag)) {}
    int updates = 0;

protected:
    void OnCreate() override { Record("create"); }
    void Start() override { Record("start"); }
    void Update() override {
        ++updates;
        Record("update");
    }
    void LateUpdate() override { Record("late"); }
    void OnDestroy() override { Record("destroy"); }

private:
    void Record(const char* what) {
        if (g_calls) {
            g_calls->push_back(_tag + ":" + what);
        }
    }
    std::string _tag;
};

class Companion : public Component {};
class NeedsCompanion : public Component {
public:
    using RequiredComponents = std::tuple<Companion>;
    bool sawCompanion = false;

protected:
    void OnCreate() override { sawCompanion = static_cast<bool>(GetComponent<Companion>()); }
};
class DerivedNeedsCompanion : public NeedsCompanion {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    Scene scene;
};

TEST_F(SceneTest, CallbacksRunInLifecycleOrder) {
    Ref<Object> o = scene.CreateObject("A");
    o->AddComponent<Probe>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create"}));  // creation runs while adding
    scene.Step(0.1f);
    scene.Step(0.1f);
    scene.Destroy(o);
    EXPECT_TRUE(o) << "destruction waits for the end of the frame";
    scene.Step(0.1f);
    EXPECT_FALSE(o);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a:create", "a:start", "a:update", "a:late", "a:update",
                                        "a:late", "a:update", "a:late", "a:destroy"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    protected:
        void Update() override {
            if (!spawned) {
                spawned = true;
                GetScene().CreateObject("late")->AddComponent<Probe>("b");
            }
        }
        bool spawned = false;
    };
    scene.CreateObject("S")->AddComponent<Spawner>();
    scene.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:create"}));
    scene.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:create", "b:start", "b:update", "b:late"}));
}

TEST_F(SceneTest, RefReadsAbsentAfterDestructionAndComparesByIdentity) {
    Ref<Object> a = scene.CreateObject("A");
    Ref<Object> b = scene.CreateObject("A");
    Ref<Probe> p = a->AddComponent<Probe>();
    Ref<Component> asBase = p;
    EXPECT_TRUE(asBase == p);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(asBase.As<Probe>() == p);
    EXPECT_FALSE(asBase.As<BoxCollider>());
    scene.Destroy(a);
    scene.Step(0.f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(p);
    EXPECT_EQ(p.Get(), nullptr);
    EXPECT_TRUE(asBase == p) << "identity survives destruction";
    EXPECT_TRUE(b);
    Ref<Object> never;
    EXPECT_FALSE(never);
    EXPECT_TRUE(never == nullptr);
}

TEST_F(SceneTest, ChildrenGoWithTheirParentAfterCallbacks) {
    Ref<Object> parent = scene.CreateObject("P");
    Ref<Object> child = scene.CreateObject("C");
    Ref<Object> grandChild = scene.CreateObject("G");
    child->GetTransform().SetParent(&parent->GetTransform());
    grandChild->GetTransform().SetParent(&child->GetTransform());
    parent->AddComponent<Probe>("p");
    child->AddComponent<Probe>("c");
    grandChild->AddComponent<Probe>("g");
    scene.Destroy(parent);
    scene.FlushDestroyed();
    EXPECT_EQ(calls, (std::vector<std::string>{"p:create", "c:create", "g:create", "p:destroy",
                                               "c:destroy", "g:destroy"}));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandChild);
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(SceneTest, DestroyCallbackMayRequestMoreDestruction) {
    class Chain : public Component {
    public:
        Ref<Object> next;

    protected:
        void OnDestroy() override { GetScene().Destroy(next); }
    };
    Ref<Object> a = scene.CreateObject("A");
    Ref<Object> b = scene.CreateObject("B");
    a->AddComponent<Chain>()->next = b;
    scene.Destroy(a);
    scene.Step(0.f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(SceneTest, SingleComponentDestroyedOnItsOwn) {
    Ref<Object> o = scene.CreateObject("O");
    Ref<BoxCollider> box = o->AddComponent<BoxCollider>();
    scene.Destroy(*box);
    EXPECT_TRUE(o->GetComponent<BoxCollider>()) << "readable until the frame ends";
    scene.Step(0.f);
    EXPECT_FALSE(box);
    EXPECT_FALSE(o->GetComponent<BoxCollider>());
    EXPECT_TRUE(o);
}

TEST_F(SceneTest, RequiredCompanionsComeFirstAlsoForDerivedTypes) {
    Ref<Object> o = scene.CreateObject("O");
    Ref<DerivedNeedsCompanion> d = o->AddComponent<DerivedNeedsCompanion>();
    EXPECT_TRUE(d->sawCompanion);
    EXPECT_EQ(o->Components().size(), 2u);
    o->AddComponent<NeedsCompanion>();
    EXPECT_EQ(o->Components().size(), 3u) << "an existing companion is not added twice";
}

TEST_F(SceneTest, LookupOnParentsAndFirstInScene) {
    Ref<Object> parent = scene.CreateObject("P");
    Ref<Object> child = scene.CreateObject("C");
    child->GetTransform().SetParent(&parent->GetTransform());
    Ref<Probe> p = parent->AddComponent<Probe>();
    EXPECT_TRUE(child->GetComponentInParent<Probe>() == p);
    EXPECT_FALSE(child->GetComponent<Probe>());
    EXPECT_TRUE(scene.FindFirst<Probe>() == p);
    EXPECT_EQ(parent->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_TRUE(parent->FindChild("C") == child);
    child->SetTag("MainCamera");
    EXPECT_TRUE(scene.FindWithTag("MainCamera") == child);
}

TEST_F(SceneTest, InactiveObjectsAndDisabledComponentsGetNoUpdates) {
    Ref<Object> parent = scene.CreateObject("P");
    Ref<Object> child = scene.CreateObject("C");
    child->GetTransform().SetParent(&parent->GetTransform());
    Ref<Probe> p = child->AddComponent<Probe>();
    scene.Step(0.f);
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    scene.Step(0.f);
    parent->SetActive(true);
    p->SetEnabled(false);
    scene.Step(0.f);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(SceneTest, SceneTeardownRunsDestroyCallbacks) {
    {
        Scene local;
        local.CreateObject("A")->AddComponent<Probe>("a");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:destroy"}));
}

TEST(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    Scene scene;
    Ref<Object> parent = scene.CreateObject("P");
    Ref<Object> child = scene.CreateObject("C");
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetPosition({1, 2, 3});

    c.SetParent(&p, true);
    EXPECT_NEAR(c.Position().x, 1.f, 1e-5);
    EXPECT_NEAR(c.Position().z, 3.f, 1e-5);
    EXPECT_NEAR(c.LocalPosition().x, -4.5f, 1e-5);
    EXPECT_NEAR(c.LossyScale().x, 1.f, 1e-5);

    c.SetParent(nullptr, true);
    c.SetLocalPosition({1, 0, 0});
    c.SetLocalScale({1, 1, 1});
    c.SetParent(&p, false);
    EXPECT_NEAR(c.Position().x, 12.f, 1e-5);
    EXPECT_NEAR(c.LossyScale().y, 2.f, 1e-5);
    ASSERT_EQ(p.Children().size(), 1u);
    EXPECT_EQ(p.Children()[0], &c);
}

TEST(TransformTest, PositiveYawTurnsPlusZTowardPlusX) {
    Scene scene;
    Ref<Object> o = scene.CreateObject("O");
    o->GetTransform().SetRotation(Euler(0, 90, 0));
    Vec3 f = o->GetTransform().Forward();
    EXPECT_NEAR(f.x, 1.f, 1e-5);
    EXPECT_NEAR(f.z, 0.f, 1e-5);
    // A child turns with its parent.
    Ref<Object> child = scene.CreateObject("C");
    child->GetTransform().SetParent(&o->GetTransform(), false);
    child->GetTransform().SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(child->GetTransform().Position().x, 1.f, 1e-5);
}

}  // namespace
