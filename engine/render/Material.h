#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// A drawing program known by name. The engine draws a few generic kinds, alike in every backend;
/// content registers its own shaders on them, with code of its own where a kind is not enough.
class Shader {
public:
    enum class Kind {
        Diffuse,          ///< lit, _MainTex x _Color x the shader's tint colour
        SelfIllumDiffuse, ///< as Diffuse, the texture's alpha lighting it from within
        Unlit,            ///< _MainTex x _Color, alpha blended, no light
        UnlitTint,        ///< "_TintColor" over _MainTex, alpha blended (camera covers)
        VertexColor,      ///< vertex colours with alpha, blended (skid marks)
        ParticlesAdditive,///< _MainTex x "_TintColor" x 2 x vertex colour, added
        ParticlesAlpha,   ///< the same, alpha blended
    };
    /// What a registered shader adds to its kind's program: GLSL for the window backend (the null
    /// backend draws nothing). It defines `vec4 shade(vec2 uv, vec4 texel)`, where `texel` is the
    /// main texture at `uv` (main-texture scale and offset applied): for the lit kinds it gives the
    /// surface colour before the tint and the light, for the others the fragment's colour (it may
    /// `discard`). It reads the engine's inputs (vUV, vColor, uColor) and each property below as a
    /// uniform of the property's own name.
    struct Code {
        std::string glsl;
        /// Material floats the code reads.
        std::vector<std::string> floats;
        /// Material textures it samples; one the material leaves unset reads (0, 0, 0, 0).
        std::vector<std::string> textures;
        /// Left out for a material that sets none of them (every float 0, no texture), so that
        /// plain surfaces pay nothing for it.
        bool onlyWhenSet = false;
    };
    struct Definition {
        Kind kind = Kind::Diffuse;
        /// The material colour that tints the lit kinds (empty: none).
        std::string tint;
        /// Empty glsl: the kind as the engine draws it.
        Code code;
    };

    /// Adds a shader, or redefines one of that name (materials that have it follow).
    static void Register(const std::string& name, Definition definition);
    /// The shader of that name, or nullptr with one log line.
    static std::shared_ptr<Shader> Find(std::string_view name);
    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    const std::string& tint() const { return tint_; }
    /// The code it adds to its kind, or nullptr.
    const Code* code() const { return code_.get(); }
    /// Tells one code from another for the backends' program caches; 0 for none.
    int codeId() const { return codeId_; }
    /// True when it blends instead of writing depth.
    bool transparent() const;
    /// The level of detail this shader allows; the game sets it, the backends have one level each.
    int maximumLOD = 1000;
    /// The level of detail allowed for every shader.
    static inline int globalMaximumLOD = 1000;

    Shader(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

private:
    void Define(Definition definition);

    std::string name_;
    Kind kind_;
    std::string tint_;
    std::shared_ptr<const Code> code_;
    int codeId_ = 0;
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
