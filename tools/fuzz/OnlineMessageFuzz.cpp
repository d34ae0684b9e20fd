// libFuzzer target: peer messages fed to the online manager in the middle of a match set-up.
// Input: the first byte picks host or client and how far the set-up has gone; the rest is split at
// newlines into messages delivered one after another, then one frame runs. With bit 2 of the first
// byte the rest are instead the numbers of well-formed messages (a clock reply with its race draw,
// a car info, a let-go, a finish), so that every number a peer sends meets its check.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/DataCom.h"
#include "bridge/OnlineManager.h"
#include "core/CoreScenes.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/json/Json.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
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
        const int i = std::get<int>(args.at(0));
        return Value{std::string(i >= 0 && i < 3 ? ids[i] : "")};
    });
    host->Answer("GetParticipantName", "name");
    RegisterCoreScenes();
    engine::SceneManager::LoadSceneNow(Scenes::kBoot);
    engine::Application::RunFrame();
}

// A fresh match: host or client, and for a client optionally synchronised already.
void StartMatch(std::uint8_t mode) {
    self = (mode & 1) ? "p1" : "p2";
    GameManager::isOnlineHost = (mode & 1) != 0;
    GameManager::InitCarPlayer();
    GameManager::SetOnlineHost();
    if (!GameManager::isOnlineHost && (mode & 2)) {
        engine::Json reply = engine::Json::object();
        reply["MessageId"] = 10001;
        reply["myId"] = 1;
        reply["MyOnlineId"] = "p2";
        reply["LocalTime"] = 0.0;
        reply["ServerTime"] = 0.0;
        reply["RaceCount"] = 1;
        reply["ReversalTrack"] = 0;
        reply["SceneName"] = Scenes::kTracks[0];
        reply["ScenNum"] = 0;
        OnlineManager::OnlineManagerInstance->onRealTimeMessageReceived(engine::Dump(reply));
    }
    host->Clear();
}

// Reads numbers off the input; zeros once it runs out.
class Numbers {
public:
    Numbers(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v = v << 8 | Next();
        return static_cast<std::int32_t>(v);
    }
    double Double() {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits = bits << 8 | Next();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A moment near `now` (within a few seconds either way), or now and then any double at all.
    double Near(double now) {
        const std::uint8_t kind = Next();
        if (kind & 0x80) return Double();
        return now + (static_cast<double>(static_cast<std::int8_t>(Next())) / 32.0) * (kind & 0x7f) / 127.0;
    }

private:
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Deliver(const engine::Json& message) {
    if (OnlineManager::OnlineManagerInstance)
        OnlineManager::OnlineManagerInstance->onRealTimeMessageReceived(engine::Dump(message));
}

// Well-formed messages from the host "p1" and the client "p3", every number from the input.
void DeliverNumbers(Numbers& n) {
    using engine::Json;
    const double now = engine::Time::realtimeSinceStartup();
    Json reply = Json::object();
    reply["MessageId"] = 10001;
    reply["myId"] = n.Int();
    reply["MyOnlineId"] = self;
    reply["LocalTime"] = n.Near(now);
    reply["ServerTime"] = n.Near(now);
    reply["RaceCount"] = n.Int();
    reply["ReversalTrack"] = n.Int();
    const std::int32_t track = n.Int();
    reply["SceneName"] = track >= 0 && track < GameManager::TRACK_COUNT ? GameManager::trackName[track] : Scenes::kTracks[0];
    reply["ScenNum"] = track;
    Deliver(reply);
    Json car = Json::object();
    car["MessageId"] = 10003;
    car["myId"] = n.Int();
    car["MyOnlineId"] = "p3";
    for (const char* key : {"CarType", "PaintType", "DecalType", "WindowType"}) car[key] = n.Int();
    Deliver(car);
    Json letGo = Json::object();
    letGo["MessageId"] = 10008;
    letGo["MyOnlineId"] = "p1";
    letGo["StartTime"] = n.Near(now);
    Deliver(letGo);
    Json finish = Json::object();
    finish["MessageId"] = 10010;
    finish["myId"] = n.Int();
    finish["MyOnlineId"] = "p3";
    finish["FinishTime"] = n.Near(now);
    Deliver(finish);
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
        if (!d) continue;
        Check(d->ids == i && d->wayPoint >= 0);
        const double norm = d->ax * d->ax + d->ay * d->ay + d->az * d->az + d->aw * d->aw;
        Check(norm > 0.999 && norm < 1.001);
    }
    Check(GameManager::trackNum >= 0 && GameManager::trackNum < GameManager::TRACK_COUNT);
    // The race a client took from its host is one the host could have drawn.
    if (GameManager::isTimeSyn) {
        Check(GameManager::raceLapCount >= GameManager::MIN_ONLINE_LAPS &&
              GameManager::raceLapCount <= GameManager::MAX_ONLINE_LAPS);
        Check(GameManager::isReversalTrack == 0 || GameManager::isReversalTrack == 1);
        Check(GameManager::raceScence == GameManager::trackName[GameManager::trackNum]);
    }
    for (double t : GameManager::onlineFinishTimes) Check(t < 0 || std::isfinite(t));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (StartEngine(), true);
    (void)started;
    if (size == 0) return 0;
    StartMatch(data[0]);
    if (data[0] & 4) {
        Numbers numbers(data + 1, size - 1);
        DeliverNumbers(numbers);
        CheckRecord();
        engine::Application::RunFrame();
        CheckRecord();
        return 0;
    }
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string message(rest.substr(0, end));
        if (OnlineManager::OnlineManagerInstance)
            OnlineManager::OnlineManagerInstance->onRealTimeMessageReceived(message);
        CheckRecord();
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    engine::Application::RunFrame();
    CheckRecord();
    return 0;
}
