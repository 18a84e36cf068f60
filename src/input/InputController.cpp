#include "input/InputController.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/GameWorld.h"
#include "entities/Building.h"
#include "entities/Entity.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/input/InputSystem.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/RtsCamera.h"
#include "orders/GameCommands.h"

namespace VellmoorApp::Rts {

namespace {

constexpr float DragThresholdSq = 64.f;  // DragThresholdPx squared

float DistanceSq(Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    return d.x * d.x + d.y * d.y;
}

void PostResult(GameWorld& world, const std::optional<std::string>& result) {
    if (result) {
        world.Post(std::string_view(*result));
    }
}

}  // namespace

void InputController::Init(Host::Ref<GameWorld> world, Host::Ref<RtsCamera> camera,
                           Host::Ref<Hud> hud, Host::Ref<BuildPlacer> placer) {
    _world = std::move(world);
    _camera = std::move(camera);
    _hud = std::move(hud);
    _placer = std::move(placer);
}

void InputController::Update() {
    // Init hands over all four together; once any is gone (the world at teardown) there is
    // nothing left to drive.
    if (!_world || !_camera || !_hud || !_placer) {
        return;
    }
    // Before the keyboard, so that edge scrolling resumes as soon as a drag is known to be over.
    EndUnheldMouseDrags(false);
    HandleKeyboard();
    const bool touched = HandleTouch();
    const float now = GetScene().GetTime().UnscaledTime();
    if (touched) {
        _lastTouchTime = now;
    } else if (now - _lastTouchTime > TouchMouseGuard) {
        HandleMouse();
        return;
    }
    EndUnheldMouseDrags(true);  // the mouse is held back: its releases of this frame go unseen
}

void InputController::EndUnheldMouseDrags(bool mouseHeldBack) {
    const Host::Mouse& mouse = GetScene().System<Host::InputSystem>().GetMouse();
    // A release in this frame is left to the mouse handling, unless it is held back.
    const auto over = [&](const Host::ButtonState& b) {
        return !mouse.Present() ||
               (mouseHeldBack ? (!b.held || b.released) : (!b.held && !b.released));
    };
    if (_lmbDown && over(mouse.Left())) {
        // No release was handled: the drag selects nothing. A finger's box on screen stays.
        if (_lmbBoxing && !_touchBoxing) {
            _hud->SetSelectionRect(std::nullopt);
        }
        _lmbDown = false;
        _lmbBoxing = false;
    }
    if (_mmbPan && over(mouse.Middle())) {
        _mmbPan = false;
    }
}

void InputController::HandleKeyboard() {
    Host::Scene& scene = GetScene();
    const Host::InputSystem& input = scene.System<Host::InputSystem>();
    Vec2 move{0.f};

    const Host::Keyboard& keys = input.GetKeyboard();
    if (keys.Present()) {
        move.x -= keys[Host::Key::LeftArrow].held ? 1.f : 0.f;
        move.x += keys[Host::Key::RightArrow].held ? 1.f : 0.f;
        move.y -= keys[Host::Key::DownArrow].held ? 1.f : 0.f;
        move.y += keys[Host::Key::UpArrow].held ? 1.f : 0.f;
        if (keys[Host::Key::Escape].pressed) {
            if (_placer->Active()) {
                _placer->Cancel();  // the selection stays
            } else {
                _world->Selection().Set(nullptr);
            }
        }
    }

    const Host::Mouse& mouse = input.GetMouse();
    const Host::Screen& screen = scene.System<Host::Screen>();
    if (mouse.Present() && edgeScroll && screen.Focused() && !_lmbBoxing && !_mmbPan) {
        const Vec2 p = mouse.Position();
        const auto width = static_cast<float>(screen.Width());
        const auto height = static_cast<float>(screen.Height());
        if (p.x >= 0.f && p.x < width && p.y >= 0.f && p.y < height) {
            move.x -= p.x < EdgeScrollMarginPx ? 1.f : 0.f;
            move.x += p.x > width - EdgeScrollMarginPx ? 1.f : 0.f;
            move.y -= p.y < EdgeScrollMarginPx ? 1.f : 0.f;
            move.y += p.y > height - EdgeScrollMarginPx ? 1.f : 0.f;
        }
    }

    if (move.x == 0.f && move.y == 0.f) {
        return;
    }
    // A key and its own edge together, or a diagonal, move no faster than one key; unscaled
    // time, so the camera still moves while the game is paused.
    const Vec3 dir = glm::normalize(Vec3(move.x, 0.f, move.y));
    _camera->PanBy(dir * (_camera->Distance() * PanSpeedPerDistance) *
                   scene.GetTime().UnscaledDeltaTime());
}

void InputController::HandleMouse() {
    const Host::Mouse& mouse = GetScene().System<Host::InputSystem>().GetMouse();
    if (!mouse.Present()) {
        return;
    }
    const Vec2 p = mouse.Position();
    const bool overUi = _hud->IsOverUI(p);  // asked once; serves every step below

    const float scroll = mouse.ScrollY();
    if (std::fabs(scroll) > 0.01f && !overUi) {
        _camera->ZoomBy(scroll > 0.f ? 0.9f : 1.1f);  // one step per frame, whatever its size
    }

    if (mouse.Middle().pressed && !overUi) {
        _mmbPrev = p;
        _mmbPan = true;
    }
    if (_mmbPan) {
        // Once started, the drag goes on over the display too.
        if (mouse.Middle().held) {
            PanByScreenDelta(_mmbPrev, p);
            _mmbPrev = p;
        } else {
            _mmbPan = false;
        }
    }

    // Before the left press, so that a confirmation builds at the site under this frame's pointer.
    if (!overUi && _placer->Active()) {
        UpdatePlacer(p);
    }

    if (mouse.Left().pressed && !overUi) {
        if (_placer->Active()) {
            PostResult(*_world, _placer->Confirm());  // a refusal leaves the ghost up
        } else {
            _lmbStart = p;
            _lmbDown = true;
            _lmbBoxing = false;
        }
    }

    if (_lmbDown) {
        if (!_lmbBoxing && DistanceSq(_lmbStart, p) > DragThresholdSq) {
            _lmbBoxing = true;
        }
        if (_lmbBoxing) {
            _hud->SetSelectionRect(MakeRect(_lmbStart, p));
        }
        // Wherever the pointer is: a drag that began on the map completes over the display.
        if (mouse.Left().released) {
            _hud->SetSelectionRect(std::nullopt);
            if (_lmbBoxing) {
                BoxSelect(MakeRect(_lmbStart, p));
            } else {
                ClickSelect(p);
            }
            _lmbDown = false;
            _lmbBoxing = false;
        }
    }

    if (mouse.Right().pressed && !overUi) {
        if (_placer->Active()) {
            _placer->Cancel();
        } else if (UnitsSelected()) {
            CommandAt(p, PickEntity(p, MousePickRadiusPx));
        }
    }
}

bool InputController::HandleTouch() {
    const Host::Touchscreen& touch = GetScene().System<Host::InputSystem>().GetTouchscreen();
    if (!touch.Present()) {
        // A gesture whose screen went away has no lift to end it: it ends here, with no effect.
        if (_touchBoxing) {
            _hud->SetSelectionRect(std::nullopt);
        }
        _touchActive = false;
        _touchBoxing = false;
        _lastTouchCount = 0;
        return false;
    }
    int count = 0;
    Vec2 p0{0.f};
    Vec2 p1{0.f};
    for (const Host::Touch& t : touch.Touches()) {
        if (!t.pressed) {
            continue;
        }
        if (count == 0) {
            p0 = t.position;
        } else if (count == 1) {
            p1 = t.position;
        }
        ++count;
    }

    if (count >= 2) {
        // Two fingers move the camera, over the display too; the ghost does not follow.
        _touchWasMulti = true;
        _touchBoxing = false;
        _touchActive = true;
        _hud->SetSelectionRect(std::nullopt);
        const float d = glm::length(p1 - p0);
        const Vec2 mid = (p0 + p1) * 0.5f;
        // The first two-finger frame of a gesture only records.
        if (d > 1.f && _lastTouchCount >= 2 && _prevDistance > 1.f) {
            PanByScreenDelta(_prevMid, mid);
            // About the focus, not the fingers; apart (< 1) is nearer. Fingers reported absurdly
            // far apart overflow the distances and give no ratio to zoom by.
            const float ratio = _prevDistance / d;
            if (std::isfinite(ratio)) {
                _camera->ZoomBy(Clamp(ratio, 0.8f, 1.25f));
            }
        }
        _prevMid = mid;
        _prevDistance = d;
        _lastTouchCount = count;
        return true;
    }

    if (count == 1) {
        _touchLast = p0;
        if (_lastTouchCount == 0) {
            // The display test is made once, when the finger goes down.
            _touchWasMulti = false;
            _touchBoxing = false;
            _touchActive = true;
            _touchStart = p0;
            _touchStartedOnUi = _hud->IsOverUI(p0);
            if (!_touchStartedOnUi && _placer->Active()) {
                UpdatePlacer(p0);
            }
        } else if (_lastTouchCount >= 2) {
            _touchWasMulti = true;  // one of several fingers lifted: this gesture does nothing more
        } else if (!_touchStartedOnUi && !_touchWasMulti) {
            if (_placer->Active()) {
                UpdatePlacer(p0);
            } else {
                if (!_touchBoxing && DistanceSq(_touchStart, p0) > DragThresholdSq) {
                    _touchBoxing = true;
                }
                if (_touchBoxing) {
                    _hud->SetSelectionRect(MakeRect(_touchStart, p0));
                }
            }
        }
        _lastTouchCount = 1;
        return true;
    }

    if (_lastTouchCount <= 0) {
        _lastTouchCount = 0;
        return false;
    }
    // The gesture ends in this frame. With the ghost up it neither taps nor selects: the ghost
    // stays at the last ground point under the finger.
    if (_touchActive && !_touchStartedOnUi && !_touchWasMulti && !_placer->Active()) {
        _hud->SetSelectionRect(std::nullopt);
        if (_touchBoxing) {
            BoxSelect(MakeRect(_touchStart, _touchLast));
        } else {
            Tap(_touchLast);  // no time limit: a finger held still for any time is a tap
        }
    }
    _hud->SetSelectionRect(std::nullopt);
    _touchActive = false;
    _touchBoxing = false;
    _lastTouchCount = 0;
    return true;
}

void InputController::Tap(Vec2 pos) {
    const Host::Ref<Entity> picked = PickEntity(pos, TouchPickRadiusPx);
    const bool notOwn = !picked || picked->Owner() != _world->Player();
    if (UnitsSelected()) {
        // A gather target or anything not the player's is an order; one of the player's own
        // entities is selected instead.
        if (ResolveGatherNode(picked) || notOwn) {
            CommandAt(pos, picked);
        } else {
            _world->Selection().Set({picked});
        }
        return;
    }
    if (picked) {
        _world->Selection().Set({picked});
    }
}

Host::Ref<Entity> InputController::PickEntity(Vec2 screen, float unitRadiusPx) {
    const Host::Camera* cam = _camera->Cam().Get();
    if (!cam) {
        return {};
    }
    // The host answers every hit nearest first; the first that belongs to an entity decides.
    Host::Physics::RaycastAll(GetScene(), cam->ScreenPointToRay(screen), PickRayLength, _hits);
    Host::Ref<Entity> picked;
    for (const Host::RaycastHit& hit : _hits) {
        if (const Host::Collider* collider = hit.collider.Get()) {
            picked = collider->GetObject().GetComponentInParent<Entity>();
            if (picked) {
                break;
            }
        }
    }
    _hits.clear();  // keeps the capacity, drops the collider handles
    if (picked) {
        return picked;
    }

    // Units are small: fall back to the unit whose marker lies nearest on the screen, strictly
    // within the radius; of equally near ones the first registered.
    float bestSq = unitRadiusPx * unitRadiusPx;
    Host::Ref<Entity> best;
    for (const Host::Ref<Entity>& e : _world->Entities()) {
        const Entity* entity = e.Get();
        if (!entity || !dynamic_cast<const Unit*>(entity)) {
            continue;
        }
        const Vec3 marker = entity->GetTransform().Position() + Vec3(0.f, PickMarkerHeight, 0.f);
        const Vec3 s = cam->WorldToScreenPoint(marker);
        if (s.z <= 0.f) {
            continue;  // behind the camera
        }
        const float dSq = DistanceSq(screen, Vec2(s.x, s.y));
        if (dSq < bestSq) {
            bestSq = dSq;
            best = e;
        }
    }
    return best;
}

void InputController::ClickSelect(Vec2 pos) {
    if (const Host::Ref<Entity> e = PickEntity(pos, MousePickRadiusPx)) {
        _world->Selection().Set({e});
    } else {
        _world->Selection().Set(nullptr);
    }
}

void InputController::BoxSelect(RectF rect) {
    const Host::Camera* cam = _camera->Cam().Get();
    _boxed.clear();
    if (cam) {
        const std::shared_ptr<PlayerState>& player = _world->Player();
        for (const Host::Ref<Entity>& e : _world->Entities()) {
            const Entity* entity = e.Get();
            if (!entity || entity->Owner() != player || !dynamic_cast<const Unit*>(entity)) {
                continue;
            }
            const Vec3 s = cam->WorldToScreenPoint(entity->GetTransform().Position() +
                                                   Vec3(0.f, BoxMarkerHeight, 0.f));
            // Minimum edges in, maximum edges out, so that two boxes sharing an edge never both
            // take a unit.
            if (s.z > 0.f && rect.x <= s.x && s.x < rect.x + rect.width && rect.y <= s.y &&
                s.y < rect.y + rect.height) {
                _boxed.push_back(e);
            }
        }
    }
    _world->Selection().Set(_boxed);
    _boxed.clear();
}

void InputController::CommandAt(Vec2 pos, const Host::Ref<Entity>& picked) {
    const std::vector<Host::Ref<Unit>> units = _world->Selection().Units();
    if (units.empty()) {
        return;
    }
    std::optional<std::string> result;
    if (const Host::Ref<ResourceNode> node = ResolveGatherNode(picked)) {
        result = GameCommands::Gather(_world->Player(), units, node);
    } else {
        Vec3 ground{0.f};
        if (!_camera->ScreenToGround(pos, ground)) {
            return;  // above the horizon: no order, no message
        }
        result = GameCommands::Move(_world->Player(), units, ground);
    }
    PostResult(*_world, result);
}

Host::Ref<ResourceNode> InputController::ResolveGatherNode(const Host::Ref<Entity>& picked) {
    if (!picked) {
        return {};
    }
    if (const Host::Ref<ResourceNode> node = picked.As<ResourceNode>()) {
        return node->Covered() ? Host::Ref<ResourceNode>() : node;
    }
    if (const Host::Ref<Building> building = picked.As<Building>()) {
        return building->LinkedNode();  // a refinery, whoever owns it, complete or not
    }
    return {};
}

RectF InputController::MakeRect(Vec2 a, Vec2 b) {
    const float x = std::fmin(a.x, b.x);
    const float y = std::fmin(a.y, b.y);
    return {x, y, std::fmax(a.x, b.x) - x, std::fmax(a.y, b.y) - y};
}

void InputController::PanByScreenDelta(Vec2 previous, Vec2 current) {
    Vec3 a{0.f};
    Vec3 b{0.f};
    if (!_camera->ScreenToGround(previous, a) || !_camera->ScreenToGround(current, b)) {
        return;
    }
    // Against the pointer's motion, so that the ground seems to stay under it.
    _camera->PanBy({a.x - b.x, 0.f, a.z - b.z});
}

void InputController::UpdatePlacer(Vec2 screen) {
    Vec3 ground{0.f};
    if (_camera->ScreenToGround(screen, ground)) {
        _placer->UpdatePointer(ground);
    }
}

bool InputController::UnitsSelected() {
    for (const Host::Ref<Entity>& e : _world->Selection().Items()) {
        if (e.Is<Unit>()) {
            return true;
        }
    }
    return false;
}

}  // namespace VellmoorApp::Rts
