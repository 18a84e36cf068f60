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

    std::shared_ptr<UnitDef> worker;
    std::shared_ptr<UnitDef> soldier;
    std::shared_ptr<BuildingDef> mainBase;
    std::shared_ptr<BuildingDef> supplyTower;
    std::shared_ptr<BuildingDef> refinery;
    std::shared_ptr<BuildingDef> barracks;
    std::shared_ptr<RaceDef> race;
    std::shared_ptr<GameConfig> config;
};

}  // namespace VellmoorApp::Rts
