/*
 * Checks who gets called when an Event is raised, above all when the list of subscribers changes
 * during the raise. Subscribers are added under an owner's address, and that same address removes
 * them. A removal or Clear takes effect at once, even for those still to come, while an addition
 * waits for the next raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Event.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<std::string> got;
    void OnName(std::string s) { got.push_back(s); }
};

TEST(Event, RaisingWithNoSubscriberDoesNothing) {
    Event<> e;
    Event<std::string> named;
    e.Invoke();
    named("nobody");
    EXPECT_EQ(e.count(), 0);
    Listener l;
    named.Add(&l, &Listener::OnName);
    named.Remove(&l);
    named("still nobody");
    EXPECT_TRUE(l.got.empty());
}

TEST(Event, AddAndRemoveBySubscriber) {
    Event<std::string> named;
    Listener a, b;
    named.Add(&a, &Listener::OnName);
    named.Add(&b, &Listener::OnName);
    named("one");
    named.Remove(&a);
    named.Remove(&a);  // a second removal is harmless
    named("two");
    EXPECT_EQ(a.got, std::vector<std::string>{"one"});
    EXPECT_EQ(b.got, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(named.count(), 1);
}

TEST(Event, RemovingDuringARaiseIsSafeAndTheRemovedIsNotCalled) {
    Event<> e;
    std::vector<std::string> calls;
    // The values are unused; only the three distinct addresses matter, as keys for Remove.
    int owner1 = 0, owner2 = 0, owner3 = 0;
    e.Add(&owner1, [&] {
        calls.push_back("1");
        e.Remove(&owner1);  // itself
        e.Remove(&owner3);  // one still to come
    });
    e.Add(&owner2, [&] { calls.push_back("2"); });
    e.Add(&owner3, [&] { calls.push_back("3"); });
    e();
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "2"}));
    calls.clear();
    // The second raise shows that both removals lasted, including that of the handler which
    // removed itself while running.
    e();
    EXPECT_EQ(calls, std::vector<std::string>{"2"});
}

TEST(Event, OneAddedDuringARaiseIsCalledFromTheNextRaise) {
    Event<> e;
    int n = 0, added = 0, owner = 0, other = 0;
    e.Add(&owner, [&] {
        ++n;
        // Subscribes on the first raise only; otherwise each raise would add another.
        if (n == 1) e.Add(&other, [&] { ++added; });
    });
    e();
    EXPECT_EQ(added, 0);
    e();
    EXPECT_EQ(added, 1);
}

TEST(Event, ClearDuringARaiseStopsTheRest) {
    Event<std::string> e;
    int owner = 0, later = 0;
    std::vector<std::string> calls;
    e.Add(&owner, [&](std::string s) {
        calls.push_back("first:" + s);
        // Empties the list while its own handler is still running, so the raise must not go on to
        // the next entry.
        e.Clear();
    });
    e.Add(&later, [&](std::string s) { calls.push_back("later:" + s); });
    e("x");
    EXPECT_EQ(calls, std::vector<std::string>{"first:x"});
    EXPECT_EQ(e.count(), 0);
}

}  // namespace
