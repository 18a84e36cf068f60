/*
 * Builds the built-in records from the leaves up: units first, then the buildings that produce
 * them, then the race and last the configuration. Each link therefore points at a record that
 * already exists and is filled in. Links are shared pointers to the same records the returned set
 * holds, so a change made through one is seen through the others. Fields not assigned here keep
 * the defaults of their record class.
 */
#include "data/DefaultDefs.h"

namespace VellmoorApp::Rts {

// Defined in this source file because only Create uses it; a call from another file would not link
// without an instantiation here.
template <class T>
std::shared_ptr<T> DefaultDefs::New(std::string name) {
    auto record = std::make_shared<T>();
    record->SetName(std::move(name));
    return record;
}

DefaultDefSet DefaultDefs::Create() {
    DefaultDefSet set;

    // The reference names the set's own member, so this one assignment both fills the set and
    // gives the later links something to copy.
    auto& worker = set.Worker = New<UnitDef>("Worker");
    worker->displayName = "Worker";
    worker->mineralCost = 50;
    worker->supplyCost = 1;
    worker->buildTime = 12.f;
    worker->moveSpeed = 4.f;
    worker->radius = 0.4f;
    worker->shape = PrimitiveKind::Capsule;
    worker->visualSize = {0.7f, 1.f, 0.7f};
    worker->color = {0.95f, 0.85f, 0.4f, 1.f};
    worker->isWorker = true;
    worker->carryMinerals = 5;
    worker->carryGas = 4;
    worker->gatherSeconds = 2.f;
    worker->interactRange = 1.2f;

    // The gathering fields are left alone, so they keep the defaults of UnitDef.
    auto& soldier = set.Soldier = New<UnitDef>("Soldier");
    soldier->displayName = "Soldier";
    soldier->mineralCost = 50;
    soldier->supplyCost = 1;
    soldier->buildTime = 18.f;
    soldier->moveSpeed = 3.5f;
    soldier->radius = 0.4f;
    soldier->shape = PrimitiveKind::Cube;
    soldier->visualSize = {0.7f, 1.1f, 0.7f};
    soldier->color = {0.85f, 0.3f, 0.3f, 1.f};

    auto& tower = set.SupplyTower = New<BuildingDef>("SupplyTower");
    tower->displayName = "Supply Tower";
    tower->mineralCost = 100;
    tower->buildTime = 21.f;
    tower->supplyProvided = 8;
    tower->size = {2.f, 1.6f, 2.f};
    tower->color = {0.9f, 0.8f, 0.3f, 1.f};

    auto& refinery = set.Refinery = New<BuildingDef>("Refinery");
    refinery->displayName = "Refinery";
    refinery->mineralCost = 75;
    refinery->buildTime = 21.f;
    refinery->isRefinery = true;
    refinery->size = {2.6f, 1.4f, 2.6f};
    refinery->color = {0.3f, 0.75f, 0.35f, 1.f};

    auto& barracks = set.Barracks = New<BuildingDef>("Barracks");
    barracks->displayName = "Barracks";
    barracks->mineralCost = 150;
    barracks->buildTime = 46.f;
    barracks->produces = {soldier};
    barracks->size = {4.f, 2.2f, 3.2f};
    barracks->color = {0.75f, 0.35f, 0.35f, 1.f};

    // Comes after the worker because produces copies that pointer; with no queue length given,
    // maxQueue stays 5.
    auto& mainBase = set.MainBase = New<BuildingDef>("MainBase");
    mainBase->displayName = "Main Base";
    mainBase->mineralCost = 400;
    mainBase->buildTime = 71.f;
    mainBase->supplyProvided = 15;
    mainBase->isTownHall = true;
    mainBase->produces = {worker};
    mainBase->size = {5.f, 3.f, 5.f};
    mainBase->color = {0.35f, 0.45f, 0.75f, 1.f};

    auto& race = set.Race = New<RaceDef>("RaceA");
    race->displayName = "Race A";
    race->townHall = mainBase;
    race->worker = worker;
    // The main base is not in this list; the race reaches it through townHall.
    race->workerBuilds = {tower, refinery, barracks};
    // Twelve workers at a supply cost of 1 take 12 of the 15 the main base provides, which leaves
    // room for three more.
    race->startingWorkers = 12;
    race->startingMinerals = 50;
    race->startingGas = 0;

    auto& config = set.Config = New<GameConfig>("GameConfig");
    config->playerRace = race;

    return set;
}

}  // namespace VellmoorApp::Rts
