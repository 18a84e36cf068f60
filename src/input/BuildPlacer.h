#pragma once
// The building placement tool. While a placement is active it shows the ghost, an opaque box of
// the chosen building's full size ("BuildGhost", a child of this object, no collider, no
// shadows), at a site derived from a ground point: snapped to the half-unit grid, or for a
// refinery onto a free gas geyser within 4 units. The box is green or red by the build-site
// rule, whose verdict the display reads; Confirm hands the order to the selected workers.
//
// Opened only by the display (Begin); moved, confirmed and cancelled by the input controller and
// the display's placement panel. No per-frame logic: it only reacts to calls. Init must run
// before anything else.
#include <memory>
#include <optional>
#include <string_view>

#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/core/Ref.h"
#include "host/render/MeshRenderer.h"
#include "orders/GameCommands.h"

namespace VellmoorApp::Rts {

class BuildingDef;
class GameWorld;
class ResourceNode;
class RtsCamera;

class BuildPlacer final : public Host::Component {
public:
    void Init(Host::Ref<GameWorld> world, Host::Ref<RtsCamera> camera);

    // Ends any running placement, then starts one of def with a new ghost at the camera's
    // focus, snapped and judged at once. Without a def it only ends the running one.
    void Begin(std::shared_ptr<BuildingDef> def);
    // While active: the site for this ground point, its verdict, the ghost moved onto it and
    // recoloured. Nothing while idle. Makes no object and, for a valid site, allocates nothing.
    void UpdatePointer(Vec3 ground);
    // While active: the build order for the last site through GameCommands::Build. Nothing on
    // success (the placement ends) or while idle; else the command's message, and the ghost
    // stays up. The caller posts the result.
    GameCommands::Result Confirm();
    // Ends the placement and removes the ghost; harmless while idle. The last verdict stays.
    void Cancel();

    bool Active() const { return _active; }
    const std::shared_ptr<BuildingDef>& Def() const { return _def; }  // none while idle
    // The verdict of the last pointer update; both keep their values after a placement ends.
    bool IsValid() const { return _isValid; }
    std::optional<std::string_view> Error() const { return _error; }  // a view of a fixed text

private:
    static constexpr Rgba ValidColor{0.25f, 0.9f, 0.35f, 1.f};
    static constexpr Rgba InvalidColor{0.95f, 0.25f, 0.25f, 1.f};

    Host::Ref<GameWorld> _world;
    Host::Ref<RtsCamera> _camera;
    Host::Ref<Host::Object> _ghost;
    Host::Ref<Host::MeshRenderer> _ghostRenderer;
    Vec3 _position{0.f};              // the site of the last update: where a confirmation builds
    Host::Ref<ResourceNode> _geyser;  // the geyser of the last refinery site, else none
    bool _active = false;
    std::shared_ptr<BuildingDef> _def;
    bool _isValid = false;
    std::optional<std::string_view> _error;
};

}  // namespace VellmoorApp::Rts
