/*
 * Checks the placement of a new building from opening the ghost to confirming or cancelling it.
 * Beginning puts a ghost at the camera focus, each pointer update moves it and judges the site,
 * and confirming hands that last site to a selected worker or returns the reason for refusal.
 * Sites are read back from the ghost's position and verdicts from its material. Destroyed objects
 * stay in the scene until the frame ends, so tests step before they count ghosts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/BuildingDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Worker.h"
#include "host/core/Assets.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"
#include "input/BuildPlacer.h"
#include "input/RtsCamera.h"
#include "support/PlayFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

// Used as keys to the world's shared materials. The tests compare the material itself, so a
// slightly different colour here would name another one.
constexpr Rgba Green{0.25f, 0.9f, 0.35f, 1.f};
constexpr Rgba Red{0.95f, 0.25f, 0.25f, 1.f};
// Lies on the half-unit grid, so snapping the opening site leaves it unchanged.
const Vec3 CameraFocus{-30.f, 0.f, -30.f};

// Allows for rounding where the ghost's centre is found by adding half a height.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The match as the wiring leaves it: a main camera with its rig focused on the base position,
// and the placer on an object of its own, initialised with both.
class BuildPlacerTest : public Rts::Testing::PlayFixture {
protected:
    BuildPlacerTest() {
        Host::Ref<Host::Object> camera = scene.CreateObject("Main Camera");
        camera->SetTag(std::string(Host::Camera::MainCameraTag));
        camera->AddComponent<Host::Camera>();
        rig = camera->AddComponent<RtsCamera>();
        // The focus set here is where Begin opens the ghost, so the rig has to be initialised
        // before a test begins a placement.
        rig->Init(world->MapBounds(), CameraFocus);
        placer = scene.CreateObject("Bootstrap")->AddComponent<BuildPlacer>();
        placer->Init(world, rig);
    }

    // Live ghosts (not on their way out), after the frame's destructions when stepped.
    int Ghosts() const {
        int n = 0;
        for (const auto& o : scene.Objects()) {
            // Adds one for each match, the condition counting as 0 or 1. A ghost marked for
            // destruction is left out although it is still listed.
            n += o->Name() == "BuildGhost" && !o->DestroyRequested();
        }
        return n;
    }
    Host::Ref<Host::Object> Ghost() const { return placer->GetObject().FindChild("BuildGhost"); }
    // Call this and the material getter only while a ghost exists, as the result of the search is
    // used unchecked.
    Vec3 GhostPosition() const { return Ghost()->GetTransform().Position(); }
    Host::Ref<Host::Material> GhostMaterial() const {
        return Ghost()->GetComponent<Host::MeshRenderer>()->SharedMaterial();
    }
    // Returns the first building in the world's order, or an empty reference if there is none. It
    // identifies the new building only in a test that has placed no other.
    Host::Ref<Building> FirstBuilding() const {
        for (const Host::Ref<Entity>& e : world->Entities()) {
            if (auto b = e.As<Building>()) {
                return b;
            }
        }
        return {};
    }
    // The site the ghost stands on: its bottom face's centre.
    Vec3 Site() const { return GhostPosition() - Vec3(0.f, placer->Def()->size.y * 0.5f, 0.f); }

    Host::Ref<RtsCamera> rig;
    Host::Ref<BuildPlacer> placer;
};

}  // namespace

TEST_F(BuildPlacerTest, IdleUntilBegunAndEveryCallHarmless) {
    EXPECT_FALSE(placer->Active());
    EXPECT_FALSE(placer->Def());
    EXPECT_FALSE(placer->IsValid());
    EXPECT_EQ(placer->Error(), std::nullopt);

    placer->UpdatePointer({5.f, 0.f, 5.f});
    EXPECT_EQ(placer->Confirm(), std::nullopt);
    // An idle confirmation returns the same empty result as an accepted one, so the caller can
    // post it unasked. Active tells the two apart.
    world->Post(placer->Confirm());
    placer->Cancel();
    Step();
    EXPECT_FALSE(placer->Active());
    EXPECT_FALSE(placer->IsValid()) << "an update while idle judges nothing";
    EXPECT_TRUE(messages.empty()) << "an idle confirmation posts nothing";
    EXPECT_EQ(Ghosts(), 0);
}

TEST_F(BuildPlacerTest, BeginOpensAGreenGhostAtTheCameraFocus) {
    // Counted before the first ghost, so that the material made for it shows up in the comparison
    // at the end.
    const std::size_t assets = Host::Assets::Count();
    placer->Begin(defs.Barracks);
    EXPECT_TRUE(placer->Active());
    EXPECT_EQ(placer->Def(), defs.Barracks);
    EXPECT_TRUE(placer->IsValid());
    EXPECT_EQ(placer->Error(), std::nullopt);

    Host::Ref<Host::Object> ghost = Ghost();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(Ghosts(), 1);
    // The cube's origin is its centre, so it stands half the Barracks' height above the ground.
    ExpectNear(GhostPosition(), CameraFocus + Vec3(0.f, 1.1f, 0.f));
    EXPECT_EQ(ghost->GetTransform().LocalScale(), defs.Barracks->size);
    auto renderer = ghost->GetComponent<Host::MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->Mesh(), Host::PrimitiveKind::Cube);
    EXPECT_FALSE(renderer->CastShadows());
    EXPECT_EQ(renderer->SharedMaterial(), world->GetMaterial(Green));
    // Removing the collider takes until the end of the frame, so until then it has to be switched
    // off. After the step it must be gone altogether.
    auto collider = ghost->GetComponent<Host::Collider>();
    EXPECT_TRUE(!collider || !collider->IsEnabled()) << "never catches a ray, even this frame";
    Step();
    EXPECT_FALSE(ghost->GetComponent<Host::Collider>());

    // The pointer moves it from there.
    placer->UpdatePointer({10.2f, 0.f, 4.9f});
    ExpectNear(Site(), {10.f, 0.f, 5.f});
    EXPECT_EQ(Host::Assets::Count(), assets + 1) << "one shared green, nothing per ghost";
}

TEST_F(BuildPlacerTest, SitesSnapToTheHalfUnitGridWithTiesToWholeNumbers) {
    struct Case {
        Vec3 ground, site;
    };
    // Doubling, rounding with ties to even and halving gives these sites: 1.3 goes to 2.6, 3 and
    // 1.5, while 0.25 goes to 0.5, 0 and 0, and 0.75 to 1.5, 2 and 1. The pointer's height is
    // dropped, so y is 0 even for 7 or -2.
    const Case cases[] = {
        {{1.3f, 0.4f, -2.8f}, {1.5f, 0.f, -3.f}},    {{0.25f, 0.f, 0.75f}, {0.f, 0.f, 1.f}},
        {{1.25f, 0.f, -0.75f}, {1.f, 0.f, -1.f}},    {{2.75f, 7.f, -1.75f}, {3.f, 0.f, -2.f}},
        {{0.74f, 0.f, 0.76f}, {0.5f, 0.f, 1.f}},     {{-0.25f, 0.f, 0.24f}, {0.f, 0.f, 0.f}},
        {{-10.1f, -2.f, 19.9f}, {-10.f, 0.f, 20.f}}, {{3.5f, 0.f, -3.5f}, {3.5f, 0.f, -3.5f}},
    };
    placer->Begin(defs.SupplyTower);
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::ToString(c.ground));
        placer->UpdatePointer(c.ground);
        EXPECT_EQ(Site(), c.site);
        EXPECT_TRUE(placer->IsValid());
    }
}

TEST_F(BuildPlacerTest, TheBoxStandsOnTheSiteAndTurnsRedWhereTheRuleRefuses) {
    auto box = std::make_shared<BuildingDef>(*defs.SupplyTower);
    // A height of 2 puts the ghost's centre at y 1, and a width of 3 reaches 1.5 to either side.
    box->size = {3.f, 2.f, 3.f};
    PlaceBuilding(defs.Barracks, {10.f, 0.f, 10.f});
    placer->Begin(box);
    placer->UpdatePointer({0.f, 0.f, 0.f});
    ExpectNear(GhostPosition(), {0.f, 1.f, 0.f});
    EXPECT_EQ(GhostMaterial(), world->GetMaterial(Green));

    struct Case {
        Vec3 ground;
        std::optional<std::string_view> error;
    };
    // The first site is taken by the Barracks, and at x 59 the box reaches 60.5. The valid site
    // comes last to show that the ghost turns green again after a refusal.
    const Case cases[] = {
        {{10.f, 0.f, 10.f}, "Can't build here"},
        {{59.f, 0.f, 0.f}, "Outside the map"},
        {{-20.f, 0.f, 20.f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::ToString(c.ground));
        placer->UpdatePointer(c.ground);
        EXPECT_EQ(placer->Error(), c.error);
        EXPECT_EQ(placer->IsValid(), !c.error);
        EXPECT_EQ(GhostMaterial(), world->GetMaterial(c.error ? Red : Green));
        ExpectNear(GhostPosition(), c.ground + Vec3(0.f, 1.f, 0.f));
    }
}

TEST_F(BuildPlacerTest, RefinerySnapsOntoAFreeGeyserStrictlyWithinFourUnits) {
    Host::Ref<ResourceNode> geyser = AddNode(ResourceType::Gas, {20.f, 0.f, 20.f}, 2500);
    const float half = defs.Refinery->size.y * 0.5f;
    placer->Begin(defs.Refinery);

    // 3.9 units away is still inside the range, and the site becomes the geyser's own position
    // rather than a grid point near the pointer.
    placer->UpdatePointer({23.9f, 0.f, 20.f});
    EXPECT_EQ(Site(), geyser->GetTransform().Position());
    EXPECT_TRUE(placer->IsValid());
    EXPECT_EQ(GhostMaterial(), world->GetMaterial(Green));

    struct Case {
        const char* name;
        Vec3 ground;
    };
    // A distance of exactly 4 no longer snaps. Without a geyser the Refinery keeps the raw pointer
    // position, including its height of 0.2, where other buildings would go to the grid and to y
    // 0.
    const Case misses[] = {
        {"exactly 4 away", {24.f, 0.f, 20.f}},
        {"far off, neither snapped nor lowered", {5.3f, 0.2f, -7.7f}},
    };
    for (const Case& c : misses) {
        SCOPED_TRACE(c.name);
        placer->UpdatePointer(c.ground);
        ExpectNear(GhostPosition(), c.ground + Vec3(0.f, half, 0.f));
        EXPECT_FALSE(placer->IsValid());
        EXPECT_EQ(placer->Error(), "Must be built on a gas geyser");
        EXPECT_EQ(GhostMaterial(), world->GetMaterial(Red));
    }
}

TEST_F(BuildPlacerTest, RefineryPassesOverCoveredAndEmptyGeysers) {
    Host::Ref<ResourceNode> covered = AddNode(ResourceType::Gas, {20.f, 0.f, 20.f}, 2500);
    Host::Ref<ResourceNode> empty = AddNode(ResourceType::Gas, {-20.f, 0.f, 20.f}, 0);
    Host::Ref<ResourceNode> farther = AddNode(ResourceType::Gas, {23.f, 0.f, 20.f}, 2500);
    PlaceBuilding(defs.Refinery, {20.f, 0.f, 20.f}, true, nullptr, covered);
    ASSERT_TRUE(covered->Covered());
    placer->Begin(defs.Refinery);

    // The covered geyser is 0.5 away and the free one 2.5. Covered ones have to be sorted out
    // before the nearest is picked, or the free one would never be found.
    placer->UpdatePointer({20.5f, 0.f, 20.f});
    EXPECT_EQ(Site(), farther->GetTransform().Position()) << "the free one, though farther";
    EXPECT_TRUE(placer->IsValid());

    // About 0.56 from the empty geyser and far from the others. The site stays where the pointer
    // is, at z 20.25, so nothing was snapped to.
    placer->UpdatePointer({-20.5f, 0.f, 20.25f});
    ExpectNear(Site(), {-20.5f, 0.f, 20.25f});
    EXPECT_EQ(placer->Error(), "Must be built on a gas geyser");
}

TEST_F(BuildPlacerTest, BeginAgainLeavesOnlyTheNewGhostAtTheFocus) {
    placer->Begin(defs.Barracks);
    // Moves the first ghost off the focus, so that the last check shows the second one starting
    // there afresh.
    placer->UpdatePointer({5.f, 0.f, 5.f});
    placer->Begin(defs.SupplyTower);
    // The replaced ghost disappears with this step. Until then a search by name could still meet
    // it.
    Step();
    EXPECT_EQ(Ghosts(), 1);
    EXPECT_EQ(placer->Def(), defs.SupplyTower);
    EXPECT_EQ(Ghost()->GetTransform().LocalScale(), defs.SupplyTower->size);
    ExpectNear(Site(), CameraFocus);
}

TEST_F(BuildPlacerTest, RefusedConfirmationKeepsTheGhostUp) {
    placer->Begin(defs.SupplyTower);
    placer->UpdatePointer({4.f, 0.f, 4.f});
    // No worker is selected yet, so the confirmation is refused on a valid site too, and the
    // placement goes on.
    EXPECT_EQ(placer->Confirm(), "Select a worker first");
    EXPECT_TRUE(placer->Active());
    Step();
    EXPECT_EQ(Ghosts(), 1);
    ExpectNear(Site(), {4.f, 0.f, 4.f});

    // With a worker and the cost covered, a red site answers the rule's own message.
    Host::Ref<Worker> worker = SpawnWorker({0.f, 0.f, 0.f});
    world->Selection().Set({worker});
    PlaceBuilding(defs.Barracks, {10.f, 0.f, 10.f});
    // The verdict belongs to the last pointer update, so the pointer has to be set after the
    // Barracks is in place.
    placer->UpdatePointer({10.f, 0.f, 10.f});
    ASSERT_FALSE(placer->IsValid());
    const int minerals = player->Minerals();
    EXPECT_EQ(placer->Confirm(), std::optional<std::string>(*placer->Error()));
    // A refusal must leave no trace: nothing is paid and the worker gets no order.
    EXPECT_EQ(player->Minerals(), minerals);
    EXPECT_EQ(worker->CurrentState(), Worker::State::Idle);
    EXPECT_TRUE(placer->Active());
    Step();
    EXPECT_EQ(Ghosts(), 1);
}

TEST_F(BuildPlacerTest, AcceptedConfirmationBuildsAtTheLastSiteAndEndsThePlacement) {
    Host::Ref<Worker> worker = SpawnWorker({0.f, 0.f, 0.f});
    world->Selection().Set({worker});
    Step();
    const int minerals = player->Minerals();
    placer->Begin(defs.SupplyTower);
    // Snaps to 5.5 and -3, the position the finished order is checked against below.
    placer->UpdatePointer({5.6f, 0.f, -3.1f});
    EXPECT_EQ(placer->Confirm(), std::nullopt);
    EXPECT_FALSE(placer->Active());
    EXPECT_FALSE(placer->Def());
    // The price is taken on acceptance, while the worker is still on its way and no building
    // exists.
    EXPECT_EQ(player->Minerals(), minerals - defs.SupplyTower->mineralCost);
    EXPECT_EQ(worker->CurrentState(), Worker::State::ToBuild);
    Step();
    EXPECT_EQ(Ghosts(), 0);

    // The building appears only once the worker has reached the site, hence the wait of up to 20
    // s.
    ASSERT_TRUE(RunUntil([&] { return FirstBuilding().Present(); }, 20.f));
    EXPECT_EQ(FirstBuilding()->GetTransform().Position(), Vec3(5.5f, 0.f, -3.f));
}

TEST_F(BuildPlacerTest, AcceptedRefineryCoversTheSnappedGeyser) {
    Host::Ref<ResourceNode> geyser = AddNode(ResourceType::Gas, {8.f, 0.f, 8.f}, 2500);
    Host::Ref<Worker> worker = SpawnWorker({0.f, 0.f, 0.f});
    world->Selection().Set({worker});
    Step();
    placer->Begin(defs.Refinery);
    // 2 and 1 units off on the two axes, about 2.24 in all, so the site snaps to the geyser.
    placer->UpdatePointer({6.f, 0.f, 7.f});
    EXPECT_EQ(placer->Confirm(), std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return geyser->Covered(); }, 20.f));
    // The refinery stands on the geyser itself, not where the pointer was.
    EXPECT_EQ(geyser->Refinery()->GetTransform().Position(), geyser->GetTransform().Position());
}

TEST_F(BuildPlacerTest, CancelRemovesTheGhostAndKeepsTheLastVerdict) {
    PlaceBuilding(defs.Barracks, {10.f, 0.f, 10.f});
    placer->Begin(defs.SupplyTower);
    // A refused site, so that there is an error for the cancellation to leave behind.
    placer->UpdatePointer({10.f, 0.f, 10.f});
    const int minerals = player->Minerals();
    placer->Cancel();
    EXPECT_FALSE(placer->Active());
    EXPECT_FALSE(placer->Def());
    EXPECT_FALSE(placer->IsValid());
    // Cancelling clears the definition but not the verdict, so a caller has to ask Active before
    // taking the error as current.
    EXPECT_EQ(placer->Error(), "Can't build here");
    // A second call with no ghost left must change nothing.
    placer->Cancel();
    Step();
    EXPECT_EQ(Ghosts(), 0);
    EXPECT_FALSE(scene.Find("BuildGhost"));
    EXPECT_EQ(player->Minerals(), minerals);
}
