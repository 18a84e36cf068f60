#pragma once
// The screen the scene is shown on (Scene::System<Screen>()): its size in pixels (the drawable
// size; the application sets it every frame, tests directly), whether the display may sleep,
// whether the application has focus, and whether the platform is a phone or tablet.
#include "host/core/SceneSystem.h"

namespace VellmoorApp::Host {

enum class SleepTimeout { SystemSetting, NeverSleep };

class Screen final : public SceneSystem {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    int Width() const { return _width; }
    int Height() const { return _height; }
    void SetSize(int width, int height);  // sizes below 1 pixel read as 1

    SleepTimeout GetSleepTimeout() const { return _sleep; }
    void SetSleepTimeout(SleepTimeout sleep) { _sleep = sleep; }

    bool Focused() const { return _focused; }
    void SetFocused(bool focused) { _focused = focused; }

    bool IsMobilePlatform() const { return _mobile; }
    void SetMobilePlatform(bool mobile) { _mobile = mobile; }

private:
    int _width = DefaultWidth;
    int _height = DefaultHeight;
    SleepTimeout _sleep = SleepTimeout::SystemSetting;
    bool _focused = true;
    bool _mobile = false;
};

}  // namespace VellmoorApp::Host
