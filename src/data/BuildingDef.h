#pragma once
// A building type. Shared, read-only data.
#include <memory>
#include <string>
#include <vector>

#include "data/RecordInfo.h"
#include "data/Types.h"
#include "data/UnitDef.h"
#include "host/core/Asset.h"

namespace VellmoorApp::Rts {

class BuildingDef : public Host::Asset {
public:
    static const RecordInfo& Authoring();

    std::string displayName = "Building";

    // Cost
    int mineralCost = 100;  // paid when the build order is given; refunded when it fails
    int gasCost = 0;
    float buildTime = 21.f;  // seconds of construction

    // Function
    int supplyProvided = 0;                          // added to the owner's cap on completion
    bool isTownHall = false;                         // a completed one takes the workers' cargo
    bool isRefinery = false;                         // stands on a free gas geyser
    std::vector<std::shared_ptr<UnitDef>> produces;  // in button order; entries may be null
    int maxQueue = 5;  // production queue length, the entry in training included

    // Look
    Vec3 size{3.f, 2.f, 3.f};  // X width, height, Z depth; the footprint is X by Z
    Rgba color{0.5f, 0.5f, 0.5f, 1.f};
};

inline const RecordInfo& BuildingDef::Authoring() {
    static constexpr std::string_view Fields[] = {
        "displayName", "mineralCost", "gasCost",  "buildTime", "supplyProvided", "isTownHall",
        "isRefinery",  "produces",    "maxQueue", "size",      "color"};
    static constexpr RecordInfo::Group Groups[] = {
        {"Cost", "mineralCost"}, {"Function", "supplyProvided"}, {"Look", "size"}};
    static const RecordInfo info{"Vellmoor App/Building Def", "BuildingDef", Fields, Groups};
    return info;
}

}  // namespace VellmoorApp::Rts
