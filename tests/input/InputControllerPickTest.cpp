// Picking, box selection and right-button orders over a whole match, through the mouse: the
// nearest collider under the pointer, the units' screen-distance fallback, the box's edges, and
// what a right click on each kind of entity orders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/BuildingDef.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/Physics.h"
#include "hud/Hud.h"
#include "input/InputController.h"
#include "input/RtsCamera.h"
#include "support/InputMatch.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

// Open ground right of the main base, in view and away from every entity of the match.
constexpr Vec3 Open{-16.f, 0.f, -20.f};

class InputControllerPickTest : public ::testing::Test {
protected:
    InputControllerPickTest() : match(InputMatch::Options{.autoStartMining = false}) {}

    Host::Ref<Unit> Soldier(Vec3 at, std::shared_ptr<PlayerState> owner = nullptr) {
        Host::Ref<Unit> unit = Unit::Spawn(match.defs.Soldier, owner ? owner : match.Player(), at);
        EXPECT_TRUE(unit);
        return unit;
    }
    Host::Ref<Rts::Worker> SpawnWorker(Vec3 at) {
        return Unit::Spawn(match.defs.Worker, match.Player(), at).As<Rts::Worker>();
    }
    // The entities of the match whose colliders the ray through a screen point meets.
    std::vector<Host::Ref<Entity>> EntitiesUnder(Vec2 screen) {
        std::vector<Host::Ref<Entity>> out;
        for (const Host::RaycastHit& hit :
             Host::Physics::RaycastAll(match.scene, match.Cam().ScreenPointToRay(screen), 500.f)) {
            if (Host::Ref<Entity> e = hit.collider->GetObject().GetComponentInParent<Entity>()) {
                out.push_back(e);
            }
        }
        return out;
    }
    // Selects by clicking (or tapping) at a screen point; answers the selection.
    std::vector<Host::Ref<Entity>> ClickAt(Vec2 at) {
        match.Selection().Set(nullptr);
        match.Click(at);
        return match.Selected();
    }

    InputMatch match;
};

}  // namespace

// --- The collider under the pointer --------------------------------------------------------

// A mineral patch in front of a barracks, both under the pointer: the nearer one is picked
// whichever was registered first.
TEST_F(InputControllerPickTest, OfTwoCollidersUnderThePointerTheNearerIsPicked) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near registered first" : "far registered first");
        const Vec3 patchAt = nearFirst ? Open : Open + Vec3(10.f, 0.f, 0.f);
        // The barracks' front face just behind the patch's back face.
        const Vec3 barracksAt = patchAt + Vec3(0.f, 0.f, 0.7f + 0.05f + 1.6f);
        Host::Ref<ResourceNode> patch;
        Host::Ref<Building> barracks;
        if (nearFirst) {
            patch = ResourceNode::Create(ResourceType::Minerals, patchAt, 100);
            barracks =
                Building::Place(match.defs.Barracks, match.Player(), barracksAt, nullptr, true);
        } else {
            barracks =
                Building::Place(match.defs.Barracks, match.Player(), barracksAt, nullptr, true);
            patch = ResourceNode::Create(ResourceType::Minerals, patchAt, 100);
        }
        match.Step();
        const Vec2 pointer = match.ScreenOf(patchAt + Vec3(0.f, 0.9f, 0.f));
        const std::vector<Host::Ref<Entity>> under = EntitiesUnder(pointer);
        ASSERT_EQ(under.size(), 2u);
        ASSERT_EQ(under[0], Host::Ref<Entity>(patch));
        ASSERT_EQ(under[1], Host::Ref<Entity>(barracks));

        const std::vector<Host::Ref<Entity>> picked = ClickAt(pointer);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0], Host::Ref<Entity>(patch));
    }
}

TEST_F(InputControllerPickTest, AClickOnAnotherOwnersUnitSelectsItAlone) {
    const auto rival = std::make_shared<PlayerState>(match.defs.Race);
    const Host::Ref<Unit> enemy = Soldier(Open, rival);
    match.Step();
    const std::vector<Host::Ref<Entity>> picked = ClickAt(match.ScreenOf(*enemy, 0.6f));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], Host::Ref<Entity>(enemy));
}

// --- The units' screen-distance fallback ---------------------------------------------------

