// The game's built-in data: car, computer-car and upgrade rows and the 48 career levels.
#include "core/GameManager.h"
#include "core/SceneNames.h"

const std::array<std::string, GameManager::TRACK_COUNT> GameManager::trackName = Scenes::kTracks;

// Race-car template per car model; models 8 and 9 reuse the first car.
const std::array<std::string, GameManager::CAR_MODEL_COUNT> GameManager::strName{
    "RaceCarOne", "RaceCarTwo", "RaceCarThird", "RaceCarFour", "RaceCarFive",
    "RaceCarSix", "RaceCarSeven", "RaceCarEight", "RaceCarOne", "RaceCarOne"};

// Career points needed to open topic t.
const std::array<int, 5> GameManager::needCpoints{0, 72, 160, 230, 230};

namespace {
template <class T, std::size_t N>
std::array<T, N> Filled(const T& value) {
    std::array<T, N> a;
    a.fill(value);
    return a;
}

std::array<std::array<float, 3>, 48> GradeRewards() {
    std::array<std::array<float, 3>, 48> r{};
    const std::array<std::array<float, 3>, 4> perTopic{{
        {2000.0f, 1600.0f, 1000.0f},
        {4000.0f, 3200.0f, 2000.0f},
        {8000.0f, 4000.0f, 2000.0f},
        {10000.0f, 6000.0f, 3000.0f},
    }};
    for (int level = 0; level < 48; ++level) r[level] = perTopic[level / 12];
    return r;
}
}  // namespace

// Career points for grade 0, 1, 2 of each level.
const std::array<std::array<int, 3>, 48> GameManager::levelCpoints = Filled<std::array<int, 3>, 48>({9, 6, 3});

// Coins for grade 0, 1, 2 of each level.
const std::array<std::array<float, 3>, 48> GameManager::LevelThirdGradereward = GradeRewards();

const std::array<GameManager::PerformanceRow, GameManager::CAR_MODEL_COUNT> GameManager::carPerformanceParameter{{
    {800.0f, 8000.0f, 450.0f, 4500.0f, 657000.0f, 8000.0f, 200.0f, 1.5f, 20.0f, 10.0f, 50.0f},  // 0
    {800.0f, 8500.0f, 480.0f, 6000.0f, 657000.0f, 8500.0f, 240.0f, 2.0f, 18.0f, 10.0f, 50.0f},  // 1
    {800.0f, 8500.0f, 480.0f, 6000.0f, 657000.0f, 8500.0f, 260.0f, 2.3f, 18.0f, 10.0f, 50.0f},  // 2
    {800.0f, 9000.0f, 555.0f, 7000.0f, 707000.0f, 9000.0f, 280.0f, 2.5f, 14.0f, 8.0f, 50.0f},  // 3
    {800.0f, 10000.0f, 620.0f, 7000.0f, 757000.0f, 10000.0f, 300.0f, 2.8f, 14.0f, 8.0f, 50.0f},  // 4
    {800.0f, 10000.0f, 640.0f, 7000.0f, 757000.0f, 10000.0f, 320.0f, 3.0f, 14.0f, 8.0f, 50.0f},  // 5
    {800.0f, 10000.0f, 740.0f, 8000.0f, 757000.0f, 10000.0f, 350.0f, 3.5f, 14.0f, 8.0f, 50.0f},  // 6
    {800.0f, 10000.0f, 740.0f, 5000.0f, 807000.0f, 10000.0f, 350.0f, 3.7f, 15.0f, 9.0f, 50.0f},  // 7
    {800.0f, 10000.0f, 740.0f, 5000.0f, 907000.0f, 10000.0f, 360.0f, 3.7f, 16.0f, 10.0f, 50.0f},  // 8
    {800.0f, 10000.0f, 740.0f, 5000.0f, 907000.0f, 10000.0f, 360.0f, 3.7f, 16.0f, 10.0f, 50.0f},  // 9
}};

