#pragma once
// The player's side: its main building, worker type and what its workers may build.
#include <memory>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "data/RecordInfo.h"
#include "data/UnitDef.h"
#include "host/core/Asset.h"

namespace VellmoorApp::Rts {

class RaceDef : public Host::Asset {
public:
    static const RecordInfo& Authoring();

    std::string displayName = "Race";                        // no game logic reads it
    std::shared_ptr<BuildingDef> townHall;                   // placed complete at start
    std::shared_ptr<UnitDef> worker;                         // type of the starting workers
    std::vector<std::shared_ptr<BuildingDef>> workerBuilds;  // in button order
    int startingWorkers = 12;
    int startingMinerals = 50;
    int startingGas = 0;
};

inline const RecordInfo& RaceDef::Authoring() {
    static constexpr std::string_view Fields[] = {
        "displayName",     "townHall",         "worker",     "workerBuilds",
        "startingWorkers", "startingMinerals", "startingGas"};
    static const RecordInfo info{"Vellmoor App/Race Def", "RaceDef", Fields, {}};
    return info;
}

}  // namespace VellmoorApp::Rts
