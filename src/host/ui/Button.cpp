/*
 * Keeps the target graphic's tint in step with the button: the setters store their value and then
 * run ApplyTint, which picks the matching colour. Clicks take a separate path, through Click to
 * the event's subscribers, and leave the tint alone.
 */
#include "host/ui/Button.h"

#include "host/core/Object.h"
#include "host/ui/Graphic.h"

namespace VellmoorApp::Host {

void Button::SetTargetGraphic(Ref<Graphic> target) {
    _target = std::move(target);
    ApplyTint();
}

void Button::SetColors(const Colors& colors) {
    _colors = colors;
    ApplyTint();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    ApplyTint();
}

void Button::SetState(State state) {
    if (state != _state) {
        _state = state;
        ApplyTint();
    }
}

void Button::Click() {
    if (_interactable && Enabled() && GetObject().ActiveInHierarchy()) {
        _onClick.Raise();
    }
}

void Button::ApplyTint() {
    Graphic* target = _target.Get();
    if (!target) {
        return;
    }
    // Not being interactable wins over the pointer state, which SetState still stores, so enabling
    // the button again shows the state it has by then.
    if (!_interactable) {
        target->SetTint(_colors.disabled);
        return;
    }
    switch (_state) {
        case State::Normal:
            target->SetTint(_colors.normal);
            break;
        case State::Highlighted:
            target->SetTint(_colors.highlighted);
            break;
        case State::Pressed:
            target->SetTint(_colors.pressed);
            break;
    }
}

}  // namespace VellmoorApp::Host
