#pragma once
// Reads the scene's pointers (InputSystem: the mouse's left button and every finger of the touch
// screen) for the current event system, on the same object. Per pointer:
//   - a press goes to the topmost press target under the pointer (UiSystem::Raycast) and from
//     it up the parents to the first Button, or to nothing;
//   - a release over the same button clicks it; a release anywhere else clicks nothing;
//   - a press and a release within one frame still click.
// The mouse highlights the button it is over. Nothing is allocated per frame.
#include <array>
#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/input/Touchscreen.h"

namespace VellmoorApp::Host {

class Button;
class Scene;

class PointerInputModule final : public Component {
public:
    // Called by UiSystem in the input phase.
    void Process(Scene& scene);

private:
    struct Pointer {
        bool down = false;
        Ref<Button> pressed;  // the button the press went to
        Ref<Button> over;     // the button under the pointer this frame
    };
    struct FingerSlot {
        std::int64_t finger = -1;
        bool pressed = false;
        Vec2 position{0.f};
    };
    static constexpr int MaxStyled = 1 + Touchscreen::MaxTouches;

    void Press(Scene& scene, Pointer& p, Vec2 at);
    void Release(Scene& scene, Pointer& p, Vec2 at);
    void ProcessMouse(Scene& scene);
    void ProcessTouches(Scene& scene);
    void Restyle();

    Pointer _mouse;
    std::array<Pointer, Touchscreen::MaxTouches> _touches{};
    std::array<FingerSlot, Touchscreen::MaxTouches> _slots{};
    std::array<Ref<Button>, MaxStyled> _styled{};  // buttons not in the normal state
};

}  // namespace VellmoorApp::Host
