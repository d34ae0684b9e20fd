#pragma once
#include <tuple>

#include "engine/json/Json.h"

// The motion record of one online car, sent as message 10009 with its field names as keys in
// field order. Every field starts at 0.
struct DataCom {
    int MessageId = 0; // 10009
    int netId = 0;     // the sender's sequence number, one higher for every record it sends
    int ids = 0;       // racer slot of the car, 0..3
    static constexpr const char* kSlotKey = "ids";
    int wayPoint = 0;  // the car's current waypoint
    int lap = 0;       // the car's current lap
    double startTime = 0; // send time on the host's clock, seconds
    double px = 0, py = 0, pz = 0;    // position
    double vx = 0, vy = 0, vz = 0;    // velocity
    double avx = 0, avy = 0, avz = 0; // acceleration: change of velocity / time since the previous record
    double ax = 0, ay = 0, az = 0, aw = 0; // rotation quaternion x, y, z, w

    static constexpr auto Fields() {
        using engine::JsonField;
        return std::make_tuple(JsonField("MessageId", &DataCom::MessageId), JsonField("netId", &DataCom::netId),
                               JsonField(kSlotKey, &DataCom::ids), JsonField("wayPoint", &DataCom::wayPoint),
                               JsonField("lap", &DataCom::lap), JsonField("startTime", &DataCom::startTime),
                               JsonField("px", &DataCom::px), JsonField("py", &DataCom::py),
                               JsonField("pz", &DataCom::pz), JsonField("vx", &DataCom::vx),
                               JsonField("vy", &DataCom::vy), JsonField("vz", &DataCom::vz),
                               JsonField("avx", &DataCom::avx), JsonField("avy", &DataCom::avy),
                               JsonField("avz", &DataCom::avz), JsonField("ax", &DataCom::ax),
                               JsonField("ay", &DataCom::ay), JsonField("az", &DataCom::az),
                               JsonField("aw", &DataCom::aw));
    }
};
