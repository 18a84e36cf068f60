#include <gtest/gtest.h>

#include <vector>

#include "host/core/StableList.h"

using namespace VellmoorApp::Host;

namespace {

struct Item {
    int value = 0;
    int slot = -1;
};

std::vector<int> Values(const StableList<Item*>& list) {
    std::vector<int> out;
    for (Item* item : list.Entries()) {
        if (item) {
            out.push_back(item->value);
        }
    }
    return out;
}

}  // namespace

TEST(StableListTest, RemovalLeavesOrderAndClosingTheHolesTellsEachNewSlot) {
    std::vector<Item> items(40);
    StableList<Item*> list;
    for (int i = 0; i < 40; ++i) {
        items[i].value = i;
        items[i].slot = list.Add(&items[i]);
    }
    const auto all = [](Item*) { return true; };
    const auto moved = [](Item* item, int slot) { item->slot = slot; };
    for (int i = 0; i < 40; i += 2) {
        list.Remove(items[i].slot);
        list.Remove(items[i].slot);  // twice changes nothing
    }
    EXPECT_EQ(list.Live(), 20u);
    EXPECT_FALSE(list.Compact(all, moved)) << "as many holes as entries: kept for now";
    list.Remove(items[1].slot);
    EXPECT_EQ(list.Extent(), 40u);
    ASSERT_TRUE(list.Compact(all, moved));
    EXPECT_EQ(list.Extent(), 19u);
    std::vector<int> odd;
    for (int i = 3; i < 40; i += 2) {
        odd.push_back(i);
        EXPECT_EQ(list[static_cast<std::size_t>(items[i].slot)], &items[i]) << "slot of " << i;
    }
    EXPECT_EQ(Values(list), odd) << "order kept";

    // Compacting may drop more, by the caller's judgement.
    list.Compact([](Item* item) { return item->value < 10; }, moved, true);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 5, 7, 9}));
    EXPECT_EQ(list.Live(), 4u);
    list.Remove(-1);
    EXPECT_EQ(list.Take(items[3].slot), &items[3]);
    EXPECT_EQ(list.Take(items[3].slot), nullptr);
    EXPECT_EQ(list.Live(), 3u);
}
