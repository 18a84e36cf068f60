// A match from the built-in default content played by input alone, as a player at a desktop
// would: the mouse box-selects the starting workers, presses the supply tower's command button,
// carries the ghost onto a free site and confirms it with a left click. The tower is paid,
// placed and completed, and the supply cap rises.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/BuildingDef.h"
#include "host/ui/RectTransform.h"
#include "input/BuildPlacer.h"
#include "support/InputMatch.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using namespace VellmoorApp::Rts::Testing;

namespace {

// Toward the map centre from the main base, clear of the geysers and the workers' trips.
constexpr Vec3 TowerSite{-22.f, 0.f, -24.f};

Vec2 CentreOf(const InputMatch& match, const char* widget) {
    const Host::Ref<Host::Object> object = match.scene.Find(widget);
    EXPECT_TRUE(object) << widget;
    const RectF r = object->GetComponent<Host::RectTransform>()->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

std::vector<Host::Ref<Building>> Towers(const InputMatch& match) {
    std::vector<Host::Ref<Building>> out;
    for (const Host::Ref<Building>& b : match.Registered<Building>()) {
        if (b->Def() == match.defs.SupplyTower) {
            out.push_back(b);
        }
    }
    return out;
}

}  // namespace

TEST(MatchByInputTest, TheMouseBuildsASupplyTowerWithTheStartingWorkers) {
    InputMatch match;
    const std::shared_ptr<PlayerState>& player = match.Player();
    ASSERT_EQ(player->SupplyCap(), 15);

    // A box over the whole map view, from just under the top bar to over the command panel.
    match.Drag({10.f, 1000.f}, {1900.f, 20.f});
    const std::vector<Host::Ref<Worker>> workers = match.Registered<Worker>();
    ASSERT_EQ(workers.size(), 12u);
    ASSERT_EQ(match.Selection().Workers().size(), workers.size());

    // The workers mine until the tower is affordable; the display's buttons refresh meanwhile.
    ASSERT_TRUE(match.RunUntil([&] { return player->Minerals() >= 100; }, 60.f));
    match.Run(0.2f);
    const int minerals = player->Minerals();

    match.Click(CentreOf(match, "Cmd0"));
    ASSERT_TRUE(match.Placer().Active()) << "the supply tower's button opened the ghost";
    ASSERT_EQ(match.Placer().Def(), match.defs.SupplyTower);

    // Carried by the mouse onto the site, judged green, confirmed by a left click.
    match.input.MoveMouse(match.ScreenOf(TowerSite));
    match.Step(3);
    EXPECT_TRUE(match.Placer().IsValid());
    const int before = player->Minerals();
    std::vector<int> carried;
    for (const Host::Ref<Worker>& w : workers) {
        carried.push_back(w->Carried());
    }
    match.Click(match.ScreenOf(TowerSite));
    EXPECT_FALSE(match.Placer().Active());
    // The others keep mining: a load delivered in the click's frame counts too.
    int delivered = 0;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        delivered += std::max(carried[i] - workers[i]->Carried(), 0);
    }
    EXPECT_EQ(player->Minerals(), before - 100 + delivered) << "paid at the order";
    EXPECT_GE(before, minerals);
    EXPECT_TRUE(match.messages.empty());
    EXPECT_EQ(match.Selection().Workers().size(), workers.size()) << "the click selected nothing";

    ASSERT_TRUE(match.RunUntil([&] { return !Towers(match).empty(); }, 30.f));
    const Host::Ref<Building> tower = Towers(match).front();
    EXPECT_LT(InputMatch::GroundDistance(tower->GetTransform().Position(), TowerSite), 0.5f);
    EXPECT_EQ(tower->Owner(), player);
    EXPECT_EQ(player->SupplyCap(), 15);
    ASSERT_TRUE(match.RunUntil([&] { return tower->IsComplete(); }, 25.f));
    EXPECT_EQ(player->SupplyCap(), 23);
}