const std::array<GameManager::PerformanceRow, GameManager::AI_ROW_COUNT> GameManager::aiCarPerformanceParameter{{
    {800.0f, 6400.0f, 550.0f, 4000.0f, 567000.0f, 6400.0f, 160.0f, 1.0f, 20.0f, 10.0f, 50.0f},  // 0
    {800.0f, 7500.0f, 550.0f, 4500.0f, 557000.0f, 7500.0f, 170.0f, 1.0f, 20.0f, 10.0f, 50.0f},  // 1
    {800.0f, 7500.0f, 550.0f, 4500.0f, 557000.0f, 7500.0f, 180.0f, 1.0f, 20.0f, 10.0f, 50.0f},  // 2
    {800.0f, 7500.0f, 550.0f, 5000.0f, 557000.0f, 7400.0f, 190.0f, 1.0f, 20.0f, 10.0f, 50.0f},  // 3
    {800.0f, 7500.0f, 550.0f, 5000.0f, 657000.0f, 7400.0f, 200.0f, 1.3f, 20.0f, 10.0f, 50.0f},  // 4
    {800.0f, 7500.0f, 550.0f, 5000.0f, 657000.0f, 7400.0f, 210.0f, 1.3f, 20.0f, 10.0f, 50.0f},  // 5
    {800.0f, 8000.0f, 550.0f, 5500.0f, 657000.0f, 8000.0f, 220.0f, 1.4f, 20.0f, 10.0f, 50.0f},  // 6
    {800.0f, 8000.0f, 550.0f, 5500.0f, 657000.0f, 8000.0f, 230.0f, 1.5f, 20.0f, 10.0f, 50.0f},  // 7
    {800.0f, 8000.0f, 550.0f, 5500.0f, 697000.0f, 8000.0f, 240.0f, 1.5f, 20.0f, 10.0f, 50.0f},  // 8
    {800.0f, 8000.0f, 560.0f, 5500.0f, 707000.0f, 8000.0f, 250.0f, 1.5f, 20.0f, 10.0f, 50.0f},  // 9
    {800.0f, 8000.0f, 570.0f, 6000.0f, 707000.0f, 8000.0f, 260.0f, 1.8f, 20.0f, 10.0f, 50.0f},  // 10
    {800.0f, 8000.0f, 580.0f, 6000.0f, 757000.0f, 8000.0f, 270.0f, 1.8f, 20.0f, 10.0f, 50.0f},  // 11
    {800.0f, 8000.0f, 600.0f, 6000.0f, 757000.0f, 8000.0f, 280.0f, 1.9f, 20.0f, 10.0f, 50.0f},  // 12
    {800.0f, 8000.0f, 610.0f, 6000.0f, 757000.0f, 8000.0f, 290.0f, 1.9f, 20.0f, 10.0f, 50.0f},  // 13
    {800.0f, 8000.0f, 620.0f, 5000.0f, 757000.0f, 8000.0f, 300.0f, 2.0f, 20.0f, 10.0f, 50.0f},  // 14
    {800.0f, 8000.0f, 630.0f, 5000.0f, 757000.0f, 8000.0f, 310.0f, 2.0f, 20.0f, 10.0f, 50.0f},  // 15
    {800.0f, 9000.0f, 640.0f, 5000.0f, 757000.0f, 9000.0f, 320.0f, 2.5f, 20.0f, 10.0f, 50.0f},  // 16
    {800.0f, 9000.0f, 640.0f, 6000.0f, 757000.0f, 9000.0f, 330.0f, 2.5f, 20.0f, 10.0f, 50.0f},  // 17
    {800.0f, 9000.0f, 660.0f, 5000.0f, 757000.0f, 9000.0f, 340.0f, 3.0f, 20.0f, 10.0f, 50.0f},  // 18
    {800.0f, 9000.0f, 690.0f, 6000.0f, 757000.0f, 9000.0f, 350.0f, 3.0f, 20.0f, 10.0f, 50.0f},  // 19
    {800.0f, 9000.0f, 700.0f, 6000.0f, 757000.0f, 9000.0f, 360.0f, 3.5f, 20.0f, 10.0f, 50.0f},  // 20
    {800.0f, 9000.0f, 700.0f, 6000.0f, 757000.0f, 9000.0f, 360.0f, 3.5f, 20.0f, 10.0f, 50.0f},  // 21
    {800.0f, 10000.0f, 710.0f, 7000.0f, 757000.0f, 10000.0f, 365.0f, 4.0f, 20.0f, 10.0f, 50.0f},  // 22
    {800.0f, 10000.0f, 710.0f, 7000.0f, 857000.0f, 10000.0f, 370.0f, 4.0f, 20.0f, 10.0f, 50.0f},  // 23
    {800.0f, 10000.0f, 720.0f, 7000.0f, 857000.0f, 10000.0f, 375.0f, 4.0f, 20.0f, 10.0f, 50.0f},  // 24
    {800.0f, 10000.0f, 720.0f, 7000.0f, 957000.0f, 10000.0f, 380.0f, 4.0f, 20.0f, 10.0f, 50.0f},  // 25
    {800.0f, 10000.0f, 740.0f, 7000.0f, 957000.0f, 10000.0f, 380.0f, 4.0f, 20.0f, 10.0f, 50.0f},  // 26
    {800.0f, 10000.0f, 740.0f, 7000.0f, 957000.0f, 10000.0f, 390.0f, 4.0f, 20.0f, 10.0f, 50.0f},  // 27
    {800.0f, 10000.0f, 740.0f, 7000.0f, 957000.0f, 10000.0f, 400.0f, 4.0f, 20.0f, 10.0f, 50.0f},  // 28
}};

