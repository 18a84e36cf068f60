/*
 * Builds the match display as a tree of host UI objects and keeps it in step with the world by
 * polling. Create makes the object and hands over to Init, which builds the widgets once,
 * subscribes to the world's messages and runs a first Refresh; Update then repeats Refresh on a
 * timer. In Refresh the selection becomes text through BuildInfo and a list of captions with
 * actions through BuildCommands, which is laid over the fixed buttons by index. Clicks leave
 * through those actions, towards the placer or as commands whose results are posted to the world.
 */
#include "hud/Hud.h"

#include <cmath>
#include <utility>

#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "entities/Building.h"
#include "entities/Entity.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Font.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/Image.h"
#include "host/ui/PointerInputModule.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "input/BuildPlacer.h"
#include "orders/GameCommands.h"

namespace VellmoorApp::Rts {

using Host::Ref;
using Host::TextAnchor;

namespace {

constexpr Rgba White{1.f, 1.f, 1.f, 1.f};
constexpr const char* MobileHint = "Tap: select/command   Drag: box select   2 fingers: pan + zoom";
constexpr const char* DesktopHint =
    "LMB: select   RMB: command   MMB drag / arrows: pan   Wheel: zoom";

// A new object with a rectangle, attached to `parent` keeping its local placement.
Ref<Host::RectTransform> MakeRect(Host::Transform& parent, const std::string& name) {
    Ref<Host::Object> o = parent.GetObject().GetScene().CreateObject(name);
    o->GetTransform().SetParent(&parent, false);
    return o->AddComponent<Host::RectTransform>();
}

// The size is added to the span between the anchors. With equal anchors it is the rectangle's own
// size; where they lie apart, as across the top bar, 0 means exactly as wide as the parent.
void Place(Host::RectTransform& rt, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
           Vec2 size) {
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
}

// 0..1 to a whole percentage: the product in single precision, rounded in double, halves to
// the even neighbour (the default rounding mode).
std::string Percent(float fraction) {
    // 0.125 gives 12.5 and so "12", while 0.375 gives 37.5 and so "38". The input is not clamped.
    const float product = fraction * 100.f;
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(product))));
}

}  // namespace

Ref<Hud> Hud::Create(Ref<GameWorld> world, Ref<BuildPlacer> placer) {
    Ref<Host::Object> object = world->GetScene().CreateObject("Hud");
    Ref<Hud> hud = object->AddComponent<Hud>();
    // Both handles are moved away here, so the scene has to be taken from the world before this
    // call.
    hud->Init(std::move(world), std::move(placer));
    return hud;
}

