// A seeded soak of the wired match through its devices alone: random mouse, keyboard and touch
// input with several changes per frame and reused finger ids, presses aimed at the display's
// buttons and at the player's units, screens resized from 1 x 1 to very large, devices that come
// and go, and time scales from 0 to the float maximum. After every frame: no selection box shows
// without a left button or a finger down, the camera is finite and inside its bounds, and the
// books balance (nothing is made; what is lost is at most the cargo that vanished that frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/core/Object.h"
#include "host/core/Screen.h"
#include "host/input/InputSystem.h"
#include "host/input/VirtualInput.h"
#include "host/render/Camera.h"
#include "host/ui/RectTransform.h"
#include "input/RtsCamera.h"
#include "support/LiveMatch.h"
#include "support/MatchLedger.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

constexpr std::uint32_t Seed = 0x1A9u;
constexpr int Frames = 12000;  // a little over three minutes of play at 60 frames a second
constexpr float MapHalf = 60.f;
constexpr float Huge = 1e20f;

const char* const Widgets[] = {"Cmd0", "Cmd1", "Cmd2", "Cmd3", "Cmd4", "Cmd5", "Confirm", "Cancel"};

class Player {
public:
    Player(LiveMatch& match, Host::VirtualInput& input)
        : _match(match), _input(input), _rng(Seed) {}

    // Phases of ten seconds take turns: the mouse and keyboard alone, the touch screen alone (it
    // keeps the mouse silent while it is busy), and both at once. Within a phase, as a player's
    // hands go: most frames bring nothing, one in five a burst of up to six changes, a few a whole
    // gesture (a build, a training, an aimed click or tap, a right click).
    void Act(int frame) {
        _phase = static_cast<Phase>((frame / 600) % 3);
        const int roll = Int(0, 99);
        if (roll >= 97) {
            Gesture();
        } else if (roll >= 77) {
            for (int i = Int(1, 6); i > 0; --i) {
                _phase == Phase::Mouse || (_phase == Phase::Both && Int(0, 1) == 0) ? Desk()
                                                                                    : Finger();
            }
        }
        if (Int(0, 400) == 0) {
            Resize();
        }
        if (Int(0, 300) == 0) {
            TimeScale();
        }
        if (Int(0, 500) == 0) {
            const bool present = Int(0, 2) != 0;
            Int(0, 1) == 0 ? _input.SetMousePresent(present)
                           : _input.SetTouchscreenPresent(present);
            _last = present ? "a device comes" : "a device goes";
        }
        if (frame % 600 == 0) {
            _input.SetMousePresent(true);
            _input.SetTouchscreenPresent(_phase != Phase::Mouse);
        }
    }

    // Ends a burst of a huge time scale after a few frames.
    void RestoreTimeScale() {
        if (_restoreIn > 0 && --_restoreIn == 0) {
            _match.scene.GetTime().SetTimeScale(1.f);
        }
    }

    std::string Describe() const { return _last; }

private:
    enum class Phase { Mouse, Touch, Both };

    // One change of the mouse or the keyboard.
    void Desk() {
        switch (Int(0, 5)) {
            case 0:
            case 1:
                _input.MoveMouse(Point());
                _last = "mouse move";
                break;
            case 2:
            case 3: {
                const auto b = static_cast<Host::MouseButton>(Int(0, 2));
                Int(0, 1) == 0 ? _input.Press(b) : _input.Release(b);
                _last = "mouse button";
                break;
            }
            case 4:
                _input.Scroll(Int(0, 1) == 0 ? Float(-200.f, 200.f) : Float(-0.02f, 0.02f));
                _last = "wheel";
                break;
            default: {
                const auto k =
                    static_cast<Host::Key>(Int(0, static_cast<int>(Host::Key::Count) - 1));
                Int(0, 3) == 0 ? _input.Press(k) : _input.Release(k);  // short holds
                _last = "key";
                break;
            }
        }
    }

    // One change of a finger; low ids, so a quick second tap often reuses the first one's.
    void Finger() {
        const int id = Int(0, 2);
        switch (Int(0, 4)) {
            case 0:
            case 1:
                _input.FingerDown(id, Point());
                _last = "finger down";
                break;
            case 2:
                _input.FingerMove(id, Point());
                _last = "finger move";
                break;
            default:
                _input.FingerUp(id);
                _last = "finger up";
                break;
        }
    }

