#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Mesh;
}

// A ribbon behind its object built into its own mesh: a ring of 25 sections laid whenever the
// object has moved minDistance, each fading out `time` seconds after it was laid.
class TrailLender : public engine::Behaviour {
public:
    struct TronTrailSection {
        engine::Vector3 point{0.0f};
        engine::Vector3 upDir{0.0f};
        float time = 0;
    };
    static constexpr int MAX_SECTION = 25;

    float width = 2;
    float time = 2;  // seconds a section lives
    bool alwaysUp = false;  // lay the ribbon across the world's right instead of the object's
    float minDistance = 0.1f;
    engine::Color startColor = engine::Color::white;
    engine::Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int rear = 0, front = 0, len = 0;
    engine::Vector3 tempVector3{0.0f};
    engine::Color tempColor;
    float now = 0;
    std::array<TronTrailSection, MAX_SECTION> sections{};
    std::shared_ptr<engine::Mesh> mesh;
    // Made once and kept; the rebuild makes arrays of the length it needs.
    std::vector<engine::Vector3> vertices = std::vector<engine::Vector3>(50);
    std::vector<engine::Color> colors = std::vector<engine::Color>(50);
    std::vector<engine::Vector2> uv = std::vector<engine::Vector2>(50);
    std::vector<int> triangles = std::vector<int>(150);
    int previousSection = 0, currentSection = 0;
    engine::Matrix4x4 localSpaceTransform{1.0f};

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static int Before(int index) { return index == 0 ? MAX_SECTION - 1 : index - 1; }
};