// The pointer `offset` pixels right of a unit's marker (0.6 above its feet), where the ray meets
// only the ground: picked strictly within the mouse's 24 pixels.
TEST_F(InputControllerPickTest, AUnitIsPickedByItsMarkerStrictlyWithin24Pixels) {
    const Host::Ref<Unit> unit = Soldier(Open);
    match.Step(2);
    const Vec2 marker = match.ScreenOf(*unit, 0.6f);
    ASSERT_EQ((marker.x + 24.f) - marker.x, 24.f) << "the offsets must be exact";
    struct Case {
        float offset;
        bool picked;
    };
    for (const Case c :
         {Case{20.f, true}, Case{23.9f, true}, Case{24.f, false}, Case{30.f, false}}) {
        SCOPED_TRACE(c.offset);
        const Vec2 pointer = marker + Vec2(c.offset, 0.f);
        ASSERT_TRUE(EntitiesUnder(pointer).empty()) << "the ray must meet the ground only";
        const std::vector<Host::Ref<Entity>> picked = ClickAt(pointer);
        if (c.picked) {
            ASSERT_EQ(picked.size(), 1u);
            EXPECT_EQ(picked[0], Host::Ref<Entity>(unit));
        } else {
            EXPECT_TRUE(picked.empty());
        }
    }
}

TEST_F(InputControllerPickTest, OfUnitsEquallyNearOnTheScreenTheFirstRegisteredIsPicked) {
    // Both stand on the same point until the crowd first moves them: the pick comes before.
    const Host::Ref<Unit> first = Soldier(Open);
    const Host::Ref<Unit> second = Soldier(Open);
    ASSERT_EQ(first->GetTransform().Position(), second->GetTransform().Position());
    const Vec2 pointer = match.ScreenOf(*first, 0.6f) + Vec2(20.f, 0.f);
    ASSERT_TRUE(EntitiesUnder(pointer).empty());
    const std::vector<Host::Ref<Entity>> picked = ClickAt(pointer);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], Host::Ref<Entity>(first));
}

TEST_F(InputControllerPickTest, AUnitBehindTheCameraIsNeverPicked) {
    // Zoomed in, the camera stands 6.9 behind the focus and 9.8 above it: a unit far enough
    // behind is behind the camera, and its projection falls mirrored on the screen.
    match.Rig().ZoomBy(0.1f);
    match.Step();
    const Vec3 camera = match.Cam().GetTransform().Position();
    const Host::Ref<Unit> behind = Soldier({camera.x, 0.f, camera.z - 14.f});
    match.Step(2);
    const Vec3 projected =
        match.Cam().WorldToScreenPoint(behind->GetTransform().Position() + Vec3(0.f, 0.6f, 0.f));
    ASSERT_LT(projected.z, 0.f);
    const Vec2 pointer{projected.x, projected.y};
    ASSERT_TRUE(EntitiesUnder(pointer).empty());
    EXPECT_TRUE(ClickAt(pointer).empty());
}

// --- Box selection -------------------------------------------------------------------------

TEST_F(InputControllerPickTest, ABoxTakesOnlyThePlayersUnitsInRegistrationOrder) {
    const auto rival = std::make_shared<PlayerState>(match.defs.Race);
    const Host::Ref<Unit> mine1 = Soldier(Open + Vec3(2.f, 0.f, 0.f));
    const Host::Ref<Unit> enemy = Soldier(Open + Vec3(0.f, 0.f, 2.f), rival);
    const Host::Ref<Rts::Worker> mine2 = SpawnWorker(Open + Vec3(-2.f, 0.f, 0.f));
    const Host::Ref<Building> tower = Building::Place(match.defs.SupplyTower, match.Player(),
                                                      Open + Vec3(0.f, 0.f, 5.f), nullptr, true);
    const Host::Ref<ResourceNode> patch =
        ResourceNode::Create(ResourceType::Minerals, Open + Vec3(3.f, 0.f, -3.f), 100);
    match.Step(2);
    const Vec2 low = match.ScreenOf(Open + Vec3(-6.f, 0.f, -6.f));
    const Vec2 high = match.ScreenOf(Open + Vec3(6.f, 3.f, 8.f));
    match.Drag(high, low);
    const std::vector<Host::Ref<Entity>> selected = match.Selected();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], Host::Ref<Entity>(mine1));
    EXPECT_EQ(selected[1], Host::Ref<Entity>(mine2));

    // A box with no unit of the player's in it clears the selection.
    const Vec2 from = match.ScreenOf(Open + Vec3(8.f, 0.f, -8.f));
    ASSERT_FALSE(match.Display().IsOverUI(from));
    match.Drag(from, match.ScreenOf(Open + Vec3(12.f, 0.f, -4.f)));
    EXPECT_TRUE(match.Selected().empty());
}

