// The scene's per-frame passes visit a component exactly when its class overrides Update or
// LateUpdate (itself or through a base below Component); nothing else about its life changes,
// and the others keep their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Scene.h"

using namespace VellmoorApp::Host;

namespace {

// Every callback but the two per-frame ones: the passes leave it out.
class Quiet : public Component {
public:
    Quiet(std::vector<std::string>& calls, std::string tag) : _calls(calls), _tag(std::move(tag)) {}

protected:
    void Start() override { Record("start"); }
    void OnEnable() override { Record("enable"); }
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override { Record("destroy"); }
    void Record(const char* what) { _calls.push_back(_tag + ":" + what); }

private:
    std::vector<std::string>& _calls;
    std::string _tag;
};

// Adds an Update only: in the update pass, out of the late-update pass.
class UpdateOnly : public Quiet {
public:
    using Quiet::Quiet;

protected:
    void Update() override { Record("update"); }
};

class Recorder final : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;

protected:
    void LateUpdate() override { Record("late"); }
};

// Overrides below a base that has none, with the override public: still called.
class LateOnly final : public Quiet {
public:
    using Quiet::Quiet;
    void LateUpdate() override { Record("late"); }
};

}  // namespace

TEST(SceneFrameUpdatesTest, AComponentWithoutFrameUpdatesIsStartedToggledAndDestroyedOnly) {
    std::vector<std::string> calls;
    Scene scene;
    Ref<Object> o = scene.CreateObject("A");
    o->AddComponent<Recorder>(calls, "a");
    Ref<Quiet> quiet = o->AddComponent<Quiet>(calls, "q");
    o->AddComponent<Recorder>(calls, "b");

    scene.Step(0.1f);
    scene.Step(0.1f);
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    scene.Destroy(*o);
    scene.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start",  "q:start",   "b:start",   "a:update",
                                               "b:update", "a:late",    "b:late",    "a:update",
                                               "b:update", "a:late",    "b:late",    "q:disable",
                                               "q:enable", "a:update",  "b:update",  "a:late",
                                               "b:late",   "a:destroy", "q:destroy", "b:destroy"}));
}

TEST(SceneFrameUpdatesTest, EachPassVisitsTheClassesThatOverrideItsCallback) {
    std::vector<std::string> calls;
    Scene scene;
    Ref<Object> o = scene.CreateObject("A");
    o->AddComponent<UpdateOnly>(calls, "u");
    o->AddComponent<LateOnly>(calls, "l");
    o->AddComponent<Recorder>(calls, "b");
    scene.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"u:start", "l:start", "b:start", "u:update",
                                               "b:update", "l:late", "b:late"}));
}
