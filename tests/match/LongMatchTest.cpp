// Ten minutes of a match from the built-in default content, with the orders a player gives along
// the way (builds, trains, cancels, moves, gathers, and a few refused ones), each at a fixed time
// or at the first frame from then on at which it makes sense. The books must balance throughout,
// the match must tear down cleanly, and the same seed with the same orders must play the same
// match.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "data/UnitDef.h"
#include "host/core/Object.h"
#include "support/InterfaceObjects.h"
#include "support/LiveMatch.h"
#include "support/MatchHash.h"
#include "support/MatchLedger.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

constexpr float MatchSeconds = 600.f;
constexpr float CheckpointSeconds = 30.f;

// What the orders may refer to.
struct Play {
    // Takes the node lists once, before a patch is mined out, so an index such as patches[4] means
    // the same patch all match long; workers and buildings are looked up afresh for each order.
    explicit Play(LiveMatch& m, MatchLedger& l)
        : match(m),
          ledger(l),
          patches(m.Nodes(ResourceType::Minerals)),
          geysers(m.Nodes(ResourceType::Gas)) {}

    // In registration order: the twelve starting workers, then the trained ones as they came.
    Host::Ref<Worker> W(std::size_t i) const {
        // An index past the end gives an empty reference instead of reading outside the list.
        const std::vector<Host::Ref<Worker>> all = match.Workers();
        return i < all.size() ? all[i] : Host::Ref<Worker>();
    }
    template <class Pred>
    std::vector<Host::Ref<Worker>> Workers(Pred pred, std::size_t max = 1000) const {
        std::vector<Host::Ref<Worker>> out;
        for (const Host::Ref<Worker>& w : match.Workers()) {
            if (out.size() < max && pred(*w)) {
                out.push_back(w);
            }
        }
        return out;
    }
    std::vector<Host::Ref<Worker>> Idle() const {
        return Workers([](const Worker& w) { return w.CurrentState() == Worker::State::Idle; });
    }
    std::vector<Host::Ref<Unit>> Soldiers() const {
        std::vector<Host::Ref<Unit>> out;
        for (const Host::Ref<Unit>& u : match.Registered<Unit>()) {
            if (u->Def() == match.defs.Soldier) {
                out.push_back(u);
            }
        }
        return out;
    }
    // Also returns a building that is still under construction, the first registered of its kind,
    // or an empty reference; callers that need a finished one go through Complete.
    Host::Ref<Building> First(const std::shared_ptr<BuildingDef>& def) const {
        for (const Host::Ref<Building>& b : match.Registered<Building>()) {
            if (b->Def() == def) {
                return b;
            }
        }
        return {};
    }
    // An absent building counts as not complete, so a condition can ask about a refinery that
    // nobody has begun.
    bool Complete(const Host::Ref<Building>& b) const { return b && b->IsComplete(); }
    bool Carrying(const Worker& w, ResourceType type) const {
        return w.Carried() > 0 && w.CarriedType() == type;
    }

    LiveMatch& match;
    MatchLedger& ledger;
    std::vector<Host::Ref<ResourceNode>> patches;  // as laid; a mined-out one reads absent
    std::vector<Host::Ref<ResourceNode>> geysers;
    std::vector<Host::Ref<Worker>> parked;  // workers moved away, to be sent back
};

// One row of the script. The functions are plain pointers, so a lambda in the table can't capture
// anything: whatever one order must hand to a later one is kept in Play, as `parked` is.
struct Order {
    float at;  // seconds of game time; from then on it waits for `ready`
    const char* what;
    MatchLedger::Result (*give)(Play&);  // the order, through the ledger
    const char* answer;                  // the command's message, or nothing for success
    bool (*ready)(Play&) = nullptr;
};

const Vec3 TowerSite{-22.f, 0.f, -24.f};
const Vec3 BarracksSite{-18.f, 0.f, -14.f};

using Result = MatchLedger::Result;