// The marker (0.5 above the feet) exactly on one edge of the dragged box: the left and bottom
// edges belong to the box, the right and top ones do not.
TEST_F(InputControllerPickTest, ABoxHoldsItsLeftAndBottomEdgesButNotItsRightAndTop) {
    const Host::Ref<Unit> unit = Soldier(Open);
    match.Step(2);
    const Vec2 m = match.ScreenOf(*unit, 0.5f);
    struct Case {
        const char* edge;
        Vec2 from, to;
        bool selected;
    };
    const Case cases[] = {
        {"left", m + Vec2(0.f, -20.f), m + Vec2(40.f, 20.f), true},
        {"bottom", m + Vec2(-20.f, 0.f), m + Vec2(20.f, 40.f), true},
        {"right", m + Vec2(-40.f, -20.f), m + Vec2(0.f, 20.f), false},
        {"top", m + Vec2(-20.f, -40.f), m + Vec2(20.f, 0.f), false},
        {"right, dragged from it", m + Vec2(0.f, 20.f), m + Vec2(-40.f, -20.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        match.Selection().Set(nullptr);
        match.Drag(c.from, c.to);
        ASSERT_EQ(match.Selected().size(), c.selected ? 1u : 0u);
    }
}

// --- Right-button orders -------------------------------------------------------------------

class InputControllerOrderTest : public InputControllerPickTest {
protected:
    InputControllerOrderTest() {
        match.Player()->SetResources(1000, 1000);
        worker = SpawnWorker(Open);
        soldier = Soldier(Open + Vec3(1.5f, 0.f, 0.f));
        match.Step(2);
        match.Selection().Set({Host::Ref<Entity>(worker), Host::Ref<Entity>(soldier)});
    }
    Host::Ref<ResourceNode> Geyser() const { return match.Nodes(ResourceType::Gas)[0]; }

    Host::Ref<Rts::Worker> worker;
    Host::Ref<Unit> soldier;
};

TEST_F(InputControllerOrderTest, ARefineryUnderConstructionAnswersWithItsMessage) {
    const Host::Ref<ResourceNode> geyser = Geyser();
    const Host::Ref<Building> refinery = Building::Place(
        match.defs.Refinery, match.Player(), geyser->GetTransform().Position(), geyser, false);
    match.Step();
    match.RightClick(match.ScreenOf(*refinery, 0.2f));
    ASSERT_EQ(match.messages.size(), 1u);
    EXPECT_EQ(match.messages[0], "Refinery is still under construction");
    EXPECT_EQ(worker->CurrentState(), Rts::Worker::State::Idle);
}

TEST_F(InputControllerOrderTest, ACompleteRefinerySendsWorkersForGasAndOtherUnitsNextToIt) {
    const Host::Ref<ResourceNode> geyser = Geyser();
    const Host::Ref<Building> refinery = Building::Place(
        match.defs.Refinery, match.Player(), geyser->GetTransform().Position(), geyser, true);
    match.Step();
    match.RightClick(match.ScreenOf(*refinery, 1.f));
    EXPECT_TRUE(match.messages.empty());
    EXPECT_EQ(worker->CurrentState(), Rts::Worker::State::ToNode);
    EXPECT_EQ(worker->Node(), geyser);
    EXPECT_LT(InputMatch::GroundDistance(InputMatch::Destination(soldier),
                                         geyser->GetTransform().Position()),
              4.f);
}

TEST_F(InputControllerOrderTest, AMineralPatchSendsTheWorkersToMine) {
    const Host::Ref<ResourceNode> patch = match.Nodes(ResourceType::Minerals)[0];
    match.RightClick(match.ScreenOf(*patch, 0.5f));
    EXPECT_EQ(worker->CurrentState(), Rts::Worker::State::ToNode);
    EXPECT_EQ(worker->Node(), patch);
}

// On a unit or a building that is no gather target the order is a move to the ground point
// under the pointer.
TEST_F(InputControllerOrderTest, AUnitOrAnotherBuildingUnderThePointerMovesTheSelection) {
    const Host::Ref<Unit> other = Soldier(Open + Vec3(8.f, 0.f, 6.f));
    const Host::Ref<Building> barracks = Building::Place(
        match.defs.Barracks, match.Player(), Open + Vec3(-6.f, 0.f, 10.f), nullptr, true);
    match.Step(2);
    for (const Vec2 pointer : {match.ScreenOf(*other, 0.6f), match.ScreenOf(*barracks, 1.f)}) {
        const Vec3 ground = match.GroundUnder(pointer);
        match.RightClick(pointer);
        EXPECT_TRUE(match.messages.empty());
        EXPECT_EQ(worker->CurrentState(), Rts::Worker::State::Idle);
        EXPECT_LT(InputMatch::GroundDistance(InputMatch::Destination(worker), ground), 2.f);
        EXPECT_LT(InputMatch::GroundDistance(InputMatch::Destination(soldier), ground), 2.f);
    }
}

TEST_F(InputControllerOrderTest, AboveTheHorizonNothingIsOrdered) {
    match.Rig().pitch = 10.f;
    match.Step();
    const Vec2 sky{960.f, 1000.f};
    Vec3 ground{0.f};
    ASSERT_FALSE(match.Rig().ScreenToGround(sky, ground));
    match.RightClick(sky);
    EXPECT_TRUE(match.messages.empty());
    EXPECT_FALSE(worker->GetComponent<Host::NavMeshAgent>()->HasPath());
    EXPECT_FALSE(soldier->GetComponent<Host::NavMeshAgent>()->HasPath());
}
