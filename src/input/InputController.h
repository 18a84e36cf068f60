#pragma once
// Turns the player's devices into actions on the match: camera pans and zooms, selection by
// click, tap or box, placement-ghost moves, confirmations and cancellations, and move and gather
// orders. One per match, on the start-up object; does nothing until Init has given it the world.
//
// Each frame: the keyboard (arrows, Escape, screen-edge scrolling), then the touch screen, then
// the mouse, which stays silent in every frame with touch activity and for 0.4 s of unscaled time
// after the last one. Screen points are pixels with the origin at the bottom-left.
#include <vector>

#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/physics/RaycastHit.h"

namespace VellmoorApp::Rts {

class BuildPlacer;
class Entity;
class GameWorld;
class Hud;
class ResourceNode;
class RtsCamera;

class InputController final : public Host::Component {
public:
    bool edgeScroll = true;  // screen-edge scrolling; start-up copies its own switch in

    // Stores the four references; nothing else.
    void Init(Host::Ref<GameWorld> world, Host::Ref<RtsCamera> camera, Host::Ref<Hud> hud,
              Host::Ref<BuildPlacer> placer);

    // Picking and selection as the mouse and the touch screen use them, public so that they can
    // be timed on their own.
    //
    // The entity under a screen point: the nearest collider hit that belongs to an entity, else
    // the unit whose marker projects nearest to the point, strictly within unitRadiusPx.
    Host::Ref<Entity> PickEntity(Vec2 screen, float unitRadiusPx);
    // The entity under pos becomes the whole selection; nothing there clears it.
    void ClickSelect(Vec2 pos);
    // The player's units whose markers lie in rect (left and bottom edges included) become the
    // selection, in registration order.
    void BoxSelect(RectF rect);
    // The node a picked entity stands for as a gathering target: a free node itself, the geyser
    // under a refinery; none for anything else.
    static Host::Ref<ResourceNode> ResolveGatherNode(const Host::Ref<Entity>& picked);
    // The screen rectangle spanned by two corners given in any order.
    static RectF MakeRect(Vec2 a, Vec2 b);

protected:
    void Update() override;

private:
    static constexpr float DragThresholdPx = 8.f;  // tested as squared distance > 64
    static constexpr float MousePickRadiusPx = 24.f;
    static constexpr float TouchPickRadiusPx = 48.f;
    static constexpr float EdgeScrollMarginPx = 6.f;
    // The mouse waits this long (unscaled seconds) after the last touch activity.
    static constexpr float TouchMouseGuard = 0.4f;
    // Key and edge panning: world units per second per unit of the camera's Distance.
    static constexpr float PanSpeedPerDistance = 0.9f;
    static constexpr float PickRayLength = 500.f;
    static constexpr float PickMarkerHeight = 0.6f;
    static constexpr float BoxMarkerHeight = 0.5f;

    void HandleKeyboard();
    void HandleMouse();
    // Ends the left and middle drags whose button is no longer held where the mouse handling
    // cannot see the release: the mouse went away, or it is held back this frame (touch).
    void EndUnheldMouseDrags(bool mouseHeldBack);
    bool HandleTouch();
    void Tap(Vec2 pos);

    void CommandAt(Vec2 pos, const Host::Ref<Entity>& picked);

    void PanByScreenDelta(Vec2 previous, Vec2 current);
    void UpdatePlacer(Vec2 screen);
    bool UnitsSelected();

    Host::Ref<GameWorld> _world;
    Host::Ref<RtsCamera> _camera;
    Host::Ref<Hud> _hud;
    Host::Ref<BuildPlacer> _placer;

    bool _lmbDown = false;
    bool _lmbBoxing = false;
    Vec2 _lmbStart{0.f};
    bool _mmbPan = false;
    Vec2 _mmbPrev{0.f};

    int _lastTouchCount = 0;
    bool _touchActive = false;
    bool _touchStartedOnUi = false;
    bool _touchWasMulti = false;
    bool _touchBoxing = false;
    Vec2 _touchStart{0.f};
    Vec2 _touchLast{0.f};
    Vec2 _prevMid{0.f};
    float _prevDistance = 0.f;
    float _lastTouchTime = -10.f;

    // Reused by every pick and box selection, so that neither allocates once they have grown.
    std::vector<Host::RaycastHit> _hits;
    std::vector<Host::Ref<Entity>> _boxed;
};

}  // namespace VellmoorApp::Rts
