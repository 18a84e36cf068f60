/*
 * Keeps the scene's canvases and event systems and walks the object tree under each shown canvas,
 * both to find the graphic under a point and to gather what is drawn. The two uses share Walk, so
 * hit testing and drawing agree on order and rectangles. A frame's draw list is made by collecting
 * the graphics, preparing them all, then emitting their quads in the same order. Input passes the
 * frame to the pointer module on the current event system's object.
 */
#include "host/ui/UiSystem.h"

#include <algorithm>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/InputSystem.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/PointerInputModule.h"
#include "host/ui/RectTransform.h"

namespace VellmoorApp::Host {

namespace {

template <class T>
void DropAbsent(std::vector<Ref<T>>& list) {
    // Keeps the remaining entries in order, which matters because canvas order decides what is on
    // top.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }),
               list.end());
}

bool Shown(const Component& c) {
    return c.Enabled() && c.GetObject().ActiveInHierarchy();
}

// Calls visit(graphic, pixelRect) for every shown graphic under `object`, in drawing order.
// `rect` is the object's rectangle in canvas units.
template <class Visit>
void Walk(const Object& object, const RectF& rect, float scale, Visit& visit) {
    // Starts at the children, so graphics on the canvas object itself are not visited. A child's
    // own graphics come before those below it, which puts descendants on top.
    for (const Transform* childTransform : object.GetTransform().Children()) {
        const Object& child = childTransform->GetObject();
        if (!child.ActiveSelf()) {
            continue;  // hidden with everything under it
        }
        const RectTransform* rt = child.FindComponent<RectTransform>();
        if (!rt) {
            // Without a rectangle there is nothing to place descendants in, so the whole branch is
            // skipped.
            continue;
        }
        const RectF r = rt->Place(rect);
        // Scaled only for the visitor, while the recursion continues in canvas units: at scale 2,
        // a 100 by 20 rectangle at (10, 5) becomes 200 by 40 at (20, 10).
        const RectF pixels{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
        for (Component* component : child.Components()) {
            if (auto* g = dynamic_cast<Graphic*>(component); g && g->Enabled()) {
                visit(*g, pixels);
            }
        }
        Walk(child, r, scale, visit);
    }
}

}  // namespace

UiSystem& UiSystem::Of(Scene& scene) {
    if (UiSystem* ui = scene.FindSystem<UiSystem>()) {
        return *ui;
    }
    scene.System<InputSystem>();
    return scene.System<UiSystem>();
}

void UiSystem::AddCanvas(Ref<Canvas> canvas) {
    DropAbsent(_canvases);
    _canvases.push_back(std::move(canvas));
}

void UiSystem::AddEventSystem(Ref<EventSystem> eventSystem) {
    DropAbsent(_eventSystems);
    _eventSystems.push_back(std::move(eventSystem));
}

// The first registered one that is shown wins; a later one takes over once it is disabled, hidden
// or due for destruction.
EventSystem* UiSystem::CurrentEventSystem() {
    for (const Ref<EventSystem>& es : _eventSystems) {
        if (EventSystem* e = es.Get(); e && !e->DestroyRequested() && Shown(*e)) {
            return e;
        }
    }
    return nullptr;
}

Graphic* UiSystem::Raycast(Vec2 screenPoint) {
    Graphic* top = nullptr;
    for (const Ref<Canvas>& ref : _canvases) {
        const Canvas* canvas = ref.Get();
        if (!canvas || !Shown(*canvas)) {
            continue;
        }
        const GraphicRaycaster* caster = canvas->GetObject().FindComponent<GraphicRaycaster>();
        if (!caster || !caster->Enabled()) {
            continue;
        }
        auto visit = [&](Graphic& g, const RectF& pixels) {
            if (g.RaycastTarget() && pixels.Contains(screenPoint)) {
                // No early exit: later visits are drawn over earlier ones, so the last hit is the
                // topmost. Graphics that are not targets let the point through to those beneath.
                top = &g;
            }
        };
        Walk(canvas->GetObject(), canvas->Rect(), canvas->ScaleFactor(), visit);
    }
    return top;
}

void UiSystem::Collect() {
    // The entries hold raw pointers, so they are gathered anew for each build and not relied on
    // across frames.
    _drawn.clear();
    for (const Ref<Canvas>& ref : _canvases) {
        const Canvas* canvas = ref.Get();
        if (!canvas || !Shown(*canvas)) {
            continue;
        }
        const float scale = canvas->ScaleFactor();
        auto visit = [&](Graphic& g, const RectF& pixels) {
            _drawn.push_back({&g, pixels, scale});
        };
        Walk(canvas->GetObject(), canvas->Rect(), scale, visit);
    }
}

const UiDrawList& UiSystem::BuildDrawList(Scene&) {
    Collect();
    // Every text is laid out (and its glyphs rasterised) before any quad takes atlas coordinates.
    // Twice: a text laid out early loses its glyphs when a later one fills the atlas and it is
    // cleared; the second pass lays out only those again, and costs a steady frame a compare.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Drawn& d : _drawn) {
            d.graphic->Prepare(d.pixels, d.scale);
        }
    }
    // Emptied after the layout passes because Emit appends to the list.
    _list.Clear();
    for (const Drawn& d : _drawn) {
        d.graphic->Emit(_list, d.pixels);
    }
    return _list;
}

void UiSystem::Input(Scene& scene) {
    EventSystem* es = CurrentEventSystem();
    if (!es) {
        return;
    }
    // Only the current event system's object is searched; if it has no enabled module, pointer
    // input is skipped for the frame and no other event system is tried.
    if (PointerInputModule* module = es->GetObject().FindComponent<PointerInputModule>();
        module && module->Enabled()) {
        module->Process(scene);
    }
}

}  // namespace VellmoorApp::Host
