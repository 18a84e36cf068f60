// A seeded soak: some thousands of frames of a match from the built-in default content under a
// stream of random orders, sound and unsound alike. Sites and targets inside the map, on its
// edge, beyond it, not a number, infinite; units, nodes and buildings of the player, of a rival,
// already destroyed or absent; and entities destroyed while orders on them are under way. The
// books must balance after every order, and no building may ever stand at a point that is not a
// number or show progress outside 0..1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "data/RaceDef.h"
#include "data/UnitDef.h"
#include "host/core/Component.h"
#include "host/core/Object.h"
#include "support/LiveMatch.h"
#include "support/MatchLedger.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

constexpr std::uint32_t Seed = 0x50A4u;
constexpr int Frames = 24000;       // close to seven minutes of play
constexpr int OrderOdds = 30;       // an order in one frame of this many, on average
constexpr int DestroyEvery = 1200;  // frames between two destructions from outside
constexpr float MapHalf = 60.f;     // of the default 120 by 120 map

// Destroys what it is handed in the late update of the next frame, once every update has run,
// so that what the ledger writes off is exactly what goes.
class Reaper final : public Host::Component {
public:
    MatchLedger* ledger = nullptr;
    std::vector<Host::Ref<Entity>> doomed;

protected:
    void LateUpdate() override {
        for (const Host::Ref<Entity>& ref : doomed) {
            Entity* entity = ref.Get();
            if (entity && !entity->GetObject().DestroyRequested()) {
                ledger->WriteOff(*entity);
                GetScene().Destroy(entity->GetObject());
            }
        }
        doomed.clear();
    }
};

bool Finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

class Soak {
public:
    Soak(LiveMatch& match, MatchLedger& ledger) : _match(match), _ledger(ledger) {
        _rival = std::make_shared<PlayerState>(match.defs.Race);
        for (const Vec3 at : {Vec3(20, 0, 20), Vec3(22, 0, 20)}) {
            _foreign.push_back(Unit::Spawn(match.defs.Worker, _rival, at));
        }
        _foreign.push_back(Unit::Spawn(match.defs.Soldier, _rival, {24, 0, 20}));
        _foreignBuilding = Building::Place(match.defs.Barracks, _rival, {30, 0, 30}, nullptr, true);
        _odd = std::make_shared<BuildingDef>(*match.defs.SupplyTower);
        _odd->size = {std::numeric_limits<float>::quiet_NaN(), 1.f, 2.f};
        _reaper = match.scene.CreateObject("Reaper")->AddComponent<Reaper>();
        _reaper->ledger = &ledger;
    }

    // One random order through the ledger; answers what it was, for the failure messages.
    std::string Order() {
        switch (Int(0, 9)) {
            case 0:
            case 1:
            case 2: {
                const Vec3 target = Point(0.f);
                const std::vector<Host::Ref<Unit>> units = SomeUnits();
                const auto result = _ledger.Move(units, target);
                if (!Finite(target)) {
                    EXPECT_TRUE(result.has_value()) << "a move to " << Host::ToString(target);
                }
                return "move to " + Host::ToString(target);
            }
            case 3:
            case 4:
                _ledger.Gather(SomeUnits(), SomeNode());
                return "gather";
            case 5:
            case 6:
            case 7: {
                const std::shared_ptr<BuildingDef> def = SomeDef();
                Host::Ref<ResourceNode> geyser = Chance(0.3f) ? SomeNode() : nullptr;
                Vec3 site = Point(0.5f * std::max(def->size.x, def->size.z));
                if (def->isRefinery && Chance(0.7f)) {
                    geyser = SomeGeyser();
                    site = geyser ? geyser->GetTransform().Position() : site;
                }
                const auto result = _ledger.Build(SomeWorker(), def, site, geyser);
                if (!std::isfinite(site.x) || !std::isfinite(site.z) || def == _odd) {
                    EXPECT_TRUE(result.has_value()) << "a site at " << Host::ToString(site);
                }
                return "build " + def->displayName + " at " + Host::ToString(site);
            }
            case 8: {
                const std::shared_ptr<UnitDef> unit =
                    Chance(0.1f) ? nullptr
                                 : (Chance(0.5f) ? _match.defs.Worker : _match.defs.Soldier);
                _ledger.Train(SomeBuilding(), unit);
                return "train";
            }
            default:
                _ledger.CancelTrain(SomeBuilding());
                return "cancel";
        }
    }

