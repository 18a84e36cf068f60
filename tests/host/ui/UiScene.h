#pragma once
// A scene with one overlay canvas (scaled from 1280 x 720, match 0.5, with a ray caster), an
// event system with its pointer module, virtual devices, and helpers to add rectangles.
#include <string>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/input/VirtualInput.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/PointerInputModule.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace VellmoorApp::Host::Testing {

struct UiScene {
    Scene scene;
    VirtualInput input{scene};
    Ref<Object> canvasObject;
    Ref<Canvas> canvas;

    explicit UiScene(int width = 1280, int height = 720) {
        scene.System<Screen>().SetSize(width, height);
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
        canvas->SetReferenceResolution({1280.f, 720.f});
        canvas->SetMatchWidthOrHeight(0.5f);
        canvasObject->AddComponent<GraphicRaycaster>();
        Ref<Object> es = scene.CreateObject("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<PointerInputModule>();
    }

    // An object with a rectangle under `parent` (the canvas when absent).
    Ref<Object> Add(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                    Vec2 position, Vec2 size, Ref<Object> parent = {}) {
        Ref<Object> o = scene.CreateObject(name);
        Object& p = parent ? *parent : *canvasObject;
        o->GetTransform().SetParent(&p.GetTransform(), false);
        Ref<RectTransform> rt = o->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return o;
    }
    // A fixed-size rectangle with its lower-left corner at `position` from the parent's.
    Ref<Object> AddBox(const std::string& name, Vec2 position, Vec2 size, Ref<Object> parent = {}) {
        return Add(name, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, position, size, parent);
    }

    void Frame() { scene.Step(1.f / 60.f); }
    void Click(Vec2 at) {
        input.MoveMouse(at);
        input.Press(MouseButton::Left);
        Frame();
        input.Release(MouseButton::Left);
        Frame();
    }
    const UiDrawList& Draw() { return UiSystem::Of(scene).BuildDrawList(scene); }
};

}  // namespace VellmoorApp::Host::Testing
