#pragma once
// A match as the wiring leaves it for the display: a main camera with its rig, the placer on a
// start-up object of its own, the display made by Hud::Create, and virtual devices. The screen
// is 1280 x 720 unless a test changes it before making the display.
#include <initializer_list>
#include <string>

#include "host/core/Object.h"
#include "host/core/Screen.h"
#include "host/input/VirtualInput.h"
#include "host/render/Camera.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/RtsCamera.h"
#include "support/PlayFixture.h"

namespace VellmoorApp::Rts::Testing {

class HudFixture : public PlayFixture {
protected:
    static constexpr float UiFrame = 1.f / 60.f;

    HudFixture() {
        Host::Ref<Host::Object> camera = scene.CreateObject("Main Camera");
        camera->SetTag(std::string(Host::Camera::MainCameraTag));
        camera->AddComponent<Host::Camera>();
        rig = camera->AddComponent<RtsCamera>();
        rig->Init(world->MapBounds(), {-30.f, 0.f, -30.f});
        bootstrap = scene.CreateObject("Bootstrap");
        placer = bootstrap->AddComponent<BuildPlacer>();
        placer->Init(world, rig);
    }

    void SetScreen(int width, int height) { scene.System<Host::Screen>().SetSize(width, height); }
    void MakeHud() { hud = Hud::Create(world, placer); }

    // The object at a path of names below the display's canvas.
    Host::Ref<Host::Object> Widget(std::initializer_list<const char*> path) const {
        Host::Ref<Host::Object> o = hud->GetObject().FindChild("Canvas");
        for (const char* name : path) {
            if (!o) {
                return {};
            }
            o = o->FindChild(name);
        }
        return o;
    }
    RectF Pixels(std::initializer_list<const char*> path) const {
        return Widget(path)->GetComponent<Host::RectTransform>()->ScreenRect();
    }
    std::string TextOf(std::initializer_list<const char*> path) const {
        return Widget(path)->GetComponent<Host::Text>()->GetText();
    }
    std::string Info() const { return TextOf({"InfoPanel", "Info"}); }
    Host::Ref<Host::Object> Cmd(int i) const {
        return Widget({"CommandPanel", ("Cmd" + std::to_string(i)).c_str()});
    }
    std::string CmdLabel(int i) const {
        return Cmd(i)->FindChild("Label")->GetComponent<Host::Text>()->GetText();
    }
    Rgba CmdColor(int i) const { return Cmd(i)->GetComponent<Host::Image>()->Color(); }
    int ShownCmds() const {
        int n = 0;
        for (int i = 0; i < 6; ++i) {
            n += Cmd(i)->ActiveSelf();
        }
        return n;
    }

    // One frame in which the display refreshes and the game's clock stands still.
    void Refresh() {
        Host::Time& time = scene.GetTime();
        const float scale = time.TimeScale();
        time.SetTimeScale(0.f);
        scene.Step(0.1f);
        time.SetTimeScale(scale);
    }
    void UiStep(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(UiFrame);
        }
    }
    // Press and release of the left mouse button at the centre of a widget.
    void ClickOn(const Host::Ref<Host::Object>& widget) {
        const RectF r = widget->GetComponent<Host::RectTransform>()->ScreenRect();
        ClickAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    void ClickAt(Vec2 at) {
        input.MoveMouse(at);
        input.Press(Host::MouseButton::Left);
        UiStep();
        input.Release(Host::MouseButton::Left);
        UiStep();
    }

    Host::VirtualInput input{scene};
    Host::Ref<RtsCamera> rig;
    Host::Ref<Host::Object> bootstrap;
    Host::Ref<BuildPlacer> placer;
    Host::Ref<Hud> hud;
};

}  // namespace VellmoorApp::Rts::Testing
