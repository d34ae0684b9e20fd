// libFuzzer target: peer messages fed to the online manager in the middle of a match set-up.
// Input: the first byte picks host or client and how far the set-up has gone; the rest is split at
// newlines into messages delivered one after another, then one frame runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/DataCom.h"
#include "bridge/OnlineManager.h"
#include "core/CoreScenes.h"
#include "core/GameManager.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "engine/store/Prefs.h"

namespace {

// Bridge::SetHost takes ownership of the scripted host; this plain pointer stays behind so that
// later code can still reach it.
engine::android::ScriptedHost* host = nullptr;
// The scripted GetmyId answer reads this at call time, so StartMatch switches identity by
// assigning it, without registering the answer again.
std::string self = "p2";

// Aborting makes a broken rule a crash that libFuzzer reports, and unlike assert it still works in
// builds with NDEBUG.
void Check(bool condition) {
    if (!condition) std::abort();
}

void StartEngine() {
    engine::Debug::minimumLevel = 3;
    engine::Prefs::UseMemory();
    engine::Application::Start(std::make_unique<engine::ManualClock>());
    auto owned = std::make_unique<engine::android::ScriptedHost>();
    host = owned.get();
    engine::android::Bridge::SetHost(std::move(owned));
    using Value = engine::android::ScriptedHost::Value;
    host->Answer("GetNumPlayers", 3);
    host->AnswerWith("GetmyId", [](const auto&) { return Value{self}; });
    host->Answer("GetHostId", "p1");
    host->AnswerWith("GetParticipantId", [](const auto& args) {
        static const char* ids[] = {"p3", "p1", "p2"};
        // The host p1 sits at index 1, so list position and host role differ. An index outside
        // 0..2 gets an empty id instead of reading past the array.
        const int i = std::get<int>(args.at(0));
        return Value{std::string(i >= 0 && i < 3 ? ids[i] : "")};
    });
    host->Answer("GetParticipantName", "name");
    RegisterCoreScenes();
    engine::SceneManager::LoadSceneNow(kBootSceneName);
    engine::Application::RunFrame();
}

// A fresh match: host or client, and for a client optionally synchronised already.
void StartMatch(std::uint8_t mode) {
    // Bit 0 picks the host and bit 1 matters only for a client: 0 is a client still waiting, 2 a
    // client already answered, 1 and 3 both the host. Higher bits are ignored.
    self = (mode & 1) ? "p1" : "p2";
    GameManager::isOnlineHost = (mode & 1) != 0;
    GameManager::InitCarPlayer();
    GameManager::SetOnlineHost();
    if (!GameManager::isOnlineHost && (mode & 2)) {
        // The prepared reply enters through the same call as the fuzzed messages, so the client
        // reaches this state by its normal path.
        engine::Json reply = engine::Json::object();
        reply["MessageId"] = 10001;
        reply["myId"] = 1;
        reply["MyOnlineId"] = "p2";
        reply["LocalTime"] = 0.0;
        reply["ServerTime"] = 0.0;
        reply["RaceCount"] = 1;
        reply["ReversalTrack"] = 0;
        reply["SceneName"] = "TrackOne";
        reply["ScenNum"] = 0;
        OnlineManager::OnlineManagerInstance->onRealTimeMessageReceived(engine::Dump(reply));
    }
    host->Clear();
}

// What no message may break: slots stay in range and every kept record is sound.
void CheckRecord() {
    Check(GameManager::numPlayers >= 0 && GameManager::numPlayers <= GameManager::MAX_ONLINE_PLAYERS);
    Check(GameManager::myID >= 0 && GameManager::myID < GameManager::MAX_NUM_CARS);
    for (const CarPlayer& p : GameManager::AllPlayer) Check(p.carType >= 0 && p.carType < GameManager::CAR_MODEL_COUNT);
    const std::shared_ptr<const DataCom>* slots[] = {&GameManager::data1, &GameManager::data2, &GameManager::data3,
                                                     &GameManager::data4};
    for (int i = 0; i < 4; ++i) {
        const DataCom* d = slots[i]->get();
        // An empty slot is allowed; only a stored record has to pass the checks below.
        if (!d) continue;
        Check(d->ids == i && d->wayPoint >= 0);
        // This is the squared length, so the limits allow a length of roughly 0.9995 to 1.0005. A
        // NaN component also fails, because both comparisons are then false.
        const double norm = d->ax * d->ax + d->ay * d->ay + d->az * d->az + d->aw * d->aw;
        Check(norm > 0.999 && norm < 1.001);
    }
    Check(GameManager::trackNum >= 0 && GameManager::trackNum < GameManager::TRACK_COUNT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser starts the engine once per process; later inputs share that engine
    // and only go through StartMatch.
    static const bool started = (StartEngine(), true);
    (void)started;
    if (size == 0) return 0;
    StartMatch(data[0]);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!rest.empty()) {
        // With no newline left, end is npos and substr takes the remainder. "a\n\nb" gives "a", an
        // empty message and "b", while a trailing newline adds no message.
        const std::size_t end = rest.find('\n');
        const std::string message(rest.substr(0, end));
        if (OnlineManager::OnlineManagerInstance)
            OnlineManager::OnlineManagerInstance->onRealTimeMessageReceived(message);
        // Checking after every message ties a failure to the one that caused it.
        CheckRecord();
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // The frame lets the game act on the state the messages left, even when there were none, so
    // the record is checked once more.
    engine::Application::RunFrame();
    CheckRecord();
    return 0;
}
