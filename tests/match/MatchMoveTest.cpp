// The twelve starting workers, left standing where they spawned (packed together beside the main
// base), are moved in one formation to points near them and across the map. Every one of them
// walks: each comes to stand on its formation point, or close to it where the others crowd it
// (beside the base some points lie on its edge, a worker's width apart or less), and none is
// still moving once the walk is done.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/navigation/NavMeshAgent.h"
#include "orders/GameCommands.h"
#include "support/LiveMatch.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

void NoMining(DefaultDefSet& defs) {
    defs.Config->autoStartMining = false;
}

float Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

struct MoveCase {
    const char* where;
    std::optional<Vec3> target;  // none: the main base's spawn point, where the workers stand
    float seconds;               // enough for the walk with a few seconds to spare
    float tolerance;             // how far from its point a worker may end up
};

// Open ground lets every worker onto its point (a nudge from a neighbour aside); beside the base
// the points pressed onto its edge overlap, and a worker stands where the others leave room.
const MoveCase Cases[] = {
    {"the spawn point, where they stand", std::nullopt, 10.f, 2.5f},
    {"a few steps off, beside the base", Vec3{-22.f, 0.f, -28.f}, 10.f, 0.5f},
    {"toward the map centre", Vec3{0.f, 0.f, 0.f}, 20.f, 0.5f},
    {"across the map", Vec3{30.f, 0.f, 30.f}, 30.f, 0.5f},
    {"behind the mineral line", Vec3{-55.f, 0.f, -55.f}, 25.f, 0.5f},
};

constexpr std::uint32_t Seeds[] = {0x5EEDu, 1u, 2u};

}  // namespace

TEST(MatchMoveTest, EveryWorkerOrderedInFormationWalksToItsPointAndStops) {
    for (const MoveCase& c : Cases) {
        for (const std::uint32_t seed : Seeds) {
            SCOPED_TRACE(testing::Message() << c.where << ", seed " << seed);
            LiveMatch match(LiveMatch::Options{.seed = seed, .createUi = false, .tweak = NoMining});
            std::vector<Host::Ref<Unit>> units;
            for (const Host::Ref<Worker>& w : match.Workers()) {
                units.push_back(w);
            }
            ASSERT_EQ(units.size(), 12u);
            const Vec3 target = c.target ? *c.target : match.MainBase()->FindSpawnPoint();
            ASSERT_EQ(GameCommands::Move(match.Player(), units, target), std::nullopt);
            for (const Host::Ref<Unit>& u : units) {
                ASSERT_TRUE(u->IsMoving()) << "every worker took its point";
            }

            const auto stopped = [&] {
                for (const Host::Ref<Unit>& u : units) {
                    if (u->IsMoving()) {
                        return false;
                    }
                }
                return true;
            };
            EXPECT_TRUE(match.RunUntil(stopped, c.seconds)) << "still walking after the walk";
            int onPoint = 0;
            for (const Host::Ref<Unit>& u : units) {
                const Vec3 point = u->GetComponent<Host::NavMeshAgent>()->Destination();
                const float off = Flat(u->GetTransform().Position(), point);
                EXPECT_LE(off, c.tolerance)
                    << u->GetTransform().Position().x << ", " << u->GetTransform().Position().z;
                onPoint += off <= 0.1f ? 1 : 0;
            }
            EXPECT_GE(onPoint, 6) << "most stand right on their points";

            // Done is done: once the last steps are walked, nobody sets off again or is left
            // jostling.
            match.Run(1.f);
            std::vector<Vec3> placed;
            for (const Host::Ref<Unit>& u : units) {
                placed.push_back(u->GetTransform().Position());
            }
            int walkingFrames = 0;
            for (int f = 0; f < 2 * LiveMatch::FramesPerSecond; ++f) {
                match.Step();
                walkingFrames += stopped() ? 0 : 1;
            }
            EXPECT_EQ(walkingFrames, 0);
            for (std::size_t i = 0; i < units.size(); ++i) {
                EXPECT_LT(Flat(units[i]->GetTransform().Position(), placed[i]), 0.02f) << i;
            }
        }
    }
}