Result TrainWorker(Play& p) {
    return p.ledger.Train(p.match.MainBase(), p.match.defs.Worker);
}
Result CancelWorker(Play& p) {
    return p.ledger.CancelTrain(p.match.MainBase());
}
Result TrainSoldier(Play& p) {
    return p.ledger.Train(p.First(p.match.defs.Barracks), p.match.defs.Soldier);
}
bool BarracksDone(Play& p) {
    return p.Complete(p.First(p.match.defs.Barracks));
}
Result BuildRefinery(Play& p, std::size_t worker, std::size_t geyser) {
    const Host::Ref<ResourceNode>& g = p.geysers[geyser];
    return p.ledger.Build(p.W(worker), p.match.defs.Refinery, g->GetTransform().Position(), g);
}
// Returns up to `max` carriers and perhaps fewer or none, so the order at 120 s waits until there
// is one.
std::vector<Host::Ref<Worker>> Carriers(Play& p, ResourceType type, std::size_t max) {
    return p.Workers([&](const Worker& w) { return p.Carrying(w, type); }, max);
}

// Rows are tried from top to bottom in every frame, and each is given once. A waiting row doesn't
// hold up those below it, so orders with a condition may run after later rows, while rows with the
// same time and no condition run in the order written: at 421 s two cancels empty the queue filled
// at 420 s, and the third is refused.
const Order Orders[] = {
    {0.5f, "train a worker", TrainWorker, nullptr},
    {10.f, "gather from a bare geyser",
     [](Play& p) { return p.ledger.Gather({p.W(3)}, p.geysers[0]); },
     "Build a refinery on the geyser first"},
    {12.f, "train a soldier at the main base",
     [](Play& p) { return p.ledger.Train(p.match.MainBase(), p.match.defs.Soldier); },
     "This building can't produce that"},
    {20.f, "build a supply tower",
     [](Play& p) { return p.ledger.Build(p.W(0), p.match.defs.SupplyTower, TowerSite); }, nullptr},
    {25.f, "train a worker", TrainWorker, nullptr},
    {30.f, "train a worker", TrainWorker, nullptr},
    {31.f, "cancel the last worker", CancelWorker, nullptr},
    {40.f, "build a refinery", [](Play& p) { return BuildRefinery(p, 1, 0); }, nullptr},
    {40.f, "gather from a refinery under construction",
     [](Play& p) { return p.ledger.Gather({p.W(3)}, p.geysers[0]); },
     "Refinery is still under construction",
     [](Play& p) { return p.geysers[0]->Refinery() && !p.Complete(p.geysers[0]->Refinery()); }},
    {45.f, "send the idle to patch 4",
     [](Play& p) { return p.ledger.Gather(p.Idle(), p.patches[4]); }, nullptr,
     [](Play& p) { return !p.Idle().empty(); }},
    {50.f, "move two miners away",
     [](Play& p) {
         return p.ledger.Move({p.W(5), p.W(6)}, {0.f, 0.f, 0.f});
     },
     nullptr},
    {50.5f, "build outside the map",
     [](Play& p) {
         return p.ledger.Build(p.W(8), p.match.defs.SupplyTower, {59.5f, 0.f, 0.f});
     },
     "Outside the map"},
    {60.f, "send them back to patch 5",
     [](Play& p) {
         return p.ledger.Gather({p.W(5), p.W(6)}, p.patches[5]);
     },
     nullptr},
    {62.f, "build a barracks",
     [](Play& p) { return p.ledger.Build(p.W(7), p.match.defs.Barracks, BarracksSite); }, nullptr},
    {64.f, "move the builder away",
     [](Play& p) {
         // Two seconds after the order for the barracks its builder is called off, which gives the
         // price back; the row at 70 s orders it anew. The refund is part of what the test expects
         // in minerals.refunded.
         return p.ledger.Move({p.W(7)}, {-25.f, 0.f, -20.f});
     },
     nullptr},
    {70.f, "build the barracks after all",
     [](Play& p) { return p.ledger.Build(p.W(7), p.match.defs.Barracks, BarracksSite); }, nullptr},
    {90.f, "put mineral carriers on gas",
     [](Play& p) { return p.ledger.Gather(Carriers(p, ResourceType::Minerals, 3), p.geysers[0]); },
     nullptr, [](Play& p) { return p.Complete(p.geysers[0]->Refinery()); }},
    {100.f, "train a worker", TrainWorker, nullptr},
    {100.f, "train a worker", TrainWorker, nullptr},
    {120.f, "put a gas carrier on minerals",
     [](Play& p) { return p.ledger.Gather(Carriers(p, ResourceType::Gas, 1), p.patches[2]); },
     nullptr, [](Play& p) { return !Carriers(p, ResourceType::Gas, 1).empty(); }},
    {125.f, "train a soldier", TrainSoldier, nullptr, BarracksDone},
    {125.f, "train a soldier", TrainSoldier, nullptr, BarracksDone},
    {170.f, "move the soldiers",
     [](Play& p) {
         return p.ledger.Move(p.Soldiers(), {-10.f, 0.f, -10.f});
     },
     nullptr, [](Play& p) { return p.Soldiers().size() == 2; }},
    {180.f, "build a supply tower",
     [](Play& p) {
         return p.ledger.Build(p.W(8), p.match.defs.SupplyTower, {-14.f, 0.f, -26.f});
     },
     nullptr},
    {180.f, "build an overlapping one",
     [](Play& p) {
         // One unit from the site of the row above and given in the same frame. Both orders are
         // accepted when given; one of them is refused when its builder arrives, and its 100
         // minerals return.
         return p.ledger.Build(p.W(9), p.match.defs.SupplyTower, {-14.f, 0.f, -27.f});
     },
     nullptr},
    {200.f, "train a worker", TrainWorker, nullptr},
    {200.f, "train a worker", TrainWorker, nullptr},
    {200.f, "train a worker", TrainWorker, nullptr},
    {240.f, "send the idle to patch 6",
     [](Play& p) { return p.ledger.Gather(p.Idle(), p.patches[6]); }, nullptr,
     [](Play& p) { return p.Idle().size() >= 3; }},
    {300.f, "crowd ten miners on patch 0",
     [](Play& p) {
         const auto mining = [](const Worker& w) {
             // Tests the node before asking its type, since a worker may have none.
             return w.Node() && w.Node()->Type() == ResourceType::Minerals;
         };
         return p.ledger.Gather(p.Workers(mining, 10), p.patches[0]);
     },
     nullptr},
    {360.f, "build a second refinery", [](Play& p) { return BuildRefinery(p, 10, 1); }, nullptr},
    {400.f, "put two on the second geyser",
     [](Play& p) {
         return p.ledger.Gather({p.W(11), p.W(12)}, p.geysers[1]);
     },
     nullptr, [](Play& p) { return p.Complete(p.geysers[1]->Refinery()); }},
    {420.f, "train a worker", TrainWorker, nullptr},
    {420.f, "train a worker", TrainWorker, nullptr},
    {421.f, "cancel the last worker", CancelWorker, nullptr},
    {421.f, "cancel the one in training", CancelWorker, nullptr},
    {421.f, "cancel with nothing queued", CancelWorker, "Nothing to cancel"},
    {450.f, "move the first geyser's workers away",
     [](Play& p) {
         // Picks the workers while they still name this geyser and keeps them, as the row at 455 s
         // must send back the same ones wherever they have gone.
         p.parked = p.Workers([&](const Worker& w) { return w.Node() == p.geysers[0]; });
         return p.ledger.Move(p.parked, {-15.f, 0.f, -36.f});
     },
     nullptr},
    {455.f, "send them back to it", [](Play& p) { return p.ledger.Gather(p.parked, p.geysers[0]); },
     nullptr},
    {540.f, "send the idle to patch 7",
     [](Play& p) { return p.ledger.Gather(p.Idle(), p.patches[7]); }, nullptr,
     [](Play& p) { return !p.Idle().empty(); }},
    {560.f, "move the soldiers back",
     [](Play& p) {
         return p.ledger.Move(p.Soldiers(), {-25.f, 0.f, -5.f});
     },
     nullptr},
};

