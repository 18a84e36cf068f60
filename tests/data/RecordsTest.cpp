/*
 * Fixes the values that a fresh definition record holds, the numbers behind the enumerations and
 * the tables that describe each record for authoring. The tests of defaults construct a record and
 * compare its fields, so a changed default fails here. The last test compares each Authoring table
 * with the expected menu entry, asset name and headings, and then checks the headings against the
 * record's own field list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/BuildingDef.h"
#include "data/GameConfig.h"
#include "data/PrimitiveKind.h"
#include "data/RaceDef.h"
#include "data/ResourceType.h"
#include "data/UnitDef.h"

using namespace VellmoorApp::Rts;

TEST(RecordsTest, NewBuildingDefHoldsItsDefaults) {
    BuildingDef d;
    EXPECT_EQ(d.displayName, "Building");
    EXPECT_EQ(d.mineralCost, 100);
    EXPECT_EQ(d.gasCost, 0);
    EXPECT_EQ(d.buildTime, 21.f);
    EXPECT_EQ(d.supplyProvided, 0);
    EXPECT_FALSE(d.isTownHall);
    EXPECT_FALSE(d.isRefinery);
    EXPECT_TRUE(d.produces.empty());
    EXPECT_EQ(d.maxQueue, 5);
    EXPECT_EQ(d.size, Vec3(3, 2, 3));
    EXPECT_EQ(d.color, (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
}

TEST(RecordsTest, NewRaceDefNamesNothing) {
    RaceDef d;
    EXPECT_EQ(d.displayName, "Race");
    // The links to other records start out null and the build list empty, while the starting
    // amounts are already set. Code that reads a fresh race has to allow for that.
    EXPECT_EQ(d.townHall, nullptr);
    EXPECT_EQ(d.worker, nullptr);
    EXPECT_TRUE(d.workerBuilds.empty());
    EXPECT_EQ(d.startingWorkers, 12);
    EXPECT_EQ(d.startingMinerals, 50);
    EXPECT_EQ(d.startingGas, 0);
}

TEST(RecordsTest, NewUnitDefIsAWhiteCapsuleThatIsNoWorkerYetHoldsWorkerValues) {
    UnitDef d;
    EXPECT_EQ(d.displayName, "Unit");
    EXPECT_EQ(d.mineralCost, 50);
    EXPECT_EQ(d.gasCost, 0);
    EXPECT_EQ(d.supplyCost, 1);
    EXPECT_EQ(d.buildTime, 12.f);
    EXPECT_EQ(d.moveSpeed, 4.f);
    // EXPECT_EQ compares floats exactly, so the default must be the very value that 0.4f gives;
    // one reached by arithmetic could miss it by a bit.
    EXPECT_EQ(d.radius, 0.4f);
    EXPECT_EQ(d.shape, PrimitiveKind::Capsule);
    EXPECT_EQ(d.visualSize, Vec3(0.7f, 1.f, 0.7f));
    EXPECT_EQ(d.color, (Rgba{1, 1, 1, 1}));
    // The carry, gather and range values below are filled in although the flag is off, so a
    // nonzero carry amount does not show that a unit is a worker.
    EXPECT_FALSE(d.isWorker);
    EXPECT_EQ(d.carryMinerals, 5);
    EXPECT_EQ(d.carryGas, 4);
    EXPECT_EQ(d.gatherSeconds, 2.f);
    EXPECT_EQ(d.interactRange, 1.2f);
}

TEST(RecordsTest, NewGameConfigDescribesTheDefaultMapButNamesNoRace) {
    GameConfig c;
    EXPECT_EQ(c.playerRace, nullptr);
    EXPECT_FALSE(c.baseMaterial);
    EXPECT_EQ(c.mapSize, Vec2(120, 120));
    EXPECT_EQ(c.groundColor, (Rgba{0.22f, 0.28f, 0.2f, 1.f}));
    EXPECT_EQ(c.mineralPatchCount, 8);
    EXPECT_EQ(c.mineralPerPatch, 1500);
    EXPECT_EQ(c.gasPerGeyser, 2500);
    EXPECT_TRUE(c.autoStartMining);
}

TEST(RecordsTest, EnumerationsKeepTheirStoredNumbers) {
    // The game's kind is the same type as the host's and not a copy of it, so values pass between
    // the two without a cast or a mapping.
    static_assert(std::is_same_v<PrimitiveKind, VellmoorApp::Host::PrimitiveKind>);
    static_assert(sizeof(PrimitiveKind) == 4 && sizeof(ResourceType) == 4);
    // Pairs each kind with its number. Inserting a kind before Cube would shift the later ones,
    // and a stored 3 would then mean another shape.
    const std::pair<PrimitiveKind, int> kinds[] = {
        {PrimitiveKind::Sphere, 0}, {PrimitiveKind::Capsule, 1}, {PrimitiveKind::Cylinder, 2},
        {PrimitiveKind::Cube, 3},   {PrimitiveKind::Plane, 4},   {PrimitiveKind::Quad, 5}};
    for (auto [kind, number] : kinds) {
        EXPECT_EQ(static_cast<int>(kind), number);
    }
    EXPECT_EQ(static_cast<int>(ResourceType::Minerals), 0);
    EXPECT_EQ(static_cast<int>(ResourceType::Gas), 1);
    UnitDef d;
    d.shape = static_cast<PrimitiveKind>(3);
    EXPECT_EQ(d.shape, PrimitiveKind::Cube);
}

TEST(RecordsTest, AuthoringMenuNamesAndGroups) {
    using Groups = std::vector<std::pair<std::string_view, std::string_view>>;
    struct Case {
        const RecordInfo& info;
        std::string_view menu;
        std::string_view name;
        Groups groups;
    };
    const Case cases[] = {
        {BuildingDef::Authoring(),
         "Vellmoor App/Building Def",
         "BuildingDef",
         {{"Cost", "mineralCost"}, {"Function", "supplyProvided"}, {"Look", "size"}}},
        {GameConfig::Authoring(),
         "Vellmoor App/Game Config",
         "GameConfig",
         {{"Map", "mapSize"},
          {"Resources", "mineralPatchCount"},
          {"Test conveniences", "autoStartMining"}}},
        {RaceDef::Authoring(), "Vellmoor App/Race Def", "RaceDef", {}},
        {UnitDef::Authoring(),
         "Vellmoor App/Unit Def",
         "UnitDef",
         {{"Cost", "mineralCost"},
          {"Movement", "moveSpeed"},
          {"Look (placeholder shapes until real art)", "shape"},
          {"Worker only", "isWorker"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.info.menuEntry, c.menu);
        EXPECT_EQ(c.info.defaultAssetName, c.name);
        Groups groups;
        for (const auto& g : c.info.groups) {
            groups.emplace_back(g.label, g.firstField);
        }
        // Comparing whole lists checks number and order of the headings as well. RaceDef expects
        // none, so the loop below has nothing to do for it.
        EXPECT_EQ(groups, c.groups);
        // Each heading sits on a listed field, and the headings follow the field order.
        std::ptrdiff_t last = -1;
        for (const auto& g : c.info.groups) {
            auto it = std::find(c.info.fields.begin(), c.info.fields.end(), g.firstField);
            // Ends the test when the field is not listed, because the offset taken below would
            // then be that of the end and mean nothing.
            ASSERT_NE(it, c.info.fields.end()) << g.firstField;
            // Starting from -1 lets a heading sit on field 0. Strictly greater also rejects two
            // headings on the same field.
            EXPECT_GT(it - c.info.fields.begin(), last);
            last = it - c.info.fields.begin();
        }
    }
    // The same fifteen fields that the test of the UnitDef defaults goes through; a field added to
    // the list must be counted here too.
    EXPECT_EQ(UnitDef::Authoring().fields.size(), 15u);
    EXPECT_EQ(BuildingDef::Authoring().fields.front(), "displayName");
}
