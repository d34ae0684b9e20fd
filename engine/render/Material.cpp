/*
 * Resolves shader names to shared Shader objects, stores a material's named properties and keeps a
 * global table of named materials. Shader::Find creates a known shader on first request and caches
 * it, so materials that name the same shader share one object. Floats, colours and textures sit in
 * separate maps, and reading an absent name gives a default. Materials hands out shared pointers,
 * so an edit through one holder shows for the others.
 */
#include "engine/render/Material.h"

#include "engine/runtime/Debug.h"

namespace engine {

namespace {
struct KnownShader {
    const char* name;
    Shader::Kind kind;
};
// The names the game and our content use.
constexpr KnownShader kShaders[] = {
    {"Diffuse", Shader::Kind::Diffuse},
    {"MyDiffuse", Shader::Kind::Diffuse},
    {"Self-Illumin/Diffuse", Shader::Kind::SelfIllumDiffuse},
    {"Self-Illumin/MyDiffuse", Shader::Kind::SelfIllumDiffuse},
    {"Unlit/MyGameUI", Shader::Kind::Unlit},
    {"Unlit/Texture", Shader::Kind::Unlit},
    {"Unlit/Transparent", Shader::Kind::Unlit},
    {"Unlit/TintColor", Shader::Kind::UnlitTint},
    {"Unlit/VertexColor", Shader::Kind::VertexColor},
    {"Particles/Additive", Shader::Kind::ParticlesAdditive},
    {"Particles/Alpha Blended", Shader::Kind::ParticlesAlpha},
    {"Progress/Reveal", Shader::Kind::ProgressReveal},
    {"Progress/Gauge", Shader::Kind::ProgressGauge},
    {"Unlit/MiniMap", Shader::Kind::MiniMap},
};

// Keyed by name, not kind: "Diffuse" and "MyDiffuse" become two Shader objects of one kind, each
// with its own maximumLOD.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& ShaderCache() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> c;
    return c;
}
std::map<std::string, std::shared_ptr<Material>, std::less<>>& MaterialRegistry() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> r;
    return r;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& cache = ShaderCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    for (const auto& k : kShaders)
        if (name == k.name) {
            auto s = std::make_shared<Shader>(std::string(name), k.kind);
            cache.emplace(std::string(name), s);
            return s;
        }
    // A failed lookup is not cached, so asking for the same unknown name again logs again.
    Debug::LogWarning("[render] unknown shader '" + std::string(name) + "'");
    return nullptr;
}

bool Shader::transparent() const {
    switch (kind_) {
        case Kind::Diffuse:
        case Kind::SelfIllumDiffuse: return false;
        // Kinds not listed above count as transparent, so a new opaque kind needs its own case.
        default: return true;
    }
}

Material::Material(std::string_view shaderName) : shader_(Shader::Find(shaderName)) {
    // "Diffuse" is in kShaders, so shader_ is non-null from construction on; SetShader keeps it so
    // by ignoring null.
    if (!shader_) shader_ = Shader::Find("Diffuse");
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (shader) shader_ = std::move(shader);
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white : it->second;
}
void Material::SetColor(std::string_view name, const Color& value) { colors_[std::string(name)] = value; }

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    textures_[std::string(name)] = std::move(texture);
}

// Tells an unset property from one set to its default. A texture set to nullptr still counts,
// because SetTexture stores the entry.
bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || colors_.count(name) || textures_.count(name);
}

void Materials::Register(const std::string& name, std::shared_ptr<Material> material) {
    if (!material) {
        Debug::LogWarning("[render] material '" + name + "' registered empty; ignored");
        return;
    }
    // The name must be written before the move below empties `material`. Registering a name again
    // replaces the entry, while holders of the old material keep it.
    material->name = name;
    MaterialRegistry()[name] = std::move(material);
}

std::shared_ptr<Material> Materials::Find(std::string_view name) {
    auto& r = MaterialRegistry();
    auto it = r.find(name);
    if (it == r.end()) {
        Debug::LogWarning("[render] unknown material '" + std::string(name) + "'");
        return nullptr;
    }
    return it->second;
}

// Drops only the table's references: materials held elsewhere live on.
void Materials::Clear() { MaterialRegistry().clear(); }

}  // namespace engine
