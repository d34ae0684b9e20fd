// The online match set-up: racer slots, clock synchronisation, car infos, scene change, the common
// start and the motion records. Everything a peer sends is checked before it touches the record.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "bridge/AndroidCall.h"
#include "bridge/DataCom.h"
#include "bridge/OnlineManager.h"
#include "core/CONSTS.h"
#include "core/CarLooks.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/LoadScence.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"

using engine::Json;
using State = OnlineManager::OnlineState;

namespace {

// Item counts of the customisation tables a car info may name.
constexpr int PAINT_OPTION_COUNT = CarLooks::kOptions;
constexpr int DECAL_OPTION_COUNT = CarLooks::kOptions;
constexpr int WINDOW_OPTION_COUNT = CarLooks::kWindowTints;

// Seconds on this device's own clock. Readings from two devices cannot be compared until timeDiff
// has been added to the host's.
float Now() { return engine::Time::realtimeSinceStartup(); }

// Shortest text that reads back as the same float ("0.09", not "0.090000").
std::string Number(float value) {
    // Large enough for the shortest form of any float. to_chars writes no terminating zero, so the
    // string is cut at result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// True for an empty map as well: with nobody to wait for, the wait counts as over.
bool NoZero(const std::map<std::string, int>& map) {
    return std::none_of(map.begin(), map.end(), [](const auto& entry) { return entry.second == 0; });
}

// Reads one message's keys; the first problem is kept and logged once by Valid().
class MessageReader {
public:
    // Keeps a reference to the message, so the Json must outlive the reader; the description is
    // copied.
    MessageReader(const Json& data, std::string_view what) : data_(data), what_(what) {}

    // Both bounds are allowed values. A failed read returns 0 and lets the caller go on reading,
    // so no result may be acted on before Valid() has returned true.
    int Int(const std::string& key, int lowest, int highest) {
        const std::optional<int> value = engine::ReadInt(data_, key);
        if (!value) return Fail("\"" + key + "\" is missing or not a whole number"), 0;
        if (*value < lowest || *value > highest)
            return Fail("\"" + key + "\" = " + std::to_string(*value) + " is out of range"), 0;
        return *value;
    }
    // A finite number that also fits the float it is kept in.
    double Double(const std::string& key) {
        const std::optional<double> value = engine::ReadDouble(data_, key);
        if (!value) return Fail("\"" + key + "\" is missing or not a finite number"), 0.0;
        if (std::abs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
            return Fail("\"" + key + "\" is out of range"), 0.0;
        return *value;
    }
    std::string String(const std::string& key) {
        std::optional<std::string> value = engine::ReadString(data_, key);
        if (!value) return Fail("\"" + key + "\" is missing or not a string"), std::string();
        return std::move(*value);
    }
    void Require(bool condition, const std::string& reason) {
        if (!condition) Fail(reason);
    }
    // Call it once per message, after the last read or Require: each call on a failed message logs
    // again.
    bool Valid() const {
        if (!problem_.empty()) engine::Debug::LogWarning("[online] dropped " + what_ + ": " + problem_);
        return problem_.empty();
    }

private:
    void Fail(std::string reason) {
        // Later failures are ignored, so the log names the first problem.
        if (problem_.empty()) problem_ = std::move(reason);
    }
    const Json& data_;
    std::string what_;
    std::string problem_;
};

constexpr int LAST_SLOT = GameManager::MAX_ONLINE_PLAYERS - 1;
// Seconds a peer's clock may run ahead of the host's as this device reckons it.
constexpr double CLOCK_SLACK = 2.0;
// Longest participant id a kept car info may carry.
constexpr std::size_t MAX_KEPT_ID = 64;

// map2 holds every participant, this device included, from SetOnlineHost on, so its keys double as
// the list of who is in the room.
bool InRoom(const std::string& id) { return GameManager::map2.contains(id); }
// A participant other than this device; nobody may speak for us.
bool IsPeer(const std::string& id) { return InRoom(id) && id != GameManager::myOnlineID; }
// On the host this is false for everyone, so the host never obeys a scene-go or a let-go from
// another device.
bool IsHost(const std::string& id) { return !GameManager::isOnlineHost && id == GameManager::hostIds && IsPeer(id); }

// This form names no recipient and carries what concerns the whole room; the overload below
// addresses one participant.
void SendReliable(const Json& message) { android_call::Call("sendReliableMessage", engine::Dump(message)); }
void SendReliable(const Json& message, const std::string& to) {
    android_call::Call("sendReliableMessage", engine::Dump(message), to);
}
void SendUnreliable(const Json& message) { android_call::Call("sendUnreliableMessage", engine::Dump(message)); }
void SendUnreliable(const Json& message, const std::string& to) {
    android_call::Call("sendUnreliableMessage", engine::Dump(message), to);
}

Json Message(int code) {
    Json message = Json::object();
    message[CONSTS::MesssageId] = code;
    return message;
}

// Tells the host that this device has the car infos of all others and a synchronised clock.
// Callers set the READY state right after it, and ReciveGameSceneGo insists on that state.
void SendReady() {
    Json message = Message(CONSTS::READY_GO);
    message[CONSTS::MyID] = GameManager::myID;
    message[CONSTS::MyOnlineId] = GameManager::myOnlineID;
    SendReliable(message, GameManager::hostIds);
}

// Marks the participant in the map; false when it was marked already (a repeat changes nothing).
bool Mark(std::map<std::string, int>& map, const std::string& id) {
    // The lookup adds an id that is not there yet, so callers check membership first. A stranger
    // marked in map2 would from then on count as a participant.
    int& entry = map[id];
    const bool changed = entry == 0;
    entry = 1;
    return changed;
}

// Gives the latest motion record of a racer slot and the sequence number last accepted for it.
// Callers use the pointers unchecked, so the slot must be in range before the call.
std::pair<std::shared_ptr<const DataCom>*, int*> MotionSlot(int ids) {
    switch (ids) {
    case 0: return {&GameManager::data1, &GameManager::netid1};
    case 1: return {&GameManager::data2, &GameManager::netid2};
    case 2: return {&GameManager::data3, &GameManager::netid3};
    case 3: return {&GameManager::data4, &GameManager::netid4};
    default: return {nullptr, nullptr};
    }
}

}  // namespace

void GameManager::SetOnlineHost() {
    engine::Debug::Log("Torvane= SetOnlineHost");
    map1.clear();
    map2.clear();
    map3.clear();
    data1 = data2 = data3 = data4 = nullptr;
    netid1 = netid2 = netid3 = netid4 = -1;
    ltime = std::numeric_limits<float>::max();
    currentTimes = 0;
    gameStartTime = std::numeric_limits<float>::lowest();
    isTimeSyn = false;
    timeDiff = 0;
    onlineSceneGo = false;
    OnlineManager::roomLost = false;
    OnlineManager::leftSlots = 0;
    onlineFinishTimes.fill(-1.0);

    int n = android_call::CallInt("GetNumPlayers");
    if (n < 0 || n > MAX_ONLINE_PLAYERS) {
        engine::Debug::LogWarning("[online] the room reports " + std::to_string(n) + " players; taking at most " +
                                  std::to_string(MAX_ONLINE_PLAYERS));
        n = std::clamp(n, 0, MAX_ONLINE_PLAYERS);
    }
    numPlayers = n;
    OnlineManager::ChangeLiveState(State::NULL_);

    if (isOnlineHost) {
        raceLapCount = engine::Random::Range(MIN_ONLINE_LAPS, MAX_ONLINE_LAPS + 1);
        isReversalTrack = engine::Random::Range(0, 2);
        trackNum = engine::Random::Range(0, TRACK_COUNT);
        raceScence = trackName[trackNum];
    }

    myOnlineID = android_call::CallString("GetmyId");
    hostIds = android_call::CallString("GetHostId");
    for (int i = 0; i < n; ++i) {
        AllPlayer[i].onlineId = android_call::CallString("GetParticipantId", i);
        AllPlayer[i].onlineName = android_call::CallString("GetParticipantName", i);
    }
    // The same exchange sort on every peer gives every participant the same slot everywhere.
    for (int c = 0; c < n - 1; ++c) {
        for (int j = c + 1; j < n; ++j) {
            if (AllPlayer[c].onlineId.compare(AllPlayer[j].onlineId) > 0) {
                std::swap(AllPlayer[c].onlineId, AllPlayer[j].onlineId);
                std::swap(AllPlayer[c].onlineName, AllPlayer[j].onlineName);
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        const std::string& id = AllPlayer[i].onlineId;
        map2[id] = 0;
        map3[id] = 0;
        if (id == myOnlineID) {
            myID = i;
            AllPlayer[i].id = i;
        } else {
            map1[id] = 0;
        }
    }

    if (isOnlineHost) SendCarInfo();
    OnlineManager::ChangeLiveState(State::TIMESYN);
    FlurySend("Online", "Enter", "GoogleOK");

    // Now that the room is known, the car infos that came ahead of it count.
    std::vector<std::string> early;
    early.swap(earlyCarInfos);
    for (const std::string& info : early)
        if (const std::optional<Json> data = engine::ParseJson(info)) ReciveCarInfo(*data);
    earlyCarInfos.clear(); // the strangers among them were not for this room either
}

void GameManager::SendTimeSynMessage() {
    if (isOnlineHost) return; // the host only answers
    Json message = Message(CONSTS::TIME_SYN);
    message[CONSTS::MyID] = myID;
    message[CONSTS::MyOnlineId] = myOnlineID;
    // The host sends this time back unchanged, so the round trip can be measured without
    // remembering any request.
    message[CONSTS::LocalTime] = static_cast<double>(Now());
    SendUnreliable(message, hostIds);
}

void GameManager::ReciveTimeSynMessage(const Json& data) {
    if (isOnlineHost) {
        MessageReader read(data, "a time-sync request");
        const int slot = read.Int(CONSTS::MyID, 0, LAST_SLOT);
        const std::string requester = read.String(CONSTS::MyOnlineId);
        const double localTime = read.Double(CONSTS::LocalTime);
        read.Require(IsPeer(requester), "the requester is not in the room");
        if (!read.Valid()) return;

        Json reply = Message(CONSTS::TIME_SYN);
        reply[CONSTS::MyID] = slot;
        reply[CONSTS::MyOnlineId] = requester;
        reply[CONSTS::LocalTime] = localTime;
        reply[CONSTS::ServerTime] = static_cast<double>(Now());
        reply[CONSTS::RaceCount] = raceLapCount;
        reply[CONSTS::ReversalTrack] = isReversalTrack;
        reply[CONSTS::ScenName] = raceScence;
        reply[CONSTS::ScenNum] = trackNum;
        SendUnreliable(reply, requester);
        return;
    }

    const float now = Now();
    MessageReader read(data, "a time-sync reply");
    read.Int(CONSTS::MyID, 0, LAST_SLOT);
    const std::string requester = read.String(CONSTS::MyOnlineId);
    const double localTime = read.Double(CONSTS::LocalTime);
    const double serverTime = read.Double(CONSTS::ServerTime);
    // Only what the host can draw: anything else is a broken or hostile host.
    const int raceCount = read.Int(CONSTS::RaceCount, MIN_ONLINE_LAPS, MAX_ONLINE_LAPS);
    const int reversal = read.Int(CONSTS::ReversalTrack, 0, 1);
    const std::string sceneName = read.String(CONSTS::ScenName);
    const int sceneNum = read.Int(CONSTS::ScenNum, 0, TRACK_COUNT - 1);
    read.Require(requester == myOnlineID && InRoom(requester), "the reply is not for this device");
    read.Require(localTime <= now, "the echoed request time lies ahead of this clock");
    read.Require(sceneName == trackName[sceneNum], "the scene name does not match the track");
    if (!read.Valid()) return;

    const float half = static_cast<float>((now - localTime) * 0.5);
    engine::Debug::Log("ltime1=" + Number(half) + "currentTimes=" + std::to_string(currentTimes));
    if (half < ltime) {
        ltime = half;
        timeDiff = static_cast<float>(localTime + ltime - serverTime);
    }
    currentTimes = currentTimes + 1;
    if (ltime > 0.1f && currentTimes < maxPeerTimes) {
        SendTimeSynMessage();
        return;
    }

    engine::Debug::Log("ltime=" + Number(ltime) + "currentTimes=" + std::to_string(currentTimes));
    isTimeSyn = true;
    raceLapCount = raceCount;
    isReversalTrack = reversal;
    raceScence = sceneName;
    trackNum = sceneNum;
    SendCarInfo();
    OnlineManager::ChangeLiveState(State::SYNDATA);
    if (NoZero(map1)) {
        SendReady();
        OnlineManager::ChangeLiveState(State::READY);
        engine::Debug::Log("Torvane SendReadGo OK22");
    }
}

// Reads the selected car and its customisation from the saved data, writes them to this device's
// own slot and sends them, so all devices hold the same entry for it.
void GameManager::SendCarInfo() {
    const int car = GameData::ReadSelectCar();
    const int paint = GameData::ReadSelectCustomze(car, 0);
    const int decal = GameData::ReadSelectCustomze(car, 1);
    const int window = GameData::ReadSelectCustomze(car, 2);
    if (myID >= 0 && myID < MAX_NUM_CARS) {
        CarPlayer& own = AllPlayer[myID];
        own.carType = own.carPerformanceID = car;
        own.paintType = paint;
        own.decalType = decal;
        own.windowsType = window;
    }
    Json message = Message(CONSTS::CAR_SYN);
    message[CONSTS::MyID] = myID;
    message[CONSTS::MyOnlineId] = myOnlineID;
    message[CONSTS::CarType] = car;
    message[CONSTS::PaintType] = paint;
    message[CONSTS::DecalType] = decal;
    message[CONSTS::WindowsType] = window;
    SendReliable(message);
    engine::Debug::Log("Torvane SendCarInfo");
}

// Takes over a peer's car and, when that was the last one awaited, moves the handshake on.
void GameManager::ReciveCarInfo(const Json& data) {
    MessageReader read(data, "a car info");
    read.Int(CONSTS::MyID, 0, LAST_SLOT);
    const std::string id = read.String(CONSTS::MyOnlineId);
    const int carType = read.Int(CONSTS::CarType, 0, CAR_MODEL_COUNT - 1);
    const int paint = read.Int(CONSTS::PaintType, 0, PAINT_OPTION_COUNT - 1);
    const int decal = read.Int(CONSTS::DecalType, 0, DECAL_OPTION_COUNT - 1);
    const int window = read.Int(CONSTS::WindowsType, 0, WINDOW_OPTION_COUNT - 1);
    // Both maps are asked: the sender must be another participant and one whose car info is
    // expected.
    const bool known = IsPeer(id) && map1.contains(id);
    // The remaining fields are not judged here. A kept message goes through all checks again when
    // SetOnlineHost replays it.
    if (!known && !id.empty() && id.size() <= MAX_KEPT_ID && id != myOnlineID && !InRoom(id)) {
        // Perhaps from the room this device is about to be told of: kept, the newest per sender,
        // and read again once that room is known.
        std::erase_if(earlyCarInfos, [&](const std::string& kept) {
            // Drops an earlier message of the same sender, so nobody can fill the list with
            // repeats.
            const std::optional<Json> parsed = engine::ParseJson(kept);
            return parsed && engine::ReadString(*parsed, CONSTS::MyOnlineId) == id;
        });
        // When the list is full, the oldest entry makes room.
        if (earlyCarInfos.size() >= MAX_EARLY_CAR_INFOS) earlyCarInfos.erase(earlyCarInfos.begin());
        earlyCarInfos.push_back(engine::Dump(data));
    }
    // A message that was just kept ends here as well and is logged as dropped, although its copy
    // waits for the replay.
    read.Require(known, "the sender is not another participant of the room");
    if (!read.Valid()) return;

    const int slots = std::min(numPlayers, static_cast<int>(MAX_NUM_CARS));
    for (int i = 0; i < slots; ++i) {
        CarPlayer& player = AllPlayer[i];
        if (player.onlineId != id) continue;
        player.carType = player.carPerformanceID = carType;
        player.paintType = paint;
        player.decalType = decal;
        player.windowsType = window;
        break;
    }
    // Marked only after the slot is filled, since the mark may let the race scene start.
    const bool first = Mark(map1, id);
    engine::Debug::Log("Torvane SendCarInfo=" + id);
    if (!first || !NoZero(map1)) return; // a repeat updates the car and nothing more

    if (isOnlineHost) {
        // The host sends itself no ready; having all car infos is its own. The ready of every
        // other device may already be in, in which case the scene change follows at once.
        map2[myOnlineID] = 1;
        if (NoZero(map2)) SendGameSceneGo();
        OnlineManager::ChangeLiveState(State::READY);
    } else if (isTimeSyn) {
        // Without a synchronised clock nothing is sent yet; ReciveTimeSynMessage then does it.
        SendReady();
        OnlineManager::ChangeLiveState(State::READY);
        engine::Debug::Log("Torvane SendReadGo OK1");
    }
    engine::Debug::Log("Torvane ReciveCarInfo OK");
}

void GameManager::ReviceReadyGoGo(const Json& data) {
    MessageReader read(data, "a ready");
    read.Int(CONSTS::MyID, 0, LAST_SLOT);
    const std::string id = read.String(CONSTS::MyOnlineId);
    read.Require(isOnlineHost, "this device is not the host");
    read.Require(IsPeer(id), "the sender is not another participant of the room");
    if (!read.Valid()) return;
    if (!Mark(map2, id)) return;
    // The host's own entry is in map2 too, so the last ready of a peer is not enough while the
    // host still lacks a car info.
    if (NoZero(map2)) {
        SendGameSceneGo();
        engine::Debug::Log("Torvane ReviceReadGo OK1");
    }
}

void GameManager::SendGameSceneGo() {
    // The last car info, the last ready and a departure can each lead here, and a second call
    // would load the scene again.
    if (onlineSceneGo) return; // the race scene of this match is on its way already
    Json message = Message(CONSTS::GAME_SENCE_GO);
    message[CONSTS::MyOnlineId] = myOnlineID;
    // Sent before the host starts its own scene change, so the others are told first.
    SendReliable(message);
    GoGameScene();
}

void GameManager::GoGameScene() {
    onlineSceneGo = true;
    // An online race takes the car as it stands now: the last offline race's cards stay behind.
    if (myID >= 0 && myID < MAX_ONLINE_PLAYERS) {
        currentCarType = std::clamp(AllPlayer[myID].carPerformanceID, 0, CAR_MODEL_COUNT - 1);
        BuildPlayerRow(currentCarType);
        AllPlayer[myID].nitro = 0;
    }
    isDoubleMoney = 1;
    isDoubleNitro = 1;
    cardCheckTime = 0;
    isHasNitrolCard = false;
    // Nor does it race a bet: the result pays none, and the stake stays in the store for the next
    // offline race (the card page and a new run read it from there).
    playerBetNum = 0;
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    LoadScence::GoTo(raceScence);
}

void GameManager::ReciveGameSceneGo(const Json& data) {
    MessageReader read(data, "a scene-go");
    const std::string id = read.String(CONSTS::MyOnlineId);
    read.Require(IsHost(id), "the sender is not the host of the room");
    // READY means this device has all car infos and the race settings; a scene-go before that
    // would start a race with incomplete data.
    read.Require(OnlineManager::CurrentState() == State::READY, "this device has not sent its ready");
    read.Require(!onlineSceneGo, "the race scene was asked for already");
    if (!read.Valid()) return;
    GoGameScene();
}

// Reports that this device can start. The host marks itself in map3, the others send their report
// to it.
void GameManager::SendStartGo() {
    if (!isOnlineHost) {
        Json message = Message(CONSTS::START_GO);
        message[CONSTS::MyOnlineId] = myOnlineID;
        SendReliable(message, hostIds);
        return;
    }
    // The mark comes first and must be new, so a repeated call cannot give the start a second
    // time.
    if (Mark(map3, myOnlineID) && NoZero(map3)) LetGO();
}

void GameManager::ReciveStartGo(const Json& data) {
    MessageReader read(data, "a start-go");
    const std::string id = read.String(CONSTS::MyOnlineId);
    read.Require(isOnlineHost, "this device is not the host");
    read.Require(IsPeer(id), "the sender is not another participant of the room");
    if (!read.Valid()) return;
    // Whichever report completes map3, from a peer or from the host itself, triggers the start
    // exactly once.
    if (Mark(map3, id) && NoZero(map3)) LetGO();
}

void GameManager::LetGO() {
    Json message = Message(CONSTS::LetGO);
    message[CONSTS::MyOnlineId] = myOnlineID;
    // The start lies waitTime seconds ahead on the host's clock, which gives the message time to
    // reach the others before the moment comes.
    message[CONSTS::StartTime] = static_cast<double>(Now() + waitTime);
    SendReliable(message);
    if (isOnlineHost) gameStartTime = Now() + waitTime;
}

void GameManager::ReciveLetGo(const Json& data) {
    MessageReader read(data, "a let-go");
    const std::string id = read.String(CONSTS::MyOnlineId);
    const double startTime = read.Double(CONSTS::StartTime);
    read.Require(IsHost(id), "the sender is not the host of the room");
    if (!read.Valid()) return;
    // Converts from the host's clock to this one: a start at 60.0 with an offset of -39.95 is
    // 20.05 here.
    gameStartTime = static_cast<float>(startTime) + timeDiff;
}

// Works on its own copy, so setting the message code does not touch the caller's record.
void GameManager::SendMotion(DataCom datacom) {
    datacom.MessageId = CONSTS::DataMes;
    SendUnreliable(engine::WriteRecord(datacom));
}

void GameManager::ReciveMotion(const std::string& data) {
    const std::optional<Json> parsed = engine::ParseJson(data);
    DataCom record;
    if (!parsed || !engine::ReadRecord(*parsed, record)) {
        engine::Debug::LogWarning("[online] dropped a motion record: a field is missing or of the wrong type");
        return;
    }
    // Every number ends up in a float; one past the float range would turn into infinity.
    MessageReader read(*parsed, "a motion record");
    // The record already holds these values. They are read again only for the range check, and the
    // results are not needed.
    for (const char* key : {"startTime", "px", "py", "pz", "vx", "vy", "vz", "avx", "avy", "avz"}) read.Double(key);
    read.Require(record.MessageId == CONSTS::DataMes, "\"MessageId\" is not a motion code");
    // MotionSlot returns null pointers for other slots, and they are dereferenced below.
    read.Require(record.ids >= 0 && record.ids <= LAST_SLOT, "\"ids\" = " + std::to_string(record.ids) +
                                                                 " is not an online racer slot");
    read.Require(record.wayPoint >= 0, "\"wayPoint\" is negative");
    // The rotation is scaled by its largest part first so that squaring cannot overflow.
    const double largest = std::max({std::abs(record.ax), std::abs(record.ay), std::abs(record.az), std::abs(record.aw)});
    // A zero quaternion describes no rotation and would make the divisions below divide by zero,
    // so they wait until Valid() has passed.
    read.Require(largest > 0.0, "the rotation quaternion is zero");
    if (!read.Valid()) return;

    // Brings the rotation to length 1. For (0, 0, 3, 4) the largest part is 4, giving (0, 0, 0.75,
    // 1) with length 1.25, and the result is (0, 0, 0.6, 0.8).
    const double x = record.ax / largest, y = record.ay / largest, z = record.az / largest, w = record.aw / largest;
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    record.ax = x / length;
    record.ay = y / length;
    record.az = z / length;
    record.aw = w / length;

    auto [slot, sequence] = MotionSlot(record.ids);
    // After number 7, a record with 5 or 7 is dropped and one with 8 is taken. The accepted record
    // becomes a new object, so whoever still holds the previous one keeps it unchanged.
    if (record.netId <= *sequence) return; // late or repeated: the newer record stays
    *sequence = record.netId;
    *slot = std::make_shared<const DataCom>(record);
}

void GameManager::SendFinish(double hostTime) {
    if (myID >= 0 && myID < MAX_ONLINE_PLAYERS) onlineFinishTimes[myID] = hostTime;
    Json message = Message(CONSTS::FINISH);
    message[CONSTS::MyID] = myID;
    message[CONSTS::MyOnlineId] = myOnlineID;
    message[CONSTS::FinishTime] = hostTime;
    SendReliable(message);
    engine::Debug::Log("[online] crossed the line at " + std::to_string(hostTime) + " on the host's clock");
}

void GameManager::ReciveFinish(const Json& data) {
    MessageReader read(data, "a finish");
    const int slot = read.Int(CONSTS::MyID, 0, LAST_SLOT);
    const std::string id = read.String(CONSTS::MyOnlineId);
    const double time = read.Double(CONSTS::FinishTime);
    read.Require(IsPeer(id), "the sender is not another participant of the room");
    read.Require(slot < numPlayers && AllPlayer[slot].onlineId == id, "the slot is not the sender's");
    read.Require(gameStartTime > 0, "the race has not been started");
    // On the host's clock: after the start, and not ahead of now by more than two clocks can differ.
    const double hostNow = Now() - timeDiff;
    read.Require(time >= static_cast<double>(gameStartTime - timeDiff) && time <= hostNow + CLOCK_SLACK,
                 "the finish time is not within the race");
    read.Require(onlineFinishTimes[slot] < 0, "that car's finish is in already");
    if (!read.Valid()) return;
    onlineFinishTimes[slot] = time;
    engine::Debug::Log("[online] " + id + " crossed the line at " + std::to_string(time) + " on the host's clock");
}

// Takes a departed peer out of play: stops its car, then counts everything awaited from it as
// arrived and takes whatever handshake step that completes.
void GameManager::PeerLeft(const std::string& id) {
    if (!IsPeer(id)) return;
    engine::Debug::Log("[online] participant " + id + " left the room");
    // Only the host gives the start time: without it the others could only wait for ever.
    if (!isOnlineHost && id == hostIds && gameStartTime < 0) {
        OnlineManager::GiveUp("the host left the room");
        return;
    }
    const int slots = std::min(numPlayers, MAX_ONLINE_PLAYERS);
    for (int i = 0; i < slots; ++i) {
        if (AllPlayer[i].onlineId != id) continue;
        // One bit per slot: slot 2 sets the value 4.
        OnlineManager::leftSlots |= 1u << i;
        auto [slot, sequence] = MotionSlot(i);
        // Without velocity the copy glides to the last place it was seen and stays there; no
        // later record of that car is taken. The still record is the newest there can be, so the
        // car takes it over the last one it was sent.
        if (*slot) {
            DataCom still = **slot;
            still.vx = still.vy = still.vz = 0;
            still.avx = still.avy = still.avz = 0;
            still.netId = std::numeric_limits<int>::max();
            *slot = std::make_shared<const DataCom>(still);
        }
        *sequence = std::numeric_limits<int>::max();
        // A car nobody drives any more must not stand in the road as an immovable wall.
        if (engine::GameObject* car = AllPlayer[i].carObject.get())
            for (engine::Collider* collider : car->GetComponentsInChildren<engine::Collider>(true))
                collider->SetEnabled(false);
        break;
    }
    // Whatever the handshake still waited for from it will not come.
    const bool carInfosWereIn = NoZero(map1);
    // Uses find rather than Mark, which would add the id to a map that does not have it.
    for (auto* map : {&map1, &map2, &map3})
        if (auto found = map->find(id); found != map->end()) found->second = 1;
    if (isOnlineHost) {
        // Does what ReciveCarInfo would have done had the missing info arrived.
        if (!carInfosWereIn && NoZero(map1)) {
            map2[myOnlineID] = 1;
            OnlineManager::ChangeLiveState(State::READY);
        }
        if (map2[myOnlineID] == 1 && NoZero(map2)) SendGameSceneGo();
        // A start time already given stands: sending another would shift the start for everyone.
        if (map3[myOnlineID] == 1 && NoZero(map3) && gameStartTime < 0) LetGO();
    } else if (!carInfosWereIn && NoZero(map1) && isTimeSyn) {
        // Only when the departure itself completed the infos; otherwise the ready has gone out
        // already or waits for the clock.
        SendReady();
        OnlineManager::ChangeLiveState(State::READY);
    }
}
