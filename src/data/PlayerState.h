#pragma once
// The economy of the match's one player: minerals, gas, supply used and supply cap, with the
// afford, spend, refund and supply rules. Shared by std::shared_ptr; entities hold it as their
// owner and ownership is decided by identity.
//
// Nothing caps the counters, but they saturate at the limits of int instead of overflowing.
#include <memory>
#include <optional>
#include <string>

#include "data/RaceDef.h"
#include "data/ResourceType.h"

namespace VellmoorApp::Rts {

class PlayerState {
public:
    // Starts with the race's minerals and gas; with no race, with nothing. Supply starts 0 of 0.
    explicit PlayerState(std::shared_ptr<RaceDef> race);

    const std::shared_ptr<RaceDef>& Race() const { return _race; }
    int Minerals() const { return _minerals; }
    int Gas() const { return _gas; }
    int SupplyUsed() const { return _supplyUsed; }
    int SupplyCap() const { return _supplyCap; }
    int SupplyFree() const;  // negative when more is used than provided

    // Equal amounts suffice. CanAfford is true exactly when AffordError gives nothing.
    bool CanAfford(int minerals, int gas) const;
    // "Not enough minerals" before "Not enough gas"; nothing when affordable.
    std::optional<std::string> AffordError(int minerals, int gas) const;
    // All or nothing: both amounts are tested before either counter changes.
    bool TrySpend(int minerals, int gas);
    void Refund(int minerals, int gas);
    // Minerals for ResourceType::Minerals, gas for any other value.
    void Add(ResourceType type, int amount);

    void UseSupply(int amount);      // never tested against the cap
    void ReleaseSupply(int amount);  // never drops below 0
    void AddSupplyCap(int amount);
    void SetResources(int minerals, int gas);

private:
    std::shared_ptr<RaceDef> _race;
    int _minerals = 0;
    int _gas = 0;
    int _supplyUsed = 0;
    int _supplyCap = 0;
};

}  // namespace VellmoorApp::Rts