    // Picks something in the middle of its business and has it destroyed at the next frame's
    // end: a patch being mined, a worker carrying or on its way to build, a building under
    // construction or training, a geyser, a refinery or a rival's unit.
    void DestroySomething() {
        // By kind first, so that the many workers do not crowd out the rest.
        std::vector<Host::Ref<Entity>> kinds[5];
        for (const Host::Ref<Worker>& w : _match.Workers()) {
            if (w->Owner() != _match.Player()) {
                continue;
            }
            if (w->Carried() > 0 || w->CurrentState() == Worker::State::ToBuild) {
                kinds[0].push_back(w);
            }
            if (w->Node()) {
                kinds[1].push_back(w->Node());
            }
        }
        for (const Host::Ref<Building>& b : _match.Registered<Building>()) {
            if (!b->IsComplete() || !b->Queue().empty() || b->Def()->isRefinery) {
                kinds[2].push_back(b);
            }
        }
        for (const Host::Ref<ResourceNode>& n : _match.Nodes(ResourceType::Gas)) {
            kinds[3].push_back(n);
        }
        for (const Host::Ref<Unit>& u : _foreign) {
            if (u) {
                kinds[4].push_back(u);
            }
        }
        const std::vector<Host::Ref<Entity>>& busy = kinds[Int(0, 4)];
        if (busy.empty()) {
            return;
        }
        const Host::Ref<Entity> victim = busy[Index(busy.size())];
        _reaper->doomed.push_back(victim);
        // Kept by kind while still present: a destroyed Ref converts to nothing.
        if (Host::Ref<Unit> u = victim.As<Unit>()) {
            _goneUnits.push_back(u);
        } else if (Host::Ref<Building> b = victim.As<Building>()) {
            _goneBuildings.push_back(b);
        } else if (Host::Ref<ResourceNode> n = victim.As<ResourceNode>()) {
            _goneNodes.push_back(n);
        }
    }

