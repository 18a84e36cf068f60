#pragma once
// A unit type. Shared, read-only data: units of one type share one record for their whole life.
#include <string>

#include "data/PrimitiveKind.h"
#include "data/RecordInfo.h"
#include "data/Types.h"
#include "host/core/Asset.h"

namespace VellmoorApp::Rts {

class UnitDef : public Host::Asset {
public:
    static const RecordInfo& Authoring();

    std::string displayName = "Unit";  // in the display, on the unit's object, in spawn warnings

    // Cost
    int mineralCost = 50;    // paid when queued; refunded on cancel or failed spawn
    int gasCost = 0;         // paid and refunded together with mineralCost
    int supplyCost = 1;      // taken when queued (or when a starting worker spawns)
    float buildTime = 12.f;  // seconds of training once at the head of a queue

    // Movement
    float moveSpeed = 4.f;  // units per second
    float radius = 0.4f;    // footprint half size on both axes; sizes agent and selection ring

    // Look (placeholder shapes until real art)
    PrimitiveKind shape = PrimitiveKind::Capsule;
    Vec3 visualSize{0.7f, 1.f, 0.7f};
    Rgba color{1.f, 1.f, 1.f, 1.f};

    // Worker only
    bool isWorker = false;  // spawned units of this type are workers
    int carryMinerals = 5;  // minerals extracted per trip
    int carryGas = 4;       // gas extracted per trip
    float gatherSeconds = 2.f;
    float interactRange = 1.2f;  // footprint distance at which a worker counts as arrived
};

inline const RecordInfo& UnitDef::Authoring() {
    static constexpr std::string_view Fields[] = {
        "displayName", "mineralCost",   "gasCost",  "supplyCost",    "buildTime",
        "moveSpeed",   "radius",        "shape",    "visualSize",    "color",
        "isWorker",    "carryMinerals", "carryGas", "gatherSeconds", "interactRange"};
    static constexpr RecordInfo::Group Groups[] = {
        {"Cost", "mineralCost"},
        {"Movement", "moveSpeed"},
        {"Look (placeholder shapes until real art)", "shape"},
        {"Worker only", "isWorker"}};
    static const RecordInfo info{"Vellmoor App/Unit Def", "UnitDef", Fields, Groups};
    return info;
}

}  // namespace VellmoorApp::Rts
