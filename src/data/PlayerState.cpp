/*
 * Does the player's resource and supply sums in 64 bits and clamps each result back to int.
 * Spending passes the affordability test before it subtracts, while refunds, income and supply
 * changes apply untested. The constructor and SetResources store plain values without arithmetic.
 */
#include "data/PlayerState.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace VellmoorApp::Rts {

namespace {

int Saturate(std::int64_t value) {
    constexpr std::int64_t Lo = std::numeric_limits<int>::min();
    constexpr std::int64_t Hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, Lo, Hi));
}

int Plus(int a, int b) {
    // Widening one operand makes the whole sum 64-bit, so it cannot overflow before the clamp:
    // 2147483647 + 1 gives 2147483648, stored as 2147483647.
    return Saturate(std::int64_t{a} + b);
}

int Minus(int a, int b) {
    return Saturate(std::int64_t{a} - b);
}

}  // namespace

PlayerState::PlayerState(std::shared_ptr<RaceDef> race) : _race(std::move(race)) {
    // The parameter has been moved from by now and reads null, so the member is tested.
    if (_race) {
        _minerals = _race->startingMinerals;
        _gas = _race->startingGas;
    }
}

int PlayerState::SupplyFree() const {
    return Minus(_supplyCap, _supplyUsed);
}

bool PlayerState::CanAfford(int minerals, int gas) const {
    return _minerals >= minerals && _gas >= gas;
}

std::optional<std::string> PlayerState::AffordError(int minerals, int gas) const {
    if (_minerals < minerals) {
        return "Not enough minerals";
    }
    if (_gas < gas) {
        return "Not enough gas";
    }
    return std::nullopt;
}

bool PlayerState::TrySpend(int minerals, int gas) {
    if (!CanAfford(minerals, gas)) {
        return false;
    }
    // The test above guarantees that neither subtraction goes below zero.
    _minerals = Minus(_minerals, minerals);
    _gas = Minus(_gas, gas);
    return true;
}

void PlayerState::Refund(int minerals, int gas) {
    _minerals = Plus(_minerals, minerals);
    _gas = Plus(_gas, gas);
}

void PlayerState::Add(ResourceType type, int amount) {
    if (type == ResourceType::Minerals) {
        _minerals = Plus(_minerals, amount);
    } else {
        _gas = Plus(_gas, amount);
    }
}

void PlayerState::UseSupply(int amount) {
    _supplyUsed = Plus(_supplyUsed, amount);
}

void PlayerState::ReleaseSupply(int amount) {
    // Releasing 5 with 3 used gives -2, stored as 0.
    _supplyUsed = std::max(0, Minus(_supplyUsed, amount));
}

void PlayerState::AddSupplyCap(int amount) {
    _supplyCap = Plus(_supplyCap, amount);
}

void PlayerState::SetResources(int minerals, int gas) {
    _minerals = minerals;
    _gas = gas;
}

}  // namespace VellmoorApp::Rts
