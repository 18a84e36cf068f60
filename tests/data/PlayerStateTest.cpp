/*
 * Checks a player's stock of minerals, gas and supply: where it starts, when spending succeeds and
 * how the counters behave at their limits. Each test makes its own PlayerState, mostly without a
 * race, so that the counters start at zero. A refused purchase changes nothing, used supply may
 * exceed the cap, and sums stop at the int range instead of wrapping.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "data/PlayerState.h"
#include "data/RaceDef.h"

using namespace VellmoorApp::Rts;

TEST(PlayerStateTest, StartsFromTheRaceOrFromNothing) {
    auto race = std::make_shared<RaceDef>();
    race->startingMinerals = 75;
    race->startingGas = 20;
    PlayerState p(race);
    EXPECT_EQ(p.Race(), race);
    EXPECT_EQ(p.Minerals(), 75);
    EXPECT_EQ(p.Gas(), 20);
    EXPECT_EQ(p.SupplyUsed(), 0);
    EXPECT_EQ(p.SupplyCap(), 0);

    PlayerState none(nullptr);
    EXPECT_EQ(none.Race(), nullptr);
    EXPECT_EQ(none.Minerals(), 0);
    EXPECT_EQ(none.Gas(), 0);
    EXPECT_EQ(none.SupplyUsed(), 0);
    EXPECT_EQ(none.SupplyCap(), 0);
    EXPECT_EQ(none.SupplyFree(), 0);
}

TEST(PlayerStateTest, AffordabilityAndSpendingAgree) {
    struct Case {
        int minerals, gas;  // in stock
        int costM, costG;   // asked for
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {50, 0, 50, 0, std::nullopt},            // equal suffices
        {40, 0, 50, 25, "Not enough minerals"},  // short of both: minerals first
        {60, 10, 50, 25, "Not enough gas"},
        {0, 0, 0, 0, std::nullopt},  // free is always affordable
        {49, 100, 50, 0, "Not enough minerals"},
        {100, 24, 0, 25, "Not enough gas"},
        {10, 10, -5, 0, std::nullopt},  // no validation of costs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.minerals << "/" << c.gas << " for " << c.costM << "/" << c.costG);
        PlayerState p(nullptr);
        p.SetResources(c.minerals, c.gas);
        EXPECT_EQ(p.AffordError(c.costM, c.costG), c.error);
        EXPECT_EQ(p.CanAfford(c.costM, c.costG), !c.error.has_value());
        const bool spent = p.TrySpend(c.costM, c.costG);
        EXPECT_EQ(spent, !c.error.has_value());
        // Spending is all or nothing: 60/10 has the minerals for 50/25 but not the gas, so both
        // counters stay. A cost of -5 against 10 minerals succeeds and leaves 15.
        EXPECT_EQ(p.Minerals(), spent ? c.minerals - c.costM : c.minerals);
        EXPECT_EQ(p.Gas(), spent ? c.gas - c.costG : c.gas);
    }
}

TEST(PlayerStateTest, RefundAndAddChangeOnlyTheirCounters) {
    PlayerState p(nullptr);
    p.Refund(50, 25);
    EXPECT_EQ(p.Minerals(), 50);
    EXPECT_EQ(p.Gas(), 25);
    p.Add(ResourceType::Gas, 4);
    EXPECT_EQ(p.Minerals(), 50);
    EXPECT_EQ(p.Gas(), 29);
    p.Add(ResourceType::Minerals, 5);
    EXPECT_EQ(p.Minerals(), 55);
    EXPECT_EQ(p.Gas(), 29);
    p.Add(static_cast<ResourceType>(7), 1);  // any other value counts as gas
    EXPECT_EQ(p.Gas(), 30);
}

TEST(PlayerStateTest, SupplyIsTakenWithoutCapAndReleasedDownToZero) {
    PlayerState p(nullptr);
    p.AddSupplyCap(15);
    p.UseSupply(20);
    EXPECT_EQ(p.SupplyUsed(), 20);
    // The cap is not enforced when supply is taken: 15 - 20 gives -5, so a reader of the free
    // supply must expect negative values.
    EXPECT_EQ(p.SupplyFree(), -5);
    p.ReleaseSupply(17);
    EXPECT_EQ(p.SupplyUsed(), 3);
    p.ReleaseSupply(5);
    EXPECT_EQ(p.SupplyUsed(), 0) << "never below 0";
    EXPECT_EQ(p.SupplyFree(), 15);
}

TEST(PlayerStateTest, CountersSaturateInsteadOfOverflowing) {
    PlayerState p(nullptr);
    p.SetResources(INT_MAX - 1, 0);
    // INT_MAX - 1 plus 10 would overflow, so minerals stop at INT_MAX. Gas reaches the limit
    // exactly, and the 10 added next are lost.
    p.Refund(10, INT_MAX);
    p.Add(ResourceType::Gas, 10);
    EXPECT_EQ(p.Minerals(), INT_MAX);
    EXPECT_EQ(p.Gas(), INT_MAX);
    EXPECT_TRUE(p.TrySpend(INT_MIN, 0)) << "a negative cost is always affordable";
    EXPECT_EQ(p.Minerals(), INT_MAX);
    p.AddSupplyCap(INT_MAX);
    // With the cap at INT_MAX, any used count below zero would push the difference past the int
    // range, so the free supply is held at INT_MAX.
    p.UseSupply(INT_MIN);
    EXPECT_EQ(p.SupplyFree(), INT_MAX);

    PlayerState q(nullptr);
    q.UseSupply(INT_MAX);
    q.UseSupply(1);
    EXPECT_EQ(q.SupplyUsed(), INT_MAX);
    // Releasing a negative amount adds supply, and the magnitude of INT_MIN does not even fit an
    // int. The count must stay at its limit.
    q.ReleaseSupply(INT_MIN);
    EXPECT_EQ(q.SupplyUsed(), INT_MAX);
}
