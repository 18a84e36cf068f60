#pragma once
// The heads-up display, built once in code on its own overlay canvas (scaled from 1280 x 720,
// width and height matched 0.5): a top bar with the resource line and the hint, a timed message
// line, the information panel for the selection, the command panel with six buttons, the
// placement panel with "Build" and "Cancel", and the selection box the input controller drags.
//
// It polls: every 0.1 s of unscaled time it rebuilds its texts and rebinds its six buttons from
// the world. Each button has one click listener for its whole life, which runs whatever action
// the last refresh left in its record, so rebinding is a field write.
//
// The display outlives the match: once its world is gone it empties the information text, hides
// the command buttons and the placement panel, keeps the last resource line and refreshes no
// more, and never reads the world, an entity or the placement ghost again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Ref.h"
#include "host/ui/TextLayout.h"

namespace VellmoorApp::Host {
class Font;
class Image;
class Object;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace VellmoorApp::Host

namespace VellmoorApp::Rts {

class BuildPlacer;
class BuildingDef;
class Entity;
class GameWorld;

class Hud final : public Host::Component {
public:
    // Makes the top-level object "Hud" in the world's scene, adds the display to it and builds
    // it. The world must be present; the placer is the one the build buttons open.
    static Host::Ref<Hud> Create(Host::Ref<GameWorld> world, Host::Ref<BuildPlacer> placer);

    // Whether a screen point (pixels, origin bottom-left) is over the top bar, the information
    // panel, the command panel, or the placement panel while a placement runs.
    bool IsOverUI(Vec2 screenPoint) const;
    // Shows the selection box over those pixels (origin bottom-left), or hides it.
    void SetSelectionRect(std::optional<RectF> screenRect);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // One persistent button: its object, background, caption and the action a click runs.
    class CmdButton final {
    public:
        Host::Ref<Host::Object> Root;
        Host::Ref<Host::Image> Image;
        Host::Ref<Host::Text> Label;
        std::function<void()> OnClick;
    };
    // One command offered for the current selection.
    struct Cmd {
        std::string Label;
        bool Enabled = false;
        std::function<void()> OnClick;
    };

    static constexpr int MaxButtons = 6;
    static constexpr Rgba PanelColor{0.f, 0.f, 0.f, 0.55f};
    static constexpr Rgba ButtonColor{0.2f, 0.35f, 0.55f, 0.95f};
    static constexpr Rgba ButtonDimColor{0.25f, 0.25f, 0.28f, 0.95f};
    static constexpr float MessageSeconds = 2.5f;
    static constexpr float RefreshSeconds = 0.1f;

    void Init(Host::Ref<GameWorld> world, Host::Ref<BuildPlacer> placer);
    static void EnsureEventSystem(Host::Scene& scene);
    static Host::Ref<Host::RectTransform> MakePanel(Host::Transform& parent,
                                                    const std::string& name, Vec2 anchorMin,
                                                    Vec2 anchorMax, Vec2 pivot, Vec2 position,
                                                    Vec2 size, Rgba color);
    Host::Ref<Host::Text> MakeText(Host::Transform& parent, const std::string& name, int fontSize,
                                   Host::TextAnchor alignment, Rgba color);
    std::shared_ptr<CmdButton> MakeButton(Host::Transform& parent, const std::string& name,
                                          Vec2 position, Vec2 size, int fontSize);
    static bool Contains(const Host::Ref<Host::RectTransform>& rt, Vec2 point);

    void OnMessage(const std::string& message);
    void Refresh();
    void ShowNoWorld();
    std::string BuildInfo();
    static std::string Describe(const Host::Ref<Entity>& entity);
    std::vector<Cmd> BuildCommands();
    static std::string CostText(int minerals, int gas);
    void OnBuildClicked(const std::shared_ptr<BuildingDef>& def);

    std::vector<std::shared_ptr<CmdButton>> _buttons;
    Host::Ref<GameWorld> _world;
    Host::Ref<BuildPlacer> _placer;
    std::shared_ptr<Host::Font> _font;
    Host::Ref<Host::Text> _topText;
    Host::Ref<Host::Text> _msgText;
    Host::Ref<Host::Text> _infoText;
    Host::Ref<Host::Text> _placeText;
    Host::Ref<Host::RectTransform> _topRect;
    Host::Ref<Host::RectTransform> _infoRect;
    Host::Ref<Host::RectTransform> _cmdRect;
    Host::Ref<Host::RectTransform> _placeRect;
    Host::Ref<Host::Image> _selectionBox;
    float _msgUntil = 0.f;
    float _refreshTimer = 0.f;

    Host::Event<const std::string&>::Id _messageListener =
        Host::Event<const std::string&>::NoListener;
    bool _worldGone = false;  // the no-world state has been shown
};

}  // namespace VellmoorApp::Rts
