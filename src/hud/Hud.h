#pragma once
// STAND-IN (not to be committed): replaced by the real display when it lands.
#include <optional>

#include "data/Types.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Rts {
class GameWorld;
class BuildPlacer;
class Hud final : public Host::Component {
public:
    static Host::Ref<Hud> Create(Host::Ref<GameWorld> world, Host::Ref<BuildPlacer> placer);
    bool IsOverUI(Vec2) const { return false; }
    void SetSelectionRect(std::optional<RectF> rect) { _rect = rect; }
    std::optional<RectF> _rect;
};
}  // namespace VellmoorApp::Rts
