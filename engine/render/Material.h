#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// A drawing program known by name. The engine knows a fixed set of kinds; every backend draws them alike.
class Shader {
public:
    enum class Kind {
        Diffuse,          ///< lit, _MainTex x _Color, with "_HueShift", "_DecalTex" and "_ChangeColor"
        SelfIllumDiffuse, ///< as Diffuse, the texture's alpha lighting it from within
        Unlit,            ///< _MainTex x _Color, alpha blended, no light
        UnlitTint,        ///< "_TintColor" over _MainTex, alpha blended (camera covers)
        VertexColor,      ///< vertex colours with alpha, blended (skid marks)
        ParticlesAdditive,///< _MainTex x "_TintColor" x 2 x vertex colour, added
        ParticlesAlpha,   ///< the same, alpha blended
        ProgressReveal,   ///< "_MainOneTex" to "_MainTwoTex" by "_Progress" (0 first .. 1 second)
        ProgressGauge,    ///< _MainTex shown where u <= "_Progress" (1 - u with "_FromEnd" 1)
        MiniMap,          ///< _MainTex, faded outside the window "_Xcenter"/"_Ycenter" +- "_XXen"/"_YYen"
    };
    /// The shader of that name, or nullptr with one log line.
    static std::shared_ptr<Shader> Find(std::string_view name);
    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    /// True when it blends instead of writing depth.
    bool transparent() const;
    /// The level of detail this shader allows; the game sets it, the backends have one level each.
    int maximumLOD = 1000;
    /// The level of detail allowed for every shader.
    static inline int globalMaximumLOD = 1000;

    Shader(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

private:
    std::string name_;
    Kind kind_;
};

/// A shader and its named properties. "_Color" and "_MainTex" are the colour and main texture.
class Material {
public:
    /// A material of the named shader ("Diffuse" when the name is unknown).
    explicit Material(std::string_view shaderName = "Diffuse");
    /// A copy with its own properties.
    Material(const Material& other) = default;

    std::shared_ptr<Shader> shader() const { return shader_; }
    /// Keeps the old shader when `shader` is empty.
    void SetShader(std::shared_ptr<Shader> shader);

    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    /// White when unset.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    bool HasProperty(std::string_view name) const;

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale{1.0f, 1.0f};
    Vector2 mainTextureOffset{0.0f, 0.0f};
    /// Higher draws later among transparent things at the same distance.
    int renderQueue = 0;
    std::string name;

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

/// Shared materials by name: they live for the whole run, so a change shows everywhere they are used.
class Materials {
public:
    static void Register(const std::string& name, std::shared_ptr<Material> material);
    /// The material of that name, or nullptr with one log line.
    static std::shared_ptr<Material> Find(std::string_view name);
    static void Clear();
};

}  // namespace engine