struct Outcome {
    // An entry holds the frame, the order and its answer, so two equal logs mean that the
    // conditional orders also came due in the same frames.
    std::vector<std::string> log;       // each order's frame and answer
    std::vector<std::uint64_t> hashes;  // the match at every checkpoint
};

// Plays the orders over the first `seconds` of the match (ten minutes: all of them), checking the
// books after each order and at each checkpoint.
Outcome PlayTenMinutes(LiveMatch& match, MatchLedger& ledger, float seconds = MatchSeconds) {
    Play play(match, ledger);
    Outcome out;
    std::vector<bool> given(std::size(Orders), false);
    const int end = LiveMatch::Frames(seconds);
    const int every = LiveMatch::Frames(CheckpointSeconds);
    for (int frame = match.FrameCount(); frame < end; ++frame) {
        for (std::size_t i = 0; i < std::size(Orders); ++i) {
            const Order& o = Orders[i];
            // The time is tested before the condition, so `ready` never runs for an order that is
            // given or not yet due.
            if (given[i] || frame < LiveMatch::Frames(o.at) || (o.ready && !o.ready(play))) {
                continue;
            }
            given[i] = true;
            const MatchLedger::Result answer = o.give(play);
            out.log.push_back(std::to_string(frame) + " " + o.what + ": " +
                              answer.value_or("done"));
            // EXPECT and not ASSERT: a fatal assertion can't be used in a function that returns a
            // value, and the later orders still run. A row with a null answer expects an empty
            // optional.
            EXPECT_EQ(answer, o.answer ? std::optional<std::string>(o.answer) : std::nullopt)
                << o.what << " at frame " << frame;
            ledger.ExpectBalanced(out.log.back());
        }
        ledger.Step();
        // Read after the step, so the count is one above `frame`: the end of the 600 s is a
        // checkpoint too, which makes 20 in a full run and one in a run of 30 s.
        if (match.FrameCount() % every == 0) {
            ledger.ExpectBalanced("at frame " + std::to_string(match.FrameCount()));
            out.hashes.push_back(MatchHash::Of(match.World()));
        }
    }
    for (std::size_t i = 0; i < std::size(Orders); ++i) {
        // In a short run the rows from `seconds` on are excused. In a full run each must have been
        // given, or a condition that never came true would go unseen.
        EXPECT_TRUE(given[i] || Orders[i].at >= seconds) << Orders[i].what << " was never given";
    }
    return out;
}

}  // namespace

