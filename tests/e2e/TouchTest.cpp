// Xvfb has no touch device and xdotool cannot touch: these run the real application loop in
// this process, with a real window, and push SDL finger events into the same event pump.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "data/DefaultDefs.h"
#include "data/GameWorld.h"
#include "data/SelectionManager.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/app/App.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/input/InputSystem.h"
#include "host/render/Camera.h"
#include "input/RtsCamera.h"
#include "startup/GameBootstrap.h"
#include "support/GameProcess.h"

using namespace VellmoorApp;
using Host::Vec2;
using Host::Vec3;

namespace {

class TouchGame {
public:
    TouchGame() {
        scene.CreateObject("Game")->AddComponent<Rts::GameBootstrap>()->config =
            Rts::DefaultDefs::Create().Config;
        app = std::make_unique<Host::App>(scene);
        opened = app->Open();
        if (opened) {
            Frames(3);
        }
    }
    ~TouchGame() { app.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame();
        }
    }
    // Frames until `done` holds, at most `limit`; whether it came to hold.
    template <class F>
    bool FramesUntil(F&& done, int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            app->Frame();
        }
        return done();
    }
    // Pixels (origin bottom-left) to SDL's normalised finger coordinates (origin top-left).
    void Finger(Uint32 type, SDL_FingerID finger, Vec2 pixels) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = pixels.x / Width();
        e.tfinger.y = 1.f - pixels.y / Height();
        e.tfinger.pressure = 1.f;
        SDL_PushEvent(&e);
    }
    float Width() { return static_cast<float>(scene.System<Host::Screen>().Width()); }
    float Height() { return static_cast<float>(scene.System<Host::Screen>().Height()); }
    Rts::GameWorld* World() { return Rts::GameWorld::Current().Get(); }
    Host::Camera* Camera() { return Host::Camera::Main(scene).Get(); }
    void Shot(const char* name) {
        Frames(8);  // past the display's next refresh
        app->SaveScreenshot(E2e::GameProcess::ShotsDir() + "/Touch_" + name + ".png");
        Frames(1);
    }

    Host::Scene scene;
    std::unique_ptr<Host::App> app;
    bool opened = false;
};

}  // namespace

TEST(Touch, ATapOnAWorkerSelectsItAndAPinchZoomsTheCamera) {
    TouchGame game;
    ASSERT_TRUE(game.opened);
    Rts::GameWorld* world = game.World();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(game.Camera(), nullptr);
    game.Shot("start");

    // A worker of the test's own, given no order, on open ground right of the base: the starting
    // workers walk between the base and the patches on its far side, so only this one stands
    // under the tap, however fast the match runs.
    Host::Ref<Rts::RtsCamera> rig = game.Camera()->GetComponent<Rts::RtsCamera>();
    ASSERT_TRUE(rig);
    Vec3 ground;
    ASSERT_TRUE(rig->ScreenToGround({game.Width() * 0.85f, game.Height() * 0.6f}, ground));
    const Host::Ref<Rts::Unit> lone =
        Rts::Unit::Spawn(world->Config()->playerRace->worker, world->Player(), ground);
    ASSERT_TRUE(lone);
    ASSERT_TRUE(lone.As<Rts::Worker>());
    game.Frames(2);
    const auto onScreen = [&](const Host::Ref<Rts::Entity>& e) {
        const Vec3 p = game.Camera()->WorldToScreenPoint(e->GetTransform().Position());
        return Vec2(p.x, p.y);
    };
    const Vec3 body =
        game.Camera()->WorldToScreenPoint(lone->GetTransform().Position() + Vec3(0, 0.5f, 0));
    ASSERT_GT(body.z, 0.f);
    const Vec2 at(body.x, body.y);
    for (const Host::Ref<Rts::Entity>& e : world->Entities()) {
        if (e && e.Get() != lone.Get()) {
            EXPECT_GT(glm::distance(onScreen(e), at), 120.f) << e->DisplayName() << " near the tap";
        }
    }
    game.Finger(SDL_FINGERDOWN, 7, at);
    game.Frames(2);
    game.Finger(SDL_FINGERUP, 7, at);
    EXPECT_TRUE(game.FramesUntil([&] { return !world->Selection().Items().empty(); }));
    const auto& selected = world->Selection().Items();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].Get(), lone.Get()) << selected[0]->DisplayName() << " picked";
    // The touch screen spoke for itself: no mouse press was made up from the finger.
    EXPECT_FALSE(game.scene.System<Host::InputSystem>().GetMouse().Left().held);
    game.Shot("tapped");

    // Two fingers moving apart around the middle: the camera comes nearer.
    const float heightBefore = game.Camera()->GetTransform().Position().y;
    const Vec2 mid(game.Width() / 2.f, game.Height() / 2.f);
    game.Finger(SDL_FINGERDOWN, 1, mid - Vec2(60, 0));
    game.Finger(SDL_FINGERDOWN, 2, mid + Vec2(60, 0));
    game.Frames(2);
    for (int step = 1; step <= 6; ++step) {
        const float spread = 60.f + 25.f * static_cast<float>(step);
        game.Finger(SDL_FINGERMOTION, 1, mid - Vec2(spread, 0));
        game.Finger(SDL_FINGERMOTION, 2, mid + Vec2(spread, 0));
        game.Frames(1);
    }
    game.Finger(SDL_FINGERUP, 1, mid - Vec2(210, 0));
    game.Finger(SDL_FINGERUP, 2, mid + Vec2(210, 0));
    EXPECT_TRUE(game.FramesUntil([&] {
        return game.Camera()->GetTransform().Position().y < heightBefore - 1.f;
    })) << "the camera stays at "
        << game.Camera()->GetTransform().Position().y;
    game.Frames(3);
    // A pinch neither taps nor boxes: the selection stays.
    EXPECT_EQ(world->Selection().Items().size(), 1u);
    game.Shot("pinched");
}

TEST(Touch, MouseEventsMadeUpFromTouchesAreDropped) {
    TouchGame game;
    ASSERT_TRUE(game.opened);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100;
    e.button.y = 100;
    SDL_PushEvent(&e);
    e.button.which = 0;  // the real mouse
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    game.Frames(1);
    const Host::Mouse& mouse = game.scene.System<Host::InputSystem>().GetMouse();
    EXPECT_FALSE(mouse.Left().held);
    EXPECT_TRUE(mouse.Right().held);
    // SDL window units to pixels from the bottom-left: the pixel's centre.
    EXPECT_FLOAT_EQ(mouse.Position().x, 100.5f);
    EXPECT_FLOAT_EQ(mouse.Position().y, game.Height() - 100.5f);
}
