#pragma once
// The scene's screen-space interface service: knows the overlay canvases and the event systems,
// dispatches pointer events in the frame's input phase (after the input devices latch, so
// clicks run before the components' updates), answers which press target lies under a screen
// point, and builds the frame's draw list for the renderer.
#include <vector>

#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/SceneSystem.h"
#include "host/ui/UiDrawList.h"

namespace VellmoorApp::Host {

class Canvas;
class EventSystem;
class Graphic;
class Scene;

class UiSystem final : public SceneSystem {
public:
    // The scene's UiSystem, made after the InputSystem so that its input phase follows the
    // devices' (systems run in the order they were made).
    static UiSystem& Of(Scene& scene);

    void AddCanvas(Ref<Canvas> canvas);
    void AddEventSystem(Ref<EventSystem> eventSystem);
    EventSystem* CurrentEventSystem();

    // The topmost shown press target under a screen point (pixels, origin bottom-left), over
    // every shown canvas with a GraphicRaycaster; later canvases and later siblings are on top.
    // Valid for this frame; nullptr over nothing.
    Graphic* Raycast(Vec2 screenPoint);

    // Every shown overlay canvas of the scene in creation order, laid out for the current
    // screen. The list stays valid until the next build.
    const UiDrawList& BuildDrawList(Scene& scene);

    void Input(Scene& scene) override;

private:
    struct Drawn {
        Graphic* graphic;
        RectF pixels;
        float scale;  // the canvas's pixels per unit
    };
    void Collect();  // _drawn: every shown graphic in drawing order

    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<EventSystem>> _eventSystems;
    std::vector<Drawn> _drawn;
    UiDrawList _list;
};

}  // namespace VellmoorApp::Host
