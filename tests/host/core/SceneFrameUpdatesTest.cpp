// A component built without frame updates stays out of the scene's per-frame passes, and nothing
// else about its life changes; the others keep their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Scene.h"

using namespace VellmoorApp::Host;

namespace {

class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& calls, std::string tag)
        : _calls(calls), _tag(std::move(tag)) {}
    Recorder(std::vector<std::string>& calls, std::string tag, NoFrameUpdates quiet)
        : Component(quiet), _calls(calls), _tag(std::move(tag)) {}
    Recorder(std::vector<std::string>& calls, std::string tag, UpdateOnly early)
        : Component(early), _calls(calls), _tag(std::move(tag)) {}

protected:
    void Start() override { Record("start"); }
    void Update() override { Record("update"); }
    void LateUpdate() override { Record("late"); }
    void OnEnable() override { Record("enable"); }
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override { Record("destroy"); }

private:
    void Record(const char* what) { _calls.push_back(_tag + ":" + what); }
    std::vector<std::string>& _calls;
    std::string _tag;
};

}  // namespace

TEST(SceneFrameUpdatesTest, AComponentWithoutFrameUpdatesIsStartedToggledAndDestroyedOnly) {
    std::vector<std::string> calls;
    Scene scene;
    Ref<Object> o = scene.CreateObject("A");
    o->AddComponent<Recorder>(calls, "a");
    Ref<Recorder> quiet = o->AddComponent<Recorder>(calls, "q", Component::NoFrameUpdates{});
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

TEST(SceneFrameUpdatesTest, AnUpdateOnlyComponentSkipsTheLateUpdatePass) {
    std::vector<std::string> calls;
    Scene scene;
    Ref<Object> o = scene.CreateObject("A");
    o->AddComponent<Recorder>(calls, "u", Component::UpdateOnly{});
    o->AddComponent<Recorder>(calls, "b");
    scene.Step(0.1f);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"u:start", "b:start", "u:update", "b:update", "b:late"}));
}
