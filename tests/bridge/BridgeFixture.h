#pragma once
// Shared set-up of the bridge tests: a fresh engine on the real loop, the boot scene, and a scripted
// Android side that plays an online room.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/DataCom.h"
#include "bridge/OnlineManager.h"
#include "core/CoreScenes.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/SceneNames.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/json/Json.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

namespace bridgetest {

using engine::Json;
using engine::android::ScriptedHost;
using GM = GameManager;
using State = OnlineManager::OnlineState;

// One message the game sent to its peers.
struct Sent {
    std::string method; // "sendReliableMessage" or "sendUnreliableMessage"
    Json message;
    std::optional<std::string> to; // one participant, or all when empty
};

// Puts the bridge's and the online match's part of the record back to its launch values.
inline void ResetBridgeRecord() {
    GM::GameManagerScript.reset();
    OnlineManager::OnlineManagerInstance.reset();
    GM::jc = false;
    GM::currentActivity = false;
    GM::ConsumeFinished.Clear();
    GM::onVideoCompletedA.Clear();
    GM::onFetchCompletedA.Clear();
    GM::onVideoStartedA.Clear();
    OnlineManager::onConnecteda.Clear();
    OnlineManager::onDisconnectedFromRooma.Clear();
    OnlineManager::roomLost = false;
    OnlineManager::leftSlots = 0;
    GM::playerConis = 0;
    GM::currentGameCount = 0;
    GM::isOnlineHost = false;
    GM::myOnlineID.clear();
    GM::hostIds.clear();
    GM::myID = 0;
    GM::numPlayers = 1;
    GM::timeDiff = 0;
    GM::gameStartTime = std::numeric_limits<float>::lowest();
    GM::isTimeSyn = false;
    GM::ltime = std::numeric_limits<float>::max();
    GM::currentTimes = 0;
    GM::map1.clear();
    GM::map2.clear();
    GM::map3.clear();
    GM::earlyCarInfos.clear();
    GM::data1 = GM::data2 = GM::data3 = GM::data4 = nullptr;
    GM::netid1 = GM::netid2 = GM::netid3 = GM::netid4 = -1;
    GM::onlineFinishTimes.fill(-1.0);
    GM::nextLoadScence.clear();
    GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
}

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<testsupport::HeadlessWorld>();
        ResetBridgeRecord();
        engine::SceneManager::ClearRegistry();
        RegisterCoreScenes();
    }
    void TearDown() override {
        world.reset();
        engine::android::Bridge::Reset();
    }

    // Installs the scripted Android side; it answers the room queries from `room`, `me` and `hostId`.
    ScriptedHost& InstallHost() {
        auto owned = std::make_unique<ScriptedHost>();
        host = owned.get();
        engine::android::Bridge::SetHost(std::move(owned));
        host->AnswerWith("GetNumPlayers", [this](const auto&) { return ScriptedHost::Value{static_cast<int>(room.size())}; });
        host->AnswerWith("GetmyId", [this](const auto&) { return ScriptedHost::Value{me}; });
        host->AnswerWith("GetHostId", [this](const auto&) { return ScriptedHost::Value{hostId}; });
        host->AnswerWith("GetParticipantId", [this](const auto& args) { return ScriptedHost::Value{Participant(args).first}; });
        host->AnswerWith("GetParticipantName", [this](const auto& args) { return ScriptedHost::Value{Participant(args).second}; });
        return *host;
    }

    // Builds the boot scene and runs its first frame (the menu is loaded at its end).
    void Boot() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
        world->Step();
        if (host) host->Clear();
    }

    OnlineManager& Online() { return *OnlineManager::OnlineManagerInstance.get(); }

    // A room of three in the Android side's own order, "p1" hosting; the device is `self`.
    void Join(const std::string& self) {
        room = {{"p3", "Cleo"}, {"p1", "Ann"}, {"p2", "Bo"}};
        me = self;
        hostId = "p1";
        InstallHost();
        Boot();
    }
    void StartGame(bool asHost) {
        host->Clear();
        Callback("OnlineManager", "StartGame", asHost ? "true" : "false");
    }

    // A callback from the Android side, delivered by the next frame.
    void Callback(const std::string& object, const std::string& method, const std::string& argument = {}) {
        host->SendCallback(object, method, argument);
        world->Step();
    }
    void Deliver(const Json& message) { Callback("OnlineManager", "onRealTimeMessageReceived", engine::Dump(message)); }

    // What the game sent to its peers since the last Clear, in order.
    std::vector<Sent> Sends() const {
        std::vector<Sent> sent;
        if (!host) return sent;
        for (const auto& call : host->calls()) {
            if (call.method != "sendReliableMessage" && call.method != "sendUnreliableMessage") continue;
            Sent s{call.method, Json(), std::nullopt};
            if (!call.args.empty()) {
                if (auto parsed = engine::ParseJson(std::get<std::string>(call.args[0]))) s.message = *parsed;
            }
            if (call.args.size() > 1) s.to = std::get<std::string>(call.args[1]);
            sent.push_back(std::move(s));
        }
        return sent;
    }
    std::vector<Sent> SendsOf(int code) const {
        std::vector<Sent> matching;
        for (auto& s : Sends())
            if (engine::ReadInt(s.message, "MessageId") == code) matching.push_back(s);
        return matching;
    }

    static std::vector<std::string> Keys(const Json& message) {
        std::vector<std::string> keys;
        for (auto it = message.begin(); it != message.end(); ++it) keys.push_back(it.key());
        return keys;
    }

    std::unique_ptr<testsupport::HeadlessWorld> world;
    ScriptedHost* host = nullptr;
    std::vector<std::pair<std::string, std::string>> room; // participant id and name, in the room's order
    std::string me;
    std::string hostId;

private:
    std::pair<std::string, std::string> Participant(const std::vector<engine::android::Arg>& args) const {
        if (args.empty() || !std::holds_alternative<int>(args[0])) return {};
        const int i = std::get<int>(args[0]);
        if (i < 0 || i >= static_cast<int>(room.size())) return {};
        return room[i];
    }
};

}  // namespace bridgetest