TEST(LongMatchTest, TenMinutesOfOrdersKeepTheBooksBalancedAndTearDownCleanly) {
    LiveMatch match;
    MatchLedger ledger(match);
    const std::vector<Host::Ref<ResourceNode>> patches = match.Nodes(ResourceType::Minerals);
    std::vector<std::string> messages;
    match.World().MessagePosted().Subscribe(
        [&messages](const std::string& m) { messages.push_back(m); });
    PlayTenMinutes(match, ledger);
    ledger.ExpectBalanced("after ten minutes");

    // The orders did what they were for.
    const MatchLedger::Account& minerals = ledger.Of(ResourceType::Minerals);
    const MatchLedger::Account& gas = ledger.Of(ResourceType::Gas);
    EXPECT_EQ(minerals.frameRefunds, 100) << "one of the overlapping towers refused on arrival";
    // The five refusals in the table come back as answers and post nothing, so this one message is
    // the late refusal of the tower.
    EXPECT_EQ(messages, std::vector<std::string>{"Can't build here"});
    EXPECT_GT(minerals.refunded, 150) << "the moved builder's barracks and the cancels";
    EXPECT_GT(minerals.dropped, 0) << "mineral loads lost to the gas order";
    EXPECT_GT(gas.dropped, 0) << "a gas load lost to the mineral order";
    EXPECT_GT(gas.delivered, 100);
    EXPECT_EQ(match.Player()->Gas(), gas.delivered) << "nothing here costs gas";
    EXPECT_FALSE(patches[0]) << "mined out by the crowd, which moved on to the next patches";

    struct Count {
        std::shared_ptr<BuildingDef> def;
        std::size_t complete;
    };
    // Three supply towers were accepted and one of the two overlapping ones was refused later, so
    // two stand; the barracks ordered twice counts once. Unfinished buildings aren't counted.
    for (const Count& c : {Count{match.defs.MainBase, 1}, Count{match.defs.SupplyTower, 2},
                           Count{match.defs.Refinery, 2}, Count{match.defs.Barracks, 1}}) {
        SCOPED_TRACE(c.def->displayName);
        std::size_t n = 0;
        for (const Host::Ref<Building>& b : match.Registered<Building>()) {
            n += b->Def() == c.def && b->IsComplete() ? 1 : 0;
        }
        EXPECT_EQ(n, c.complete);
    }
    // The sum follows the script: 12 at the start, 1 from 0.5 s, 1 of the two ordered at 25 s and
    // 30 s, 2 from 100 s and 3 from 200 s, 19 in all. The two of 420 s were both cancelled.
    EXPECT_EQ(match.Workers().size(), 12u + 1 + 1 + 2 + 3);
    // Each finished tower adds 8 to the 15 of the start, 31 in all, and the 19 workers and 2
    // soldiers use one each, 21.
    EXPECT_EQ(match.Player()->SupplyCap(), 15 + 8 + 8);
    EXPECT_EQ(match.Player()->SupplyUsed(), 19 + 2);

    // Teardown: the start-up component's object goes, and the whole match with it.
    const std::vector<Host::Ref<Entity>> entities = match.World().Entities();
    const Host::Ref<Host::Object> worldObject = match.World().GetObject().SelfRef();
    const Host::Ref<Host::Object> ground = match.World().GetObject().FindChild("Ground");
    // Without these two the checks after the teardown would pass on nothing: a ground never found
    // and an empty list also read as gone.
    ASSERT_TRUE(ground);
    ASSERT_FALSE(entities.empty());
    match.scene.Destroy(match.bootstrap->GetObject());
    match.Step();
    EXPECT_FALSE(match.bootstrap);
    EXPECT_FALSE(GameWorld::Current());
    EXPECT_FALSE(worldObject);
    EXPECT_FALSE(ground);
    for (const Host::Ref<Entity>& e : entities) {
        EXPECT_FALSE(e);
    }
    // Only the camera and the display stay.
    EXPECT_EQ(NonInterfaceObjects(match.scene), std::vector<std::string>{});
    EXPECT_TRUE(match.scene.Find("Main Camera"));
    EXPECT_TRUE(match.scene.Find("Hud"));
    match.Step();  // and nothing is left running
}

