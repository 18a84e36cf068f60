/*
 * Bakes a flat ground, puts agents and carving obstacles on it, steps the scene and checks where
 * agents may go and where they end up. A destination is first pending, becomes a path in a step
 * and is dropped on arrival, so the tests watch those two states to know when a walk is over.
 * Obstacles placed on a baked ground are carved in by the next step, which is why a step stands
 * between a change and the check of it. Fixture tests start with the ground baked, while the
 * others build their own scene to control what exists before the bake or to repeat a run from
 * scratch.
 */
#include <gtest/gtest.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "host/core/LogCapture.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/navigation/Navigation.h"
#include "host/render/Primitive.h"

using namespace VellmoorApp::Host;

namespace {

// Thirty steps make a simulated second, so a loop bound written as 30 * 20 allows twenty seconds.
constexpr float Frame = 1.f / 30.f;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Distance on the ground plane. Height is left out, so a small offset in y cannot spoil an arrival
// check.
float Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The default level: a 120 x 120 ground cube with its top at y = 0.
Ref<NavMeshSurface> MakeGround(Scene& scene) {
    Ref<Object> ground = Primitive::Create(scene, PrimitiveKind::Cube);
    ground->GetTransform().SetLocalScale({120, 1, 120});
    // The cube is centred on its position: one unit thick and lowered by half a unit, its top lies
    // at y = 0. Its sides are at 60 and -60 in x and z.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    // Left unbaked, so that the caller decides what is placed before the bake.
    return ground->AddComponent<NavMeshSurface>();
}

Ref<NavMeshAgent> MakeAgent(Scene& scene, Vec3 at) {
    Ref<Object> o = scene.CreateObject("Agent");
    // The position is set before the component is added, because an agent joins the surface on
    // being added if ground is within reach. Tests read IsOnNavMesh() and CrowdIndex() right after
    // this call, without a step.
    o->GetTransform().SetPosition(at);
    Ref<NavMeshAgent> agent = o->AddComponent<NavMeshAgent>();
    // A short stopping distance with quick acceleration and turning brings agents close to their
    // targets, which the tight tolerances of the tests depend on.
    agent->SetStoppingDistance(0.05f);
    agent->SetAcceleration(30.f);
    agent->SetAngularSpeed(720.f);
    return agent;
}

Ref<NavMeshObstacle> MakeObstacle(Scene& scene, Vec3 at, Vec3 size) {
    Ref<Object> o = scene.CreateObject("Obstacle");
    o->GetTransform().SetPosition(at);
    Ref<NavMeshObstacle> obstacle = o->AddComponent<NavMeshObstacle>();
    // Lifts the box by half its height so that it stands on the given point: a height of 2 puts
    // the centre at 1, and the box spans 0 to 2 above it.
    obstacle->SetCenter({0, size.y * 0.5f, 0});
    obstacle->SetSize(size);
    obstacle->SetCarving(true);
    return obstacle;
}

bool Walkable(Scene& scene, Vec3 p) {
    // The small reach keeps ground nearby from answering for the point: one that lies more than
    // 0.05 inside a hole counts as closed.
    return NavMesh::SamplePosition(scene, p, 0.05f).has_value();
}

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = MakeGround(scene);
        // A fatal failure here makes the test framework skip the test body, so the tests can rely
        // on a baked ground.
        ASSERT_TRUE(surface->Bake());
    }
    // Steps until the agent has arrived (no path, none pending) or the time runs out.
    bool WalkUntilArrived(const Ref<NavMeshAgent>& agent, float seconds = 30.f) {
        for (float t = 0.f; t < seconds; t += Frame) {
            scene.Step(Frame);
            // Both have to be false. A pending request has no path yet, so asking for HasPath()
            // alone would take an agent that has not set off for one that has arrived. An agent
            // without any order counts as arrived after one step.
            if (!agent->PathPending() && !agent->HasPath()) {
                return true;
            }
        }
        return false;
    }
    Vec3 Position(const Ref<NavMeshAgent>& agent) { return agent->GetTransform().Position(); }

    // Declared before the surface reference and therefore destroyed after it.
    Scene scene;
    Ref<NavMeshSurface> surface;
};

TEST_F(NavigationTest, BakesTheDefaultGroundAtGroundHeight) {
    EXPECT_TRUE(surface->IsBaked());
    EXPECT_TRUE(scene.System<Navigation>().IsBaked());
    const auto centre = NavMesh::SamplePosition(scene, {0, 0, 0}, 0.5f);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->y, 0.f, 0.01f);
    // The ground ends at 60 and the walkable part a little earlier. 58 lies inside that margin,
    // 59.9 within it.
    EXPECT_TRUE(Walkable(scene, {58.f, 0, -58.f}));
    EXPECT_FALSE(Walkable(scene, {59.9f, 0, 0})) << "the edge is kept an agent radius away";

    // Without any geometry the bake reports failure, and sampling finds nothing even with a reach
    // of 100.
    Scene empty;
    Ref<NavMeshSurface> nothing = empty.CreateObject("Nothing")->AddComponent<NavMeshSurface>();
    EXPECT_FALSE(nothing->Bake());
    EXPECT_FALSE(nothing->IsBaked());
    EXPECT_FALSE(NavMesh::SamplePosition(empty, {0, 0, 0}, 100.f));
}

