#pragma once
#include <array>
#include <memory>
#include <string>

#include "core/GameMode.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine
class ShowNum;

// The briefing of the chosen career level: the track map blending in and out, the track's
// direction, the mode's tip and title, the laps, and per grade the coin reward and the requirement.
// Its car button hands the career race to the shop; its back button returns to the level carousel.
class LastShowUI : public engine::Behaviour {
public:
    static constexpr int GRADE_COUNT = 3;
    static constexpr int INFO_DEPTH = 3;

    // Map and thumbnail textures by track index.
    static inline const std::array<std::string, 5> ScenceMapName{"saidao4", "saidao2", "saidao1", "saidao3", "shatan"};
    static inline const std::array<std::string, 5> ScenceThumName{"1", "3", "5", "7", "9"};
    // True until a briefing object first starts; set again whenever one is created.
    static inline bool isFirst = true;

    // ---- scene data ----
    std::shared_ptr<engine::Material> MapShowMaterial;  // "_Progress", "_MainOneTex", "_MainTwoTex"
    engine::Ref<engine::GameObject> MapShow;            // not read
    std::array<engine::Ref<ShowNum>, GRADE_COUNT> ShowRewardInfoNum;
    std::array<engine::Ref<ShowNum>, GRADE_COUNT> ShowRewardValueNum;
    engine::Ref<engine::GameObject> LapInfo;
    engine::Ref<ShowNum> LapInfValue;
    engine::Ref<engine::GameObject> LastShowModeTips;
    std::array<std::shared_ptr<engine::Texture>, 4> ModeTipsTexture;  // by mode number
    engine::Ref<engine::GameObject> TitleName;
    std::array<std::shared_ptr<engine::Texture>, 4> TitleTexture;  // normal, knockout, time trial, survival
    engine::Ref<engine::GameObject> DirectionName;                      // the track's direction
    std::array<std::shared_ptr<engine::Texture>, 2> DirectionTexture;  // forward, reversed

    // ---- state ----
    std::shared_ptr<engine::Texture> ScenceMap;
    std::shared_ptr<engine::Texture> ScenceThum;
    float tValue = 0.0f;     // written to "_Progress", unclamped
    int nowMapMoveType = 0;  // 0 reveal, 1 hold, 2 hide, 3 none, 4 rest

    LastShowUI();

    void EnterLastShowState();
    void ActiveLastShowUI();
    static std::string StyleTime(float time);
    static int SecondToMinute(int& seconds);
    // The requirement line of a grade for a mode; "" online, where the line is left as it is.
    static std::string RequireText(GameMode::Mode mode, float requirement);
    // One step of the map animation by dt seconds.
    void MapStep(float dt);

    void SelectCarButtonUIOnClick();
    void CareerLastShowBackButtonUIOnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
};
