/*
 * Turns each frame's mouse and touch input into button clicks and button states. The mouse and
 * touch steps update their Pointer records and fire clicks at once; Restyle then derives the
 * button states from those records, so it must run last. The buttons styled in one frame are
 * remembered, so that the next can return those no longer under a pointer to normal.
 */
#include "host/ui/PointerInputModule.h"

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/InputSystem.h"
#include "host/ui/Button.h"
#include "host/ui/Graphic.h"
#include "host/ui/UiSystem.h"

namespace VellmoorApp::Host {

namespace {

Ref<Button> ButtonUnder(Scene& scene, Vec2 at) {
    Graphic* hit = UiSystem::Of(scene).Raycast(at);
    return hit ? hit->GetObject().GetComponentInParent<Button>() : Ref<Button>();
}

}  // namespace

void PointerInputModule::Process(Scene& scene) {
    ProcessMouse(scene);
    ProcessTouches(scene);
    Restyle();
}

void PointerInputModule::Press(Scene& scene, Pointer& p, Vec2 at) {
    p.down = true;
    p.pressed = ButtonUnder(scene, at);
    p.over = p.pressed;
}

void PointerInputModule::Release(Scene& scene, Pointer& p, Vec2 at) {
    const Ref<Button> target = ButtonUnder(scene, at);
    // The record is settled before Click, so handlers run with this pointer already up.
    const Ref<Button> pressed = p.pressed;
    p.down = false;
    p.pressed.Reset();
    p.over = target;
    if (Button* b = target.Get(); b && target == pressed) {
        b->Click();
    }
}

void PointerInputModule::ProcessMouse(Scene& scene) {
    const Mouse& mouse = scene.System<InputSystem>().GetMouse();
    if (!mouse.Present()) {
        // A mouse that goes away drops its press without a click.
        _mouse = {};
        return;
    }
    const Vec2 at = mouse.Position();
    const ButtonState& left = mouse.Left();
    // held tells the order of the two events: still down at the end of the frame means the release
    // came before the last press, so it must end the earlier press first. Otherwise the press came
    // first, as in the branch below.
    if (left.pressed && left.released && left.held) {
        Release(scene, _mouse, at);  // up and down again within the frame
        Press(scene, _mouse, at);
    } else {
        if (left.pressed) {
            Press(scene, _mouse, at);
        }
        if (left.released) {
            Release(scene, _mouse, at);
        }
    }
    // Looked up every frame, pressed or not, and after any click, whose handlers may have changed
    // what lies under the mouse.
    _mouse.over = ButtonUnder(scene, at);
}

void PointerInputModule::ProcessTouches(Scene& scene) {
    const Touchscreen& screen = scene.System<InputSystem>().GetTouchscreen();
    if (!screen.Present()) {
        _touches.fill({});
        _slots.fill({});
        return;
    }
    const auto touches = screen.Touches();
    for (std::size_t i = 0; i < _slots.size() && i < touches.size(); ++i) {
        const Touch& now = touches[i];
        FingerSlot& was = _slots[i];
        Pointer& p = _touches[i];
        const bool sameFinger = now.finger == was.finger;
        // A slot can pass from one finger to another between frames. If it held finger 4 and now
        // holds finger 5, both pressed, finger 4 is released at its last stored position and
        // finger 5 is then pressed at its own.
        if (was.pressed && (!now.pressed || !sameFinger)) {
            Release(scene, p, sameFinger ? now.position : was.position);
        }
        if (now.pressed && (!was.pressed || !sameFinger)) {
            Press(scene, p, now.position);
        } else if (now.pressed) {
            p.over = ButtonUnder(scene, now.position);
        } else {
            p.over.Reset();
        }
        was = {now.finger, now.pressed, now.position};
    }
}

void PointerInputModule::Restyle() {
    std::array<Ref<Button>, MaxStyled> styled{};
    std::array<Button::State, MaxStyled> states{};
    std::size_t count = 0;
    const auto mark = [&](const Ref<Button>& b, Button::State state) {
        if (!b) {
            return;
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (styled[k] == b) {
                // Pressed replaces a highlight, but a highlight never replaces pressed, so a
                // button held by a finger stays pressed with the mouse over it.
                if (state == Button::State::Pressed) {
                    states[k] = state;
                }
                return;
            }
        }
        // There is room for all: each finger adds at most one button, and the mouse one, because
        // its pressed button counts only when it is also the one under it.
        if (count < styled.size()) {
            styled[count] = b;
            states[count++] = state;
        }
    };
    for (const Pointer& p : _touches) {
        // Sliding off ends the pressed look but keeps p.pressed, so sliding back restores it.
        if (p.down && p.pressed && p.pressed == p.over) {
            mark(p.pressed, Button::State::Pressed);
        }
    }
    if (_mouse.down && _mouse.pressed && _mouse.pressed == _mouse.over) {
        mark(_mouse.pressed, Button::State::Pressed);
    }
    mark(_mouse.over, Button::State::Highlighted);

    for (const Ref<Button>& old : _styled) {
        bool still = false;
        for (std::size_t k = 0; k < count; ++k) {
            still = still || styled[k] == old;
        }
        // A button styled in both frames skips the normal state, which would apply its tint twice.
        if (Button* b = old.Get(); b && !still) {
            b->SetState(Button::State::Normal);
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        styled[k]->SetState(states[k]);
    }
    _styled = styled;
}

}  // namespace VellmoorApp::Host