TEST_F(NavigationTest, SamplingJudgesTheTrueDistance) {
    // The point lies 10 beyond the ground, so the nearest walkable point is on the baked edge. The
    // cases below start from this measured edge and not from an assumed margin.
    const auto edge = NavMesh::SamplePosition(scene, {70, 0, 0}, 20.f);
    ASSERT_TRUE(edge);
    EXPECT_GT(edge->x, 59.f);
    struct Case {
        Vec3 point;  // 5 from the walkable surface
        Vec3 expected;
    };
    // Straight above, out past the edge and straight below. Each point is 5 away, so a reach of 6
    // finds the surface and a reach of 4 does not.
    for (const Case c : {Case{{0, 5, 0}, {0, 0, 0}}, Case{{edge->x + 5.f, 0, 0}, *edge},
                         Case{{10, -5, 10}, {10, 0, 10}}}) {
        const auto within6 = NavMesh::SamplePosition(scene, c.point, 6.f);
        ASSERT_TRUE(within6) << ToString(c.point);
        EXPECT_LT(glm::distance(*within6, c.expected), 0.02f) << ToString(c.point);
        EXPECT_FALSE(NavMesh::SamplePosition(scene, c.point, 4.f)) << ToString(c.point);
    }
    // A negative reach finds nothing, even for a point that lies on the surface.
    EXPECT_FALSE(NavMesh::SamplePosition(scene, {0, 0, 0}, -1.f));
}

TEST_F(NavigationTest, AgentWalksToItsDestinationAndArrives) {
    Ref<NavMeshAgent> agent = MakeAgent(scene, {-10, 0, 0});
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.f) << "nothing asked yet";

    const Vec3 target{10, 0, 3};
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_LT(glm::distance(agent->Destination(), target), 0.01f);
    EXPECT_TRUE(agent->PathPending());
    EXPECT_FALSE(agent->HasPath());
    // While the path is pending its length is unknown. Infinity keeps a check such as "closer than
    // 1" from succeeding before the walk has begun.
    EXPECT_EQ(agent->RemainingDistance(), Infinity);

    scene.Step(Frame);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    // Nothing stands in the way, so the path is one straight line and its length equals the flat
    // distance.
    EXPECT_NEAR(agent->RemainingDistance(), Flat(Position(agent), target), 0.01f);

    float last = agent->RemainingDistance();
    bool arrived = false;
    for (int i = 0; i < 30 * 20 && !arrived; ++i) {
        scene.Step(Frame);
        const float remaining = agent->RemainingDistance();
        // On open ground the distance may shrink or stay but not grow. The small allowance is for
        // rounding.
        EXPECT_LE(remaining, last + 1e-3f);
        last = remaining;
        arrived = !agent->HasPath();
    }
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_LE(agent->RemainingDistance(), agent->StoppingDistance());
    EXPECT_LE(Flat(Position(agent), target), agent->StoppingDistance() + Navigation::ArriveSlack);
    EXPECT_NEAR(Position(agent).y, 0.f, 0.01f);
    // From (-10, 0) to (10, 3) in x and z the way is (20, 3). A dot product above 0.99 allows the
    // agent to be about 8 degrees off that direction.
    const Vec3 facing = agent->GetTransform().Forward();
    EXPECT_GT(glm::dot(glm::normalize(Vec2(facing.x, facing.z)), glm::normalize(Vec2(20, 3))),
              0.99f)
        << "turned toward its motion";

    // Another second to come to rest: a dropped path says that the agent is near enough, not that
    // its speed is zero.
    for (int i = 0; i < 30; ++i) {
        scene.Step(Frame);
    }
    EXPECT_LT(glm::length(agent->Velocity()), 1e-3f) << "stands once arrived";
}

TEST_F(NavigationTest, AgentTurnsAtItsAngularSpeed) {
    Ref<NavMeshAgent> agent = MakeAgent(scene, {0, 0, 0});
    agent->SetAngularSpeed(90.f);
    ASSERT_TRUE(agent->SetDestination({20, 0, 0}));  // a quarter turn from facing +Z
    // One long step: half a second at 90 degrees per second is a turn of 45 degrees.
    scene.Step(0.5f);
    const Vec3 f = agent->GetTransform().Forward();
    // With x first and z second the angle is measured from +Z toward +X, so the starting direction
    // counts as 0.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 45.f, 0.5f);
}

TEST_F(NavigationTest, TheCheapDistanceComparisonAnswersAsTheFullOne) {
    // The box bends the path, so that the straight line to the goal is shorter than the way left.
    // In the open the two would agree and the comparison would prove little.
    MakeObstacle(scene, {0, 0, 0}, {4, 2, 4});
    Ref<NavMeshAgent> agent = MakeAgent(scene, {-8, 0, 0.2f});
    agent->SetStoppingDistance(0.05f);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0.2f}));
    // From zero to past the straight distance of 16 at the start. Infinity is a threshold that no
    // distance exceeds.
    const float thresholds[] = {0.f, 0.15f, 1.f, 8.f, 16.f, 17.f, Infinity};
    int frames = 0;
    int spared = 0;  // comparisons answered without the full distance
    for (; frames < 30 * 20 && (agent->HasPath() || agent->PathPending()); ++frames) {
        scene.Step(Frame);
        const float full = agent->RemainingDistance();
        for (const float t : thresholds) {
            // The result may be less than the full distance but has to fall on the same side of t.
            // With 16 in a straight line and 16.9 along the path, a threshold of 8 is settled by
            // the 16 alone, while 16.5 needs the full distance.
            const float cheap = agent->RemainingDistanceUpTo(t);
            // Both directions are checked because a NaN would make both comparisons false, and
            // they would no longer be opposites.
            ASSERT_EQ(cheap > t, full > t) << "frame " << frames << ", threshold " << t;
            ASSERT_EQ(cheap <= t, full <= t) << "frame " << frames << ", threshold " << t;
            ASSERT_LE(cheap, full) << "a lower bound at most";
            spared += cheap != full ? 1 : 0;
        }
    }
    EXPECT_FALSE(agent->HasPath()) << "arrived";
    // With seven thresholds per frame, this asks for more than one shortcut per frame on average.
    // A method that computed the full distance each time would pass the checks above and fail
    // here.
    EXPECT_GT(spared, frames) << "far from the goal the straight line decides";
}

