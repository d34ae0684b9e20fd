#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Texture;
class ScreenImage;
}  // namespace engine

// A fixed-pitch glyph row that draws one text when it is created (awakeShowStr), for labels that
// never change.
class SimplifyShowNum : public engine::Behaviour {
public:
    enum class NumberAlignment { Left = 0, Middle = 1, Right = 2 };
    static constexpr int POOL_CAPTICY = 10;

    std::vector<std::shared_ptr<engine::Texture>> numberTextures;
    std::string showNum;
    engine::Rect pixelInset;
    engine::Vector2 globalScale{1.0f, 1.0f};
    // The window's resize count globalScale was computed for; a later show after a resize
    // computes it again.
    int scaleGeneration = 0;
    bool isAwakeShow = false;
    std::string awakeShowStr;
    NumberAlignment align = NumberAlignment::Left;  // not consulted
    engine::Vector3 localPostion{0.0f, 0.0f, 0.0f};
    std::string strNum;

    void show(const std::string& strNum, int z_layer, NumberAlignment align);
    void show(int strNum, int z_layer, NumberAlignment align);
    void Hide();
    // The image of glyph `index`, or nullptr from index 10 on.
    engine::ScreenImage* GetTexture(int index) const;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::GameObject>> pool_;
    std::vector<engine::Ref<engine::ScreenImage>> tempTexture;
};