// The order matters: _font is set before the first MakeText, which hands it to the text, and the
// widgets that Refresh uses without a test all exist before the closing call.
void Hud::Init(Ref<GameWorld> world, Ref<BuildPlacer> placer) {
    _world = std::move(world);
    _placer = std::move(placer);
    _font = Host::Font::BuiltIn();
    Host::Scene& scene = GetScene();

    EnsureEventSystem(scene);

    Ref<Host::Object> canvasObject = scene.CreateObject("Canvas");
    canvasObject->GetTransform().SetParent(&GetTransform(), false);
    Ref<Host::Canvas> canvas = canvasObject->AddComponent<Host::Canvas>();
    canvas->SetScaleMode(Host::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1280.f, 720.f});
    canvas->SetMatchWidthOrHeight(0.5f);
    canvasObject->AddComponent<Host::GraphicRaycaster>();
    Host::Transform& root = canvasObject->GetTransform();

    // The anchors given here are provisional: SetSelectionRect rewrites them whenever it shows the
    // box.
    _selectionBox = MakePanel(root, "SelectionBox", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0},
                              {0.3f, 1.f, 0.3f, 0.2f})
                        ->GetComponent<Host::Image>();
    _selectionBox->GetObject().SetActive(false);

    // Anchored along the parent's top edge with the pivot at its own top, so the bar hangs 36
    // units down from there.
    _topRect = MakePanel(root, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 36}, PanelColor);
    Host::Transform& top = _topRect->GetTransform();
    // This text and the hint both fill the whole bar; their left and right alignment is what keeps
    // them apart.
    _topText = MakeText(top, "Resources", 18, TextAnchor::MiddleLeft, White);
    Ref<Host::Text> hint = MakeText(top, "Hint", 13, TextAnchor::MiddleRight, {1, 1, 1, 0.7f});
    hint->SetText(scene.System<Host::Screen>().IsMobilePlatform() ? MobileHint : DesktopHint);

    _msgText = MakeText(root, "Message", 20, TextAnchor::MiddleCenter, {1.f, 0.9f, 0.4f, 1.f});
    // Replaces the stretched layout MakeText gave with a box of 700 x 32, starting 48 units below
    // the top edge and so 12 below the bar.
    Place(*_msgText->Rect(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -48}, {700, 32});
    _msgText->SetText("");

    _infoRect =
        MakePanel(root, "InfoPanel", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {420, 156}, PanelColor);
    _infoText = MakeText(_infoRect->GetTransform(), "Info", 18, TextAnchor::UpperLeft, White);

    _cmdRect =
        MakePanel(root, "CommandPanel", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {482, 156}, PanelColor);
    _buttons.reserve(MaxButtons);
    for (int i = 0; i < MaxButtons; ++i) {
        // Three columns and two rows, with y counted from the bottom: index 0 lands at (8, 82),
        // index 3 at (8, 8) and index 5 at (324, 8). The last column ends at 474 and the upper row
        // at 148, which leaves the same margin of 8 in the 482 x 156 panel. A seventh button would
        // fall below it, at y = -66.
        const Vec2 position(8.f + 158.f * static_cast<float>(i % 3),
                            8.f + 74.f * static_cast<float>(1 - i / 3));
        _buttons.push_back(MakeButton(_cmdRect->GetTransform(), "Cmd" + std::to_string(i), position,
                                      {150, 66}, 16));
    }

    // The side panels end at 10 + 156 = 166, so starting at 178 keeps this one above them even
    // where the screen is narrow.
    _placeRect = MakePanel(root, "PlacePanel", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 178},
                           {360, 112}, PanelColor);
    Host::Transform& place = _placeRect->GetTransform();
    _placeText = MakeText(place, "PlaceText", 16, TextAnchor::UpperCenter, White);
    // The callbacks capture this handle instead of a raw pointer and test it when they run,
    // because they may be called after the display is gone.
    const Ref<Hud> self = SelfAs<Hud>();
    std::shared_ptr<CmdButton> confirm = MakeButton(place, "Confirm", {10, 8}, {165, 56}, 18);
    confirm->Label->SetText("Build");
    confirm->Image->SetColor({0.2f, 0.55f, 0.3f, 0.95f});
    // Set once and never rebound, as Refresh rewrites just the records in _buttons. After a
    // successful confirmation the placer is idle at once, but the panel stays visible until the
    // next Refresh hides it.
    confirm->OnClick = [self] {
        if (Hud* hud = self.Get(); hud && hud->_world && hud->_placer) {
            hud->_world->Post(hud->_placer->Confirm());
        }
    };
    std::shared_ptr<CmdButton> cancel = MakeButton(place, "Cancel", {185, 8}, {165, 56}, 18);
    cancel->Label->SetText("Cancel");
    cancel->Image->SetColor({0.6f, 0.25f, 0.25f, 0.95f});
    cancel->OnClick = [self] {
        if (Hud* hud = self.Get(); hud && hud->_placer) {
            hud->_placer->Cancel();
        }
    };
    _placeRect->GetObject().SetActive(false);

    // The id is kept because OnDestroy needs it to take this listener off again.
    _messageListener = _world->MessagePosted().Subscribe([self](const std::string& message) {
        if (Hud* hud = self.Get()) {
            hud->OnMessage(message);
        }
    });

    // Fills the texts and buttons before the first Update. The timer still stands at 0, so that
    // Update normally refreshes once more.
    Refresh();
}

