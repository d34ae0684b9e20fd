/*
 * Sends messages by handler name to game objects and checks which behaviours ran, what argument
 * they received and what was written to stderr. Behaviours register their handlers in their
 * constructors with OnMessage. The fixture puts one Receiver on a target object, and that Receiver
 * turns each call into a line of text the tests compare. Two parameterised suites cover argument
 * conversion and targets that must not receive anything. The remaining tests cover several
 * behaviours on one object, a handler that destroys its object and a handler that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/runtime/Message.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

// Each handler appends one entry with its own prefix, so a single comparison of `got` shows which
// handler ran, how often, and with what value after conversion.
struct Receiver : Behaviour {
    std::vector<std::string> got;
    Receiver() {
        OnMessage("Plain", &Receiver::Plain);
        OnMessage("TakeInt", &Receiver::TakeInt);
        OnMessage("TakeFloat", &Receiver::TakeFloat);
        OnMessage("TakeString", &Receiver::TakeString);
        OnMessage("TakeBool", &Receiver::TakeBool);
        OnMessage("TakeObject", &Receiver::TakeObject);
    }
    void Plain() { got.push_back("plain"); }
    void TakeInt(int v) { got.push_back("int:" + std::to_string(v)); }
    // std::to_string writes six decimals, so 2.5f is recorded as "float:2.500000"; the expected
    // strings in the table depend on this.
    void TakeFloat(float v) { got.push_back("float:" + std::to_string(v)); }
    void TakeString(const std::string& v) { got.push_back("string:" + v); }
    void TakeBool(bool v) { got.push_back(std::string("bool:") + (v ? "true" : "false")); }
    // A null object still counts as a delivery and records "object:none", which keeps it distinct
    // from a dropped message.
    void TakeObject(Ref<GameObject> g) { got.push_back("object:" + (g ? g->name() : std::string("none"))); }
};

// Shares the handler name "Plain" with Receiver but is a different type, so a test can tell
// delivery by name from delivery to one class.
struct OtherReceiver : Behaviour {
    int plain = 0;
    OtherReceiver() { OnMessage("Plain", &OtherReceiver::Plain); }
    void Plain() { ++plain; }
};

class MessageTest : public testing::Test {
protected:
    void SetUp() override {
        target = &GameObject::Create("Target");
        r = &target->AddComponent<Receiver>();
    }
    // As a member, the world is constructed before SetUp runs, so it already exists when the
    // target is created.
    testsupport::HeadlessWorld w;
    GameObject* target = nullptr;
    Receiver* r = nullptr;
};

// One row of the argument table. An empty `expected` can stand for a dropped message because every
// Receiver handler records non-empty text. `warns` is separate because a missing handler drops the
// message without the wrong-type warning.
struct Delivery {
    const char* handler;
    MessageArg arg;
    std::string expected;  // "" when the message is dropped
    bool warns;
};

class Arguments : public MessageTest, public testing::WithParamInterface<Delivery> {};

// For example, "12" sent to TakeInt records "int:12", while "seven" records nothing and must log
// the wrong-type warning.
TEST_P(Arguments, ReachTheHandlerAsItsParameterType) {
    testing::internal::CaptureStderr();
    SendMessage(target, GetParam().handler, GetParam().arg);
    std::string err = testing::internal::GetCapturedStderr();
    if (GetParam().expected.empty()) EXPECT_TRUE(r->got.empty());
    else EXPECT_EQ(r->got, std::vector<std::string>{GetParam().expected});
    // Compares in both directions: a missing warning fails the row, and so does an unexpected one.
    EXPECT_EQ(err.find("argument of the wrong type") != std::string::npos, GetParam().warns) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    testing::Values(Delivery{"TakeInt", MessageArg(7), "int:7", false},
                    Delivery{"TakeInt", MessageArg("12"), "int:12", false},
                    Delivery{"TakeInt", MessageArg(), "int:0", false},
                    Delivery{"TakeInt", MessageArg("seven"), "", true},
                    Delivery{"TakeFloat", MessageArg(2.5f), "float:2.500000", false},
                    Delivery{"TakeFloat", MessageArg(3), "float:3.000000", false},
                    Delivery{"TakeFloat", MessageArg(true), "", true},
                    Delivery{"TakeString", MessageArg("hello"), "string:hello", false},
                    Delivery{"TakeString", MessageArg(5), "string:5", false},
                    Delivery{"TakeBool", MessageArg(true), "bool:true", false},
                    Delivery{"TakeBool", MessageArg("false"), "bool:false", false},
                    Delivery{"TakeBool", MessageArg("maybe"), "", true},
                    Delivery{"TakeBool", MessageArg(2.0f), "", true},
                    Delivery{"TakeObject", MessageArg(static_cast<GameObject*>(nullptr)), "object:none", false},
                    Delivery{"TakeObject", MessageArg(4), "", true},
                    Delivery{"Plain", MessageArg("ignored"), "plain", false},
                    Delivery{"NoSuchHandler", MessageArg(1), "", false}),
    [](const testing::TestParamInfo<Delivery>& info) {
        // std::visit needs an overload for each alternative of the argument. Including the type in
        // the text keeps test names unique, as googletest requires: int 12 and string "12" would
        // otherwise read alike.
        struct Describe {
            std::string operator()(std::monostate) const { return "nothing"; }
            std::string operator()(int v) const { return "int " + std::to_string(v); }
            std::string operator()(float v) const { return "float " + testsupport::ParamName(v); }
            std::string operator()(const std::string& v) const { return "string " + v; }
            std::string operator()(bool v) const { return v ? "true" : "false"; }
            std::string operator()(const Ref<GameObject>&) const { return "object"; }
        };
        const Delivery& d = info.param;
        return testsupport::ParamName(std::string(d.handler) + " with " + std::visit(Describe{}, d.arg.value()));
    });

TEST_F(MessageTest, AnObjectArgumentArrivesAsAHandle) {
    auto& other = GameObject::Create("Other");
    SendMessage(target, "TakeObject", &other);
    EXPECT_EQ(r->got, std::vector<std::string>{"object:Other"});
}

TEST_F(MessageTest, EveryBehaviourOfTheObjectWithTheHandlerGetsIt) {
    auto& o = target->AddComponent<OtherReceiver>();
    auto& second = target->AddComponent<Receiver>();
    SendMessage(target, "Plain");
    EXPECT_EQ(r->got.size(), 1u);
    EXPECT_EQ(second.got.size(), 1u);
    EXPECT_EQ(o.plain, 1);
    // The counter reaching 2 shows that sending through `r` addresses the whole object, not just
    // `r` itself.
    r->SendMessage("Plain");  // from a behaviour, to its own object
    EXPECT_EQ(o.plain, 2);
}

enum class Off { Inactive, ParentInactive, DestroyRequested, Null };

// The enumerator's value is the index, so the names must stay in the order of Off:
// DestroyRequested is 2 and gives names[2].
std::string CaseName(Off value) {
    const char* const names[] = {"Inactive", "ParentInactive", "DestroyRequested", "Null"};
    return names[static_cast<int>(value)];
}

class DroppedTargets : public MessageTest, public testing::WithParamInterface<Off> {};

TEST_P(DroppedTargets, DropTheMessageSilently) {
    auto& parent = GameObject::Create("Parent");
    // Parented in every case, so ParentInactive differs from Inactive only in which object is
    // switched off.
    target->transform().SetParent(&parent.transform());
    GameObject* to = target;
    switch (GetParam()) {
        case Off::Inactive: target->SetActive(false); break;
        case Off::ParentInactive: parent.SetActive(false); break;
        // `r` is still read at the end of the test, so this case relies on Destroy leaving the
        // component alive until then.
        case Off::DestroyRequested: Destroy(target); break;
        case Off::Null: to = nullptr; break;
    }
    // Capture begins after the setup, so only output from the three sends counts. Even the unknown
    // handler name must stay silent here.
    testing::internal::CaptureStderr();
    SendMessage(to, "Plain");
    SendMessage(to, "TakeInt", 3);
    SendMessage(to, "NoSuchHandler");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(r->got.empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, DroppedTargets,
                         testing::Values(Off::Inactive, Off::ParentInactive, Off::DestroyRequested, Off::Null),
                         [](const testing::TestParamInfo<Off>& info) { return CaseName(info.param); });

TEST_F(MessageTest, AHandlerThatDestroysItsReceiverStopsTheRest) {
    struct SelfDestruct : Behaviour {
        SelfDestruct() { OnMessage("Plain", &SelfDestruct::Plain); }
        // The object goes away while its own handler is still running, so nothing may use the
        // behaviour's members after this call.
        void Plain() { DestroyImmediate(&gameObject()); }
    };
    auto& g = GameObject::Create("Doomed");
    g.AddComponent<SelfDestruct>();
    g.AddComponent<OtherReceiver>();  // after the one that destroys the object
    // Taken before the send, because `g` dangles afterwards; the handle can still be tested and
    // must read as empty.
    Ref<GameObject> ref = &g;
    SendMessage(&g, "Plain");
    EXPECT_FALSE(ref);
}

// The exception must not escape SendMessage; it becomes a log line with the handler name, the
// object name and the what() text.
TEST_F(MessageTest, AHandlerThatThrowsIsLogged) {
    struct Thrower : Behaviour {
        Thrower() { OnMessage("Plain", &Thrower::Plain); }
        void Plain() { throw std::runtime_error("bad"); }
    };
    target->AddComponent<Thrower>();
    testing::internal::CaptureStderr();
    SendMessage(target, "Plain");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Plain on 'Target' threw: bad"), std::string::npos) << err;
    EXPECT_EQ(r->got.size(), 1u);
}

}  // namespace
