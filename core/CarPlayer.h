#pragma once
#include <string>

#include "engine/object/Object.h"

namespace engine { class GameObject; }
class CarControl;

// One racer slot of GameManager::AllPlayer.
struct CarPlayer {
    int id = 0;               // -1 after InitCarPlayer; online: the local slot's own index
    std::string username;     // set by the race when it spawns the car
    int carType = 0;          // car model 0..9, index into GameManager::strName
    int carPerformanceID = 0; // player: row of currentCarPerformaceParameter; computer: 0..28 of aiCarPerformanceParameter
    int sideNum = 0;          // racing line: 0 fast, 1 median, 2 slow
    int carSkin = 0;
    int upgradeLevelTypes = 0; // carried, never set
    int upgradeLevelNitro = 0; // carried, never set
    float minRPM = 0;          // engine figures carried but never set: the performance row holds them
    float maxRPM = 0;
    float maxTorque = 0;
    float torqueRPM = 0;
    float maxPower = 0;
    float powerRPM = 0;
    int cash = 0;
    int wins = 0;
    float times = 0;
    float nitro = 0; // 0..GameManager::MAX_NITROL
    std::string onlineId;
    std::string onlineName;
    int paintType = 0; // 0 = stock
    int decalType = 0;
    int windowsType = 0;
    engine::Ref<engine::GameObject> carObject;
    engine::Ref<CarControl> carControlScripts;
};
