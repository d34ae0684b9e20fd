#pragma once
#include <string>

#include "core/Catalogue.h"

// Game-wide counts and the keys and codes of the online messages.
class CONSTS {
public:
    static constexpr int PLAYER_CAR_COUNT = Catalogue::kShopCars;
    static constexpr int PASS_COUNT = Catalogue::kTopics;
    static constexpr int LEVEL_COUNT = Catalogue::kLevels;
    static constexpr int EVERY_PASS_LEVEL_COUNT = Catalogue::kLevelsPerTopic;
    static constexpr int GRADE_LEVEL = 3;  // grades 0 (best), 1, 2 earn; 3 = no grade

    // JSON keys of the online messages.
    static inline const std::string MesssageId = "MessageId";
    static inline const std::string MyID = "myId";
    static inline const std::string MyOnlineId = "MyOnlineId";
    static inline const std::string LocalTime = "LocalTime";
    static inline const std::string StartTime = "StartTime";
    static inline const std::string ServerTime = "ServerTime";
    static inline const std::string RaceCount = "RaceCount";
    static inline const std::string ScenName = "SceneName";
    static inline const std::string ReversalTrack = "ReversalTrack";
    static inline const std::string ScenNum = "ScenNum";
    static inline const std::string CarType = "CarType";
    static inline const std::string PaintType = "PaintType";
    static inline const std::string DecalType = "DecalType";
    static inline const std::string WindowsType = "WindowType";
    static inline const std::string FinishTime = "FinishTime";

    // Online message codes.
    static constexpr int TIME_SYN = 10001;
    static constexpr int TIME_SYN_RACE_INFO_OK = 10002; // never sent
    static constexpr int CAR_SYN = 10003;
    static constexpr int CAR_SYN_OK = 10004;            // never sent
    static constexpr int READY_GO = 10005;
    static constexpr int GAME_SENCE_GO = 10006;
    static constexpr int START_GO = 10007;
    static constexpr int LetGO = 10008;
    static constexpr int DataMes = 10009;
    // A car crossed the line: sent once by its own peer with the time on the host's clock. Peers
    // that do not know the code ignore it.
    static constexpr int FINISH = 10010;
};