TEST_F(NavigationTest, ATileThatCannotBeRebuiltIsReportedOnce) {
    // Detour's allocations fail while the obstacles are carved: the tiles cannot be rebuilt.
    struct FailingDetourAllocations {
        // The hook is global to Detour, so it has to be taken back when the inner scope ends. Left
        // in place, it would make later tests in the same process fail as well.
        FailingDetourAllocations() {
            // Releasing has to keep working while allocation fails: Detour may free memory that it
            // got earlier from its default allocator, which uses malloc.
            dtAllocSetCustom([](size_t, dtAllocHint) -> void* { return nullptr; },
                             [](void* p) { std::free(p); });
        }
        ~FailingDetourAllocations() { dtAllocSetCustom(nullptr, nullptr); }
    };
    LogCapture log;
    {
        FailingDetourAllocations failing;
        MakeObstacle(scene, {0, 0, 0}, {4, 2, 4});
        scene.Step(Frame);
        // A second failure at another place, which must not add a second warning to the log.
        MakeObstacle(scene, {20, 0, 0}, {4, 2, 4});
        scene.Step(Frame);
    }
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{
                                  "NavMeshObstacle: a tile of the surface could not be rebuilt"});
    EXPECT_TRUE(Walkable(scene, {0, 0, 0})) << "the old tile stands";
    MakeObstacle(scene, {-20, 0, 0}, {4, 2, 4});
    scene.Step(Frame);
    EXPECT_FALSE(Walkable(scene, {-20, 0, 0})) << "rebuilt once Detour can allocate again";
}

TEST_F(NavigationTest, AgentsOutliveTheDestructionOfMostOthers) {
    std::vector<Ref<NavMeshAgent>> agents;
    for (int i = 0; i < 60; ++i) {
        // Two rows of thirty, 0.7 apart, at z = -10 and z = 10.
        agents.push_back(MakeAgent(
            scene, {-20.f + 0.7f * static_cast<float>(i % 30), 0, i < 30 ? -10.f : 10.f}));
    }
    std::vector<Ref<NavMeshAgent>> kept;
    for (int i = 0; i < 60; ++i) {
        // Keeps 1, 4, 7 and so on up to 58, which is 20 of the 60. The neighbours on both sides of
        // each kept agent are removed.
        if (i % 3 == 1) {
            kept.push_back(agents[static_cast<std::size_t>(i)]);
        } else {
            scene.Destroy(agents[static_cast<std::size_t>(i)]->GetObject());
        }
    }
    scene.Step(Frame);
    EXPECT_EQ(scene.System<Navigation>().AgentsOnSurface(), 20);
    for (const Ref<NavMeshAgent>& a : kept) {
        ASSERT_TRUE(a->IsOnNavMesh());
        // Orders are given after the removals: if these had disturbed the slots of the remaining
        // agents, an order would reach the wrong agent or none.
        ASSERT_TRUE(a->SetDestination(Position(a) + Vec3(0, 0, 3)));
    }
    for (int i = 0; i < 120; ++i) {
        scene.Step(Frame);
    }
    for (const Ref<NavMeshAgent>& a : kept) {
        EXPECT_FALSE(a->HasPath() || a->PathPending()) << "each arrived";
    }
}

TEST_F(NavigationTest, AgentPathsAroundACarvedObstacle) {
    Ref<NavMeshObstacle> box = MakeObstacle(scene, {0, 0, 0}, {4, 2, 4});
    scene.Step(Frame);
    ASSERT_TRUE(box->IsCarved());
    // The box reaches 2 from its centre and the hole about half a unit further, so 2.3 is closed
    // and 2.8 is open.
    EXPECT_FALSE(Walkable(scene, {0, 0, 0}));
    EXPECT_FALSE(Walkable(scene, {2.3f, 0, 0})) << "grown by the agent radius";
    EXPECT_TRUE(Walkable(scene, {2.8f, 0, 0}));

    Ref<NavMeshAgent> agent = MakeAgent(scene, {-8, 0, 0.2f});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0.2f}));
    scene.Step(Frame);
    // Straight ahead it would be 16. Past the corners of the hole at z = 2.5 it is about 5.96 + 5
    // + 5.96 = 16.9.
    EXPECT_GT(agent->RemainingDistance(), 16.5f) << "the path bends around the box";
    for (int i = 0; i < 30 * 20 && (agent->HasPath() || agent->PathPending()); ++i) {
        scene.Step(Frame);
        const Vec3 p = Position(agent);
        // Tests the bare box and not the grown hole, so an agent that follows the rim of the hole
        // passes.
        ASSERT_FALSE(std::abs(p.x) < 2.f && std::abs(p.z) < 2.f) << "inside at " << ToString(p);
    }
    EXPECT_LT(Flat(Position(agent), {8, 0, 0.2f}), 0.1f);
}

