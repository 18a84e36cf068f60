/*
 * Checks that no minerals, gas or supply appear or vanish during a match. Orders go through
 * Command and frames through Step; both compare stock and worker cargo before and after, and book
 * the difference. WriteOff must be called while an entity is still alive, so that its value is
 * booked as lost. ExpectBalanced then sets these running accounts against what can be counted
 * afresh in the world. Orders or frames run on the match directly bypass the books.
 */
#include "support/MatchLedger.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/BuildingDef.h"
#include "data/RaceDef.h"
#include "data/UnitDef.h"

namespace VellmoorApp::Rts::Testing {

namespace {

const char* NameOf(ResourceType type) {
    return type == ResourceType::Minerals ? "minerals" : "gas";
}

int CostOf(const BuildingDef& def, ResourceType type) {
    return type == ResourceType::Minerals ? def.mineralCost : def.gasCost;
}

int CostOf(const UnitDef& def, ResourceType type) {
    return type == ResourceType::Minerals ? def.mineralCost : def.gasCost;
}

std::vector<Host::Ref<Unit>> AsUnits(const std::vector<Host::Ref<Worker>>& workers) {
    // Vectors of the two reference types are unrelated, so each worker reference is converted into
    // a new vector.
    return {workers.begin(), workers.end()};
}

}  // namespace

MatchLedger::MatchLedger(LiveMatch& match) : _match(match) {
    // The books open here. Cargo on a worker, a filled queue or a pending build has no opening
    // entry, so the ledger should start when there are none.
    _minerals.start = Stock(ResourceType::Minerals);
    _gas.start = Stock(ResourceType::Gas);
    for (const Host::Ref<ResourceNode>& node : match.Registered<ResourceNode>()) {
        _nodes.push_back({node, node->Type(), node->Remaining()});
    }
    for (const Host::Ref<Entity>& e : match.World().Entities()) {
        if (e && e->Owner() == match.Player()) {
            // What the player owns now was not bought through the books; WasThere later keeps its
            // price out of them.
            _opening.push_back(e);
        }
    }
}

std::vector<MatchLedger::Cargo> MatchLedger::CargoNow() const {
    std::vector<Cargo> out;
    for (const Host::Ref<Worker>& w : _match.Workers()) {
        if (w->Owner() == _match.Player()) {
            // Load and type are copied because both can change, and the worker itself may be gone,
            // by the time they are compared.
            out.push_back({w, w->Carried(), w->CarriedType()});
        }
    }
    return out;
}

// Runs one order and derives its refund from the stock. If an order buys for 100 but the stock
// falls by only 50, then 100 is booked as spent and 50 as refunded.
template <class Call>
MatchLedger::Result MatchLedger::Command(Call call, int boughtMinerals, int boughtGas) {
    const int minerals = Stock(ResourceType::Minerals);
    const int gas = Stock(ResourceType::Gas);
    const std::vector<Cargo> before = CargoNow();
    Result result = call();
    // An order never delivers: whatever cargo went missing during it was dropped.
    for (const Cargo& c : before) {
        // A worker that did not survive the order counts as empty, so its whole load is booked as
        // dropped.
        const int now = c.worker ? c.worker->Carried() : 0;
        EXPECT_LE(now, c.carried) << "a worker gained cargo from an order";
        if (now < c.carried) {
            // Booked under the type carried before the order, since the worker may hold another
            // type by now.
            Book(c.type).dropped += c.carried - now;
        }
    }
    // The result holds a value when the order was refused; then nothing was bought, and a stock
    // change can only be a refund.
    const bool ok = !result.has_value();
    const int bought[2] = {ok ? boughtMinerals : 0, ok ? boughtGas : 0};
    const int delta[2] = {Stock(ResourceType::Minerals) - minerals, Stock(ResourceType::Gas) - gas};
    for (ResourceType type : {ResourceType::Minerals, ResourceType::Gas}) {
        // The arrays are laid out minerals first, then gas, so the enum has to number them 0 and
        // 1.
        const int i = static_cast<int>(type);
        const int back = delta[i] + bought[i];
        EXPECT_GE(back, 0) << "an order took more " << NameOf(type) << " than it bought";
        Book(type).spent += bought[i];
        Book(type).refunded += back;
    }
    return result;
}

MatchLedger::Result MatchLedger::Move(std::span<const Host::Ref<Unit>> units, Vec3 target) {
    // A move has no price, so whatever the stock gains during it is booked as a refund.
    return Command([&] { return GameCommands::Move(_match.Player(), units, target); }, 0, 0);
}

MatchLedger::Result MatchLedger::Move(const std::vector<Host::Ref<Worker>>& workers, Vec3 target) {
    // The span only views this vector, which stays alive until the order returns.
    const std::vector<Host::Ref<Unit>> units = AsUnits(workers);
    return Move(std::span<const Host::Ref<Unit>>(units), target);
}

MatchLedger::Result MatchLedger::Gather(std::span<const Host::Ref<Unit>> units,
                                        const Host::Ref<ResourceNode>& node) {
    return Command([&] { return GameCommands::Gather(_match.Player(), units, node); }, 0, 0);
}

MatchLedger::Result MatchLedger::Gather(const std::vector<Host::Ref<Worker>>& workers,
                                        const Host::Ref<ResourceNode>& node) {
    const std::vector<Host::Ref<Unit>> units = AsUnits(workers);
    return Gather(std::span<const Host::Ref<Unit>>(units), node);
}

MatchLedger::Result MatchLedger::Build(const Host::Ref<Worker>& worker,
                                       const std::shared_ptr<BuildingDef>& def, Vec3 position,
                                       const Host::Ref<ResourceNode>& geyser) {
    const Host::Ref<Worker> one[] = {worker};
    // The price is read from def, so def must not be null; Train accepts a null unit and prices it
    // at 0.
    return Command([&] { return GameCommands::Build(_match.Player(), one, def, position, geyser); },
                   def->mineralCost, def->gasCost);
}

MatchLedger::Result MatchLedger::Train(const Host::Ref<Building>& building,
                                       const std::shared_ptr<UnitDef>& unit) {
    return Command([&] { return GameCommands::Train(_match.Player(), building, unit); },
                   unit ? unit->mineralCost : 0, unit ? unit->gasCost : 0);
}

MatchLedger::Result MatchLedger::CancelTrain(const Host::Ref<Building>& building) {
    // Nothing is bought, so the money handed back shows up in Command as a refund.
    return Command([&] { return GameCommands::CancelTrain(_match.Player(), building); }, 0, 0);
}

void MatchLedger::Step(int frames) {
    for (int f = 0; f < frames; ++f) {
        const int minerals = Stock(ResourceType::Minerals);
        const int gas = Stock(ResourceType::Gas);
        const std::vector<Cargo> before = CargoNow();
        // One frame at a time: over several, a worker could deliver and load again between two
        // snapshots, and the delivery would go unseen.
        _match.Step();
        // Within one frame a worker either takes a load (from nothing) or hands one over.
        int delivered[2] = {0, 0};
        for (const Cargo& c : before) {
            // Both conditions are needed: a worker that was written off but is still alive is
            // followed as usual until it is gone.
            if (!c.worker && std::find(_writtenOff.begin(), _writtenOff.end(),
                                       c.worker.Identity()) != _writtenOff.end()) {
                continue;  // its load is booked as lost
            }
            // A worker that vanished without being written off reads as 0. A load of 5 then counts
            // as delivered though the stock never got it, which pulls frameRefunds down by 5,
            // towards the negative total that ExpectBalanced rejects.
            const int now = c.worker ? c.worker->Carried() : 0;
            if (c.carried > 0 && now == 0) {
                delivered[static_cast<int>(c.type)] += c.carried;
            } else if (c.carried > 0) {
                EXPECT_EQ(now, c.carried) << "a worker's load changed without a delivery";
            }
        }
        const int delta[2] = {Stock(ResourceType::Minerals) - minerals,
                              Stock(ResourceType::Gas) - gas};
        for (ResourceType type : {ResourceType::Minerals, ResourceType::Gas}) {
            const int i = static_cast<int>(type);
            Book(type).delivered += delivered[i];
            // What the stock gained beyond deliveries is a refund: a rise of 55 with 5 delivered
            // leaves 50.
            Book(type).frameRefunds += delta[i] - delivered[i];
        }
    }
}

const MatchLedger::Account& MatchLedger::Of(ResourceType type) const {
    return type == ResourceType::Minerals ? _minerals : _gas;
}

int MatchLedger::Stock(ResourceType type) const {
    const PlayerState& p = *_match.Player();
    return type == ResourceType::Minerals ? p.Minerals() : p.Gas();
}

int MatchLedger::Carried(ResourceType type) const {
    int sum = 0;
    for (const Cargo& c : CargoNow()) {
        if (c.type == type) {
            sum += c.carried;
        }
    }
    return sum;
}

int MatchLedger::Extracted(ResourceType type) const {
    int sum = 0;
    for (const NodeEntry& n : _nodes) {
        if (n.type == type) {
            // A patch destroys itself only once empty.
            const int left = n.node ? n.node->Remaining() : std::max(n.writtenOff, 0);
            // A node that is gone counts as mined out unless WriteOff noted a remainder: of 1500
            // with 400 noted, 1100 were extracted.
            sum += n.initial - left;
        }
    }
    return sum;
}

bool MatchLedger::WasThere(const Entity* entity) const {
    // Only identities are compared, so an opening entity that has since been destroyed does no
    // harm.
    return std::any_of(_opening.begin(), _opening.end(),
                       [entity](const Host::Ref<Entity>& e) { return e.Identity() == entity; });
}

// The price of what the player has bought and still holds: standing purchases, queued units and
// builds a worker is walking to. It must match what ExpectBalanced has left of spent after refunds
// and losses.
int MatchLedger::Committed(ResourceType type) const {
    const std::shared_ptr<PlayerState>& player = _match.Player();
    int sum = 0;
    for (const Host::Ref<Entity>& e : _match.World().Entities()) {
        const Entity* entity = e.Get();
        if (!entity || entity->Owner() != player) {
            continue;
        }
        if (const auto* b = dynamic_cast<const Building*>(entity)) {
            if (!WasThere(b)) {
                sum += CostOf(*b->Def(), type);
            }
            // Queues count even in opening buildings, because their units were ordered after the
            // books opened.
            for (const std::shared_ptr<UnitDef>& queued : b->Queue()) {
                sum += CostOf(*queued, type);
            }
        } else if (const auto* u = dynamic_cast<const Unit*>(entity)) {
            if (!WasThere(u)) {
                sum += CostOf(*u->Def(), type);
            }
            if (const auto* w = dynamic_cast<const Worker*>(u)) {
                sum += PendingCost(*w, type);
            }
        }
    }
    return sum;
}

int MatchLedger::PendingCost(const Worker& worker, ResourceType type) const {
    // The price is paid with the order, before any building stands. Once it does, Committed counts
    // the building itself, so only the walk is covered here.
    if (worker.CurrentState() != Worker::State::ToBuild) {
        return 0;
    }
    // The pending build is not exposed; its name is in the status.
    const std::string status = worker.StatusText();
    const std::shared_ptr<BuildingDef>* def = nullptr;
    for (const std::shared_ptr<BuildingDef>& d : _match.Player()->Race()->workerBuilds) {
        // The match needs the exact status wording and a display name that is unique among the
        // race's builds; with duplicates the last one wins.
        if (d && status == "Going to build " + d->displayName) {
            def = &d;
        }
    }
    EXPECT_NE(def, nullptr) << "unknown build order: " << status;
    return def ? CostOf(**def, type) : 0;
}

void MatchLedger::WriteOff(const Entity& entity) {
    // Noted for every entity, ahead of the early returns below; Step uses the address only for
    // comparison.
    _writtenOff.push_back(&entity);
    if (const auto* node = dynamic_cast<const ResourceNode*>(&entity)) {
        for (NodeEntry& n : _nodes) {
            if (n.node.Identity() == node) {
                // Extracted uses this remainder once the node is gone, so what was left in it does
                // not pass for mined.
                n.writtenOff = node->Remaining();
            }
        }
        return;
    }
    if (entity.Owner() != _match.Player()) {
        return;  // nothing of the books
    }
    for (ResourceType type : {ResourceType::Minerals, ResourceType::Gas}) {
        Account& a = Book(type);
        // These cases mirror Committed, so that a lost price moves from there to lostPaid. Losing
        // a trained worker that cost 50 minerals and carries 5 gas adds 50 to the minerals'
        // lostPaid and 5 to the gas account's lostCargo.
        if (const auto* b = dynamic_cast<const Building*>(&entity)) {
            a.lostPaid += WasThere(b) ? 0 : CostOf(*b->Def(), type);
            for (const std::shared_ptr<UnitDef>& queued : b->Queue()) {
                a.lostPaid += CostOf(*queued, type);
            }
        } else if (const auto* u = dynamic_cast<const Unit*>(&entity)) {
            a.lostPaid += WasThere(u) ? 0 : CostOf(*u->Def(), type);
            if (const auto* w = dynamic_cast<const Worker*>(u)) {
                a.lostPaid += PendingCost(*w, type);
                a.lostCargo += w->Carried() > 0 && w->CarriedType() == type ? w->Carried() : 0;
            }
        }
    }
    // Supply is booked for opening entities too, unlike prices, because SupplyAccounted and
    // SupplyProvided count everything the player owns. The balance expects the player's own
    // figures to keep the supply of what was written off.
    if (const auto* b = dynamic_cast<const Building*>(&entity)) {
        for (const std::shared_ptr<UnitDef>& queued : b->Queue()) {
            _supplyLost += queued->supplyCost;
        }
        // An unfinished building adds no cap in SupplyProvided either, so it leaves none behind.
        _capKept += b->IsComplete() ? b->Def()->supplyProvided : 0;
    } else if (const auto* u = dynamic_cast<const Unit*>(&entity)) {
        _supplyLost += u->Def()->supplyCost;
    }
}

int MatchLedger::SupplyAccounted() const {
    int sum = 0;
    for (const Host::Ref<Entity>& e : _match.World().Entities()) {
        const Entity* entity = e.Get();
        if (!entity || entity->Owner() != _match.Player()) {
            continue;
        }
        if (const auto* u = dynamic_cast<const Unit*>(entity)) {
            sum += u->Def()->supplyCost;
        } else if (const auto* b = dynamic_cast<const Building*>(entity)) {
            for (const std::shared_ptr<UnitDef>& queued : b->Queue()) {
                // A queued unit takes up supply from the moment it is queued: three units and two
                // in a queue, at 1 each, make 5.
                sum += queued->supplyCost;
            }
        }
    }
    return sum;
}

int MatchLedger::SupplyProvided() const {
    int sum = 0;
    for (const Host::Ref<Building>& b : _match.Registered<Building>()) {
        if (b->Owner() == _match.Player() && b->IsComplete()) {
            sum += b->Def()->supplyProvided;
        }
    }
    return sum;
}

void MatchLedger::ExpectBalanced(const std::string& when) const {
    // The traces put the moment, and below it the resource, into the message of each failed check.
    SCOPED_TRACE(when);
    for (ResourceType type : {ResourceType::Minerals, ResourceType::Gas}) {
        SCOPED_TRACE(NameOf(type));
        // Take a start of 50, 100 mined, 95 delivered, 5 still carried and one unit bought for 50.
        // Then 95 + 5 = 100 extracted, 50 spent = 50 committed, and with 95 in stock, 95 + 5 + 50
        // = 50 + 100.
        const Account& a = Of(type);
        const int extracted = Extracted(type);
        const int carried = Carried(type);
        const int stock = Stock(type);
        // Nothing made or lost between the nodes and the stock...
        EXPECT_EQ(a.delivered + carried + a.dropped + a.lostCargo, extracted);
        // ...nor between the stock and what it paid for...
        EXPECT_EQ(a.spent - a.refunded - a.frameRefunds - a.lostPaid, Committed(type));
        // A negative total means the stock gained less over the frames than the workers handed in.
        EXPECT_GE(a.frameRefunds, 0);
        // ...so the whole match balances.
        EXPECT_EQ(stock + carried + a.spent - a.refunded - a.frameRefunds,
                  a.start + extracted - a.dropped - a.lostCargo);
    }
    // Written-off supply is added on both lines, since the entities that held or provided it can
    // no longer be counted.
    EXPECT_EQ(_match.Player()->SupplyUsed(), SupplyAccounted() + _supplyLost);
    EXPECT_EQ(_match.Player()->SupplyCap(), SupplyProvided() + _capKept);
}

}  // namespace VellmoorApp::Rts::Testing
