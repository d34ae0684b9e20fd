/*
 * Builds peer messages as JSON objects for the bridge tests, which send them whole or spoil a
 * field first. Every builder starts from Msg, directly or through Request or FromId, so the
 * message code is set in one place. None checks its arguments, so a test can ask for slot 4 or an
 * unknown code.
 */
#pragma once
// The messages a peer sends, built the way the game writes them.
#include <string>

#include "core/CONSTS.h"
#include "core/SceneNames.h"
#include "engine/json/Json.h"

namespace bridgetest {

inline engine::Json Msg(int code) {
    engine::Json m = engine::Json::object();
    m[CONSTS::MesssageId] = code;
    return m;
}
inline engine::Json Request(int slot, const std::string& id, double localTime) {
    engine::Json m = Msg(CONSTS::TIME_SYN);
    m[CONSTS::MyID] = slot;
    m[CONSTS::MyOnlineId] = id;
    m[CONSTS::LocalTime] = localTime;
    return m;
}
// Extends a request, since the answer repeats its slot, id and local time under the same code. The
// default scene and track both mean index 2; override them together to keep the reply valid.
inline engine::Json Reply(int slot, const std::string& id, double localTime, double serverTime, int laps = 2,
                          int reversed = 1, const std::string& scene = Scenes::kTracks[2], int track = 2) {
    engine::Json m = Request(slot, id, localTime);
    m[CONSTS::ServerTime] = serverTime;
    m[CONSTS::RaceCount] = laps;
    m[CONSTS::ReversalTrack] = reversed;
    m[CONSTS::ScenName] = scene;
    m[CONSTS::ScenNum] = track;
    return m;
}
inline engine::Json CarInfo(int slot, const std::string& id, int car, int paint = 0, int decal = 0, int window = 0) {
    engine::Json m = Msg(CONSTS::CAR_SYN);
    m[CONSTS::MyID] = slot;
    m[CONSTS::MyOnlineId] = id;
    m[CONSTS::CarType] = car;
    m[CONSTS::PaintType] = paint;
    m[CONSTS::DecalType] = decal;
    m[CONSTS::WindowsType] = window;
    return m;
}
inline engine::Json Ready(int slot, const std::string& id) {
    engine::Json m = Msg(CONSTS::READY_GO);
    m[CONSTS::MyID] = slot;
    m[CONSTS::MyOnlineId] = id;
    return m;
}
// For messages that carry nothing but a code and the sender's id, such as 10006 and 10007.
inline engine::Json FromId(int code, const std::string& id) {
    engine::Json m = Msg(code);
    m[CONSTS::MyOnlineId] = id;
    return m;
}
inline engine::Json LetGo(const std::string& id, double startTime) {
    engine::Json m = FromId(CONSTS::LetGO, id);
    m[CONSTS::StartTime] = startTime;
    return m;
}
inline engine::Json Finish(int slot, const std::string& id, double hostTime) {
    engine::Json m = Msg(CONSTS::FINISH);
    m[CONSTS::MyID] = slot;
    m[CONSTS::MyOnlineId] = id;
    m[CONSTS::FinishTime] = hostTime;
    return m;
}
inline engine::Json Motion(int ids, int netId, double x = 1.0) {
    engine::Json m = Msg(CONSTS::DataMes);
    m["netId"] = netId;
    m["ids"] = ids;
    m["wayPoint"] = 3;
    m["lap"] = 1;
    m["startTime"] = 12.5;
    // One value fills position, velocity and angular velocity alike, so a test can tell a stopped
    // car by its zeros.
    for (const char* key : {"px", "py", "pz", "vx", "vy", "vz", "avx", "avy", "avz"}) m[key] = x;
    m["ax"] = 0.0;
    m["ay"] = 0.0;
    m["az"] = 0.0;
    // With the three zeros above, this is the identity rotation.
    m["aw"] = 1.0;
    return m;
}

}  // namespace bridgetest