// A scene that already has a current event system keeps it. A new one gets an object of its own,
// not placed under the display.
void Hud::EnsureEventSystem(Host::Scene& scene) {
    if (Host::EventSystem::Current(scene)) {
        return;
    }
    Ref<Host::Object> object = scene.CreateObject("EventSystem");
    object->AddComponent<Host::EventSystem>();
    object->AddComponent<Host::PointerInputModule>();
}

Ref<Host::RectTransform> Hud::MakePanel(Host::Transform& parent, const std::string& name,
                                        Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                                        Vec2 size, Rgba color) {
    Ref<Host::RectTransform> rt = MakeRect(parent, name);
    Ref<Host::Image> image = rt->GetObject().AddComponent<Host::Image>();
    Place(*rt, anchorMin, anchorMax, pivot, position, size);
    image->SetColor(color);
    // Panels do not take part in pointer raycasts. The input controller learns that the pointer is
    // over one from IsOverUI, which tests the rectangles itself.
    image->SetRaycastTarget(false);
    return rt;
}

Ref<Host::Text> Hud::MakeText(Host::Transform& parent, const std::string& name, int fontSize,
                              TextAnchor alignment, Rgba color) {
    Ref<Host::RectTransform> rt = MakeRect(parent, name);
    Ref<Host::Text> text = rt->GetObject().AddComponent<Host::Text>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // Insets of 10 at the sides and 5 above and below; the maximum corner moves inwards, hence its
    // negative values. A 150 x 66 button leaves 130 x 56 for its caption.
    rt->SetOffsetMin({10, 5});
    rt->SetOffsetMax({-10, -5});
    text->SetFont(_font);
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetColor(color);
    text->SetWrap(Host::HorizontalWrap::Wrap);
    text->SetVertical(Host::VerticalOverflow::Overflow);
    text->SetRaycastTarget(false);
    // Needed for the colour tag that Refresh puts around the supply figures.
    text->SetRichText(true);
    return text;
}

std::shared_ptr<Hud::CmdButton> Hud::MakeButton(Host::Transform& parent, const std::string& name,
                                                Vec2 position, Vec2 size, int fontSize) {
    Ref<Host::RectTransform> rt = MakeRect(parent, name);
    Host::Object& object = rt->GetObject();
    Ref<Host::Image> image = object.AddComponent<Host::Image>();
    Ref<Host::Button> button = object.AddComponent<Host::Button>();
    Place(*rt, {0, 0}, {0, 0}, {0, 0}, position, size);
    image->SetColor(ButtonColor);
    // The background is the button's one raycast target; the caption on top of it is none, so it
    // does not intercept the click.
    image->SetRaycastTarget(true);
    button->SetTargetGraphic(image);

    auto record = std::make_shared<CmdButton>();
    record->Root = object.SelfRef();
    record->Image = image;
    record->Label =
        MakeText(rt->GetTransform(), "Label", fontSize, TextAnchor::MiddleCenter, White);
    // The one listener of the button's life: it runs what the record holds at click time, and
    // keeps the record alive as long as the button.
    button->OnClick().Subscribe([record] {
        if (record->OnClick) {
            // The copy keeps the captured handles alive for the whole call. Run in place, an
            // action that led to a reassignment of the record's OnClick would destroy the function
            // being executed.
            const std::function<void()> action = record->OnClick;  // may rebind while running
            action();
        }
    });
    return record;
}

// An empty handle or a hidden panel counts as not hit, so callers need no test of their own.
bool Hud::Contains(const Ref<Host::RectTransform>& rt, Vec2 point) {
    const Host::RectTransform* r = rt.Get();
    return r && r->GetObject().ActiveInHierarchy() && r->ContainsScreenPoint(point);
}

