#pragma once
// A pressable button. Its target graphic (usually the Image on the same object) shows the
// button's state through its tint: normal, highlighted while the mouse is over it, pressed
// while a pointer that went down on it is still over it, disabled while not interactable.
// A click, a press and a release of one pointer on the button, raises OnClick; the event
// system does that in the frame's input phase.
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Host {

class Graphic;

class Button final : public Component {
public:
    enum class State { Normal, Highlighted, Pressed };
    struct Colors {
        Rgba normal{1.f, 1.f, 1.f, 1.f};
        Rgba highlighted{0.96f, 0.96f, 0.96f, 1.f};
        Rgba pressed{0.78f, 0.78f, 0.78f, 1.f};
        Rgba disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    Event<>& OnClick() { return _onClick; }

    Ref<Graphic> TargetGraphic() const { return _target; }
    void SetTargetGraphic(Ref<Graphic> target);
    const Colors& GetColors() const { return _colors; }
    void SetColors(const Colors& colors);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);

    State GetState() const { return _state; }
    // The event system's side: the pointer state, and a click (ignored while not interactable
    // or not shown).
    void SetState(State state);
    void Click();

private:
    void ApplyTint();

    Event<> _onClick;
    Ref<Graphic> _target;
    Colors _colors;
    bool _interactable = true;
    State _state = State::Normal;
};

}  // namespace VellmoorApp::Host
