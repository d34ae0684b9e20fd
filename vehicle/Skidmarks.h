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

// The skid marks of a track scene: one mesh of up to maxMarks quads kept as a ring of sections.
// Each section continues an earlier mark (a strip) or starts one; a quad is drawn between a
// section and its predecessor while the predecessor is still among the last maxMarks marks.
// The mark strength is the vertex colour's alpha, for the vertex-colour shader.
class Skidmarks : public engine::Behaviour {
public:
    static constexpr int MAX_SKID = 256;  // quads the fixed buffers hold

    struct MarkSection {
        engine::Vector3 pos{0.0f};
        engine::Vector3 normal{0.0f};
        engine::Vector4 tangent{0.0f};
        engine::Vector3 posl{0.0f}, posr{0.0f};  // left and right edge
        float intensity = 0;                    // 0..1
        int lastIndex = -1;                     // the mark this one continues; -1 starts a strip
    };

    int maxMarks = 128;  // sections in the ring, at most MAX_SKID
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    float minDistance = 0.1f;  // not read
    std::shared_ptr<engine::Mesh> mesh;
    int indexShift = 0;  // not read
    int numMarks = 0;    // marks added since the last reset
    std::vector<MarkSection> skidmarks;
    bool updated = false;

    std::array<engine::Vector3, MAX_SKID * 4> vertices{};
    std::array<engine::Vector3, MAX_SKID * 4> normals{};
    std::array<engine::Vector4, MAX_SKID * 4> tangents{};
    std::array<engine::Color, MAX_SKID * 4> colors{};
    std::array<engine::Vector2, MAX_SKID * 4> uvs{};
    std::array<int, MAX_SKID * 6> triangles{};

    // Adds a mark at `pos` (lifted by groundOffset along `normal`) continuing mark `lastIndex`
    // (-1, or a mark no longer in the ring or from before the last reset, starts a new strip).
    // Returns the new mark's number, or -1 when the intensity is not above 0.01.
    int AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float intensity, int lastIndex);
    // Forgets every mark and empties the mesh.
    void InitMark();
    // Rebuilds the mesh from the ring (after a frame that added marks, once a frame is drawn).
    void Rebuild();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void EnsureReady();
    int Slot(int mark) const { return ((mark % maxMarks) + maxMarks) % maxMarks; }
};
