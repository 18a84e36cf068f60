/*
 * Builds a match through the start-up component in a scene driven frame by frame, then checks what
 * stands in the world, what was logged and what teardown removes. The fixture owns the scene, a
 * default definition set and the component, so a test edits the definitions or switches first and
 * then steps the scene, which runs the build. Refusal tests go through tables of broken
 * configurations, with a fresh scene for each row. World lookups go through GameWorld::Current(),
 * which is shared by all scenes, so a refused or torn-down match has to leave it empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "data/DefaultDefs.h"
#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/RaceDef.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/Entity.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/LogCapture.h"
#include "host/core/Random.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/physics/BoxCollider.h"
#include "host/render/MeshRenderer.h"
#include "startup/GameBootstrap.h"
#include "support/InterfaceObjects.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

// Twenty steps make one simulated second, which the longer tests use to turn seconds into loop
// counts.
constexpr float Frame = 0.05f;

// The members below are initialised in the order scene, defs, bootstrap and destroyed in reverse,
// so the scene outlives the reference into it.
class GameBootstrapTest : public ::testing::Test {
protected:
    // Nothing is built here. The component waits for the first scene step, so a test can still
    // change its switches or the definitions before calling Start().
    GameBootstrapTest() {
        Host::Ref<Host::Object> object = scene.CreateObject("Bootstrap");
        bootstrap = object->AddComponent<GameBootstrap>();
        // The component shares this config object with defs, so a later edit such as
        // defs.Config->mineralPatchCount = 4093 still reaches the build.
        bootstrap->config = defs.Config;
        // The interface is switched off so that object counts and logs concern the match alone; a
        // test that wants the camera and the display turns it back on.
        bootstrap->createUi = false;
    }

    // Starts the component (and runs its first frame).
    void Start() { scene.Step(Frame); }

    // A configuration broken one way, and the one error start-up gives for it.
    struct Case {
        const char* name;
        // A plain function pointer, so a table row can use a lambda that captures nothing;
        // whatever it needs has to come in through the two arguments or from static storage.
        void (*breakIt)(DefaultDefSet&, GameBootstrap&);
        const char* error;
    };
    // Each case in a scene of its own: one error, no warning, and nothing left after two frames.
    static void ExpectRefused(std::span<const Case> cases);

    // Entities of type T in the current world, in registration order, or an empty list when there
    // is no world. The cast accepts derived types too, so asking for Unit also returns the
    // workers.
    template <class T>
    std::vector<Host::Ref<T>> Registered() const {
        std::vector<Host::Ref<T>> out;
        if (Host::Ref<GameWorld> world = GameWorld::Current()) {
            for (const auto& e : world->Entities()) {
                if (auto t = e.As<T>()) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    // Registration order is kept within one resource type, which lets tests match patches and
    // geysers to expected positions by index.
    std::vector<Host::Ref<ResourceNode>> Nodes(ResourceType type) const {
        std::vector<Host::Ref<ResourceNode>> out;
        for (const auto& n : Registered<ResourceNode>()) {
            if (n->Type() == type) {
                out.push_back(n);
            }
        }
        return out;
    }
    // Scene components of type T still alive anywhere in the scene.
    template <class T>
    int CountInScene() const {
        // Counts objects rather than components. One that is already marked for destruction is
        // skipped, because it can stay in the scene's list until a later step removes it.
        int count = 0;
        for (const auto& o : scene.Objects()) {
            if (!o->DestroyRequested() && o->GetComponent<T>()) {
                ++count;
            }
        }
        return count;
    }

    Host::Scene scene;
    DefaultDefSet defs = DefaultDefs::Create();
    Host::Ref<GameBootstrap> bootstrap;
};

// Height has to be exactly 0, while x and z get a tolerance. The default of 0.0005 is half a unit
// in the third decimal, which matches expected values written out to three places.
void ExpectAt(Vec3 actual, float x, float z, float tolerance = 0.0005f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_EQ(actual.y, 0.f);
    EXPECT_NEAR(actual.z, z, tolerance);
}

}  // namespace

TEST_F(GameBootstrapTest, WithAutoBuildOffNothingIsLookedAtOrMade) {
    bootstrap->autoBuild = false;
    // With the build running, a missing config would log an error, so the empty log shows that the
    // config was not even checked.
    bootstrap->config = nullptr;
    Host::LogCapture log;
    const std::size_t objects = scene.Objects().size();
    Start();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(bootstrap->World());
    EXPECT_FALSE(GameWorld::Current());
    EXPECT_EQ(scene.Objects().size(), objects);
}

TEST_F(GameBootstrapTest, ASecondBuildWhileTheWorldExistsIsRefused) {
    Start();
    const Host::Ref<GameWorld> world = bootstrap->World();
    ASSERT_TRUE(world);
    // Both counts are taken after the first build, so any object or entity added by the refused
    // call would show as a difference.
    const std::size_t objects = scene.Objects().size();
    const std::size_t entities = world->Entities().size();
    // Capturing starts after the first build, so the expected list holds just the message of the
    // second call.
    Host::LogCapture log;
    bootstrap->Build();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "GameBootstrap: a match is already built; Build is refused."});
    EXPECT_EQ(bootstrap->World(), world);
    EXPECT_EQ(GameWorld::Current(), world);
    EXPECT_EQ(scene.Objects().size(), objects);
    EXPECT_EQ(world->Entities().size(), entities);
}

// Each row breaks the default content in a single way, so the expected message can be tied to that
// one fault. A check that reported a follow-up fault as well would fail on the exact list of
// errors.
TEST_F(GameBootstrapTest, AnIncompleteConfigLogsOneErrorAndBuildsNothing) {
    const Case cases[] = {
        {"no config", [](DefaultDefSet&, GameBootstrap& b) { b.config = nullptr; },
         "GameBootstrap: config is not assigned."},
        {"no race", [](DefaultDefSet& d, GameBootstrap&) { d.Config->playerRace = nullptr; },
         "GameBootstrap: config has no player race."},
        {"no town hall", [](DefaultDefSet& d, GameBootstrap&) { d.Race->townHall = nullptr; },
         "GameBootstrap: race has no town hall."},
        {"a town hall of no size",
         [](DefaultDefSet& d, GameBootstrap&) {
             // One zero side is enough to refuse the town hall; the other two stay valid.
             d.MainBase->size = {0, 3, 5};
         },
         "GameBootstrap: the town hall has no real size."},
        {"a town hall of a size that is not a number",
         [](DefaultDefSet& d, GameBootstrap&) {
             // NaN compares false with everything, so a check written as "size <= 0" would let
             // this one through.
             d.MainBase->size = {5, 3, std::numeric_limits<float>::quiet_NaN()};
         },
         "GameBootstrap: the town hall has no real size."},
        {"no worker type", [](DefaultDefSet& d, GameBootstrap&) { d.Race->worker = nullptr; },
         "GameBootstrap: race has no worker type."},
        {"no worker type, one worker wanted",
         [](DefaultDefSet& d, GameBootstrap&) {
             // The smallest count that needs a worker type. With 0 starting workers the same
             // missing type is accepted, as a later test shows.
             d.Race->worker = nullptr;
             d.Race->startingWorkers = 1;
         },
         "GameBootstrap: race has no worker type."},
        {"a worker shaped like no primitive",
         [](DefaultDefSet& d, GameBootstrap&) { d.Worker->shape = PrimitiveKind(42); },
         "GameBootstrap: the unit type \"Worker\" has no primitive shape."},
        {"a worker shaped below the first primitive",
         [](DefaultDefSet& d, GameBootstrap&) { d.Worker->shape = PrimitiveKind(-1); },
         "GameBootstrap: the unit type \"Worker\" has no primitive shape."},
        {"a soldier shaped one past the last primitive",
         [](DefaultDefSet& d, GameBootstrap&) { d.Soldier->shape = PrimitiveKind(6); },
         "GameBootstrap: the unit type \"Soldier\" has no primitive shape."},
    };
    ExpectRefused(cases);
}

// Covers sizes that fail as numbers, sizes beyond the navigation limit, and sizes that pass both
// checks yet leave no walkable ground under the base.
TEST_F(GameBootstrapTest, AMapSizeTheNavigationCannotHoldLogsOneErrorAndBuildsNothing) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    // NaN, infinity and zero or negative values are spread over both axes, so a check that looks
    // at one axis alone does not pass.
    static const Vec2 sizes[] = {{NaN, 120}, {120, NaN}, {Inf, 120}, {120, -Inf},
                                 {0, 0},     {120, 0},   {-120, 120}};
    static int next = 0;
    // The lambda may not capture, so it takes its size from static storage. The rows that use it
    // depend on running in table order: the first gets {NaN, 120} and the seventh {-120, 120}.
    const auto bad = [](DefaultDefSet& d, GameBootstrap&) { d.Config->mapSize = sizes[next++]; };
    constexpr const char* notPositive = "GameBootstrap: map size must be finite and above 0.";
    constexpr const char* tooLarge =
        "GameBootstrap: map size is too large for the navigation surface (at most 2730 on a "
        "side).";
    const Case cases[] = {
        {"NaN wide", bad, notPositive},
        {"NaN deep", bad, notPositive},
        {"infinitely wide", bad, notPositive},
        {"infinitely deep", bad, notPositive},
        {"0 by 0", bad, notPositive},
        {"120 by 0", bad, notPositive},
        {"negative", bad, notPositive},
        {"a million wide",
         [](DefaultDefSet& d, GameBootstrap&) {
             d.Config->mapSize = {1e6f, 120};
         },
         tooLarge},
        {"just beyond on Z",
         [](DefaultDefSet& d, GameBootstrap&) {
             // The first whole number past the limit of 2730, on the other axis than the row
             // before.
             d.Config->mapSize = {120, 2731};
         },
         tooLarge},
        {"4 by 4: the base stands off the ground",
         [](DefaultDefSet& d, GameBootstrap&) {
             // A ground of 4 by 4 reaches 2 units from the origin, while the main base stands at
             // (-30, -30). The size itself is finite and positive, so this is refused at a later
             // check than the rows above.
             d.Config->mapSize = {4, 4};
         },
         "GameBootstrap: the ground has no walkable surface at the main base."},
        {"too narrow to bake anything walkable",
         [](DefaultDefSet& d, GameBootstrap&) {
             d.Config->mapSize = {120, 0.5f};
         },
         "GameBootstrap: the ground has no walkable surface at the main base."},
    };
    ExpectRefused(cases);
    // Shows that each of the seven sizes was consumed by one row; a row added or dropped without
    // its size would shift the pairing.
    EXPECT_EQ(next, 7);
}

// The limits are tested one above the highest accepted count, and far beyond it, where building
// first and checking afterwards would be costly.
TEST_F(GameBootstrapTest, CountsBeyondWhatTheNavigationHoldsLogOneErrorAndBuildNothing) {
    const Case cases[] = {
        {"INT_MAX patches",
         [](DefaultDefSet& d, GameBootstrap&) {
             // The largest int also catches a check that adds something to the count before
             // comparing, since that sum would overflow.
             d.Config->mineralPatchCount = std::numeric_limits<int>::max();
         },
         "GameBootstrap: more mineral patches than the navigation can carve (at most 4093)."},
        {"one patch too many",
         [](DefaultDefSet& d, GameBootstrap&) { d.Config->mineralPatchCount = 4094; },
         "GameBootstrap: more mineral patches than the navigation can carve (at most 4093)."},
        {"one patch too many beside a main base of nine boxes",
         [](DefaultDefSet& d, GameBootstrap&) {
             // The main base takes carving places as well. With nine boxes instead of one it uses
             // eight more, so the patch limit drops from 4093 to 4085 and 4086 is the first count
             // refused.
             d.MainBase->size = {30, 3, 30};
             d.Config->mineralPatchCount = 4086;
         },
         "GameBootstrap: more mineral patches than the navigation can carve (at most 4085)."},
        {"one worker too many",
         [](DefaultDefSet& d, GameBootstrap&) { d.Race->startingWorkers = 4097; },
         "GameBootstrap: more starting workers than the navigation holds agents (at most "
         "4096)."},
        {"a hundred thousand workers",
         [](DefaultDefSet& d, GameBootstrap&) { d.Race->startingWorkers = 100000; },
         "GameBootstrap: more starting workers than the navigation holds agents (at most "
         "4096)."},
    };
    ExpectRefused(cases);
}

// The accepting side of the two limits, both reached in the same match. Start() is just a scene
// step, so the second call advances the match and does not build again; a second build would log
// an error and break the empty-log check.
TEST_F(GameBootstrapTest, CountsAsHighAsTheNavigationHoldsStart) {
    defs.Config->mineralPatchCount = 4093;
    defs.Race->startingWorkers = 4096;
    Host::LogCapture log;
    Start();
    Start();  // the workers join the crowd at the navigation step
    EXPECT_TRUE(log.Entries().empty());
    ASSERT_TRUE(bootstrap->World());
    EXPECT_EQ(Nodes(ResourceType::Minerals).size(), 4093u);
    const std::vector<Host::Ref<Worker>> workers = Registered<Worker>();
    EXPECT_EQ(workers.size(), 4096u);
    int onSurface = 0;
    for (const Host::Ref<Worker>& w : workers) {
        // Counted rather than asserted one by one, so a failure reports a single number instead of
        // thousands of lines.
        onSurface += w->GetComponent<Host::NavMeshAgent>()->IsOnNavMesh() ? 1 : 0;
    }
    EXPECT_EQ(onSurface, 4096);
    // This list includes the geysers, so they have to be carved along with the patches.
    for (const Host::Ref<ResourceNode>& n : Registered<ResourceNode>()) {
        ASSERT_TRUE(n->GetComponent<Host::NavMeshObstacle>()->IsCarved());
    }
}

TEST_F(GameBootstrapTest, AMapAsLongAsTheNavigationHoldsStarts) {
    // Each axis is taken to the limit in turn while the other keeps 120.
    for (const Vec2 size : {Vec2(2730, 120), Vec2(120, 2730)}) {
        SCOPED_TRACE(Host::ToString(Vec3(size.x, 0, size.y)));
        // The scene is rebuilt for each size and dies with the iteration, taking its world along.
        // The fixture's own scene is not stepped here, so its component builds nothing.
        Host::Scene local;
        DefaultDefSet d = DefaultDefs::Create();
        d.Config->mapSize = size;
        Host::Ref<GameBootstrap> b = local.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        b->config = d.Config;
        b->createUi = false;
        Host::LogCapture log;
        local.Step(Frame);
        EXPECT_TRUE(log.Entries().empty());
        ASSERT_TRUE(b->World());
        EXPECT_TRUE(b->World()->Surface()->IsBaked());
        int workers = 0;
        for (const auto& e : b->World()->Entities()) {
            workers += e.Is<Worker>() ? 1 : 0;
        }
        EXPECT_EQ(workers, 12);
    }
}

// Runs each row on its own scene and definitions, so damage done by one row cannot reach the next.
// The break is applied before the first step, since that is when the component reads its
// configuration.
void GameBootstrapTest::ExpectRefused(std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host::Scene local;
        DefaultDefSet d = DefaultDefs::Create();
        // createUi stays at its default, which is on, so the object count at the end also shows
        // that a refused start makes no camera and no display.
        Host::Ref<GameBootstrap> b = local.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        b->config = d.Config;
        c.breakIt(d, *b);
        Host::LogCapture log;
        local.Step(Frame);
        // The second frame shows that a refused build is not tried again; a retry would add a
        // second copy of the error.
        local.Step(Frame);
        // Comparing the whole list checks the text, the count and the order in one go.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(log.Warnings().empty());
        EXPECT_FALSE(b->World());
        EXPECT_FALSE(b->MainBase());
        EXPECT_FALSE(GameWorld::Current());
        EXPECT_EQ(local.Objects().size(), 1u) << "only the start-up object";
    }
}

// The default race wants twelve workers, so the count has to be set to 0 as well; otherwise the
// missing type is an error.
TEST_F(GameBootstrapTest, ARaceWithoutWorkerTypeButNoStartingWorkersStillBuilds) {
    defs.Race->worker = nullptr;
    defs.Race->startingWorkers = 0;
    Host::LogCapture log;
    Start();
    EXPECT_TRUE(log.Entries().empty());
    ASSERT_TRUE(bootstrap->World());
    EXPECT_TRUE(Registered<Unit>().empty());
}

TEST_F(GameBootstrapTest, DefaultContentBuildsTheWholeMatch) {
    Host::LogCapture log;
    Start();
    EXPECT_TRUE(log.Entries().empty());

    Host::Ref<GameWorld> world = bootstrap->World();
    ASSERT_TRUE(world);
    EXPECT_EQ(GameWorld::Current(), world);
    EXPECT_EQ(world->Config(), defs.Config);

    // Ground: a child of the world, its top face on y = 0 over the whole map, with the baked
    // surface stored in the world.
    Host::Ref<Host::Object> ground = world->GetObject().FindChild("Ground");
    ASSERT_TRUE(ground);
    // The block is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0, the height at
    // which entities are placed.
    EXPECT_EQ(ground->GetTransform().LocalPosition(), Vec3(0, -0.5f, 0));
    EXPECT_EQ(ground->GetTransform().LocalScale(), Vec3(120, 1, 120));
    EXPECT_TRUE(ground->GetComponent<Host::BoxCollider>());
    EXPECT_EQ(ground->GetComponent<Host::MeshRenderer>()->SharedMaterial(),
              world->GetMaterial(defs.Config->groundColor));
    ASSERT_TRUE(world->Surface());
    EXPECT_EQ(world->Surface(), ground->GetComponent<Host::NavMeshSurface>());
    EXPECT_TRUE(world->Surface()->IsBaked());

    const std::shared_ptr<PlayerState>& player = world->Player();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Race(), defs.Race);
    EXPECT_EQ(player->Minerals(), 50);
    EXPECT_EQ(player->Gas(), 0);
    // Twelve workers at one supply each. The cap of 15 comes with the completed main base.
    EXPECT_EQ(player->SupplyUsed(), 12);
    EXPECT_EQ(player->SupplyCap(), 15);

    Host::Ref<Building> base = bootstrap->MainBase();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->Def(), defs.MainBase);
    EXPECT_EQ(base->Owner(), player);
    EXPECT_TRUE(base->IsComplete());
    EXPECT_EQ(base->GetTransform().Position(), Vec3(-30, 0, -30));
    EXPECT_EQ(Registered<Building>(), std::vector<Host::Ref<Building>>{base});
    // Registration order: the base, the patches, the geysers, the workers.
    EXPECT_EQ(world->Entities().front(), Host::Ref<Entity>(base));

    const std::vector<Host::Ref<ResourceNode>> patches = Nodes(ResourceType::Minerals);
    // The patches lie on an arc of radius 8.5 around the base, from 155 to 295 degrees in steps of
    // 140 / 7 = 20. For the first, cos 155 = -0.9063 gives x = -30 - 7.704 = -37.704, and sin 155
    // = 0.4226 gives z = -30 + 3.592 = -26.408.
    const float layout[8][2] = {{-37.704f, -26.408f}, {-38.468f, -29.259f}, {-38.210f, -32.200f},
                                {-36.963f, -34.875f}, {-34.875f, -36.963f}, {-32.200f, -38.210f},
                                {-29.259f, -38.468f}, {-26.408f, -37.704f}};
    ASSERT_EQ(patches.size(), 8u);
    for (std::size_t i = 0; i < patches.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectAt(patches[i]->GetTransform().Position(), layout[i][0], layout[i][1]);
        // The frame that builds the match also runs it, so the amount is given a range that allows
        // for one load of 5 rather than an exact value.
        EXPECT_LE(patches[i]->Remaining(), 1500);
        EXPECT_GE(patches[i]->Remaining(), 1500 - 5) << "mining has barely begun";
    }
    const std::vector<Host::Ref<ResourceNode>> geysers = Nodes(ResourceType::Gas);
    ASSERT_EQ(geysers.size(), 2u);
    // The geysers mirror each other across the diagonal: the base position plus (11, -3) and plus
    // (-3, 11).
    ExpectAt(geysers[0]->GetTransform().Position(), -19, -33);
    ExpectAt(geysers[1]->GetTransform().Position(), -33, -19);
    EXPECT_EQ(geysers[0]->Remaining(), 2500);
    EXPECT_EQ(geysers[1]->Remaining(), 2500);

    // Twelve workers over eight patches: 0..7 to patches 0..7, 8..11 to patches 0..3.
    const std::vector<Host::Ref<Worker>> workers = Registered<Worker>();
    ASSERT_EQ(workers.size(), 12u);
    for (std::size_t i = 0; i < workers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(workers[i]->Owner(), player);
        EXPECT_EQ(workers[i]->Def(), defs.Worker);
        EXPECT_EQ(workers[i]->CurrentState(), Worker::State::ToNode);
        EXPECT_EQ(workers[i]->Node(), patches[i % 8]);
    }
    EXPECT_EQ(Registered<Unit>().size(), 12u) << "only workers";

    // With createUi off nothing else is made.
    EXPECT_FALSE(scene.Find("Main Camera"));
    EXPECT_FALSE(scene.Find("Hud"));
}

// Plays the economy through from the starting 50 minerals, which needs workers, paths, patches and
// delivery to work together.
TEST_F(GameBootstrapTest, TheStartingWorkersMine) {
    Start();
    const std::shared_ptr<PlayerState> player = bootstrap->World()->Player();
    // At most 600 steps of 0.05 s, which is 30 s; the loop ends early once the target is met.
    // Going from 50 to 100 takes ten loads of 5.
    for (int i = 0; i < 30 * 20 && player->Minerals() < 100; ++i) {
        scene.Step(Frame);
    }
    EXPECT_GE(player->Minerals(), 100) << "ten loads delivered within 30 s";
    EXPECT_EQ(player->SupplyUsed(), 12);
}

// The arc keeps its ends at 155 and 295 degrees and spreads the patches evenly between them. A
// single patch has no spacing to divide by, so it goes to the middle, (155 + 295) / 2 = 225.
// Counts of 0 and below are treated as one patch.
TEST_F(GameBootstrapTest, PatchCountShapesTheArc) {
    // Hides the fixture's Case inside this test; the rows here carry expected angles instead of an
    // error.
    struct Case {
        int count;
        std::vector<float> angles;  // degrees
    };
    const Case cases[] = {
        {1, {225}}, {0, {225}}, {-3, {225}}, {2, {155, 295}}, {3, {155, 225, 295}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Host::Scene local;
        DefaultDefSet d = DefaultDefs::Create();
        d.Config->mineralPatchCount = c.count;
        // Without workers nothing is mined or moved, and the world holds just the base and the
        // resource nodes.
        d.Race->startingWorkers = 0;
        Host::Ref<GameBootstrap> b = local.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        b->config = d.Config;
        b->createUi = false;
        local.Step(Frame);

        std::vector<Host::Ref<ResourceNode>> patches, geysers;
        for (const auto& e : b->World()->Entities()) {
            if (auto n = e.As<ResourceNode>()) {
                (n->Type() == ResourceType::Minerals ? patches : geysers).push_back(n);
            }
        }
        ASSERT_EQ(patches.size(), c.angles.size());
        for (std::size_t i = 0; i < patches.size(); ++i) {
            // The expected position is itself computed in float from a rounded pi, hence the wider
            // tolerance of 0.001 below.
            const float a = c.angles[i] * 3.14159265f / 180.f;
            ExpectAt(patches[i]->GetTransform().Position(), -30 + 8.5f * std::cos(a),
                     -30 + 8.5f * std::sin(a), 0.001f);
        }
        // The number of patches has no effect on the geysers, not even when it is 0 or negative.
        ASSERT_EQ(geysers.size(), 2u);
        ExpectAt(geysers[0]->GetTransform().Position(), -19, -33);
        ExpectAt(geysers[1]->GetTransform().Position(), -33, -19);
    }
    // A single patch lies at 225 degrees: (-36.01, 0, -36.01).
    EXPECT_NEAR(-30 + 8.5f * std::cos(225 * 3.14159265f / 180.f), -36.01f, 0.001f);
}

// Varies the count, the mining switch, the kind of unit and its supply cost, each against
// otherwise accepted values.
TEST_F(GameBootstrapTest, StartingWorkerOptions) {
    struct Case {
        const char* name;
        int startingWorkers;
        bool autoStartMining;
        bool isWorker;
        int supplyCost;
    };
    const Case cases[] = {
        {"no starting workers", 0, true, true, 1},
        {"mining off", 3, false, true, 1},
        {"plain unit type", 3, true, false, 1},
        {"supply charged as written, beyond the cap", 4, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host::Scene local;
        DefaultDefSet d = DefaultDefs::Create();
        d.Race->startingWorkers = c.startingWorkers;
        d.Config->autoStartMining = c.autoStartMining;
        d.Worker->isWorker = c.isWorker;
        d.Worker->supplyCost = c.supplyCost;
        Host::Ref<GameBootstrap> b = local.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        b->config = d.Config;
        b->autoBuild = false;
        b->createUi = false;
        // Build() is called directly and the scene is not stepped, so the states read below are
        // the ones the build itself leaves behind.
        b->Build();

        std::vector<Host::Ref<Unit>> units;
        for (const auto& e : b->World()->Entities()) {
            if (auto u = e.As<Unit>()) {
                units.push_back(u);
            }
        }
        ASSERT_EQ(units.size(), static_cast<std::size_t>(c.startingWorkers));
        // Supply is charged without regard to the cap: in the last row 4 workers at 5 each use 20
        // of 15, and all four still appear.
        EXPECT_EQ(b->World()->Player()->SupplyUsed(), c.startingWorkers * c.supplyCost);
        EXPECT_EQ(b->World()->Player()->SupplyCap(), 15);
        for (const auto& u : units) {
            // The isWorker flag of the definition decides which class is created. With it off the
            // cast yields nothing, and the mining switch has no worker to act on.
            Host::Ref<Worker> w = u.As<Worker>();
            EXPECT_EQ(static_cast<bool>(w), c.isWorker);
            if (w) {
                EXPECT_EQ(w->CurrentState(),
                          c.autoStartMining ? Worker::State::ToNode : Worker::State::Idle);
            }
        }
    }
}

// Repeats the build's random draws with a second generator to predict where each worker stands.
TEST_F(GameBootstrapTest, EachWorkerIsRequestedWithinJitterOfTheSpawnPoint) {
    bootstrap->autoBuild = false;
    // Both generators get the same seed just before the build, so they yield the same sequence. A
    // further draw during the build, ahead of the workers or between them, would shift every later
    // value and fail the test.
    scene.GetRandom().Seed(1234);
    Host::Random expected(1234);
    bootstrap->Build();

    // No frame has run, so the workers still stand where they were placed, around the point the
    // base reports here.
    const Vec3 spawn = bootstrap->MainBase()->FindSpawnPoint();
    const std::vector<Host::Ref<Worker>> workers = Registered<Worker>();
    ASSERT_EQ(workers.size(), 12u);
    for (const auto& w : workers) {
        // Drawn x first, then z, for each worker in turn.
        const float jx = expected.Range(-0.6f, 0.6f);
        const float jz = expected.Range(-0.6f, 0.6f);
        const Vec3 p = w->GetTransform().Position();
        EXPECT_NEAR(p.x, spawn.x + jx, 0.01f);
        EXPECT_NEAR(p.z, spawn.z + jz, 0.01f);
    }
}

TEST_F(GameBootstrapTest, TheMainBaseIsCompleteWhateverItsBuildTime) {
    // Values that would finish a construction at once, confuse a timer or keep it running for
    // days. The base has to be complete after the first frame in each case and add its supply to
    // the cap.
    for (float buildTime : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN(), 1e6f}) {
        SCOPED_TRACE(buildTime);
        Host::Scene local;
        DefaultDefSet d = DefaultDefs::Create();
        d.MainBase->buildTime = buildTime;
        d.Race->startingWorkers = 0;
        Host::Ref<GameBootstrap> b = local.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        b->config = d.Config;
        local.Step(Frame);
        ASSERT_TRUE(b->MainBase());
        EXPECT_TRUE(b->MainBase()->IsComplete());
        EXPECT_EQ(b->World()->Player()->SupplyCap(), 15);
    }
}

// The interface is switched on here because the camera and the display are meant to outlive the
// match, while everything belonging to the world goes.
TEST_F(GameBootstrapTest, TeardownLeavesNoEntityGroundOrWorld) {
    bootstrap->createUi = true;
    Start();
    // One second of play, so that workers are under way when the match is torn down.
    for (int i = 0; i < 20; ++i) {
        scene.Step(Frame);
    }
    ASSERT_TRUE(bootstrap->World());
    Host::Ref<Host::Object> ground = bootstrap->World()->GetObject().FindChild("Ground");
    // A copy of the list, since the world and its own list are gone by the time the references are
    // checked. A reference tests false once its target has been destroyed.
    std::vector<Host::Ref<Entity>> entities = bootstrap->World()->Entities();
    ASSERT_FALSE(entities.empty());

    scene.Destroy(bootstrap->GetObject());
    // Destroy() marks the object; the step carries the removal out, so the checks come after it.
    scene.Step(Frame);
    EXPECT_FALSE(bootstrap);
    EXPECT_FALSE(GameWorld::Current());
    EXPECT_FALSE(ground);
    for (const auto& e : entities) {
        EXPECT_FALSE(e);
    }
    // Searches the whole scene, which also finds an entity that was missing from the world's list.
    EXPECT_EQ(CountInScene<Entity>(), 0);
    EXPECT_EQ(CountInScene<GameWorld>(), 0);
    EXPECT_FALSE(scene.Find("Ground"));
    EXPECT_FALSE(scene.Find("GameWorld"));
    // Only the camera and the display stay.
    EXPECT_EQ(Testing::NonInterfaceObjects(scene), std::vector<std::string>{});
    EXPECT_TRUE(scene.Find("Main Camera"));
    EXPECT_TRUE(scene.Find("Hud"));
    scene.Step(Frame);  // and nothing is left running
}

TEST_F(GameBootstrapTest, DestroyingBeforeAnythingWasBuiltDoesNothing) {
    bootstrap->autoBuild = false;
    // An unrelated object that has to survive, showing that teardown without a world removes
    // nothing but the start-up object.
    Host::Ref<Host::Object> bystander = scene.CreateObject("Bystander");
    Start();
    Host::LogCapture log;
    scene.Destroy(bootstrap->GetObject());
    scene.Step(Frame);
    EXPECT_FALSE(bootstrap);
    EXPECT_TRUE(bystander);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(GameWorld::Current());
}
