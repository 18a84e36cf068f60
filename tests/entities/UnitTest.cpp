/*
 * Spawns real units into a scene with a NavMesh, steps the simulation and checks where they stand,
 * how they are set up and how they walk. The fixture supplies the scene, the world registry, the
 * player and the unit types; each test spawns through Unit::Spawn and then reads the unit, its
 * components and its child objects. Positions change over steps, so after an order or a warp the
 * tests step before they measure. Failed requests are checked as closely as successful ones: a
 * refused spawn, move or warp must leave no trace of the refused target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/GameWorld.h"
#include "data/UnitDef.h"
#include "entities/Unit.h"
#include "entities/Visuals.h"
#include "entities/Worker.h"
#include "host/core/LogCapture.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/render/MeshRenderer.h"
#include "support/MatchFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

class UnitTest : public Rts::Testing::MatchFixture {
protected:
    // Dereferences the component without a check, so call it after the spawn has been asserted.
    Host::NavMeshAgent& AgentOf(const Host::Ref<Unit>& u) {
        return *u->GetObject().GetComponent<Host::NavMeshAgent>();
    }
    // Leaves out y, since a unit may stand slightly off the ground plane and the targets here are
    // compared across the ground.
    float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
};

}  // namespace

TEST_F(UnitTest, SpawnTakesTheWalkablePointWithinSixAndWarnsBeyond) {
    // The walkable edge of the ground on +X, wherever the surface's erosion puts it.
    const std::optional<Vec3> edge = Host::NavMesh::SamplePosition(scene, {80, 0, 3}, 30.f);
    ASSERT_TRUE(edge);
    // The edge must lie far out on +X, so that points 5 and 7 past it are off the ground and have
    // the edge as their nearest walkable point.
    ASSERT_GT(edge->x, 55.f);

    struct Case {
        const char* what;
        Vec3 requested;
        bool spawns;
        Vec3 ground;  // where the unit should stand when it spawns
    };
    // The cases straddle the limit of 6 from both sides, once in height and once sideways: 5
    // spawns and 7 does not, so both directions count toward the distance.
    const Case cases[] = {
        {"5 above the ground", {10, 5, -10}, true, {10, 0, -10}},
        {"5 beyond the edge", {edge->x + 5.f, 0, 3}, true, {edge->x, 0, 3}},
        {"7 above the ground", {10, 7, -10}, false, {}},
        {"7 beyond the edge", {edge->x + 7.f, 0, 3}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew in each case, so that a refused spawn can be shown to leave both the scene
        // and the registry at their earlier size.
        const std::size_t objects = scene.Objects().size();
        const std::size_t entities = world->Entities().size();
        // One capture per case, so the exact list compared below holds this case's warnings alone.
        Host::LogCapture log;
        Host::Ref<Unit> u = Unit::Spawn(defs.Soldier, player, c.requested);
        if (c.spawns) {
            ASSERT_TRUE(u);
            const Vec3 p = u->GetTransform().Position();
            EXPECT_NEAR(p.x, c.ground.x, 0.05f);
            EXPECT_NEAR(p.z, c.ground.z, 0.05f);
            EXPECT_NEAR(p.y, 0.f, 0.15f) << "stands at the surface's height";
            EXPECT_TRUE(log.Warnings().empty());
            // Removed, and stepped once, before the next case takes its counts; otherwise this
            // unit could blur the comparison.
            scene.Destroy(u->GetObject());
            Step();
        } else {
            EXPECT_FALSE(u);
            EXPECT_EQ(log.Warnings(),
                      std::vector<std::string>{"Cannot spawn Soldier: no NavMesh near " +
                                               Host::ToString(c.requested)});
            EXPECT_EQ(scene.Objects().size(), objects) << "nothing left behind";
            EXPECT_EQ(world->Entities().size(), entities);
        }
    }
    // Pins the text format itself. The expected warning is built with the same ToString, so the
    // check above would agree with whatever format it produced.
    EXPECT_EQ(Host::ToString(Vec3(10, 7, -10)), "(10.00, 7.00, -10.00)");
}

TEST_F(UnitTest, AWorkerTypeSpawnsAWorkerWithAHiddenCargoMarker) {
    Host::Ref<Unit> worker = Unit::Spawn(defs.Worker, player, {0, 0, 0});
    ASSERT_TRUE(worker);
    // Spawn returns a plain Unit reference for both kinds, so the worker type has to be checked on
    // the object behind it.
    EXPECT_TRUE(worker.Is<Worker>());
    Host::Ref<Host::Object> cargo = worker->GetObject().FindChild("Cargo");
    ASSERT_TRUE(cargo);
    EXPECT_FALSE(cargo->ActiveSelf());

    Host::Ref<Unit> soldier = Unit::Spawn(defs.Soldier, player, {3, 0, 0});
    ASSERT_TRUE(soldier);
    EXPECT_FALSE(soldier.Is<Worker>());
    EXPECT_FALSE(soldier->GetObject().FindChild("Cargo"));
}

TEST_F(UnitTest, InitialisationSetsTheAgentBodyAndRingFromTheType) {
    struct Case {
        const char* what;
        float radius;
        bool isWorker;
        PrimitiveKind shape;
        float agentRadius;
        int priority;
    };
    // The agent's radius is the type's radius capped at 0.5: 0.8 becomes 0.5, while 0.4 and 0.3
    // pass through. Priority depends on isWorker alone, 60 for workers and 50 for others.
    const Case cases[] = {
        {"wide soldier", 0.8f, false, PrimitiveKind::Cube, 0.5f, 50},
        {"slim soldier", 0.4f, false, PrimitiveKind::Capsule, 0.4f, 50},
        {"wide worker", 0.8f, true, PrimitiveKind::Cylinder, 0.5f, 60},
        {"slim worker", 0.3f, true, PrimitiveKind::Sphere, 0.3f, 60},
    };
    float x = -40.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, so that the changes below don't reach the fixture's shared soldier
        // type.
        auto def = std::make_shared<UnitDef>(*defs.Soldier);
        def->displayName = c.what;
        def->radius = c.radius;
        def->isWorker = c.isWorker;
        def->shape = c.shape;
        def->moveSpeed = 5.5f;
        def->visualSize = {0.9f, 1.3f, 0.8f};
        // x is advanced before use, which puts the four units at -30, -20, -10 and 0, well apart
        // although none is removed.
        Host::Ref<Unit> u = Unit::Spawn(def, player, {x += 10.f, 0, 0});
        ASSERT_TRUE(u);
        EXPECT_EQ(u->GetObject().Name(), c.what);
        EXPECT_EQ(u->DisplayName(), c.what);
        EXPECT_EQ(u->Def(), def);
        EXPECT_EQ(u->Owner(), player);
        // The footprint keeps the full radius, even where the agent's radius was capped: 0.8 stays
        // 0.8 here.
        EXPECT_EQ(u->FootprintHalfSize(), Vec2(c.radius, c.radius));
        EXPECT_FALSE(u->BlocksPlacement());
        EXPECT_EQ(world->Entities().back(), u);

        const Host::NavMeshAgent& agent = AgentOf(u);
        EXPECT_EQ(agent.Speed(), 5.5f);
        EXPECT_EQ(agent.Acceleration(), 30.f);
        EXPECT_EQ(agent.AngularSpeed(), 720.f);
        EXPECT_EQ(agent.Radius(), c.agentRadius);
        EXPECT_EQ(agent.Height(), 1.8f);
        EXPECT_EQ(agent.StoppingDistance(), 0.05f);
        EXPECT_TRUE(agent.AutoBraking());
        EXPECT_EQ(agent.AvoidancePriority(), c.priority);

        auto body = u->GetComponent<Host::Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->UseGravity());

        Host::Ref<Host::Object> visual = u->GetObject().FindChild("Body");
        ASSERT_TRUE(visual);
        EXPECT_EQ(visual->GetComponent<Host::MeshRenderer>()->Mesh(), c.shape);
        // Half of the visual height, 1.3 / 2 = 0.65, so a body centred on its origin stands on the
        // ground.
        EXPECT_EQ(visual->GetTransform().LocalPosition(), Vec3(0, 0.65f, 0));
        EXPECT_EQ(visual->GetTransform().LocalScale(),
                  Visuals::BodyScale(c.shape, def->visualSize));
        EXPECT_TRUE(visual->GetComponent<Host::MeshRenderer>()->CastShadows());

        Host::Ref<Host::Object> ring = u->GetObject().FindChild("SelectionRing");
        ASSERT_TRUE(ring);
        // The ring's width is twice the uncapped radius plus a margin of 0.4: radius 0.8 gives
        // 2.4, radius 0.3 gives 1.4.
        EXPECT_FLOAT_EQ(ring->GetTransform().LocalScale().x, 2.f * (c.radius + 0.4f));
        EXPECT_FALSE(ring->ActiveSelf());
        // A collider that is to go may still be there until a step has run, so checking sooner
        // would prove nothing.
        Step();
        EXPECT_TRUE(visual->GetComponent<Host::Collider>()) << "the body keeps its collider";
    }
}

TEST_F(UnitTest, AUnitWalksToItsPointAndStopsMoving) {
    Host::Ref<Unit> u = Unit::Spawn(defs.Soldier, player, {0, 0, 0});
    ASSERT_TRUE(u);
    Step();
    EXPECT_FALSE(u->IsMoving());
    EXPECT_EQ(u->StatusText(), "Idle");

    u->OrderMove({10, 0, 5});
    EXPECT_TRUE(u->IsMoving()) << "moving from the order on, while the path is worked out";
    Step();
    EXPECT_TRUE(u->IsMoving());
    EXPECT_EQ(u->StatusText(), "Moving");
    EXPECT_TRUE(StepUntil([&] { return !u->IsMoving(); }, 10.f));
    EXPECT_LT(Flat(u->GetTransform().Position(), {10, 0, 5}), 0.2f);
    EXPECT_EQ(u->StatusText(), "Idle");
    // Steps on after the arrival to show that the stop lasts and was no momentary pause.
    Step(30);
    EXPECT_FALSE(u->IsMoving());
}

TEST_F(UnitTest, AMoveFarFromWalkableGroundOnlyStopsTheUnit) {
    Host::Ref<Unit> u = Unit::Spawn(defs.Soldier, player, {0, 0, 0});
    ASSERT_TRUE(u);
    Step();
    u->OrderMove({20, 0, 0});
    // Long enough to be under way but still far from the target, so there is an old path to clear.
    Step(20);
    ASSERT_TRUE(u->IsMoving());

    u->OrderMove({5, 4.5f, 0});  // 4.5 above the ground
    EXPECT_FALSE(AgentOf(u).HasPath()) << "the old path is cleared";
    Step(120);
    EXPECT_FALSE(u->IsMoving());
    // The old target was at x = 20, so staying below 10 shows that the walk was broken off early.
    EXPECT_LT(u->GetTransform().Position().x, 10.f) << "never finished the old walk";
}

TEST_F(UnitTest, WarpJumpsOnlyToWalkableGroundWithinThree) {
    Host::Ref<Unit> u = Unit::Spawn(defs.Soldier, player, {0, 0, 0});
    ASSERT_TRUE(u);
    Step();
    // 2.5 above the ground is within reach, and the unit lands on the walkable point below.
    u->WarpTo({8, 2.5f, -3});
    Step();
    EXPECT_LT(Flat(u->GetTransform().Position(), {8, 0, -3}), 0.05f);

    // 3.5 up is out of reach, so the unit must still stand where the first warp left it.
    u->WarpTo({-8, 3.5f, 4});  // no walkable point within 3
    Step();
    EXPECT_LT(Flat(u->GetTransform().Position(), {8, 0, -3}), 0.05f);
}
