/*
 * Scripts input by queuing reports on the scene's InputSystem; a script sees their effect only
 * after the next input phase, even for the presence set at construction. Finger positions are also
 * kept here, because a lift is scripted without one.
 */
#include "host/input/VirtualInput.h"

#include "host/core/Scene.h"
#include "host/input/InputSystem.h"

namespace VellmoorApp::Host {

VirtualInput::VirtualInput(Scene& scene) : _input(scene.System<InputSystem>()) {
    _input.ReportMousePresent(true);
    _input.ReportKeyboardPresent(true);
    _input.ReportTouchscreenPresent(false);
}

void VirtualInput::SetMousePresent(bool present) {
    _input.ReportMousePresent(present);
}
void VirtualInput::SetKeyboardPresent(bool present) {
    _input.ReportKeyboardPresent(present);
}
void VirtualInput::SetTouchscreenPresent(bool present) {
    _input.ReportTouchscreenPresent(present);
}

void VirtualInput::MoveMouse(Vec2 position) {
    _input.ReportMouseMove(position);
}
void VirtualInput::Press(MouseButton button) {
    _input.ReportMouseButton(button, true);
}
void VirtualInput::Release(MouseButton button) {
    _input.ReportMouseButton(button, false);
}
void VirtualInput::Scroll(float y) {
    _input.ReportScroll(y);
}

void VirtualInput::Press(Key key) {
    _input.ReportKey(key, true);
}
void VirtualInput::Release(Key key) {
    _input.ReportKey(key, false);
}

void VirtualInput::FingerDown(std::int64_t finger, Vec2 position) {
    // The mask keeps the index inside the 16 entries: id 3 uses entry 3, id 17 would use entry 1.
    // Ids within 0..15 never share an entry.
    _fingers[finger & 15] = position;
    _input.ReportFingerDown(finger, position);
}
void VirtualInput::FingerMove(std::int64_t finger, Vec2 position) {
    _fingers[finger & 15] = position;
    _input.ReportFingerMove(finger, position);
}
void VirtualInput::FingerUp(std::int64_t finger) {
    // The lift is reported where the finger was last put.
    _input.ReportFingerUp(finger, _fingers[finger & 15]);
}

}  // namespace VellmoorApp::Host