    void Gesture() {
        const Host::Screen& screen = _match.scene.System<Host::Screen>();
        const auto w = static_cast<float>(screen.Width());
        const auto h = static_cast<float>(screen.Height());
        const Vec2 overView[] = {{w * 0.01f, h * 0.95f}, {w * 0.99f, h * 0.25f}};
        const Vec2 onMap{Float(w * 0.2f, w * 0.8f), Float(h * 0.3f, h * 0.8f)};
        const bool touch = _phase == Phase::Touch || (_phase == Phase::Both && Int(0, 1) == 0);
        switch (Int(0, 3)) {
            case 0: {
                // A build: a box over the whole view (between the top bar and the panels), a
                // build button, the site; by touch the placement panel's "Build" confirms.
                Press(overView[0], overView[1], touch);
                const Vec2 button = WidgetPoint(Int(0, 2));
                Press(button, button, touch);
                Press(onMap, onMap, touch);
                if (touch) {
                    const Vec2 confirm = WidgetPoint(6);
                    Press(confirm, confirm, true);
                }
                _last = "a build";
                break;
            }
            case 1: {
                // A training: the main base, a train button.
                const Host::Ref<Building> base = _match.MainBase();
                const Vec2 at = base ? ScreenOf(base->GetTransform().Position()) : Point();
                Press(at, at, touch);
                const Vec2 button = WidgetPoint(Int(0, 1));
                Press(button, button, touch);
                _last = "a training";
                break;
            }
            case 2: {
                const Vec2 at = Int(0, 2) != 0 ? WidgetPoint() : UnitPoint();
                Press(at, at, touch);
                _last = "an aimed press";
                break;
            }
            default:
                if (touch) {
                    Press(onMap, onMap, true);  // with units selected a tap orders them
                } else {
                    _input.MoveMouse(onMap);
                    _input.Press(Host::MouseButton::Right);
                    _input.Release(Host::MouseButton::Right);
                }
                _last = "an order";
                break;
        }
    }

    // Down at one point and up at another, all before the next frame: the left button, or a
    // finger with the lowest id.
    void Press(Vec2 down, Vec2 up, bool touch) {
        if (touch) {
            _input.FingerDown(0, down);
            _input.FingerMove(0, up);
            _input.FingerUp(0);
            return;
        }
        _input.MoveMouse(down);
        _input.Press(Host::MouseButton::Left);
        _input.MoveMouse(up);
        _input.Release(Host::MouseButton::Left);
    }

    void Resize() {
        static const int sizes[] = {1, 2, 7, 320, 720, 1080, 1920, 4096, 32767};
        const int w = sizes[Int(0, 8)];
        const int h = sizes[Int(0, 8)];
        _match.scene.System<Host::Screen>().SetSize(w, h);
        _last = "resize to " + std::to_string(w) + "x" + std::to_string(h);
    }

    void TimeScale() {
        static const float scales[] = {
            0.f, 0.5f, 1.f, 1.f, 1.f, 4.f, 1e10f, 1e30f, std::numeric_limits<float>::max()};
        const float s = scales[Int(0, 8)];
        _match.scene.GetTime().SetTimeScale(s);
        _last = "time scale " + std::to_string(s);
        if (s > 100.f) {
            _restoreIn = Int(1, 5);  // a burst, not the rest of the match
        }
    }

    Vec2 Point() {
        const Host::Screen& screen = _match.scene.System<Host::Screen>();
        const auto w = static_cast<float>(screen.Width());
        const auto h = static_cast<float>(screen.Height());
        switch (Int(0, 9)) {
            case 0:
                return {Float(-Huge, Huge), Float(-Huge, Huge)};
            case 1:
                return {Float(-50.f, w + 50.f), Float(-50.f, h + 50.f)};  // edges and beyond
            default:
                return {Float(0.f, w), Float(0.f, h)};
        }
    }

