/*
 * Pins the built-in game data to literal numbers, so a change to a default shows up as a failing
 * test. Each test calls DefaultDefs::Create for a set of its own and shares no state with the
 * others, so they can run in any order. The first two compare unit and building records against
 * tables of expected values, the third follows the links from race and config back to the records
 * of the same set, and the last compares two sets to show that nothing is shared between calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/DefaultDefs.h"

using namespace VellmoorApp::Rts;

TEST(DefaultDefsTest, UnitTypes) {
    const DefaultDefSet set = DefaultDefs::Create();
    struct Case {
        // A reference into a record owned by set, so set has to outlive the table.
        const UnitDef& def;
        std::string name;
        float buildTime, moveSpeed;
        PrimitiveKind shape;
        Vec3 visualSize;
        Rgba color;
        bool isWorker;
    };
    const Case cases[] = {
        {*set.Worker,
         "Worker",
         12.f,
         4.f,
         PrimitiveKind::Capsule,
         {0.7f, 1.f, 0.7f},
         {0.95f, 0.85f, 0.4f, 1.f},
         true},
        {*set.Soldier,
         "Soldier",
         18.f,
         3.5f,
         PrimitiveKind::Cube,
         {0.7f, 1.1f, 0.7f},
         {0.85f, 0.3f, 0.3f, 1.f},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.def.Name(), c.name);
        EXPECT_EQ(c.def.displayName, c.name);
        EXPECT_EQ(c.def.mineralCost, 50);
        EXPECT_EQ(c.def.gasCost, 0);
        EXPECT_EQ(c.def.supplyCost, 1);
        // Exact float comparison works because these values are expected to be stored as the same
        // literals, not computed.
        EXPECT_EQ(c.def.buildTime, c.buildTime);
        EXPECT_EQ(c.def.moveSpeed, c.moveSpeed);
        EXPECT_EQ(c.def.radius, 0.4f);
        // GameBootstrap refuses to build a match when a unit the race can field has a shape the
        // renderer lacks.
        EXPECT_EQ(c.def.shape, c.shape);
        EXPECT_EQ(c.def.visualSize, c.visualSize);
        EXPECT_EQ(c.def.color, c.color);
        EXPECT_EQ(c.def.isWorker, c.isWorker);
        // Worker values: set on the worker, defaults on the soldier; the same numbers.
        EXPECT_EQ(c.def.carryMinerals, 5);
        EXPECT_EQ(c.def.carryGas, 4);
        EXPECT_EQ(c.def.gatherSeconds, 2.f);
        EXPECT_EQ(c.def.interactRange, 1.2f);
    }
    // Pins the enum's number as well as its name: renumbering PrimitiveKind would still pass the
    // Cube comparison above but fail here.
    EXPECT_EQ(static_cast<int>(set.Soldier->shape), 3);
}

TEST(DefaultDefsTest, BuildingTypes) {
    const DefaultDefSet set = DefaultDefs::Create();
    struct Case {
        const BuildingDef& def;
        std::string assetName, displayName;
        int mineralCost;
        float buildTime;
        int supplyProvided;
        bool isTownHall, isRefinery;
        std::vector<std::shared_ptr<UnitDef>> produces;
        Vec3 size;
        Rgba color;
    };
    const Case cases[] = {
        {*set.SupplyTower,
         "SupplyTower",
         "Supply Tower",
         100,
         21.f,
         8,
         false,
         false,
         {},
         {2.f, 1.6f, 2.f},
         {0.9f, 0.8f, 0.3f, 1.f}},
        {*set.Refinery,
         "Refinery",
         "Refinery",
         75,
         21.f,
         0,
         false,
         true,
         {},
         {2.6f, 1.4f, 2.6f},
         {0.3f, 0.75f, 0.35f, 1.f}},
        {*set.Barracks,
         "Barracks",
         "Barracks",
         150,
         46.f,
         0,
         false,
         false,
         {set.Soldier},
         {4.f, 2.2f, 3.2f},
         {0.75f, 0.35f, 0.35f, 1.f}},
        {*set.MainBase,
         "MainBase",
         "Main Base",
         400,
         71.f,
         15,
         true,
         false,
         {set.Worker},
         {5.f, 3.f, 5.f},
         {0.35f, 0.45f, 0.75f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assetName);
        EXPECT_EQ(c.def.Name(), c.assetName);
        EXPECT_EQ(c.def.displayName, c.displayName);
        EXPECT_EQ(c.def.mineralCost, c.mineralCost);
        EXPECT_EQ(c.def.gasCost, 0);
        EXPECT_EQ(c.def.buildTime, c.buildTime);
        EXPECT_EQ(c.def.supplyProvided, c.supplyProvided);
        EXPECT_EQ(c.def.isTownHall, c.isTownHall);
        EXPECT_EQ(c.def.isRefinery, c.isRefinery);
        // Vector equality compares the shared pointers by address, so an equal copy of a unit
        // fails, as does a different order or length.
        EXPECT_EQ(c.def.produces, c.produces) << "same records, by identity";
        EXPECT_EQ(c.def.maxQueue, 5);
        // A size must be positive on every axis, or Placement rejects the building and
        // GameBootstrap rejects the town hall.
        EXPECT_EQ(c.def.size, c.size);
        EXPECT_EQ(c.def.color, c.color);
    }
}

TEST(DefaultDefsTest, RaceAndConfigLinkTheSet) {
    const DefaultDefSet set = DefaultDefs::Create();
    const RaceDef& race = *set.Race;
    EXPECT_EQ(race.Name(), "RaceA");
    EXPECT_EQ(race.displayName, "Race A");
    EXPECT_EQ(race.townHall, set.MainBase);
    EXPECT_EQ(race.worker, set.Worker);
    // The order of the list is checked too, not just its contents.
    EXPECT_EQ(race.workerBuilds, (std::vector<std::shared_ptr<BuildingDef>>{
                                     set.SupplyTower, set.Refinery, set.Barracks}));
    // Each spawned worker is charged its supplyCost, so 12 workers at 1 use 12, which fits in the
    // main base's 15.
    EXPECT_EQ(race.startingWorkers, 12);
    EXPECT_EQ(race.startingMinerals, 50);
    EXPECT_EQ(race.startingGas, 0);

    const GameConfig& config = *set.Config;
    EXPECT_EQ(config.Name(), "GameConfig");
    EXPECT_EQ(config.playerRace, set.Race);
    // Everything else keeps its default.
    const GameConfig fresh;
    // Checked for being empty rather than against fresh, so a default material added to GameConfig
    // itself would also fail.
    EXPECT_FALSE(config.baseMaterial);
    EXPECT_EQ(config.mapSize, fresh.mapSize);
    EXPECT_EQ(config.groundColor, fresh.groundColor);
    EXPECT_EQ(config.mineralPatchCount, fresh.mineralPatchCount);
    EXPECT_EQ(config.mineralPerPatch, fresh.mineralPerPatch);
    EXPECT_EQ(config.gasPerGeyser, fresh.gasPerGeyser);
    EXPECT_EQ(config.autoStartMining, fresh.autoStartMining);
}

TEST(DefaultDefsTest, EachCallMakesEightNewDistinctRecords) {
    const DefaultDefSet a = DefaultDefs::Create();
    // Both sets stay alive to the end of the test, so a freed address can't be reused and pass for
    // a shared record.
    const DefaultDefSet b = DefaultDefs::Create();
    auto records = [](const DefaultDefSet& s) {
        // Untyped pointers let records of unrelated types go into one set and be compared by
        // address alone.
        return std::vector<const void*>{s.Worker.get(),      s.Soldier.get(),  s.MainBase.get(),
                                        s.SupplyTower.get(), s.Refinery.get(), s.Barracks.get(),
                                        s.Race.get(),        s.Config.get()};
    };
    std::set<const void*> all;
    for (const DefaultDefSet* s : {&a, &b}) {
        for (const void* r : records(*s)) {
            EXPECT_NE(r, nullptr);
            all.insert(r);
        }
    }
    // The set drops duplicates, so two calls of 8 records give 16 only if no address repeats; one
    // shared record would give 15.
    EXPECT_EQ(all.size(), 16u) << "distinct within a set and shared with no other call";
    // The second set links to its own main base, not to the one from the first call.
    EXPECT_EQ(b.Race->townHall, b.MainBase);
}