bool Hud::IsOverUI(Vec2 screenPoint) const {
    if (Contains(_topRect, screenPoint) || Contains(_infoRect, screenPoint) ||
        Contains(_cmdRect, screenPoint)) {
        return true;
    }
    // The placer is asked as well as the panel, because the panel's visibility lags behind by up
    // to one refresh: right after a cancel it is still shown but no longer blocks the map.
    const BuildPlacer* placer = _placer.Get();
    return placer && placer->Active() && Contains(_placeRect, screenPoint);
}

void Hud::SetSelectionRect(std::optional<RectF> screenRect) {
    Host::Image* box = _selectionBox.Get();
    if (!box) {
        return;
    }
    if (!screenRect) {
        box->GetObject().SetActive(false);
        return;
    }
    box->GetObject().SetActive(true);
    const Host::Screen& screen = GetScene().System<Host::Screen>();
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    const RectF& r = *screenRect;
    Host::RectTransform* rt = box->Rect();
    // Anchors as fractions of the screen make the box independent of the canvas scale. On a screen
    // 1280 wide, x = 320 with a width of 640 gives 0.25 and 0.75; the zero offsets below put the
    // edges exactly there.
    rt->SetAnchorMin({r.x / w, r.y / h});
    rt->SetAnchorMax({(r.x + r.width) / w, (r.y + r.height) / h});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
}

void Hud::Update() {
    const Host::Time& time = GetScene().GetTime();
    // Unscaled time, so a message also expires while the game is paused.
    if (Host::Text* msg = _msgText.Get();
        msg && !msg->GetText().empty() && time.UnscaledTime() > _msgUntil) {
        msg->SetText("");
    }
    _refreshTimer -= time.UnscaledDeltaTime();
    if (_refreshTimer <= 0.f) {
        // Restarted in full, not advanced by the overshoot: a frame of 0.25 s causes one refresh,
        // not two or three.
        _refreshTimer = RefreshSeconds;
        Refresh();
    }
}

void Hud::OnDestroy() {
    // If the world went first there is nothing to unsubscribe from, and just the id is cleared.
    if (GameWorld* world = _world.Get()) {
        world->MessagePosted().Unsubscribe(_messageListener);
    }
    _messageListener = Host::Event<const std::string&>::NoListener;
}

void Hud::OnMessage(const std::string& message) {
    if (Host::Text* msg = _msgText.Get()) {
        msg->SetText(message);
    }
    // A new message replaces the one on show and gets the full time, even if the text is the same.
    _msgUntil = GetScene().GetTime().UnscaledTime() + MessageSeconds;
}

void Hud::Refresh() {
    GameWorld* world = _world.Get();
    if (!world) {
        ShowNoWorld();
        return;
    }
    // Without a player the previous resource line stays, while the rest of the display is still
    // refreshed.
    if (const std::shared_ptr<PlayerState>& player = world->Player()) {
        // Reaching the cap already counts as full: 9/10 is white, 10/10 is red.
        const char* supplyColor =
            player->SupplyUsed() < player->SupplyCap() ? "#ffffff" : "#ff7070";
        _topText->SetText("Minerals " + std::to_string(player->Minerals()) + "     Gas " +
                          std::to_string(player->Gas()) + "     Supply <color=" + supplyColor +
                          ">" + std::to_string(player->SupplyUsed()) + "/" +
                          std::to_string(player->SupplyCap()) + "</color>");
    }
    _infoText->SetText(BuildInfo());

    std::vector<Cmd> commands = BuildCommands();
    // The list is matched to the buttons by position. Commands beyond the last button are not
    // shown, and buttons beyond the last command are hidden.
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        CmdButton& b = *_buttons[i];
        if (i < commands.size()) {
            Cmd& c = commands[i];
            b.Root->SetActive(true);
            b.Label->SetText(c.Label);
            // Enabled changes the colour and nothing else. A dimmed button still runs its action,
            // so the click can answer with the reason for the refusal.
            b.Image->SetColor(c.Enabled ? ButtonColor : ButtonDimColor);
            b.OnClick = std::move(c.OnClick);
        } else {
            b.Root->SetActive(false);
            // Also lets go of the player, building and definition handles the old action had
            // captured.
            b.OnClick = nullptr;
        }
    }

    const BuildPlacer* placer = _placer.Get();
    const bool placing = placer && placer->Active();
    _placeRect->GetObject().SetActive(placing);
    // The verdict is the one from the placer's last pointer update, so this text can trail the
    // ghost's colour by up to one refresh.
    if (placing && placer->Def()) {
        const std::string& name = placer->Def()->displayName;
        if (placer->IsValid()) {
            _placeText->SetText("Place " + name);
        } else {
            _placeText->SetText(name + ": " + std::string(placer->Error().value_or("")));
        }
    }
}

