/*
 * Keeps two tables that last for the whole run, shaders by name and shared materials by name, and
 * the property maps inside each material. A material looks its shader up once, when constructed,
 * and then holds it by shared pointer. Redefining a shader therefore changes the object that
 * materials already hold, while replacing a registered material leaves holders of the old one
 * untouched.
 */
#include "engine/render/Material.h"

#include "engine/runtime/Debug.h"

namespace engine {

namespace {
struct KnownShader {
    const char* name;
    Shader::Kind kind;
};
// The generic shaders every program has; content registers its own beside them.
constexpr KnownShader kShaders[] = {
    {"Diffuse", Shader::Kind::Diffuse},
    {"Self-Illumin/Diffuse", Shader::Kind::SelfIllumDiffuse},
    {"Unlit/Texture", Shader::Kind::Unlit},
    {"Unlit/Transparent", Shader::Kind::Unlit},
    {"Unlit/TintColor", Shader::Kind::UnlitTint},
    {"Unlit/VertexColor", Shader::Kind::VertexColor},
    {"Particles/Additive", Shader::Kind::ParticlesAdditive},
    {"Particles/Alpha Blended", Shader::Kind::ParticlesAlpha},
};

// Filled from kShaders on first use, so a lookup or registration made during static initialisation
// finds the generic shaders in place. The transparent comparator std::less<> lets find take a
// string_view without building a string.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& ShaderCache() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> c = [] {
        std::map<std::string, std::shared_ptr<Shader>, std::less<>> known;
        for (const auto& k : kShaders) known.emplace(k.name, std::make_shared<Shader>(k.name, k.kind));
        return known;
    }();
    return c;
}
std::map<std::string, std::shared_ptr<Material>, std::less<>>& MaterialRegistry() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> r;
    return r;
}
}  // namespace

void Shader::Register(const std::string& name, Definition definition) {
    auto& cache = ShaderCache();
    // A new name inserts an empty pointer, filled on the next line. A known name keeps its Shader
    // object, which is what lets existing materials follow the redefinition.
    auto& shader = cache[name];
    if (!shader) shader = std::make_shared<Shader>(name, definition.kind);
    shader->Define(std::move(definition));
}

void Shader::Define(Definition definition) {
    // Numbers are not reused: a first definition with code gets 1, redefining it gives 2, dropping
    // the code gives 0, and the next code anywhere gets 3. A program cached under an old number
    // can't be mistaken for the new code.
    static int lastCodeId = 0;
    kind_ = definition.kind;
    tint_ = std::move(definition.tint);
    if (definition.code.glsl.empty()) {
        code_.reset();
        codeId_ = 0;
    } else {
        code_ = std::make_shared<const Code>(std::move(definition.code));
        codeId_ = ++lastCodeId;
    }
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& cache = ShaderCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Debug::LogWarning("[render] unknown shader '" + std::string(name) + "'");
    return nullptr;
}

bool Shader::transparent() const {
    switch (kind_) {
        case Kind::Diffuse:
        case Kind::SelfIllumDiffuse: return false;
        default: return true;
    }
}

Material::Material(std::string_view shaderName) : shader_(Shader::Find(shaderName)) {
    // The table starts with "Diffuse" and no code here erases from it, so shader_ is not null
    // after construction.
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

// Tells an unset property from one set to its default, which the getters can't: a float stored as
// 0 or a texture stored as nullptr counts as present.
bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || colors_.count(name) || textures_.count(name);
}

void Materials::Register(const std::string& name, std::shared_ptr<Material> material) {
    if (!material) {
        Debug::LogWarning("[render] material '" + name + "' registered empty; ignored");
        return;
    }
    // Must precede the move below, which empties the pointer. A material registered under two
    // names carries the later one.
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

void Materials::Clear() { MaterialRegistry().clear(); }

}  // namespace engine