    Vec2 WidgetPoint() { return WidgetPoint(Int(0, 7)); }
    Vec2 WidgetPoint(int widget) {
        const Host::Ref<Host::Object> object = _match.scene.Find(Widgets[widget]);
        if (!object) {
            return Point();
        }
        const RectF r = object->GetComponent<Host::RectTransform>()->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    Vec2 UnitPoint() {
        const std::vector<Host::Ref<Worker>> workers = _match.Workers();
        if (workers.empty()) {
            return Point();
        }
        const Host::Ref<Worker>& w =
            workers[static_cast<std::size_t>(Int(0, static_cast<int>(workers.size()) - 1))];
        return ScreenOf(w->GetTransform().Position() + Vec3(0.f, 0.6f, 0.f));
    }

    Vec2 ScreenOf(Vec3 world) {
        const Host::Ref<Host::Object> cam = _match.scene.Find("Main Camera");
        if (!cam) {
            return Point();
        }
        const Vec3 s = cam->GetComponent<Host::Camera>()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    float Float(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }

    LiveMatch& _match;
    Host::VirtualInput& _input;
    std::mt19937 _rng;
    std::string _last;
    Phase _phase = Phase::Mouse;
    int _restoreIn = 0;
};

// What the world shows of a resource, less what it started with: 0 until cargo is dropped by a
// gather order of the other kind, and never above 0.
int Unaccounted(const MatchLedger& ledger, ResourceType type) {
    return ledger.Stock(type) + ledger.Carried(type) + ledger.Committed(type) -
           ledger.Extracted(type) - ledger.Of(type).start;
}

int CargoOf(const LiveMatch& match, ResourceType type) {
    int sum = 0;
    for (const Host::Ref<Worker>& w : match.Workers()) {
        if (w->Owner() == match.Player() && w->CarriedType() == type) {
            sum += w->Carried();
        }
    }
    return sum;
}

bool Finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

TEST(InputSoakTest, RandomInputKeepsTheBoxTheCameraAndTheBooksSound) {
    LiveMatch match;
    match.scene.System<Host::Screen>().SetSize(1920, 1080);
    Host::VirtualInput input(match.scene);
    input.MoveMouse({960.f, 540.f});
    MatchLedger ledger(match);
    Player player(match, input);

    const Host::Ref<Host::Object> cameraObject = match.scene.Find("Main Camera");
    ASSERT_TRUE(cameraObject);
    const Host::Ref<RtsCamera> rig = cameraObject->GetComponent<RtsCamera>();
    ASSERT_TRUE(rig);
    const Host::InputSystem& devices = match.scene.System<Host::InputSystem>();

    int boxes = 0;
    int framesWithUnits = 0;
    int messages = 0;
    int mostCommitted = 0;
    match.World().MessagePosted().Subscribe([&](const std::string&) { ++messages; });
    for (int frame = 0; frame < Frames; ++frame) {
        player.Act(frame);
        const int cargo[2] = {CargoOf(match, ResourceType::Minerals),
                              CargoOf(match, ResourceType::Gas)};
        const int before[2] = {Unaccounted(ledger, ResourceType::Minerals),
                               Unaccounted(ledger, ResourceType::Gas)};
        match.Step();
        player.RestoreTimeScale();
        SCOPED_TRACE("frame " + std::to_string(frame) + ", last change: " + player.Describe());

        const Host::Ref<Host::Object> box = match.scene.Find("SelectionBox");
        const bool boxShown = box && box->ActiveInHierarchy();
        const bool held =
            (devices.GetMouse().Present() && devices.GetMouse().Left().held) ||
            (devices.GetTouchscreen().Present() && devices.GetTouchscreen().PressedCount() > 0);
        boxes += boxShown ? 1 : 0;
        framesWithUnits += match.World().Selection().Units().empty() ? 0 : 1;
        mostCommitted = std::max(mostCommitted, ledger.Committed(ResourceType::Minerals));
        ASSERT_TRUE(!boxShown || held) << "a selection box with no button or finger down";

        const Vec3 focus = rig->Focus();
        ASSERT_TRUE(Finite(focus)) << "camera focus";
        ASSERT_TRUE(std::isfinite(rig->Distance())) << "camera distance";
        ASSERT_GE(focus.x, -MapHalf);
        ASSERT_LE(focus.x, MapHalf);
        ASSERT_GE(focus.z, -MapHalf);
        ASSERT_LE(focus.z, MapHalf);
        ASSERT_EQ(focus.y, 0.f);
        ASSERT_TRUE(rig->Distance() == 28.f ||
                    (rig->Distance() >= rig->minDistance && rig->Distance() <= rig->maxDistance));

        for (ResourceType type : {ResourceType::Minerals, ResourceType::Gas}) {
            const int i = static_cast<int>(type);
            const int now = Unaccounted(ledger, type);
            ASSERT_LE(now, before[i]) << "resources made from nothing";
            ASSERT_LE(before[i] - now, cargo[i]) << "more lost than was carried";
        }
        ASSERT_EQ(match.Player()->SupplyUsed(), ledger.SupplyAccounted());
        ASSERT_EQ(match.Player()->SupplyCap(), ledger.SupplyProvided());
    }
    // The run exercised what it checks.
    EXPECT_GT(boxes, 0);
    EXPECT_GT(framesWithUnits, 0);
    EXPECT_GT(messages, 0) << "no order was refused";
    EXPECT_GT(mostCommitted, 0) << "nothing was bought";
}