TEST_F(NavigationTest, DestinationCarvedAwayLeadsToTheNearestOpenGround) {
    Ref<NavMeshAgent> agent = MakeAgent(scene, {-10, 0, 0});
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    // Gives the agent its path first, so that the obstacle closes a destination that is already
    // being walked to.
    scene.Step(Frame);
    MakeObstacle(scene, {10, 0, 0}, {6, 2, 6});  // carves 3.5 around
    // A second agent whose destination lies deeper inside a wider building.
    Ref<NavMeshAgent> other = MakeAgent(scene, {-10, 0, 20});
    ASSERT_TRUE(other->SetDestination({10, 0, 20}));
    scene.Step(Frame);
    MakeObstacle(scene, {10, 0, 20}, {10, 2, 10});  // carves 5.5 around
    EXPECT_TRUE(WalkUntilArrived(agent));
    EXPECT_TRUE(WalkUntilArrived(other));
    struct Case {
        Ref<NavMeshAgent> agent;
        Vec3 centre;
        float half;
    };
    for (const Case& c : {Case{agent, {10, 0, 0}, 3.5f}, Case{other, {10, 0, 20}, 5.5f}}) {
        const Vec3 p = Position(c.agent);
        // The larger of the two axis offsets tells how far out a point is from a square box: 3.6
        // in x and 1 in z gives 3.6, outside a half size of 3.5.
        const float fromCentre = std::max(std::abs(p.x - c.centre.x), std::abs(p.z - c.centre.z));
        // The carved edge is traced on the surface's cells, so open ground may begin up to a
        // cell inside the box.
        EXPECT_GT(fromCentre, c.half - surface->GetSettings().cellSize)
            << "outside the carved box at " << ToString(p);
        EXPECT_LT(fromCentre, c.half + 0.3f) << "at its edge: " << ToString(p);
        // Zero although the agent stands more than 3 units from the point it was sent to: what
        // counts is the open ground that replaced it.
        EXPECT_EQ(c.agent->RemainingDistance(), 0.f);
    }
}

TEST_F(NavigationTest, ObstacleStateDecidesWhetherTheGroundIsOpen) {
    Ref<NavMeshObstacle> box = MakeObstacle(scene, {10, 0, 10}, {3, 2, 3});
    const Vec3 spot{10, 0, 10};
    struct Change {
        const char* what;
        void (*apply)(NavMeshObstacle&);
        bool open;
    };
    // The changes add up: each one works on the state that the row before it left behind, so the
    // order of the rows is part of the test. The first row changes nothing and checks the obstacle
    // as it was made.
    const Change changes[] = {
        {"added", [](NavMeshObstacle&) {}, false},
        {"disabled", [](NavMeshObstacle& o) { o.SetEnabled(false); }, true},
        {"enabled", [](NavMeshObstacle& o) { o.SetEnabled(true); }, false},
        {"not carving", [](NavMeshObstacle& o) { o.SetCarving(false); }, true},
        {"carving", [](NavMeshObstacle& o) { o.SetCarving(true); }, false},
        {"inactive", [](NavMeshObstacle& o) { o.GetObject().SetActive(false); }, true},
        {"active", [](NavMeshObstacle& o) { o.GetObject().SetActive(true); }, false},
        {"moved away",
         [](NavMeshObstacle& o) {
             o.GetTransform().SetPosition({-10, 0, -10});
         },
         true},
        {"moved back",
         [](NavMeshObstacle& o) {
             o.GetTransform().SetPosition({10, 0, 10});
         },
         false},
        {"shrunk",
         [](NavMeshObstacle& o) {
             // Now 0.1 plus about 0.5 is carved on each side, which still covers the spot but no
             // longer the point 1.2 away that is checked after the loop. Before, it was 1.5 plus
             // 0.5.
             o.SetSize({0.2f, 2, 0.2f});
         },
         false},
    };
    for (const Change& c : changes) {
        c.apply(*box);
        scene.Step(Frame);
        EXPECT_EQ(Walkable(scene, spot), c.open) << c.what;
    }
    EXPECT_TRUE(Walkable(scene, {10, 0, 11.2f})) << "the shrunk box carves less";
    EXPECT_TRUE(Walkable(scene, {-10, 0, -10})) << "the old place reopened";
    scene.Destroy(box->GetObject());
    scene.Step(Frame);
    EXPECT_TRUE(Walkable(scene, spot)) << "destroyed";
}

TEST(NavigationBakeTest, ObstaclesAndAgentsPlacedBeforeTheBakeTakePart) {
    Scene scene;
    Ref<NavMeshObstacle> box = MakeObstacle(scene, {5, 0, 0}, {2, 2, 2});
    // The two agents differ in height: 1.5 above the future ground is within reach, 10 is not.
    Ref<NavMeshAgent> near = MakeAgent(scene, {-5, 1.5f, 0});  // within reach of the ground
    Ref<NavMeshAgent> far = MakeAgent(scene, {-5, 10, 0});
    scene.Step(Frame);
    EXPECT_FALSE(near->IsOnNavMesh());
    EXPECT_FALSE(near->SetDestination({0, 0, 0})) << "no surface yet";

    Ref<NavMeshSurface> surface = MakeGround(scene);
    ASSERT_TRUE(surface->Bake());
    // No step lies between the bake and these checks: Bake() itself carves the waiting obstacle
    // and places the agent that is within reach.
    EXPECT_TRUE(box->IsCarved());
    EXPECT_FALSE(Walkable(scene, {5, 0, 0}));
    EXPECT_TRUE(near->IsOnNavMesh());
    EXPECT_NEAR(near->GetTransform().Position().y, 0.f, 0.01f) << "placed on the ground";
    EXPECT_FALSE(far->IsOnNavMesh());
    EXPECT_FALSE(far->SetDestination({0, 0, 0}));
    scene.Step(Frame);
    EXPECT_FALSE(far->IsOnNavMesh()) << "still out of reach";
    far->GetTransform().SetPosition({-5, 1, 5});
    // Moving the transform does not put the agent on the surface by itself. It joins in the step,
    // so an agent left out by the bake needs no further call.
    scene.Step(Frame);
    EXPECT_TRUE(far->IsOnNavMesh()) << "joins once within reach";

    // Without the surface the agent and the obstacle stay in the scene, but lose their place on
    // the mesh and their carved state.
    scene.Destroy(surface->GetObject());
    scene.Step(Frame);
    EXPECT_FALSE(near->IsOnNavMesh());
    EXPECT_FALSE(box->IsCarved());
    EXPECT_FALSE(NavMesh::SamplePosition(scene, {0, 0, 0}, 10.f));
}

