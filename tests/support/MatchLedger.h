#pragma once
// Books the player's minerals and gas through a whole match, so that a test can check that the
// game makes and loses nothing on the way. Every unit of a resource is at any time in a node, in
// a worker's hands, in stock, paid for something the world shows (a building placed by an order,
// a build order still on its way, a queued entry, a trained unit), was dropped by a gather
// order of the other kind, or went with an entity that a test destroyed (written off).
//
// Orders go through the ledger, which calls GameCommands and books the change of stock and of the
// workers' cargo around the call; frames go through it too, so that it tells deliveries (a
// worker's cargo handed over) from refunds made during a frame (a site refused on arrival, an
// unreachable site, a failed spawn).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/ResourceType.h"
#include "data/Types.h"
#include "host/core/Ref.h"
#include "orders/GameCommands.h"
#include "support/LiveMatch.h"

namespace VellmoorApp::Rts::Testing {

class MatchLedger {
public:
    using Result = GameCommands::Result;

    struct Account {
        int start = 0;         // stock when the ledger opened
        int spent = 0;         // paid by commands: a building at its order, a unit when queued
        int refunded = 0;      // given back by commands: cancelled training, re-ordered builders
        int frameRefunds = 0;  // given back during frames
        int delivered = 0;     // cargo handed over at a main base
        int dropped = 0;       // cargo lost to a gather order of the other kind
        int lostCargo = 0;     // carried by workers that were written off
        int lostPaid = 0;      // paid for what went with written-off entities
    };

    // Opens the books on the match as it stands: its stock, its nodes' amounts, and the
    // buildings and units already there (they cost nothing that the ledger saw).
    explicit MatchLedger(LiveMatch& match);

    Result Move(std::span<const Host::Ref<Unit>> units, Vec3 target);
    Result Move(const std::vector<Host::Ref<Worker>>& workers, Vec3 target);
    Result Gather(std::span<const Host::Ref<Unit>> units, const Host::Ref<ResourceNode>& node);
    Result Gather(const std::vector<Host::Ref<Worker>>& workers,
                  const Host::Ref<ResourceNode>& node);
    // One worker, so that the builder is known.
    Result Build(const Host::Ref<Worker>& worker, const std::shared_ptr<BuildingDef>& def,
                 Vec3 position, const Host::Ref<ResourceNode>& geyser = nullptr);
    Result Train(const Host::Ref<Building>& building, const std::shared_ptr<UnitDef>& unit);
    Result CancelTrain(const Host::Ref<Building>& building);

    // Books what goes with an entity that is about to be destroyed from outside the game (its
    // node's gas or minerals, its cargo, what was paid for it, its supply). Call it after the
    // frame's updates, in the frame the destruction is carried out: from a late update.
    void WriteOff(const Entity& entity);

    void Step(int frames = 1);
    void Run(float seconds) { Step(LiveMatch::Frames(seconds)); }
    template <class Done>
    bool RunUntil(Done done, float maxSeconds);

    const Account& Of(ResourceType type) const;
    int Stock(ResourceType type) const;
    int Carried(ResourceType type) const;
    // Initial amounts less what the nodes still hold; a mined-out patch is gone and holds 0.
    int Extracted(ResourceType type) const;
    // What the world shows as paid for (see the top of the file).
    int Committed(ResourceType type) const;
    // Supply cost of every living own unit and queued entry.
    int SupplyAccounted() const;
    // Supply of every completed own building.
    int SupplyProvided() const;

    // A gtest failure for each identity that does not hold; `when` names the moment.
    void ExpectBalanced(const std::string& when) const;

private:
    struct NodeEntry {
        Host::Ref<ResourceNode> node;
        ResourceType type;
        int initial;
        int writtenOff = -1;  // what it still held when written off, -1 while not
    };
    struct Cargo {
        Host::Ref<Worker> worker;
        int carried;
        ResourceType type;
    };

    std::vector<Cargo> CargoNow() const;
    Account& Book(ResourceType type) { return type == ResourceType::Minerals ? _minerals : _gas; }
    // Around a command: books spending (what the command bought), refunds and dropped cargo.
    template <class Call>
    Result Command(Call call, int boughtMinerals, int boughtGas);
    bool WasThere(const Entity* entity) const;
    // What the worker's build order on its way has paid (0 without one).
    int PendingCost(const Worker& worker, ResourceType type) const;

    LiveMatch& _match;
    Account _minerals;
    Account _gas;
    std::vector<NodeEntry> _nodes;
    std::vector<Host::Ref<Entity>> _opening;  // own buildings and units when the books opened
    std::vector<const Entity*> _writtenOff;   // identities only: they are gone
    int _supplyLost = 0;                      // still used by written-off units and queues
    int _capKept = 0;                         // still provided by written-off buildings
};

template <class Done>
bool MatchLedger::RunUntil(Done done, float maxSeconds) {
    const int limit = LiveMatch::Frames(maxSeconds);
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        Step();
    }
    return done();
}

}  // namespace VellmoorApp::Rts::Testing
