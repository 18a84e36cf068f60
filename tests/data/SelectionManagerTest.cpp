/*
 * Checks a world's selection: which entries Set keeps, how the rings and the selected flags follow
 * it, when Changed is raised and how the typed views filter. The fixture subscribes a counter
 * before each test body runs, so a test can compare notifications with calls. Destroyed entities
 * drop out when the selection is read after the step that destroys them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameWorld.h"
#include "data/SelectionManager.h"
#include "support/WorldFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using Rts::Testing::TestEntity;

namespace {

// Stand-ins for the unit hierarchy: a worker is a unit.
class FakeUnit : public TestEntity {};
class FakeWorker : public FakeUnit {};

class SelectionTest : public Rts::Testing::WorldFixture {
protected:
    SelectionTest() {
        selection.Changed().Subscribe([this] { ++changes; });
    }

    // An entity may have no ring child at all, so a missing one counts as not shown instead of
    // being dereferenced.
    static bool RingShown(const Host::Ref<TestEntity>& e) {
        Host::Ref<Host::Object> ring = e->GetObject().FindChild("SelectionRing");
        return ring && ring->ActiveSelf();
    }

    // Bound to the world's own selection. This works because the base fixture, which owns the
    // world, is constructed before the members of this class.
    SelectionManager& selection = world->Selection();
    int changes = 0;
};

}  // namespace

TEST_F(SelectionTest, SetKeepsOrderDropsRepeatsAndAbsentEntries) {
    // Entities 0..2 live, 3 destroyed, 4 never existed.
    std::vector<Host::Ref<Entity>> pool{Spawn(), Spawn(), Spawn(), Spawn(), {}};
    scene.Destroy(pool[3]->GetObject());
    scene.Step(0.1f);

    struct Case {
        std::vector<int> given;
        std::vector<int> selected;
    };
    // Given {3, 1, 4, 2}, the destroyed and the null entry are skipped and 1, 2 remain. For {1, 2,
    // 1, 0, 2, 0} the first occurrence decides the place, which gives 1, 2, 0.
    const Case cases[] = {
        {{0, 1, 0}, {0, 1}}, {{2, 0}, {2, 0}}, {{3, 1, 4, 2}, {1, 2}},          {{}, {}},
        {{3, 4}, {}},        {{1, 1, 1}, {1}}, {{1, 2, 1, 0, 2, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Host::Ref<Entity>> given;
        for (int i : c.given) {
            given.push_back(pool[i]);
        }
        std::vector<Host::Ref<Entity>> expected;
        for (int i : c.selected) {
            expected.push_back(pool[i]);
        }
        // Measured per call, because Changed must be raised once even when no entry survives, as
        // with {3, 4}.
        const int before = changes;
        selection.Set(given);
        EXPECT_EQ(changes, before + 1) << "Changed once per Set";
        EXPECT_EQ(selection.Items(), expected);
        // Stops at 3 because the last two pool entries refer to no living entity and cannot be
        // asked.
        for (int i = 0; i < 3; ++i) {
            const bool in = std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end();
            EXPECT_EQ(pool[i]->Selected(), in) << i;
            EXPECT_EQ(RingShown(pool[i].As<TestEntity>()), in) << i;
        }
    }
}

TEST_F(SelectionTest, ReplacingAndClearingMovesTheRings) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    selection.Set({a});
    EXPECT_TRUE(RingShown(a));
    selection.Set({b});
    EXPECT_FALSE(RingShown(a));
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(RingShown(b));
    selection.Set(nullptr);
    EXPECT_FALSE(RingShown(b));
    EXPECT_TRUE(selection.Items().empty());
    EXPECT_EQ(changes, 3);

    selection.Set(nullptr);  // already empty: still raised
    selection.Clear();
    selection.Set({});
    // Three more calls on an empty selection raise Changed three more times, 3 + 3 = 6, so a
    // listener can be called although nothing is different.
    EXPECT_EQ(changes, 6);
}

TEST_F(SelectionTest, DestroyedMembersDropOutOnTheNextRead) {
    Host::Ref<FakeWorker> a = Spawn<FakeWorker>();
    Host::Ref<FakeUnit> b = Spawn<FakeUnit>();
    Host::Ref<FakeWorker> c = Spawn<FakeWorker>();
    Host::Ref<FakeUnit> d = Spawn<FakeUnit>();
    selection.Set({a, b, c, d});
    scene.Destroy(b->GetObject());
    scene.Destroy(c->GetObject());
    scene.Step(0.1f);

    // The typed view is read first after the destruction, so it has to leave out b and c itself
    // and cannot rely on an earlier call to Items.
    EXPECT_EQ(selection.Units<FakeUnit>(), (std::vector<Host::Ref<FakeUnit>>{a, d}));
    EXPECT_EQ(selection.Workers<FakeWorker>(), (std::vector<Host::Ref<FakeWorker>>{a}));
    EXPECT_EQ(selection.Items(), (std::vector<Host::Ref<Entity>>{a, d}));

    // The next Set deselects the survivors and skips the destroyed ones.
    selection.Set({d});
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(d->Selected());
}

TEST_F(SelectionTest, UnitAndWorkerViewsFilterBySort) {
    Host::Ref<TestEntity> building = Spawn();
    Host::Ref<FakeWorker> worker = Spawn<FakeWorker>();
    Host::Ref<FakeUnit> soldier = Spawn<FakeUnit>();
    selection.Set({building, worker, soldier});
    // The worker appears in both views because it derives from FakeUnit, the building in neither.
    // Both keep the order of selection.
    EXPECT_EQ(selection.Units<FakeUnit>(), (std::vector<Host::Ref<FakeUnit>>{worker, soldier}));
    EXPECT_EQ(selection.Workers<FakeWorker>(), (std::vector<Host::Ref<FakeWorker>>{worker}));

    Host::Ref<TestEntity> node = Spawn();
    selection.Set({node});
    EXPECT_TRUE(selection.Units<FakeUnit>().empty());
    EXPECT_TRUE(selection.Workers<FakeWorker>().empty());
}

TEST_F(SelectionTest, ItemsIsALiveViewAndSetTakesAnyRangeOfEntities) {
    Host::Ref<FakeUnit> a = Spawn<FakeUnit>();
    Host::Ref<FakeUnit> b = Spawn<FakeUnit>();
    selection.Set({a});
    // Held as a reference across the calls below, so Set must refill the same list and not put
    // another in its place.
    const std::vector<Host::Ref<Entity>>& view = selection.Items();
    const std::vector<Host::Ref<FakeUnit>> units{b, a};
    selection.Set(units);
    EXPECT_EQ(view, (std::vector<Host::Ref<Entity>>{b, a}));

    // Handing the selection its own view: it is read after emptying, so it reads empty.
    selection.Set(selection.Items());
    // The selection ends up empty instead of unchanged; a caller that wants to select the same
    // entities again has to pass a copy.
    EXPECT_TRUE(view.empty());
    EXPECT_FALSE(a->Selected());
    EXPECT_FALSE(b->Selected());
}