TEST_F(NavigationTest, WarpJumpsAndDropsThePath) {
    Ref<NavMeshAgent> agent = MakeAgent(scene, {0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({30, 0, 0}));
    for (int i = 0; i < 10; ++i) {
        scene.Step(Frame);
    }
    // Remembered to show that a warp keeps the agent's place in the crowd and does not make it
    // leave and join again.
    const int slot = agent->CrowdIndex();
    // The target is one unit above the ground, and the agent is set down on it at y = 0.
    ASSERT_TRUE(agent->Warp({20, 1, -20}));
    EXPECT_LT(glm::distance(Position(agent), Vec3(20, 0, -20)), 0.01f) << "at once";
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.f);
    EXPECT_EQ(agent->CrowdIndex(), slot);
    scene.Step(Frame);
    EXPECT_LT(glm::distance(Position(agent), Vec3(20, 0, -20)), 0.01f) << "and stays";

    // A refused warp must leave the agent where it was, which the next check confirms.
    EXPECT_FALSE(agent->Warp({0, 20, 0})) << "no ground within reach";
    EXPECT_LT(glm::distance(Position(agent), Vec3(20, 0, -20)), 0.01f);

    // A new order after the warp shows that the agent can still be steered from its new place.
    ASSERT_TRUE(agent->SetDestination({20, 0, -15}));
    EXPECT_TRUE(WalkUntilArrived(agent));
    EXPECT_LT(Flat(Position(agent), {20, 0, -15}), 0.1f);
}

TEST_F(NavigationTest, ResetPathAndStoppingHaltTheAgent) {
    Ref<NavMeshAgent> agent = MakeAgent(scene, {0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({30, 0, 0}));
    for (int i = 0; i < 15; ++i) {
        scene.Step(Frame);
    }
    agent->SetStopped(true);
    // Gives the agent half a second to brake. The comparison that follows spans a single step and
    // would otherwise still see it rolling.
    for (int i = 0; i < 15; ++i) {
        scene.Step(Frame);
    }
    const Vec3 held = Position(agent);
    scene.Step(Frame);
    EXPECT_LT(glm::distance(Position(agent), held), 1e-4f) << "stopped";
    EXPECT_TRUE(agent->HasPath()) << "a stopped agent keeps its path";
    agent->SetStopped(false);
    scene.Step(Frame);
    scene.Step(Frame);
    EXPECT_GT(Position(agent).x, held.x) << "resumes";

    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->RemainingDistance(), 0.f);
    for (int i = 0; i < 15; ++i) {
        scene.Step(Frame);
    }
    const Vec3 rest = Position(agent);
    // The agent was on its way to x = 30. Staying below 29 shows that it halted on the way and did
    // not finish the old walk.
    EXPECT_LT(rest.x, 29.f);
    for (int i = 0; i < 15; ++i) {
        scene.Step(Frame);
    }
    EXPECT_LT(glm::distance(Position(agent), rest), 1e-4f) << "slowed to a stop and stays";
}

TEST_F(NavigationTest, AgentOffTheSurfaceRefusesDestinations) {
    Ref<NavMeshAgent> agent = MakeAgent(scene, {0, 10, 0});
    scene.Step(Frame);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->CrowdIndex(), -1);
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent->HasPath());

    Ref<NavMeshAgent> onGround = MakeAgent(scene, {0, 0, 0});
    // The ground ends at z = 60, so this target is 30 beyond it. The order is refused at once and
    // leaves no request pending.
    EXPECT_FALSE(onGround->SetDestination({0, 0, 90})) << "nothing walkable near the target";
    EXPECT_FALSE(onGround->PathPending());
}

TEST_F(NavigationTest, DisabledOrDestroyedAgentsLeaveTheCrowd) {
    Navigation& nav = scene.System<Navigation>();
    Ref<NavMeshAgent> a = MakeAgent(scene, {0, 0, 0});
    Ref<NavMeshAgent> b = MakeAgent(scene, {3, 0, 0});
    Ref<NavMeshAgent> c = MakeAgent(scene, {6, 0, 0});
    ASSERT_EQ(nav.AgentsOnSurface(), 3);
    // The slots are read while the agents still exist, since the checks below need them after the
    // agents are gone.
    const int slotA = a->CrowdIndex();
    const int slotC = c->CrowdIndex();

    // Destroys just the component, and the next line a whole object. Both ways have to give up the
    // slot.
    scene.Destroy(*a);
    scene.Destroy(c->GetObject());
    scene.Step(Frame);
    EXPECT_EQ(nav.AgentsOnSurface(), 1);
    // Asks Detour itself: the count above could be right while the crowd still simulated an agent
    // that no longer exists.
    EXPECT_FALSE(nav.DetourCrowd()->getAgent(slotA)->active);
    EXPECT_FALSE(nav.DetourCrowd()->getAgent(slotC)->active);

    // Switching the component off and on is checked at once, whereas a change of the object's
    // active state is checked after a step.
    b->SetEnabled(false);
    EXPECT_FALSE(b->IsOnNavMesh());
    EXPECT_EQ(nav.AgentsOnSurface(), 0);
    b->SetEnabled(true);
    EXPECT_TRUE(b->IsOnNavMesh());
    b->GetObject().SetActive(false);
    scene.Step(Frame);
    EXPECT_FALSE(b->IsOnNavMesh()) << "inactive object";
    b->GetObject().SetActive(true);
    scene.Step(Frame);
    EXPECT_TRUE(b->IsOnNavMesh());
}

