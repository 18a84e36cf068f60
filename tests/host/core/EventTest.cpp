#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Event.h"

using namespace VellmoorApp::Host;

TEST(EventTest, ListenersRunInSubscriptionOrderAndLeaveOneAtATime) {
    Event<const std::string&> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&](const std::string& s) { calls.push_back("a:" + s); });
    auto b = event.Subscribe([&](const std::string& s) { calls.push_back("b:" + s); });
    // The same callable subscribed twice is two listeners.
    auto a2 = event.Subscribe([&](const std::string& s) { calls.push_back("a:" + s); });
    event.Raise("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x", "b:x", "a:x"}));

    calls.clear();
    EXPECT_TRUE(event.Unsubscribe(a));
    EXPECT_FALSE(event.Unsubscribe(a)) << "already gone";
    EXPECT_FALSE(event.Unsubscribe(12345));
    EXPECT_FALSE(event.Unsubscribe(Event<const std::string&>::NoListener));
    event.Raise("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b:y", "a:y"}));
    EXPECT_EQ(event.ListenerCount(), 2u);

    EXPECT_TRUE(event.Unsubscribe(b));
    EXPECT_TRUE(event.Unsubscribe(a2));
    calls.clear();
    event.Raise("z");
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, RaisingWithoutListenersAndEmptyListenersDoNothing) {
    Event<> event;
    event.Raise();
    EXPECT_EQ(event.Subscribe(nullptr), Event<>::NoListener);
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Raise();
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> event;
    std::vector<int> calls;
    Event<>::Id second = Event<>::NoListener;
    Event<>::Id first = event.Subscribe([&] {
        calls.push_back(1);
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back(3); });
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    event.Unsubscribe(first);
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3}));
}
