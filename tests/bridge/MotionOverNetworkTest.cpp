// Motion records crossing a real network that loses, delays and reorders them: the receiving side
// keeps only the newest, and dead reckoning from it stays on the sender's path.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "bridge/DataCom.h"
#include "bridge/DesktopHostRules.h"
#include "core/GameManager.h"
#include "engine/android/Bridge.h"
#include "engine/json/Json.h"
#include "host/DesktopHost.h"
#include "host/RoomService.h"
#include "tests/support/LossyProxy.h"
#include "tests/support/Processes.h"

namespace {

using engine::android::Arg;
using engine::android::Bridge;
using host::DesktopHost;
using GM = GameManager;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kAcceleration = 4.0; // m/s^2 along x, from rest

// Both hosts take the same options apart from the port. The minimum and maximum are both 2, so
// sender and receiver fill the match between them.
DesktopHost::Options At(int port) {
    DesktopHost::Options options;
    options.port = port;
    options.name = "driver";
    options.game = DesktopHostRules();
    options.minPlayers = options.maxPlayers = 2;
    return options;
}

TEST(MotionOverNetworkTest, TheNewestRecordSurvivesLossAndReorderingAndReckonsTheTruePath) {
    Bridge::Reset();
    GM::data1 = GM::data2 = GM::data3 = GM::data4 = nullptr;
    // The number kept for each slot must start below 0, because the first record sent carries
    // netId 0 and has to count as newer. These are statics, so values left from another test would
    // hold back the whole run.
    GM::netid1 = GM::netid2 = GM::netid3 = GM::netid4 = -1;
    GM::timeDiff = 0; // one process, one clock

    host::RoomService service;
    const int port = testsupport::FreeUdpPort();
    ASSERT_TRUE(service.Open("127.0.0.1", port, nullptr));
    std::atomic<bool> stop{false};
    // The service runs on its own thread because this one is busy polling both hosts. It holds
    // references to service and stop, so both are declared outside the inner block and outlive the
    // hosts and the proxy.
    std::thread serving([&] { service.Run(stop); });
    {
        // 20 % lost, 20 to 120 ms late: records overtake one another.
        testsupport::LossyProxy proxy(port, 0.2, 20ms, 120ms);
        // Just the receiver is given the proxy's port. The sender reaches the service directly, so
        // loss and delay strike on the receiver's leg.
        DesktopHost sender(At(port)), receiver(At(proxy.port()));
        sender.Call("startQuickGame", {});
        receiver.Call("startQuickGame", {});
        int starts = 0;
        for (auto until = Clock::now() + 10s; starts < 2 && Clock::now() < until; std::this_thread::sleep_for(5ms)) {
            sender.Poll();
            receiver.Poll();
            // Both hosts post into the one Bridge queue, so two StartGame callbacks mean that each
            // side has started.
            for (const auto& c : Bridge::TakeCallbacks()) starts += c.method == "StartGame";
        }
        ASSERT_EQ(starts, 2);
        const std::string me = sender.CallString("GetmyId", {});
        const std::string other = receiver.CallString("GetmyId", {});
        // Slots follow the order of the ids: the smaller id takes slot 0. The sender marks its
        // records with this slot, and the receiver's kept record is looked up by it.
        const int slot = me < other ? 0 : 1;

        const auto origin = Clock::now();
        auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
        int sent = 0, received = 0, late = 0, lastArrived = -1;
        double worst = 0;
        auto next = origin;
        while (seconds() < 3.0) {
            if (Clock::now() >= next) {
                // A record every 0.04 s, as a car sends them.
                const double t = seconds();
                DataCom record;
                record.MessageId = 10009;
                record.netId = sent++;
                record.ids = slot;
                record.startTime = t;
                // Position and speed are exact for a constant acceleration: at t = 1.5 s, px is
                // 4.5 m and vx is 6 m/s.
                record.px = 0.5 * kAcceleration * t * t;
                record.vx = kAcceleration * t;
                record.avx = kAcceleration;
                record.aw = 1.0;
                sender.Call("sendUnreliableMessage", {Arg{engine::Dump(engine::WriteRecord(record))}});
                // Stepping from the planned moment instead of from now keeps the average rate when
                // an iteration runs late, giving about 75 records in 3 s.
                next += 40ms;
            }
            sender.Poll();
            receiver.Poll();
            for (const auto& c : Bridge::TakeCallbacks()) {
                if (c.method != "onRealTimeMessageReceived") continue;
                ++received;
                const auto parsed = engine::ParseJson(c.argument);
                const int netId = parsed ? engine::ReadInt(*parsed, "netId").value_or(-1) : -1;
                // Arrivals 4, 7, 5 count one late record, the 5, and lastArrived stays at 7. With
                // a 100 ms spread in delay and 40 ms between records, one record can be overtaken
                // by two later ones.
                if (netId < lastArrived) ++late;
                lastArrived = std::max(lastArrived, netId);
                GM::ReciveMotion(c.argument);
                const auto& kept = slot == 0 ? GM::data1 : GM::data2;
                ASSERT_TRUE(kept);
                EXPECT_EQ(kept->netId, lastArrived) << "a late record never replaces a newer one";
                // Dead reckoning from the newest record, against where the car truly is now.
                const double now = seconds();
                const double dt = now - kept->startTime;
                // This formula is exact for the motion sent, however old the record is. From the
                // record of t = 1 (px 2, vx 4), half a second later gives 2 + 2 + 0.5 = 4.5, the
                // true position at 1.5 s.
                const double reckoned = kept->px + kept->vx * dt + 0.5 * kept->avx * dt * dt;
                worst = std::max(worst, std::abs(reckoned - 0.5 * kAcceleration * now * now));
            }
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_GT(proxy.dropped(), 0);
        EXPECT_LT(received, sent) << "some were lost";
        // With a fifth lost, about 60 of 75 arrive, so half leaves room for an unlucky run and for
        // records still under way when the loop ends.
        EXPECT_GT(received, sent / 2);
        EXPECT_GT(late, 0) << "some arrived after newer ones";
        EXPECT_LT(worst, 0.01) << "metres off the sender's path";
    }
    stop = true;
    serving.join();
    Bridge::Reset();
}

}  // namespace