const std::array<std::array<std::array<float, GameManager::UPDATE_LEVEL_COUNT>, GameManager::UPDATE_TYPE_COUNT>, GameManager::CAR_MODEL_COUNT>
    GameManager::carTypeUpdateLevel{{
    {{ // car 0
        {200.0f, 210.0f, 220.0f, 230.0f, 240.0f, 190.0f},  // top speed
        {450.0f, 455.0f, 460.0f, 520.0f, 540.0f, 480.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 1.3f},  // tyre grip
    }},
    {{ // car 1
        {240.0f, 245.0f, 250.0f, 255.0f, 260.0f, 200.0f},  // top speed
        {480.0f, 485.0f, 490.0f, 495.0f, 500.0f, 505.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {2.0f, 2.1f, 2.2f, 2.3f, 2.4f, 2.5f},  // tyre grip
    }},
    {{ // car 2
        {260.0f, 265.0f, 270.0f, 275.0f, 280.0f, 200.0f},  // top speed
        {480.0f, 485.0f, 490.0f, 495.0f, 500.0f, 505.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f},  // tyre grip
    }},
    {{ // car 3
        {280.0f, 285.0f, 290.0f, 295.0f, 300.0f, 310.0f},  // top speed
        {555.0f, 560.0f, 565.0f, 570.0f, 575.0f, 550.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 1.8f},  // tyre grip
    }},
    {{ // car 4
        {300.0f, 305.0f, 310.0f, 315.0f, 320.0f, 320.0f},  // top speed
        {620.0f, 630.0f, 640.0f, 650.0f, 670.0f, 585.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {2.8f, 2.9f, 3.0f, 3.1f, 3.2f, 3.3f},  // tyre grip
    }},
    {{ // car 5
        {320.0f, 325.0f, 330.0f, 335.0f, 340.0f, 310.0f},  // top speed
        {640.0f, 650.0f, 660.0f, 670.0f, 680.0f, 585.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {3.0f, 3.1f, 3.2f, 3.3f, 3.4f, 3.5f},  // tyre grip
    }},
    {{ // car 6
        {350.0f, 353.0f, 356.0f, 359.0f, 362.0f, 310.0f},  // top speed
        {740.0f, 750.0f, 760.0f, 770.0f, 780.0f, 725.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {3.5f, 3.6f, 3.7f, 3.8f, 3.9f, 1.3f},  // tyre grip
    }},
    {{ // car 7
        {350.0f, 353.0f, 356.0f, 359.0f, 362.0f, 310.0f},  // top speed
        {740.0f, 750.0f, 760.0f, 770.0f, 780.0f, 770.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {3.7f, 3.8f, 3.9f, 4.0f, 4.1f, 4.2f},  // tyre grip
    }},
    {{ // car 8
        {360.0f, 363.0f, 366.0f, 369.0f, 372.0f, 310.0f},  // top speed
        {740.0f, 750.0f, 760.0f, 770.0f, 780.0f, 770.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {3.7f, 3.8f, 3.9f, 4.0f, 4.1f, 4.2f},  // tyre grip
    }},
    {{ // car 9
        {360.0f, 363.0f, 366.0f, 369.0f, 372.0f, 310.0f},  // top speed
        {740.0f, 750.0f, 760.0f, 770.0f, 780.0f, 770.0f},  // max torque
        {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 70.0f},  // nitro speed
        {10.0f, 9.5f, 9.0f, 8.5f, 8.0f, 8.0f},  // handling
        {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f},  // turning factor
        {3.7f, 3.8f, 3.9f, 4.0f, 4.1f, 4.2f},  // tyre grip
    }},
}};

const std::array<int, 48> GameManager::LevelMode{
    0, 1, 2, 3, 0, 1, 2, 0, 2, 3, 1, 0,  // topic 0
    1, 0, 3, 2, 3, 1, 0, 2, 1, 3, 2, 0,  // topic 1
    0, 1, 2, 3, 0, 1, 2, 3, 1, 3, 2, 0,  // topic 2
    3, 0, 1, 2, 3, 0, 1, 2, 1, 3, 2, 0,  // topic 3
};

const std::array<int, 48> GameManager::LevelTrackIndex{
    0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 2, 4,  // topic 0
    3, 2, 1, 0, 1, 4, 2, 3, 0, 4, 2, 3,  // topic 1
    0, 1, 4, 3, 0, 1, 2, 3, 0, 1, 2, 4,  // topic 2
    1, 2, 3, 0, 3, 4, 2, 1, 0, 1, 4, 3,  // topic 3
};

const std::array<int, 48> GameManager::LevelIsReverse{
    0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0,  // topic 0
    0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1,  // topic 1
    0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0,  // topic 2
    0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1,  // topic 3
};

const std::array<int, 48> GameManager::LevelNumPlayer{
    4, 1, 4, 6, 5, 1, 5, 5, 6, 6, 1, 6,  // topic 0
    1, 5, 6, 6, 6, 1, 6, 6, 1, 4, 5, 6,  // topic 1
    6, 1, 6, 4, 6, 1, 6, 5, 1, 6, 6, 6,  // topic 2
    5, 5, 1, 5, 6, 6, 1, 6, 1, 6, 6, 6,  // topic 3
};

const std::array<int, 48> GameManager::LevelRaceCount{
    2, 3, 10, 10, 2, 2, 10, 3, 10, 10, 3, 3,  // topic 0
    2, 3, 10, 10, 10, 3, 3, 10, 2, 10, 10, 2,  // topic 1
    4, 3, 10, 10, 4, 3, 10, 10, 4, 10, 10, 3,  // topic 2
    10, 3, 2, 10, 10, 4, 3, 10, 4, 10, 10, 3,  // topic 3
};

const std::array<int, 48> GameManager::PlayerEqualAISpeed{
    3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 5,  // topic 0
    6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9,  // topic 1
    11, 12, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16,  // topic 2
    16, 17, 17, 18, 19, 20, 21, 20, 22, 23, 22, 24,  // topic 3
};

const std::array<int, 48> GameManager::AIGreaterPlayerNum{
    0, 0, 2, 3, 3, 0, 3, 4, 3, 3, 0, 3,  // topic 0
    0, 3, 3, 4, 3, 0, 4, 3, 0, 2, 3, 4,  // topic 1
    4, 0, 3, 2, 4, 0, 4, 3, 0, 3, 3, 3,  // topic 2
    3, 4, 0, 4, 5, 4, 0, 4, 0, 5, 3, 4,  // topic 3
};

const std::array<std::array<float, 3>, 48> GameManager::LevelThirdGradeRequire{{
    {1.0f, 2.0f, 3.0f},  // level 0
    {52.0f, 55.0f, 60.0f},  // level 1
    {1.0f, 2.0f, 3.0f},  // level 2
    {5000.0f, 4700.0f, 4200.0f},  // level 3
    {1.0f, 2.0f, 3.0f},  // level 4
    {68.0f, 71.0f, 76.0f},  // level 5
    {1.0f, 2.0f, 3.0f},  // level 6
    {1.0f, 2.0f, 3.0f},  // level 7
    {1.0f, 2.0f, 3.0f},  // level 8
    {4800.0f, 4500.0f, 4000.0f},  // level 9
    {45.0f, 48.0f, 53.0f},  // level 10
    {1.0f, 2.0f, 3.0f},  // level 11
    {62.0f, 65.0f, 70.0f},  // level 12
    {1.0f, 2.0f, 3.0f},  // level 13
    {5500.0f, 5200.0f, 4800.0f},  // level 14
    {1.0f, 2.0f, 3.0f},  // level 15
    {5500.0f, 5200.0f, 4800.0f},  // level 16
    {50.0f, 52.0f, 55.0f},  // level 17
    {1.0f, 2.0f, 3.0f},  // level 18
    {1.0f, 2.0f, 3.0f},  // level 19
    {60.0f, 63.0f, 68.0f},  // level 20
    {5500.0f, 5200.0f, 4800.0f},  // level 21
    {1.0f, 2.0f, 3.0f},  // level 22
    {1.0f, 2.0f, 3.0f},  // level 23
    {1.0f, 2.0f, 3.0f},  // level 24
    {38.0f, 42.0f, 46.0f},  // level 25
    {1.0f, 2.0f, 3.0f},  // level 26
    {5000.0f, 4800.0f, 4400.0f},  // level 27
    {1.0f, 2.0f, 3.0f},  // level 28
    {37.0f, 40.0f, 45.0f},  // level 29
    {1.0f, 2.0f, 3.0f},  // level 30
    {5500.0f, 5300.0f, 4900.0f},  // level 31
    {58.0f, 60.0f, 64.0f},  // level 32
    {6200.0f, 5900.0f, 5500.0f},  // level 33
    {1.0f, 2.0f, 3.0f},  // level 34
    {1.0f, 2.0f, 3.0f},  // level 35
    {7000.0f, 6500.0f, 6000.0f},  // level 36
    {1.0f, 2.0f, 3.0f},  // level 37
    {46.0f, 48.0f, 52.0f},  // level 38
    {1.0f, 2.0f, 3.0f},  // level 39
    {5000.0f, 4800.0f, 4400.0f},  // level 40
    {1.0f, 2.0f, 3.0f},  // level 41
    {33.0f, 35.0f, 38.0f},  // level 42
    {1.0f, 2.0f, 3.0f},  // level 43
    {43.0f, 45.0f, 48.0f},  // level 44
    {6500.0f, 6200.0f, 5600.0f},  // level 45
    {1.0f, 2.0f, 3.0f},  // level 46
    {1.0f, 2.0f, 3.0f},  // level 47
}};

// Defined after the car rows it copies (same translation unit, so the order is fixed).
std::array<GameManager::PerformanceRow, GameManager::CAR_MODEL_COUNT> GameManager::currentCarPerformaceParameter =
    GameManager::carPerformanceParameter;