void Hud::ShowNoWorld() {
    // The timer goes on calling Refresh after the world is gone; the flag lets the clearing below
    // happen once.
    if (_worldGone) {
        return;
    }
    _worldGone = true;
    _infoText->SetText("");
    for (const std::shared_ptr<CmdButton>& b : _buttons) {
        b->Root->SetActive(false);
        b->OnClick = nullptr;
    }
    _placeRect->GetObject().SetActive(false);
}

// Relies on the caller having tested _world, as Refresh does; the same holds for BuildCommands.
std::string Hud::BuildInfo() {
    const std::vector<Ref<Entity>>& items = _world->Selection().Items();
    if (items.empty()) {
        return {};
    }
    if (items.size() == 1) {
        return Describe(items.front());
    }
    // Groups by display name, in the order of their first member.
    std::vector<std::pair<std::string, int>> groups;
    // A linear search keeps the first-seen order, which a sorted map would lose. Names A, B, A
    // give "3 selected", then "A x2" and "B x1".
    for (const Ref<Entity>& e : items) {
        std::string name = e->DisplayName();
        bool found = false;
        for (auto& [groupName, count] : groups) {
            if (groupName == name) {
                ++count;
                found = true;
                break;
            }
        }
        if (!found) {
            groups.emplace_back(std::move(name), 1);
        }
    }
    std::string text = std::to_string(items.size()) + " selected\n";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) {
            text += "\n";
        }
        text += groups[i].first + " x" + std::to_string(groups[i].second);
    }
    return text;
}

std::string Hud::Describe(const Ref<Entity>& entity) {
    // Tested before Unit: a worker that also passes as a unit would otherwise be described without
    // its load.
    if (const Ref<Worker> worker = entity.As<Worker>()) {
        std::string text = worker->DisplayName() + "\n" + worker->StatusText();
        if (worker->Carried() > 0) {
            text += "\nCarrying " + std::to_string(worker->Carried());
        }
        return text;
    }
    if (const Ref<Unit> unit = entity.As<Unit>()) {
        return unit->DisplayName() + "\n" + unit->StatusText();
    }
    if (const Ref<Building> building = entity.As<Building>()) {
        // Construction comes first, so an unfinished building shows neither a queue nor "Idle".
        if (!building->IsComplete()) {
            return building->DisplayName() + "\nConstructing " + Percent(building->Progress01()) +
                   "%";
        }
        const auto& queue = building->Queue();
        if (!queue.empty()) {
            std::string text = building->DisplayName() + "\nTraining " +
                               (queue.front() ? queue.front()->displayName : std::string()) + " " +
                               Percent(building->TrainProgress01()) + "%";
            // The front entry is the one in training and is not counted: three entries read
            // "Queued: 2". An empty front slot above yields a blank name instead of being
            // dereferenced.
            if (queue.size() >= 2) {
                text += "\nQueued: " + std::to_string(queue.size() - 1);
            }
            return text;
        }
        const auto& def = building->Def();
        // "Idle" is meant for buildings that can train something; others show just their name.
        if (def && !def->produces.empty()) {
            return building->DisplayName() + "\nIdle";
        }
        return building->DisplayName();
    }
    if (const Ref<ResourceNode> node = entity.As<ResourceNode>()) {
        return node->DisplayName() + "\n" + std::to_string(node->Remaining()) + " left";
    }
    return entity->DisplayName();
}

