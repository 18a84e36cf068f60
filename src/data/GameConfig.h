#pragma once
// The match configuration: everything else is reached from it by reference.
#include <memory>

#include "data/RaceDef.h"
#include "data/RecordInfo.h"
#include "data/Types.h"
#include "host/core/Asset.h"
#include "host/core/Ref.h"
#include "host/render/Material.h"

namespace VellmoorApp::Rts {

class GameConfig : public Host::Asset {
public:
    static const RecordInfo& Authoring();

    std::shared_ptr<RaceDef> playerRace;
    // When present, every colour material of the match is a copy of it.
    Host::Ref<Host::Material> baseMaterial;

    // Map
    Vec2 mapSize{120.f, 120.f};  // extent along world X (x) and world Z (y), centred on the origin
    Rgba groundColor{0.22f, 0.28f, 0.2f, 1.f};

    // Resources
    int mineralPatchCount = 8;  // fewer than 2 lay a single patch
    int mineralPerPatch = 1500;
    int gasPerGeyser = 2500;  // each of the two geysers

    // Test conveniences
    bool autoStartMining = true;  // starting workers head for the patches at once
};

inline const RecordInfo& GameConfig::Authoring() {
    static constexpr std::string_view Fields[] = {
        "playerRace",        "baseMaterial",    "mapSize",      "groundColor",
        "mineralPatchCount", "mineralPerPatch", "gasPerGeyser", "autoStartMining"};
    static constexpr RecordInfo::Group Groups[] = {{"Map", "mapSize"},
                                                   {"Resources", "mineralPatchCount"},
                                                   {"Test conveniences", "autoStartMining"}};
    static const RecordInfo info{"Vellmoor App/Game Config", "GameConfig", Fields, Groups};
    return info;
}

}  // namespace VellmoorApp::Rts