TEST_F(NavigationTest, TwoThousandAgentsFitTheCrowd) {
    std::vector<Ref<NavMeshAgent>> agents;
    for (int i = 0; i < 2100; ++i) {
        // Rows of 60 at a spacing of 1.5: 35 rows, from -50 to 38.5 in x and from -50 to 1 in z,
        // well inside the ground.
        agents.push_back(MakeAgent(scene, {-50.f + (i % 60) * 1.5f, 0, -50.f + (i / 60) * 1.5f}));
    }
    scene.Step(Frame);
    EXPECT_EQ(scene.System<Navigation>().AgentsOnSurface(), 2100);
    EXPECT_TRUE(agents.back()->SetDestination({0, 0, 55}));
}

TEST_F(NavigationTest, AJoiningAgentTakesTheLowestFreeSlotOfTheCrowd) {
    Navigation& nav = scene.System<Navigation>();
    // Rows of 64 at a spacing of 1.7, so x runs from -55 to 52.1 and stays on the ground.
    const auto spot = [](int i) {
        return Vec3(-55.f + static_cast<float>(i % 64) * 1.7f, 0,
                    -55.f + static_cast<float>(i / 64) * 1.7f);
    };
    std::vector<Ref<NavMeshAgent>> agents;
    for (int i = 0; i < Navigation::MaxAgents; ++i) {
        agents.push_back(MakeAgent(scene, spot(i)));
        // Agents that join in turn get slots 0, 1, 2 and so on. The rest of the test relies on
        // this when it uses a slot number as an index into agents.
        ASSERT_EQ(agents.back()->CrowdIndex(), i);
    }
    LogCapture log;
    Ref<NavMeshAgent> waiting = MakeAgent(scene, {0, 0, 0.5f});
    EXPECT_FALSE(waiting->IsOnNavMesh()) << "the crowd is full";
    EXPECT_EQ(log.Warnings().size(), 1u);

    // Leaving frees the slot for the next to join, lowest first; the waiting agent joins at
    // the next step.
    for (int slot : {3000, 17, 5}) {
        scene.Destroy(agents[static_cast<std::size_t>(slot)]->GetObject());
    }
    scene.Step(Frame);
    // Of the free slots 5, 17 and 3000 the waiting agent gets the lowest, although 5 was the last
    // to be listed. 17 is then the lowest left.
    EXPECT_EQ(waiting->CrowdIndex(), 5);
    EXPECT_EQ(MakeAgent(scene, spot(17))->CrowdIndex(), 17);
    // Frees slot 2 at once, while 3000 is still free. The next to join therefore takes 2 and the
    // one after it 3000, which fills the crowd again.
    agents[2]->SetEnabled(false);
    EXPECT_EQ(MakeAgent(scene, spot(3000))->CrowdIndex(), 2);
    EXPECT_EQ(MakeAgent(scene, spot(2))->CrowdIndex(), 3000);
    agents[2]->SetEnabled(true);
    EXPECT_FALSE(agents[2]->IsOnNavMesh()) << "its slot was taken while it was off";
    EXPECT_EQ(nav.AgentsOnSurface(), Navigation::MaxAgents);
    EXPECT_EQ(log.Warnings().size(), 1u) << "warned once";
}

TEST(NavigationBakeTest, BakingAgainKeepsAgentsAndObstacles) {
    Scene scene;
    Ref<NavMeshSurface> surface = MakeGround(scene);
    ASSERT_TRUE(surface->Bake());
    Ref<NavMeshObstacle> box = MakeObstacle(scene, {0, 0, 5}, {2, 2, 2});
    Ref<NavMeshAgent> agent = MakeAgent(scene, {-10, 0, 0});
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    for (int i = 0; i < 30; ++i) {
        scene.Step(Frame);
    }
    const Vec3 before = agent->GetTransform().Position();
    // Bakes in the middle of a walk. The new surface has to take over the carved box, the agent's
    // place and its destination, and the checks below come before any step.
    ASSERT_TRUE(surface->Bake());
    EXPECT_TRUE(box->IsCarved());
    EXPECT_FALSE(Walkable(scene, {0, 0, 5}));
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(glm::distance(agent->GetTransform().Position(), before), 0.01f);
    // A path found on the old surface does not carry over, so the agent is back in the pending
    // state until a step finds a new one.
    EXPECT_TRUE(agent->PathPending()) << "its destination asked again on the new surface";
    for (int i = 0; i < 30 * 10 && (agent->PathPending() || agent->HasPath()); ++i) {
        scene.Step(Frame);
    }
    EXPECT_LT(Flat(agent->GetTransform().Position(), {10, 0, 0}), 0.1f);
}

