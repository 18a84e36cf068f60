#pragma once
// The built-in content set made by DefaultDefs::Create: eight records linked to each other.
#include <memory>

#include "data/BuildingDef.h"
#include "data/GameConfig.h"
#include "data/RaceDef.h"
#include "data/UnitDef.h"

namespace VellmoorApp::Rts {

class DefaultDefSet final {
public:
    DefaultDefSet() = default;

    std::shared_ptr<UnitDef> Worker;
    std::shared_ptr<UnitDef> Soldier;
    std::shared_ptr<BuildingDef> MainBase;
    std::shared_ptr<BuildingDef> SupplyTower;
    std::shared_ptr<BuildingDef> Refinery;
    std::shared_ptr<BuildingDef> Barracks;
    std::shared_ptr<RaceDef> Race;
    std::shared_ptr<GameConfig> Config;
};

}  // namespace VellmoorApp::Rts
