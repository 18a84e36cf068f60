/*
 * Checks what the heads-up display shows and does by driving it through a fixture. A test changes
 * the player's resources, the selection or the placement, then forces a refresh or steps the
 * scene, and reads the texts, colours and buttons back. Click tests go on to look at the
 * production queue, the placement or the posted messages. Order matters: apart from the message
 * line, the display shows the state as of its last refresh, so a change has to come before the
 * refresh and the reading after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "host/core/Scene.h"
#include "orders/GameCommands.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using VellmoorApp::Rts::Testing::HudFixture;

namespace {

// Button colours for a command the player can pay for and one he can't. Tests compare them
// exactly, so they have to equal the values the display uses.
constexpr Rgba Bright{0.2f, 0.35f, 0.55f, 0.95f};
constexpr Rgba Dim{0.25f, 0.25f, 0.28f, 0.95f};

class HudRefreshTest : public HudFixture {
protected:
    // The display is made here, so a test body starts with it in place and only has to add
    // entities and resources.
    HudRefreshTest() { MakeHud(); }

    // Replaces the selection and refreshes at once, so that texts and buttons can be read on the
    // next line without waiting for the timed refresh.
    void Select(std::initializer_list<Host::Ref<Entity>> entities) {
        world->Selection().Set(entities);
        Refresh();
    }
    // Reaches absolute values through relative calls: what is in use is released first, and the
    // cap moves by the difference, which may be negative. Going from a cap of 15 to 1 adds -14.
    // Use may exceed the cap, as the 16/15 case needs.
    void SetSupply(int used, int cap) {
        player->ReleaseSupply(player->SupplyUsed());
        player->UseSupply(used);
        player->AddSupplyCap(cap - player->SupplyCap());
    }
    // A building type that trains `unit` (a new type of 8 s unless given).
    std::shared_ptr<BuildingDef> Producer(int types = 1) {
        // Works on a copy, so clearing the list leaves the shared Barracks definition as it was
        // for tests that use both.
        auto def = std::make_shared<BuildingDef>(*defs.Barracks);
        def->produces.clear();
        for (int i = 0; i < types; ++i) {
            auto u = std::make_shared<UnitDef>(*defs.Soldier);
            u->displayName = "Type" + std::to_string(i);
            // With 8 s, progress after 1 s and 3 s is 12.5 and 37.5 percent, both exact in binary,
            // so the rounding tests hit true ties.
            u->buildTime = 8.f;
            def->produces.push_back(u);
        }
        return def;
    }
    float Now() const { return scene.GetTime().UnscaledTime(); }
};

}  // namespace

TEST_F(HudRefreshTest, ResourceLineColoursTheSupplyAtTheCap) {
    struct Case {
        int used, cap;
        const char* color;
    };
    // The colour changes on reaching the cap, not on passing it: 15/15 is already red.
    const Case cases[] = {{12, 15, "#ffffff"}, {15, 15, "#ff7070"}, {16, 15, "#ff7070"}};
    for (const Case& c : cases) {
        player->SetResources(50, 0);
        SetSupply(c.used, c.cap);
        Refresh();
        EXPECT_EQ(TextOf({"TopBar", "Resources"}),
                  "Minerals 50     Gas 0     Supply <color=" + std::string(c.color) + ">" +
                      std::to_string(c.used) + "/" + std::to_string(c.cap) + "</color>");
    }
}

TEST_F(HudRefreshTest, RefreshesEveryTenthOfASecondAlsoAtTimeScaleZero) {
    player->SetResources(50, 0);
    UiStep();  // the first frame refreshes
    // Searching backwards from position 0 makes this a prefix test. The space after the number
    // keeps "Minerals 500" from passing as 50.
    EXPECT_EQ(TextOf({"TopBar", "Resources"}).rfind("Minerals 50 ", 0), 0u);
    // Scaled time stands still from here on, so a later refresh can come only from the unscaled
    // clock.
    scene.GetTime().SetTimeScale(0.f);
    player->SetResources(60, 0);
    scene.Step(0.06f);
    EXPECT_EQ(TextOf({"TopBar", "Resources"}).rfind("Minerals 50 ", 0), 0u);
    scene.Step(0.06f);  // 0.12 s since the last refresh: the countdown is set anew, not added to
    EXPECT_EQ(TextOf({"TopBar", "Resources"}).rfind("Minerals 60 ", 0), 0u);
    player->SetResources(70, 0);
    // Counted from the refresh at 0.12 s, this is half the interval and must still show the old
    // 60; the next step completes the tenth of a second.
    scene.Step(0.05f);
    EXPECT_EQ(TextOf({"TopBar", "Resources"}).rfind("Minerals 60 ", 0), 0u);
    scene.Step(0.05f);
    EXPECT_EQ(TextOf({"TopBar", "Resources"}).rfind("Minerals 70 ", 0), 0u);
}

TEST_F(HudRefreshTest, MessagesShowAtOnceAndExpireOnTheUnscaledClock) {
    for (const float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        scene.GetTime().SetTimeScale(timeScale);
        world->Post("First");
        // Read without a refresh in between: posting writes the message line directly.
        EXPECT_EQ(TextOf({"Message"}), "First");
        scene.Step(1.f);
        world->Post("First");  // the same text again restarts the time
        scene.Step(2.45f);     // 3.45 s after the first, 2.45 s after the second
        EXPECT_EQ(TextOf({"Message"}), "First");
        // Now 2.55 s after the second post. Together with the 2.45 s check above and the 2.5 s one
        // below, this pins the lifetime between 2.45 and 2.5 s.
        scene.Step(0.1f);
        EXPECT_EQ(TextOf({"Message"}), "");

        // A refresh leaves the message line alone; an empty post never reaches it.
        world->Post("Second");
        Refresh();
        EXPECT_EQ(TextOf({"Message"}), "Second");
        world->Post(std::string());
        EXPECT_EQ(TextOf({"Message"}), "Second");
        scene.Step(2.3f);
        EXPECT_EQ(TextOf({"Message"}), "Second");
        scene.Step(0.2f);
        EXPECT_EQ(TextOf({"Message"}), "");
    }
}

TEST_F(HudRefreshTest, NothingSelected) {
    Select({});
    // With nothing selected the info text is the empty string and no command button stays shown.
    EXPECT_EQ(Info(), "");
    EXPECT_EQ(ShownCmds(), 0);
}

TEST_F(HudRefreshTest, DescribesUnitsAndGroups) {
    auto w1 = SpawnWorker({-20, 0, -20});
    auto soldier = SpawnSoldier({-18, 0, -20});
    auto w2 = SpawnWorker({-16, 0, -20});
    auto w3 = SpawnWorker({-14, 0, -20});
    Select({w1});
    EXPECT_EQ(Info(), "Worker\n" + w1->StatusText());
    Select({soldier});
    EXPECT_EQ(Info(), "Soldier\n" + soldier->StatusText());
    // Groups follow the first appearance of each name in the selection, not their size or type.
    // Worker leads here because w1 comes first, and w2 and w3 join its line although they follow
    // the soldier.
    Select({w1, soldier, w2, w3});
    EXPECT_EQ(Info(), "4 selected\nWorker x3\nSoldier x1");

    // Equal display names make one group, whatever the types.
    auto lookalike = std::make_shared<UnitDef>(*defs.Soldier);
    lookalike->displayName = "Worker";
    auto other = Unit::Spawn(lookalike, player, {-12, 0, -20});
    Select({soldier, w1, other});
    EXPECT_EQ(Info(), "3 selected\nSoldier x1\nWorker x2");

    // A destroyed member is dropped by the next refresh.
    scene.Destroy(soldier->GetObject());
    // Destruction takes effect during a step, so the frame has to run before the refresh can find
    // the soldier gone.
    UiStep();
    Refresh();
    EXPECT_EQ(Info(), "2 selected\nWorker x2");
}

TEST_F(HudRefreshTest, DescribesAWorkerWithAndWithoutCargo) {
    PlaceBuilding(defs.MainBase, {-30, 0, -30});
    auto node = AddNode(ResourceType::Minerals, {-22, 0, -30});
    auto worker = SpawnWorker({-26, 0, -26});
    Select({worker});
    EXPECT_EQ(Info(), "Worker\n" + worker->StatusText());
    worker->OrderGather(node);
    // Stops at the first moment the worker holds anything, which is while it carries its load of 5
    // back. The cargo line appears just for a non-zero load, hence its absence in the check before
    // the order.
    ASSERT_TRUE(RunUntil([&] { return worker->Carried() > 0; }, 30.f));
    Refresh();
    EXPECT_EQ(Info(), "Worker\n" + worker->StatusText() + "\nCarrying 5");
    EXPECT_EQ(worker->StatusText(), "Returning cargo");
}

TEST_F(HudRefreshTest, DescribesBuildingsAndNodes) {
    // Constructing percentages: 12.5 rounds to 12, 37.5 to 38, 99.5 to 100.
    struct Case {
        float buildTime, elapsed;
        const char* percent;
    };
    // Ties go to the even whole number: 1/8 is 12.5 and becomes 12, 3/8 is 37.5 and becomes 38.
    const Case cases[] = {{8.f, 1.f, "12"}, {8.f, 3.f, "38"}, {200.f, 199.f, "100"}};
    float x = -40.f;
    for (const Case& c : cases) {
        // A copy per case, since the unchanged Supply Tower is needed further down.
        auto def = std::make_shared<BuildingDef>(*defs.SupplyTower);
        def->buildTime = c.buildTime;
        // The false leaves the building unfinished, so it counts up its build time as the scene
        // steps. Moving x by 10 keeps the sites apart.
        auto site = PlaceBuilding(def, {x, 0, 20}, false);
        x += 10.f;
        Select({site});
        scene.Step(c.elapsed);
        Refresh();
        // 199 of 200 s reads as 100% although work goes on. This makes sure the text is that of an
        // unfinished building.
        ASSERT_FALSE(site->IsComplete());
        EXPECT_EQ(Info(), std::string("Supply Tower\nConstructing ") + c.percent + "%");
    }

    auto tower = PlaceBuilding(defs.SupplyTower, {10, 0, 20});
    Select({tower});
    EXPECT_EQ(Info(), "Supply Tower");
    auto producer = Producer();
    auto barracks = PlaceBuilding(producer, {25, 0, 20});
    Select({barracks});
    EXPECT_EQ(Info(), "Barracks\nIdle");

    // A wide cap keeps supply from being the reason a training order is refused.
    SetSupply(0, 50);
    const auto unit = producer->produces[0];
    // Train returns an empty result when the order is accepted and the refusal's text otherwise,
    // so false means success.
    ASSERT_FALSE(GameCommands::Train(player, barracks, unit));
    scene.Step(1.f);  // 1 of 8 s
    Refresh();
    EXPECT_EQ(Info(), "Barracks\nTraining Type0 12%");
    ASSERT_FALSE(GameCommands::Train(player, barracks, unit));
    ASSERT_FALSE(GameCommands::Train(player, barracks, unit));
    // 1 s plus 2 s makes 3 of 8 s, shown as 38%. Three units are ordered, but the one in training
    // isn't counted as queued, which leaves 2.
    scene.Step(2.f);
    Refresh();
    EXPECT_EQ(Info(), "Barracks\nTraining Type0 38%\nQueued: 2");

    auto node = AddNode(ResourceType::Minerals, {40, 0, 40}, 1200);
    Select({node});
    EXPECT_EQ(Info(), node->DisplayName() + "\n1200 left");
}

TEST_F(HudRefreshTest, WorkerCommandsBuildFromTheRace) {
    auto worker = SpawnWorker({-20, 0, -20});
    auto tower = PlaceBuilding(defs.SupplyTower, {10, 0, 20});
    player->SetResources(100, 0);
    // Gives the Refinery a gas cost the player can't meet. Its 75 minerals are covered by 100, so
    // gas alone dims the button.
    defs.Refinery->gasCost = 25;
    // One worker is enough to offer the build commands, alone or behind a building in a mixed
    // selection.
    for (const auto& selection :
         {std::vector<Host::Ref<Entity>>{worker}, std::vector<Host::Ref<Entity>>{tower, worker}}) {
        world->Selection().Set(selection);
        Refresh();
        ASSERT_EQ(ShownCmds(), 3);
        EXPECT_EQ(CmdLabel(0), "Supply Tower\n100");
        EXPECT_EQ(CmdLabel(1), "Refinery\n75 / 25 gas");
        EXPECT_EQ(CmdLabel(2), "Barracks\n150");
        EXPECT_EQ(CmdColor(0), Bright);
        EXPECT_EQ(CmdColor(1), Dim);  // no gas
        EXPECT_EQ(CmdColor(2), Dim);
    }
    // Another owner's worker counts too.
    auto theirs = SpawnWorker({-10, 0, -20}, rival);
    Select({theirs});
    EXPECT_EQ(ShownCmds(), 3);

    // The list is read anew on a refresh, so emptying it removes the buttons of a worker that had
    // them before.
    defs.Race->workerBuilds.clear();
    Select({worker});
    EXPECT_EQ(ShownCmds(), 0);
}

TEST_F(HudRefreshTest, CostTextOmitsGasAtOrBelowZero) {
    auto worker = SpawnWorker({-20, 0, -20});
    defs.SupplyTower->gasCost = 0;
    defs.Refinery->mineralCost = 75;
    defs.Refinery->gasCost = 25;
    defs.Barracks->mineralCost = 50;
    // A negative gas cost counts as none: the label is "50", not "50 / -5 gas".
    defs.Barracks->gasCost = -5;
    Select({worker});
    EXPECT_EQ(CmdLabel(0), "Supply Tower\n100");
    EXPECT_EQ(CmdLabel(1), "Refinery\n75 / 25 gas");
    EXPECT_EQ(CmdLabel(2), "Barracks\n50");
}

TEST_F(HudRefreshTest, NoCommandsOutsideTheTwoCases) {
    auto soldier = SpawnSoldier({-20, 0, -20});
    auto a = PlaceBuilding(defs.Barracks, {10, 0, 20});
    auto b = PlaceBuilding(defs.SupplyTower, {25, 0, 20});
    auto site = PlaceBuilding(defs.Barracks, {40, 0, 20}, false);
    auto theirs = PlaceBuilding(defs.Barracks, {10, 0, 40}, true, rival);
    auto node = AddNode(ResourceType::Minerals, {40, 0, 40});
    // In turn: a unit that can't build, two buildings at once, a resource node, an unfinished
    // producer and a producer of the rival. Each misses one condition for offering commands.
    const std::vector<std::vector<Host::Ref<Entity>>> cases = {
        {soldier}, {a, b}, {node}, {site}, {theirs}};
    for (const auto& selection : cases) {
        world->Selection().Set(selection);
        Refresh();
        EXPECT_EQ(ShownCmds(), 0);
    }
    // The counter-check: the same Barracks alone does offer its unit, so the zero for the pair
    // came from selecting two.
    Select({a});
    EXPECT_EQ(ShownCmds(), 1);
    EXPECT_EQ(CmdLabel(0), "Soldier\n50");
}

TEST_F(HudRefreshTest, ProducerShowsTheFirstSixAndCancelFallsBeyond) {
    SetSupply(0, 50);
    // Seven types against six buttons: the seventh unit gets none, and neither does the cancel
    // command that would follow it.
    auto def = Producer(7);
    auto building = PlaceBuilding(def, {10, 0, 20});
    Select({building});
    EXPECT_EQ(ShownCmds(), 6);
    EXPECT_EQ(CmdLabel(5), "Type5\n50");
    ASSERT_FALSE(GameCommands::Train(player, building, def->produces[0]));
    Refresh();
    EXPECT_EQ(ShownCmds(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(CmdLabel(i), "Cancel last");
    }

    // With room for it, "Cancel last" follows the unit commands and cancels the newest entry.
    auto one = Producer(1);
    auto small = PlaceBuilding(one, {25, 0, 20});
    ASSERT_FALSE(GameCommands::Train(player, small, one->produces[0]));
    ASSERT_FALSE(GameCommands::Train(player, small, one->produces[0]));
    Select({small});
    // One unit button plus the cancel button, which therefore sits at index 1.
    ASSERT_EQ(ShownCmds(), 2);
    EXPECT_EQ(CmdLabel(1), "Cancel last");
    EXPECT_EQ(CmdColor(1), Bright);
    ClickOn(Cmd(1));
    // Two entries were queued and one click removes one of them.
    EXPECT_EQ(small->Queue().size(), 1u);
}

TEST_F(HudRefreshTest, UnitButtonsDimOnlyForCostAndSupply) {
    auto barracks = PlaceBuilding(defs.Barracks, {10, 0, 20});
    struct Case {
        int minerals, used, cap;
        Rgba color;
    };
    // A Soldier takes 50 minerals and one supply. The first case covers both exactly, the second
    // is one mineral short, and in the third 1 used plus 1 needed exceeds the cap of 1.
    const Case cases[] = {{50, 0, 1, Bright}, {49, 0, 1, Dim}, {50, 1, 1, Dim}};
    for (const Case& c : cases) {
        player->SetResources(c.minerals, 0);
        SetSupply(c.used, c.cap);
        Select({barracks});
        EXPECT_EQ(CmdColor(0), c.color);
    }

    // A full queue keeps the button bright; pressing it posts the queue's refusal.
    player->SetResources(10000, 0);
    SetSupply(0, 50);
    while (static_cast<int>(barracks->Queue().size()) < defs.Barracks->maxQueue) {
        ASSERT_FALSE(GameCommands::Train(player, barracks, defs.Soldier));
    }
    Refresh();
    EXPECT_EQ(CmdColor(0), Bright);
    // Asking directly gives the expected text without writing it out here. A refused order adds
    // nothing, so the click below meets the same full queue.
    const GameCommands::Result refusal = GameCommands::Train(player, barracks, defs.Soldier);
    ASSERT_TRUE(refusal);
    ClickOn(Cmd(0));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), *refusal);
    EXPECT_EQ(TextOf({"Message"}), *refusal);
}

TEST_F(HudRefreshTest, BuildButtons) {
    auto worker = SpawnWorker({-20, 0, -20});
    defs.Refinery->gasCost = 25;
    struct Case {
        int minerals, gas, button;
        const char* message;  // nullptr: the ghost opens
    };
    // The case that opens the ghost has to stay last: the others expect no running placement, and
    // the check after the loop needs the one it starts. The first two miss the price by exactly
    // one, 99 of 100 minerals and 24 of 25 gas.
    const Case cases[] = {
        {99, 100, 0, "Not enough minerals"},
        {100, 24, 1, "Not enough gas"},
        {100, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        player->SetResources(c.minerals, c.gas);
        // Forgets earlier posts, so that the single message expected below belongs to this click.
        messages.clear();
        Select({worker});
        ClickOn(Cmd(c.button));
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
            EXPECT_EQ(TextOf({"Message"}), c.message);
            EXPECT_FALSE(placer->Active());
        } else {
            EXPECT_TRUE(messages.empty());
            ASSERT_TRUE(placer->Active());
            EXPECT_EQ(placer->Def(), defs.SupplyTower);
        }
    }
    // A dim button leaves a running placement as it was.
    player->SetResources(0, 0);
    Refresh();
    ClickOn(Cmd(2));
    EXPECT_TRUE(placer->Active());
    EXPECT_EQ(placer->Def(), defs.SupplyTower);
}

TEST_F(HudRefreshTest, PlacementPanelTextFollowsTheVerdict) {
    placer->Begin(defs.SupplyTower);
    Refresh();
    ASSERT_TRUE(Widget({"PlacePanel"})->ActiveSelf());
    // The opening site isn't chosen here, so its text is checked only if it happens to be valid.
    // The sites set below are checked in any case.
    if (placer->IsValid()) {
        EXPECT_EQ(TextOf({"PlacePanel", "PlaceText"}), "Place Supply Tower");
    }
    placer->UpdatePointer({1000.f, 0.f, 1000.f});  // off the map
    // The pointer update changes the verdict, but the panel text follows only with a refresh.
    Refresh();
    ASSERT_FALSE(placer->IsValid());
    ASSERT_TRUE(placer->Error());
    EXPECT_EQ(TextOf({"PlacePanel", "PlaceText"}),
              "Supply Tower: " + std::string(*placer->Error()));
    placer->UpdatePointer({-20.f, 0.f, 20.f});
    Refresh();
    ASSERT_TRUE(placer->IsValid());
    EXPECT_EQ(TextOf({"PlacePanel", "PlaceText"}), "Place Supply Tower");
    placer->Cancel();
    Refresh();
    EXPECT_FALSE(Widget({"PlacePanel"})->ActiveSelf());
    EXPECT_EQ(TextOf({"PlacePanel", "PlaceText"}), "Place Supply Tower");  // left as it was
}

TEST_F(HudRefreshTest, AClickRunsTheActionOfTheLastRefresh) {
    auto worker = SpawnWorker({-20, 0, -20});
    auto barracks = PlaceBuilding(defs.Barracks, {10, 0, 20});
    SetSupply(0, 50);
    Select({worker});
    EXPECT_EQ(CmdLabel(0), "Supply Tower\n100");
    // The same first button now holds a training order instead of a build order. The click must
    // add to the queue and must not open a placement.
    Select({barracks});
    ClickOn(Cmd(0));
    EXPECT_FALSE(placer->Active());
    EXPECT_EQ(barracks->Queue().size(), 1u);
    // A button hidden by a refresh runs nothing.
    Select({});
    // The widget still exists while hidden, so it can be clicked, but the order from the previous
    // selection must not run again.
    ClickOn(Cmd(0));
    EXPECT_EQ(barracks->Queue().size(), 1u);
}

TEST_F(HudRefreshTest, TeardownLeavesTheDisplayWithoutReadingTheWorld) {
    auto worker = SpawnWorker({-20, 0, -20});
    Select({worker});
    placer->Begin(defs.SupplyTower);
    Refresh();
    // Taken while the world still exists, because the text can't be produced again afterwards.
    const std::string resources = TextOf({"TopBar", "Resources"});
    // The button's place is kept so that the same spot can be clicked once the button is hidden.
    const RectF cmd0 = Cmd(0)->GetComponent<Host::RectTransform>()->ScreenRect();
    ASSERT_EQ(ShownCmds(), 3);

    // Teardown in the order the start-up component uses, with the placer's object going too.
    world->DestroyAllEntities();
    scene.Destroy(world->GetObject());
    scene.Destroy(*bootstrap);
    UiStep();
    ASSERT_FALSE(world);
    ASSERT_FALSE(placer);
    // Many frames, so that the timed refresh gets its chance to run with no world behind it.
    for (int i = 0; i < 20; ++i) {
        UiStep();
    }
    // The resource line keeps its last text, while the info text, the buttons and the placement
    // panel are emptied or hidden.
    EXPECT_EQ(TextOf({"TopBar", "Resources"}), resources);
    EXPECT_EQ(Info(), "");
    EXPECT_EQ(ShownCmds(), 0);
    EXPECT_FALSE(Widget({"PlacePanel"})->ActiveSelf());
    EXPECT_TRUE(hud->IsOverUI({20, 20}));
    EXPECT_FALSE(hud->IsOverUI({640, 230}));
    // Input must also find its way without a world: a click where a command used to be, then a
    // selection frame.
    ClickAt({cmd0.x + 5, cmd0.y + 5});
    hud->SetSelectionRect(RectF{0, 0, 10, 10});
    UiStep();
    // The display goes last and on its own, after the objects it read from.
    scene.Destroy(hud->GetObject());
    UiStep();
    EXPECT_FALSE(hud);
}

TEST_F(HudRefreshTest, EmptySlotsInTheDefinitionListsOfferNothing) {
    auto worker = SpawnWorker({-20, 0, -20});
    defs.Race->workerBuilds.insert(defs.Race->workerBuilds.begin() + 1, nullptr);
    Select({worker});
    ASSERT_EQ(ShownCmds(), 3);
    // The empty slot is skipped without leaving a gap: the Refinery moves up to button 1 although
    // it now stands at index 2 of the list.
    EXPECT_EQ(CmdLabel(1), "Refinery\n75");

    auto def = Producer(2);
    // The same at the front of the production list, where the first real unit takes button 0.
    def->produces.insert(def->produces.begin(), nullptr);
    auto building = PlaceBuilding(def, {10, 0, 20});
    Select({building});
    ASSERT_EQ(ShownCmds(), 2);
    EXPECT_EQ(CmdLabel(0), "Type0\n50");
    EXPECT_EQ(Info(), "Barracks\nIdle");
}