std::vector<Hud::Cmd> Hud::BuildCommands() {
    std::vector<Cmd> commands;
    const std::shared_ptr<PlayerState> player = _world->Player();
    if (!player) {
        return commands;
    }
    const Ref<Hud> self = SelfAs<Hud>();
    SelectionManager& selection = _world->Selection();

    // Workers take precedence: a selection with at least one offers buildings and never reaches
    // the training commands below.
    if (!selection.Workers().empty()) {
        if (const std::shared_ptr<RaceDef>& race = player->Race()) {
            for (const std::shared_ptr<BuildingDef>& d : race->workerBuilds) {
                if (!d) {
                    continue;  // an empty slot of the list offers nothing
                }
                commands.push_back(
                    {d->displayName + "\n" + CostText(d->mineralCost, d->gasCost),
                     player->Minerals() >= d->mineralCost && player->Gas() >= d->gasCost,
                     [self, d] {
                         if (Hud* hud = self.Get()) {
                             hud->OnBuildClicked(d);
                         }
                     }});
            }
        }
        return commands;
    }

    const std::vector<Ref<Entity>>& items = selection.Items();
    if (items.size() != 1) {
        return commands;
    }
    const Ref<Building> building = items.front().As<Building>();
    // Training is offered for a single, finished building of the player's own; in other cases the
    // panel stays empty.
    if (!building || building->Owner() != player || !building->IsComplete()) {
        return commands;
    }
    const Ref<GameWorld> world = _world;
    if (const auto& def = building->Def()) {
        for (const std::shared_ptr<UnitDef>& u : def->produces) {
            if (!u) {
                continue;
            }
            // Supply is judged by what is free: with 9 of 10 used, a unit that costs 2 is dimmed
            // because 1 is less than 2.
            commands.push_back({u->displayName + "\n" + CostText(u->mineralCost, u->gasCost),
                                player->Minerals() >= u->mineralCost &&
                                    player->Gas() >= u->gasCost &&
                                    player->SupplyCap() - player->SupplyUsed() >= u->supplyCost,
                                [world, player, building, u] {
                                    if (GameWorld* w = world.Get()) {
                                        w->Post(GameCommands::Train(player, building, u));
                                    }
                                }});
        }
    }
    // Takes the button after the units. With three kinds of unit it has index 3, the first of the
    // lower row.
    if (!building->Queue().empty()) {
        commands.push_back({"Cancel last", true, [world, player, building] {
                                if (GameWorld* w = world.Get()) {
                                    w->Post(GameCommands::CancelTrain(player, building));
                                }
                            }});
    }
    return commands;
}

std::string Hud::CostText(int minerals, int gas) {
    // A gas cost of zero or less is left out: (50, 0) gives "50", (100, 25) gives "100 / 25 gas".
    if (gas <= 0) {
        return std::to_string(minerals);
    }
    return std::to_string(minerals) + " / " + std::to_string(gas) + " gas";
}

void Hud::OnBuildClicked(const std::shared_ptr<BuildingDef>& def) {
    GameWorld* world = _world.Get();
    if (!world || !world->Player()) {
        return;
    }
    // Asked again at the click, since the stock may have changed since the refresh that coloured
    // the button. It comes before Begin, which ends a running placement, so a refusal leaves that
    // placement as it was.
    if (std::optional<std::string> error =
            world->Player()->AffordError(def->mineralCost, def->gasCost)) {
        world->Post(*error);
        return;
    }
    if (BuildPlacer* placer = _placer.Get()) {
        placer->Begin(def);
    }
}

}  // namespace VellmoorApp::Rts
