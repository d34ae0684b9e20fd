// The game's shaders: the cars' paint on every lit shader, the HUD's gauges, the briefing's map
// reveal and the race's mini-map, on the engine's generic kinds.
#include "content/Content.h"

#include "engine/render/Material.h"

namespace {

using Kind = engine::Shader::Kind;

// The paint of a car: its hue turned about the grey axis (a shift of 1 is a whole turn), then its
// decal over it. The window colour tints it as it tints every lit surface.
engine::Shader::Code Paint() {
    engine::Shader::Code code;
    code.floats = {"_HueShift"};
    code.textures = {"_DecalTex"};
    code.onlyWhenSet = true;  // the road and the land have neither
    code.glsl = R"(
vec3 hueShift(vec3 c, float turns) {
    float a = turns * 6.2831853;
    vec3 k = vec3(0.57735);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}
vec4 shade(vec2 uv, vec4 base) {
    if (_HueShift != 0.0) base.rgb = clamp(hueShift(base.rgb, _HueShift), 0.0, 1.0);
    vec4 d = texture(_DecalTex, vUV);
    base.rgb = mix(base.rgb, d.rgb, d.a);
    return base;
}
)";
    return code;
}

// "_MainOneTex" to "_MainTwoTex" by "_Progress" (0 the first .. 1 the second).
engine::Shader::Code Reveal() {
    engine::Shader::Code code;
    code.floats = {"_Progress"};
    code.textures = {"_MainOneTex", "_MainTwoTex"};
    code.glsl = R"(
vec4 shade(vec2 uv, vec4 texel) {
    return mix(texture(_MainOneTex, uv), texture(_MainTwoTex, uv), clamp(_Progress, 0.0, 1.0)) * uColor;
}
)";
    return code;
}

// The main texture where u <= "_Progress"; "_FromEnd" 1 reveals from u = 1, for a mesh whose u
// runs against the screen.
engine::Shader::Code Gauge() {
    engine::Shader::Code code;
    code.floats = {"_Progress", "_FromEnd"};
    code.glsl = R"(
vec4 shade(vec2 uv, vec4 texel) {
    float u = _FromEnd > 0.5 ? 1.0 - vUV.x : vUV.x;
    if (u > _Progress) discard;
    return texel * uColor;
}
)";
    return code;
}

// The window around the car ("_Xcenter"/"_Ycenter" +- "_XXen"/"_YYen" in texture coordinates),
// faded towards its edge. "_Round" makes the window the circle in the quad, whose own place (0..1
// across and up) the vertex colours carry: the texture coordinates stop at the map's edges, the
// quad does not.
engine::Shader::Code MiniMap() {
    engine::Shader::Code code;
    code.floats = {"_Xcenter", "_Ycenter", "_XXen", "_YYen", "_Round"};
    code.glsl = R"(
vec4 shade(vec2 uv, vec4 texel) {
    vec2 d = abs(vUV - vec2(_Xcenter, _Ycenter)) / max(vec2(_XXen, _YYen), vec2(1e-4));
    float fade = 1.0 - smoothstep(0.8, 1.0, max(d.x, d.y));
    if (_Round > 0.5) fade = 1.0 - smoothstep(0.85, 1.0, length(vColor.rg * 2.0 - 1.0));
    return texel * uColor * vec4(1.0, 1.0, 1.0, _XXen > 0.0 ? fade : 1.0);
}
)";
    return code;
}

}  // namespace

void RegisterShaders() {
    using engine::Shader;
    // The window colour ("_ChangeColor") tints every lit surface; the paint is the cars'.
    for (const char* name : {"Diffuse", "MyDiffuse"})
        Shader::Register(name, {Kind::Diffuse, "_ChangeColor", Paint()});
    for (const char* name : {"Self-Illumin/Diffuse", "Self-Illumin/MyDiffuse"})
        Shader::Register(name, {Kind::SelfIllumDiffuse, "_ChangeColor", Paint()});
    Shader::Register("Unlit/MyGameUI", {Kind::Unlit, "", {}});
    Shader::Register("Progress/Reveal", {Kind::Unlit, "", Reveal()});
    Shader::Register("Progress/Gauge", {Kind::Unlit, "", Gauge()});
    Shader::Register("Unlit/MiniMap", {Kind::Unlit, "", MiniMap()});
}
