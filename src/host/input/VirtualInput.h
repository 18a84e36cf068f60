#pragma once
// The test backend: scripts the scene's devices frame by frame. What is reported between two
// Scene::Step calls is what the next frame sees. Made with a mouse and a keyboard present and no
// touch screen, like a desktop.
#include <cstdint>

#include "host/core/Math.h"
#include "host/input/Keyboard.h"
#include "host/input/Mouse.h"

namespace VellmoorApp::Host {

class InputSystem;
class Scene;

class VirtualInput {
public:
    explicit VirtualInput(Scene& scene);

    void SetMousePresent(bool present);
    void SetKeyboardPresent(bool present);
    void SetTouchscreenPresent(bool present);

    void MoveMouse(Vec2 position);
    void Press(MouseButton button);
    void Release(MouseButton button);
    void Scroll(float y);

    void Press(Key key);
    void Release(Key key);

    void FingerDown(std::int64_t finger, Vec2 position);
    void FingerMove(std::int64_t finger, Vec2 position);
    void FingerUp(std::int64_t finger);

private:
    InputSystem& _input;
    Vec2 _fingers[16]{};  // last reported position per finger id (ids 0..15)
};

}  // namespace VellmoorApp::Host