    // Every registered building stands at a point that is a number and shows sane progress.
    void ExpectSoundBuildings(int frame) const {
        for (const Host::Ref<Building>& b : _match.Registered<Building>()) {
            const Vec3 p = b->GetTransform().Position();
            ASSERT_TRUE(Finite(p)) << b->DisplayName() << " at frame " << frame;
            ASSERT_GE(b->Progress01(), 0.f) << b->DisplayName() << " at frame " << frame;
            ASSERT_LE(b->Progress01(), 1.f) << b->DisplayName() << " at frame " << frame;
        }
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    bool Chance(float p) { return std::uniform_real_distribution<float>(0.f, 1.f)(_rng) < p; }

private:
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    std::size_t Index(std::size_t size) {
        return static_cast<std::size_t>(Int(0, static_cast<int>(size) - 1));
    }
    float Sign() { return Chance(0.5f) ? -1.f : 1.f; }

    // A point of one of the kinds that orders meet; `half` is the footprint's half size, for
    // sites exactly on the map's edge.
    Vec3 Point(float half) {
        constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
        constexpr float Inf = std::numeric_limits<float>::infinity();
        Vec3 p{Real(-MapHalf + 1.f, MapHalf - 1.f), 0.f, Real(-MapHalf + 1.f, MapHalf - 1.f)};
        float& axis = Chance(0.5f) ? p.x : p.z;
        switch (Int(0, 11)) {
            case 0:
                axis = Sign() * (MapHalf - half);  // on the edge
                break;
            case 1:
                axis = Sign() * Real(MapHalf, 4.f * MapHalf);  // beyond it
                break;
            case 2:
                axis = NaN;
                break;
            case 3:
                axis = Sign() * Inf;
                break;
            case 4:
                axis = Sign() * std::numeric_limits<float>::max();
                break;
            case 5:
                p.y = Chance(0.5f) ? NaN : Real(-5.f, 5.f);
                break;
            default:
                break;  // inside
        }
        return p;
    }

    // The player's units mixed with a rival's, destroyed and absent ones.
    std::vector<Host::Ref<Unit>> SomeUnits() {
        std::vector<Host::Ref<Unit>> pool = _match.Registered<Unit>();
        std::vector<Host::Ref<Unit>> out;
        const int count = Int(0, 3);
        for (int i = 0; i < count && !pool.empty(); ++i) {
            out.push_back(pool[Index(pool.size())]);
        }
        if (Chance(0.2f)) {
            out.push_back(_foreign[Index(_foreign.size())]);
        }
        if (Chance(0.2f)) {
            out.push_back(Gone(_goneUnits));
        }
        return out;
    }
    Host::Ref<Worker> SomeWorker() {
        if (Chance(0.1f)) {
            const Host::Ref<Unit> other = Chance(0.5f) ? _foreign.front() : Gone(_goneUnits);
            return other.As<Worker>();
        }
        const std::vector<Host::Ref<Worker>> workers = _match.Workers();
        return workers.empty() ? nullptr : workers[Index(workers.size())];
    }
    Host::Ref<ResourceNode> SomeNode() {
        if (Chance(0.15f)) {
            return Gone(_goneNodes);
        }
        const std::vector<Host::Ref<ResourceNode>> nodes = _match.Registered<ResourceNode>();
        return nodes.empty() ? nullptr : nodes[Index(nodes.size())];
    }
    Host::Ref<ResourceNode> SomeGeyser() {
        const std::vector<Host::Ref<ResourceNode>> geysers = _match.Nodes(ResourceType::Gas);
        return geysers.empty() ? nullptr : geysers[Index(geysers.size())];
    }
    Host::Ref<Building> SomeBuilding() {
        if (Chance(0.15f)) {
            return Chance(0.5f) ? _foreignBuilding : Gone(_goneBuildings);
        }
        const std::vector<Host::Ref<Building>> buildings = _match.Registered<Building>();
        return buildings.empty() ? nullptr : buildings[Index(buildings.size())];
    }
    std::shared_ptr<BuildingDef> SomeDef() {
        const auto& builds = _match.defs.Race->workerBuilds;
        return Chance(0.05f) ? _odd : builds[Index(builds.size())];
    }
    // One of the entities destroyed so far (perhaps still awaiting its end of frame), or an
    // absent reference when there is none.
    template <class T>
    Host::Ref<T> Gone(const std::vector<Host::Ref<T>>& gone) {
        return gone.empty() ? Host::Ref<T>() : gone[Index(gone.size())];
    }

    LiveMatch& _match;
    MatchLedger& _ledger;
    std::mt19937 _rng{Seed};
    std::shared_ptr<PlayerState> _rival;
    std::vector<Host::Ref<Unit>> _foreign;
    Host::Ref<Building> _foreignBuilding;
    std::shared_ptr<BuildingDef> _odd;  // a tower without a real size
    Host::Ref<Reaper> _reaper;
    std::vector<Host::Ref<Unit>> _goneUnits;
    std::vector<Host::Ref<Building>> _goneBuildings;
    std::vector<Host::Ref<ResourceNode>> _goneNodes;
};

void RichRace(DefaultDefSet& defs) {
    defs.Race->startingMinerals = 4000;
    defs.Race->startingGas = 400;
}

}  // namespace

TEST(SoakTest, RandomOrdersKeepTheBooksAndTheBuildingsSound) {
    LiveMatch::Options options;
    options.seed = Seed;
    options.tweak = RichRace;
    LiveMatch match(options);
    MatchLedger ledger(match);
    Soak soak(match, ledger);

    int orders = 0;
    for (int frame = 0; frame < Frames && !::testing::Test::HasFailure(); ++frame) {
        if (soak.Int(1, OrderOdds) == 1) {
            const std::string what = soak.Order();
            ++orders;
            ledger.ExpectBalanced("after order " + std::to_string(orders) + " (" + what +
                                  ") at frame " + std::to_string(frame));
        }
        if (frame % DestroyEvery == DestroyEvery - 1) {
            soak.DestroySomething();
        }
        ledger.Step();
        soak.ExpectSoundBuildings(frame);
    }
    ledger.ExpectBalanced("at the end");
    EXPECT_GT(orders, Frames / (2 * OrderOdds));
    EXPECT_GT(ledger.Of(ResourceType::Minerals).delivered, 0) << "the economy ran";
    EXPECT_GT(ledger.Of(ResourceType::Minerals).spent, 0);

    // Teardown leaves no entity behind, the rival's included.
    match.scene.Destroy(match.bootstrap->GetObject());
    match.Step();
    EXPECT_FALSE(GameWorld::Current());
    for (const auto& object : match.scene.Objects()) {
        EXPECT_FALSE(object->GetComponent<Entity>()) << object->Name();
    }
}