TEST_F(NavigationTest, PausedTimeMovesNothing) {
    Ref<NavMeshAgent> agent = MakeAgent(scene, {0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    scene.Step(Frame);
    scene.Step(Frame);
    // Set after two steps, so the agent has its path and would move on if time passed.
    scene.GetTime().SetTimeScale(0.f);
    const Vec3 before = Position(agent);
    for (int i = 0; i < 10; ++i) {
        scene.Step(Frame);
    }
    // Exact equality and no tolerance: with time standing still, even a tiny drift would be wrong.
    EXPECT_EQ(Position(agent), before);
}

// Fast-forwarding, or a frame that took very long, must not throw agents off their paths: they
// walk back and forth around a box, stay on the surface inside the map and arrive where sent.
TEST(NavigationLongFrameTest, HugeTimeStepsKeepAgentsOnTheirPaths) {
    constexpr float Max = std::numeric_limits<float>::max();
    struct Case {
        float timeScale;
        float frame;  // unscaled seconds
    };
    // The scale and the length of the frame are raised separately, up to the largest finite float.
    // The first case is the ordinary speed to compare with.
    for (const Case c : {Case{1.f, Frame}, Case{1e10f, Frame}, Case{1e30f, Frame}, Case{Max, Frame},
                         Case{1.f, 1e10f}, Case{1.f, 1e30f}, Case{1.f, Max}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << ", frame " << c.frame);
        Scene scene;
        ASSERT_TRUE(MakeGround(scene)->Bake());
        MakeObstacle(scene, {0, 0, 0}, {4, 2, 4});
        struct Walker {
            Ref<NavMeshAgent> agent;
            Vec3 ends[2];
            // Index into ends of the place being walked to. It starts at 0, which matches the
            // first order given below.
            int heading = 0;
            int arrivals = 0;
        };
        std::vector<Walker> walkers;
        // The outer lines pass clear of the hole, which reaches about 2.5 from the centre. The
        // middle one runs into the box and has to go around it.
        for (const float z : {-5.f, 0.2f, 5.f}) {
            walkers.push_back({MakeAgent(scene, {-8, 0, z}), {{8, 0, z}, {-8, 0, z}}});
        }
        for (Walker& w : walkers) {
            ASSERT_TRUE(w.agent->SetDestination(w.ends[0]));
        }
        scene.GetTime().SetTimeScale(c.timeScale);
        const auto done = [&walkers] {
            return std::all_of(walkers.begin(), walkers.end(),
                               [](const Walker& w) { return w.arrivals >= 3; });
        };
        for (int f = 0; f < 30 * 20 && !done(); ++f) {
            scene.Step(c.frame);
            for (Walker& w : walkers) {
                const Vec3 p = w.agent->GetTransform().Position();
                ASSERT_TRUE(w.agent->IsOnNavMesh()) << "frame " << f;
                ASSERT_TRUE(NavMesh::SamplePosition(scene, p, 0.1f)) << ToString(p);
                ASSERT_LT(std::max(std::abs(p.x), std::abs(p.z)), 60.f) << ToString(p);
                // The new order given below makes a path pending at once, so one arrival is not
                // counted again in the next frame.
                if (!w.agent->PathPending() && !w.agent->HasPath()) {
                    ASSERT_LT(Flat(p, w.ends[w.heading]), 0.5f) << ToString(p);
                    ++w.arrivals;
                    // Switches between 0 and 1, which sends the walker back to the other end.
                    w.heading = 1 - w.heading;
                    ASSERT_TRUE(w.agent->SetDestination(w.ends[w.heading]));
                }
            }
        }
        EXPECT_TRUE(done()) << "each walked its round three times";
    }
}

TEST_F(NavigationTest, LowerPriorityNumberHoldsItsLine) {
    // Head-on along z = 0: the agent that takes precedence should give way least.
    Ref<NavMeshAgent> first = MakeAgent(scene, {-6, 0, 0});
    // The two lines are just 0.05 apart, so the agents cannot pass without one of them giving way.
    Ref<NavMeshAgent> second = MakeAgent(scene, {6, 0, 0.05f});
    first->SetAvoidancePriority(40);
    second->SetAvoidancePriority(60);
    ASSERT_TRUE(first->SetDestination({6, 0, 0}));
    ASSERT_TRUE(second->SetDestination({-6, 0, 0.05f}));
    float firstOff = 0.f, secondOff = 0.f;
    for (int i = 0; i < 30 * 8; ++i) {
        scene.Step(Frame);
        firstOff = std::max(firstOff, std::abs(Position(first).z));
        // Measured from the second agent's own line at z = 0.05, so that both values tell how far
        // an agent left its path.
        secondOff = std::max(secondOff, std::abs(Position(second).z - 0.05f));
    }
    EXPECT_LT(firstOff, secondOff);
    EXPECT_LT(Flat(Position(first), {6, 0, 0}), 0.2f);
    EXPECT_LT(Flat(Position(second), {-6, 0, 0.05f}), 0.2f);
}

TEST_F(NavigationTest, AStandingAgentGivesWayToOneOrderedOntoItsGround) {
    enum class Stands { NeverOrdered, Arrived, Stopped };
    for (const Stands how : {Stands::NeverOrdered, Stands::Arrived, Stands::Stopped}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Each case gets its own scene with its own ground, so agents from the case before cannot
        // push or block.
        Scene local;
        ASSERT_TRUE(MakeGround(local)->Bake());
        const Vec3 spot{0, 0, 0};
        // To have arrived, the agent must first walk, so it starts 3 units away. In the other two
        // cases it starts on the spot.
        Ref<NavMeshAgent> stander =
            MakeAgent(local, how == Stands::Arrived ? Vec3{0, 0, -3} : spot);
        if (how == Stands::Arrived) {
            ASSERT_TRUE(stander->SetDestination(spot));
        } else if (how == Stands::Stopped) {
            // A stopped agent keeps its order and its path but does not move. It has to give way
            // all the same.
            ASSERT_TRUE(stander->SetDestination({0, 0, 10}));
            stander->SetStopped(true);
        }
        for (int i = 0; i < 60; ++i) {
            local.Step(Frame);
        }
        ASSERT_LT(Flat(Position(stander), spot), 0.1f);

        Ref<NavMeshAgent> walker = MakeAgent(local, {-6, 0, 0.2f});
        ASSERT_TRUE(walker->SetDestination(spot));
        bool arrived = false;
        for (int i = 0; i < 30 * 5 && !arrived; ++i) {
            local.Step(Frame);
            arrived = !walker->PathPending() && !walker->HasPath();
        }
        ASSERT_TRUE(arrived);
        EXPECT_LE(Flat(Position(walker), spot),
                  walker->StoppingDistance() + Navigation::ArriveSlack);
        // Measured from the spot and not from the walker, which may itself have stopped slightly
        // off it.
        EXPECT_GT(Flat(Position(stander), spot), 0.9f) << "pushed aside, no longer overlapping";
        EXPECT_TRUE(stander->IsOnNavMesh());
    }
}

TEST_F(NavigationTest, AgentsOrderedOntoOnePointStopOnItAndBesideIt) {
    const Vec3 point{0, 0, 0};
    std::vector<Ref<NavMeshAgent>> agents;
    for (const Vec3 from :
         {Vec3{-8, 0, 0}, Vec3{8, 0, 0.3f}, Vec3{0.2f, 0, -8}, Vec3{-0.3f, 0, 8}}) {
        agents.push_back(MakeAgent(scene, from));
        ASSERT_TRUE(agents.back()->SetDestination(point));
    }
    // Counts pending requests too. Otherwise the count would be zero before the first step, and
    // the loop below would end at once.
    const auto walking = [&] {
        int n = 0;
        for (const Ref<NavMeshAgent>& a : agents) {
            n += a->PathPending() || a->HasPath() ? 1 : 0;
        }
        return n;
    };
    for (int i = 0; i < 30 * 10 && walking() > 0; ++i) {
        scene.Step(Frame);
    }
    ASSERT_EQ(walking(), 0) << "every one of them has stopped";
    int onIt = 0;
    for (const Ref<NavMeshAgent>& a : agents) {
        const float off = Flat(Position(a), point);
        onIt += off <= a->StoppingDistance() + Navigation::ArriveSlack ? 1 : 0;
        // Agents that find the point taken stop near it and do not circle or push on. This bounds
        // how far away that may be.
        EXPECT_LT(off, Navigation::CrowdedReach + a->Radius()) << "beside it";
        // Zero for those beside the point too: having given up the rest of the way, they count as
        // arrived.
        EXPECT_EQ(a->RemainingDistance(), 0.f);
    }
    EXPECT_EQ(onIt, 1);
    std::vector<Vec3> placed;
    for (const Ref<NavMeshAgent>& a : agents) {
        placed.push_back(Position(a));
    }
    // Two more seconds: agents standing close together must neither take up their paths again nor
    // drift apart.
    for (int i = 0; i < 60; ++i) {
        scene.Step(Frame);
        EXPECT_EQ(walking(), 0) << "nobody sets off again";
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_LT(Flat(Position(agents[i]), placed[i]), 0.01f) << i;
    }
}

// Two identical runs end in bit-identical placements.
TEST(NavigationDeterminismTest, IdenticalInputsGiveIdenticalResults) {
    const auto run = [] {
        // The scene is created inside the run, so nothing is shared between the two runs being
        // compared.
        Scene scene;
        Ref<NavMeshSurface> surface = MakeGround(scene);
        surface->Bake();
        MakeObstacle(scene, {0, 0, 0}, {4, 2, 4});
        std::vector<Ref<NavMeshAgent>> agents;
        for (int i = 0; i < 24; ++i) {
            // Six to a row at a spacing of 1.1: agent 7 starts at x = -8.9 and z = -1.9.
            agents.push_back(MakeAgent(scene, {-10.f + (i % 6) * 1.1f, 0, -3.f + (i / 6) * 1.1f}));
            agents.back()->SetAvoidancePriority(i % 3 == 0 ? 60 : 50);
        }
        std::vector<Vec3> placements;
        for (int f = 0; f < 200; ++f) {
            // New orders come at frames 0, 50, 100 and 150 and send the group to 10, -10, 10 and
            // -10 in x. It has to cross the middle, where the box stands, again and again.
            if (f % 50 == 0) {
                for (std::size_t i = 0; i < agents.size(); ++i) {
                    const float side = (f / 50) % 2 == 0 ? 10.f : -10.f;
                    agents[i]->SetDestination({side, 0, -3.f + static_cast<float>(i % 6)});
                }
            }
            // Every seventh frame is longer, so that uneven steps have to repeat exactly as well.
            scene.Step(f % 7 == 0 ? 0.05f : Frame);
        }
        for (const auto& a : agents) {
            placements.push_back(a->GetTransform().Position());
            const Vec3 f = a->GetTransform().Forward();
            placements.push_back(f);
        }
        return placements;
    };
    const std::vector<Vec3> first = run();
    const std::vector<Vec3> second = run();
    // Has to end the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compares exactly. A tolerance would let through small differences, which can grow in a
        // longer run.
        EXPECT_EQ(first[i], second[i]) << i;
    }
}

}  // namespace