TEST(LongMatchTest, OneSeedAndTheSameOrdersPlayTheSameMatch) {
    // Each run builds its own match and ledger, which are gone when it returns, so the next starts
    // with no match left over; the outcome holds only strings and numbers and outlives them.
    const auto play = [](std::uint32_t seed, float seconds) {
        LiveMatch match({.seed = seed});
        MatchLedger ledger(match);
        return PlayTenMinutes(match, ledger, seconds);
    };
    const Outcome first = play(1234, MatchSeconds);
    const Outcome second = play(1234, MatchSeconds);
    // 600 / 30 = 20 checkpoints. Fatal, because empty lists would compare equal and the loop and
    // front() below index into them.
    ASSERT_EQ(first.hashes.size(), static_cast<std::size_t>(MatchSeconds / CheckpointSeconds));
    EXPECT_EQ(first.log, second.log);
    for (std::size_t i = 0; i < first.hashes.size(); ++i) {
        EXPECT_EQ(first.hashes[i], second.hashes[i]) << "diverged by " << (i + 1) * 30 << " s";
    }
    // The fingerprint does see the difference another seed makes (where the workers appear).
    const Outcome other = play(4321, CheckpointSeconds);
    // Thirty seconds give just the first checkpoint, compared with that of the other seed at the
    // same time.
    EXPECT_NE(other.hashes.front(), first.hashes.front());
}
