/*
 * Draws a frame with OpenGL: the cameras one after another, then the screen layer over them. For a
 * surface, `ApplyMaterial` picks a program through `Use` and sets its uniforms, textures and
 * blending, `SetMatrices` places it, and an indexed draw follows from cached mesh buffers or from
 * the stream buffers. `Impl::shared` holds the values that must be uploaded again when the program
 * changes. Textures and meshes are uploaded on first need and again when their version changes,
 * and `Draw` ends by dropping those whose owners are gone. The GL context must be current for
 * construction, drawing, reading and destruction.
 */
#include "engine/render/gl/GLRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

// Kinds the fragment program switches on; the first seven follow Shader::Kind.
constexpr int kScreenKind = 100;
// Must match the constant of the same name in the fragment source, and stay below `kGlossy`,
// because the program key stores the kind modulo 1000. The screen kind has no branch of its own
// there and falls into the last `else`.
constexpr int kSkyKind = 101;

// The attribute locations 0 to 3 are the ones `SetupAttributes` fills. `uModel` receives the
// normal matrix (`shared.normal`), not the model matrix; `uWorld` is the one that takes positions
// to the world, for fog and highlights.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat4 uWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vWorld;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vWorld = (uWorld * vec4(aPos, 1.0)).xyz;
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    vUV = aUV;
}
)";

// Not a complete shader: `FragmentSource` puts the version line and the defines in front and
// replaces the SHADE_CODE marker. With SHADE defined, lit kinds use shade() in place of the plain
// texel and still get tint, light and fog, while other kinds output its result directly. Fog grows
// with distance: at density 0.01 and distance 100 the mix is 1 - exp(-1), about 0.63 fog colour.
const char* kFragmentSource = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vWorld;
// Each kind is its own program: the software rasteriser runs every branch it cannot rule out.
const int uKind = FIXED_KIND;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uTint;
uniform vec4 uST;
uniform vec3 uLightDir;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uGloss;
uniform vec3 uSkyTop;
out vec4 fragColor;
const int kSkyKind = 101;

const vec3 kSun = vec3(1.0, 0.95, 0.86);

// A registered shader's uniforms and its shade(), when it has code.
SHADE_CODE

void main() {
    vec2 uv = vUV * uST.xy + uST.zw;
    vec4 tex = texture(uMainTex, uv);
    if (uKind == 0 || uKind == 1) {
        vec4 base = tex;
#ifdef SHADE
        base = shade(uv, tex);
#endif
        base *= uColor * uTint * vColor;
        vec3 n = normalize(vNormal);
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        // Sky light from above, warm bounce from the ground below.
        vec3 ambient = mix(vec3(0.30, 0.27, 0.23), vec3(0.40, 0.45, 0.53), n.y * 0.5 + 0.5);
        vec3 rgb = base.rgb * (ambient + kSun * (0.85 * ndl));
        vec3 toEye = uCamPos - vWorld;
        float dist = length(toEye);
#ifdef GLOSSY
        {
            vec3 v = toEye / max(dist, 1e-4);
            vec3 h = normalize(l + v);
            float spec = pow(max(dot(n, h), 0.0), mix(12.0, 90.0, uGloss)) * uGloss * step(0.0, dot(n, l));
            // Grazing angles mirror the sky.
            float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.35 * uGloss;
            rgb += kSun * spec + uFogColor * rim;
        }
#endif
        if (uKind == 1) rgb += base.rgb * tex.a * 0.6;
        if (uFogDensity > 0.0) rgb = mix(rgb, uFogColor, 1.0 - exp(-dist * uFogDensity));
        fragColor = vec4(rgb, 1.0);
#ifdef SHADE
    } else {
        fragColor = shade(uv, tex);
#else
    } else if (uKind == 2) {
        fragColor = tex * uColor;
    } else if (uKind == 3) {
        fragColor = tex * uTint;
    } else if (uKind == 4) {
        fragColor = vColor * tex * uColor;
    } else if (uKind == 5 || uKind == 6) {
        fragColor = 2.0 * vColor * uTint * tex;
    } else if (uKind == kSkyKind) {
        // vNormal carries the view ray: the horizon colour blends into the top colour upwards.
        float up = normalize(vNormal).y;
        vec3 c = mix(uFogColor, uSkyTop, smoothstep(0.0, 0.55, up));
        c = mix(c, uFogColor * 0.92, smoothstep(0.0, -0.2, up));
        fragColor = vec4(c, 1.0);
    } else {
        // Screen layer: uColor already holds the tint (doubled for images).
        fragColor = tex * uColor;
#endif
    }
    if (fragColor.a <= 0.0 && uKind >= 2) discard;
}
)";

// Returns the shader object even when compilation fails, with the driver's message in `log`.
// `Build` relies on the link failing in that case, so failure is handled in one place.
GLuint Compile(GLenum type, const char* src, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
    }
    return s;
}

// Interleaved layout sent to the GPU as it stands: 12 floats, 48 bytes. `SetupAttributes` takes
// stride and offsets from this struct, but the component counts there have to be kept in step by
// hand.
struct Vertex {
    float pos[3];
    float normal[3];
    float color[4];
    float uv[2];
};

Vertex MakeVertex(const Vector3& p, const Vector3& n, const Color& c, const Vector2& uv) {
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
}

}  // namespace

struct GLRenderBackend::Impl {
    GLuint vao = 0, streamVbo = 0, streamIbo = 0, whiteTex = 0, clearTex = 0;
    bool ok = false;
    struct Program {
        GLuint id = 0;
        std::map<std::string, GLint> uniforms;
    };
    std::map<int, Program> programs;  // by kind, made on first use
    // Points into `programs`. A std::map does not move its nodes, so the pointer survives the
    // insertion of further programs. It has to name the program GL is using, since `U` looks
    // locations up in it.
    Program* current = nullptr;
    // What every program needs, uploaded again when the program changes.
    struct Shared {
        // `normal` is uploaded as `uModel`. The matrices change from draw to draw; the fields
        // below them are set once per camera.
        Matrix4x4 mvp{1.0f}, normal{1.0f}, world{1.0f};
        Vector3 light{0.0f, -1.0f, 0.0f}, camPos{0.0f};
        Color fog = Color::white, skyTop = Color::white;
        float fogDensity = 0.0f;
    } shared;

    struct GpuTexture {
        // Weak, so the cache does not keep a picture alive, and an expired or different owner
        // shows that the address in the map key now means something else.
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        // Starts at 0 while a `Texture` starts at 1, so a fresh entry is uploaded on first use.
        unsigned version = 0;
    };
    std::map<const Texture*, GpuTexture> textures;
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        GLuint vbo = 0, ibo = 0;
        unsigned version = 0;
        std::vector<std::pair<int, int>> ranges;  // first index, count per submesh
    };
    std::map<const Mesh*, GpuMesh> meshes;

    // Locations are cached per program, including the -1 GL gives for a uniform the program does
    // not use. GL ignores writes to -1, so callers can set the full list without asking which
    // program has what.
    GLint U(const char* name) {
        auto it = current->uniforms.find(name);
        if (it != current->uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(current->id, name);
        current->uniforms[name] = loc;
        return loc;
    }

    // Program keys: the kind, plus kGlossy for lit surfaces with a highlight and kCode times the
    // id of the registered code the material uses (none for the road and the land).
    static constexpr int kGlossy = 1000;
    // Kind 0, glossy, with code id 3 gives 0 + 1000 + 6000 = 7000. Reading it back, 7000 % 1000 =
    // 0 is the kind and 7000 % 2000 = 1000 says glossy. A new flag needs its own multiple, or keys
    // would collide.
    static constexpr int kCode = 2000;

    // The fragment program: the kind's switch, with the registered code's uniforms and shade().
    static std::string FragmentSource(int key, const Shader::Code* code) {
        // The version directive has to come before everything else in the source, so the defines
        // are appended after it.
        std::string define = "#version 330 core\n#define FIXED_KIND " + std::to_string(key % kGlossy) + "\n";
        if (key % kCode >= kGlossy) define += "#define GLOSSY\n";
        std::string shade;
        if (code) {
            define += "#define SHADE\n";
            // Uniforms are declared from the code's lists, ahead of its text, so the GLSL can use
            // the names that `ApplyMaterial` later sets.
            for (const std::string& f : code->floats) shade += "uniform float " + f + ";\n";
            for (const std::string& t : code->textures) shade += "uniform sampler2D " + t + ";\n";
            shade += code->glsl;
        }
        std::string source = kFragmentSource;
        source.replace(source.find("SHADE_CODE"), std::string("SHADE_CODE").size(), shade);
        return define + source;
    }

    // Returns 0 on failure, with the compile and link messages in `log` and the program object
    // already deleted.
    static GLuint Build(int key, const Shader::Code* code, std::string& log) {
        const std::string fragment = FragmentSource(key, code);
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, log);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str(), log);
        GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // Deleting an attached shader only marks it; GL frees it together with the program, so
        // nothing else has to remember these ids.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char buf[2048];
            glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
            log += buf;
            glDeleteProgram(id);
            return 0;
        }
        return id;
    }

    // Uniform values belong to a program object, not to the context. A program coming back into
    // use still holds its old matrices, which is why `Use` calls this after a switch.
    void UploadMatrices() {
        glUniformMatrix4fv(U("uMVP"), 1, GL_FALSE, glm::value_ptr(shared.mvp));
        glUniformMatrix4fv(U("uModel"), 1, GL_FALSE, glm::value_ptr(shared.normal));
        glUniformMatrix4fv(U("uWorld"), 1, GL_FALSE, glm::value_ptr(shared.world));
    }

    void UploadScene() {
        glUniform3f(U("uLightDir"), shared.light.x, shared.light.y, shared.light.z);
        glUniform3f(U("uCamPos"), shared.camPos.x, shared.camPos.y, shared.camPos.z);
        glUniform3f(U("uFogColor"), shared.fog.r, shared.fog.g, shared.fog.b);
        glUniform1f(U("uFogDensity"), shared.fogDensity);
        glUniform3f(U("uSkyTop"), shared.skyTop.r, shared.skyTop.g, shared.skyTop.b);
    }

    // Makes the program of `kind` current (with the shader's code when it has some), with this
    // frame's shared values.
    bool Use(int kind, bool glossy = false, const Shader* withCode = nullptr) {
        const Shader::Code* code = withCode ? withCode->code() : nullptr;
        const int key = kind + (glossy ? kGlossy : 0) + (code ? kCode * withCode->codeId() : 0);
        Program& p = programs[key];
        // A new key makes an entry with id 0, which means not built yet.
        if (!p.id) {
            std::string log;
            p.id = Build(key, code, log);
            if (!p.id) {
                Debug::LogError("[render] GL program " + std::to_string(key) + " failed: " + log);
                return false;
            }
            glUseProgram(p.id);
            current = &p;
            // Sampler units stay stored in the program, so setting them once after the build is
            // enough. `BindTexture` calls must use the same numbering: 0 for the main texture, i +
            // 1 for the code's texture i.
            glUniform1i(U("uMainTex"), 0);
            // The code's textures take the units after the main texture's.
            for (std::size_t i = 0; code && i < code->textures.size(); ++i)
                glUniform1i(U(code->textures[i].c_str()), static_cast<GLint>(i + 1));
        } else if (current != &p) {
            glUseProgram(p.id);
            current = &p;
        } else {
            // Nothing to upload: while a program is current, `SetMatrices` and `DrawCamera` push
            // changed shared values into it themselves. Code that alters `shared` any other way
            // must upload too.
            return true;
        }
        // Brings the shared values up to date. Colour, tint, texture transform and gloss are not
        // covered here; the caller sets those after `Use`.
        UploadMatrices();
        UploadScene();
        return true;
    }

    // Stores the matrices as well as uploading them, so it works before or after `Use`: a program
    // selected later picks them up from `shared`.
    void SetMatrices(const Matrix4x4& mvp, const Matrix4x4& normal, const Matrix4x4& world) {
        shared.mvp = mvp;
        shared.normal = normal;
        shared.world = world;
        if (current) UploadMatrices();
    }

    // The attribute pointers capture the buffer bound to GL_ARRAY_BUFFER at this moment, so the
    // vertex buffer must be bound first. One vertex array object serves all meshes and streams,
    // hence the call before each draw.
    void SetupAttributes() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }

    static void UploadMipLevels(const Texture& t) {
        int w = t.width(), h = t.height();
        // `level` holds the picture for the size that `w` and `h` take at the top of the next
        // round. An 8 x 2 texture yields 4 x 1, 2 x 1 and 1 x 1; the chain has to reach 1 x 1, or
        // GL treats the texture as incomplete under a mipmap filter. The texture must already be
        // bound.
        std::vector<std::uint8_t> level = HalfSize(t.pixels(), w, h);
        for (int n = 1; w > 1 || h > 1; ++n) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            if (w > 1 || h > 1) level = HalfSize(level, w, h);
        }
    }

    // Uploads when needed and leaves the texture bound to the active unit. A null pointer gives
    // the white texture's id without binding it, so `BindTexture` binds the result itself.
    GLuint TextureId(const std::shared_ptr<Texture>& t) {
        if (!t) return whiteTex;
        GpuTexture& g = textures[t.get()];
        if (g.owner.lock() != t) {  // a new texture, or another one at a reused address
            if (g.id) glDeleteTextures(1, &g.id);
            g = GpuTexture{t, 0, 0};
        }
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Filter and wrap mode are applied inside this block too. Changing them on an uploaded
        // texture shows only after its version grows, for instance through `Apply()`.
        if (g.version != t->version()) {
            g.version = t->version();
            // Reading `pixels()` makes a lazy picture's pixels here. Four bytes per pixel fit GL's
            // default row alignment of 4 at any width.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
            GLint filter = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
            // Ground textures seen at a slant shimmer without mip levels; the nearest level is cheap enough.
            const bool mip = t->filterMode == FilterMode::Trilinear;
            // Halved here rather than by glGenerateMipmap: Mesa's software driver compiles its blit
            // programs on the first call, a seventh of a second before the first menu frame.
            if (mip) UploadMipLevels(*t);
            // The GL keeps its own copy; ours is made again if anything reads it later.
            t->Release();
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_NEAREST : filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            GLint wrap = t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        return g.id;
    }

    // An unset texture is white, or with `clearWhenUnset` transparent.
    void BindTexture(int unit, const std::shared_ptr<Texture>& t, bool clearWhenUnset = false) {
        // The unit is selected first because `TextureId` may bind and upload on whichever unit is
        // active. Unit 0 is active again on return, so later texture calls do not disturb the unit
        // of a code texture.
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, !t && clearWhenUnset ? clearTex : TextureId(t));
        glActiveTexture(GL_TEXTURE0);
    }

    // The registered code this material draws with: none when it sets none of the inputs of
    // code that is only there for materials that set them.
    static const Shader* CodeFor(const Material* m) {
        // Returns the shader rather than its code because `Use` also needs the code id for the
        // key. With `onlyWhenSet`, one non-zero float or one set texture is enough to choose the
        // coded program; otherwise the material shares the plain one.
        const Shader* shader = m ? m->shader().get() : nullptr;
        const Shader::Code* code = shader ? shader->code() : nullptr;
        if (!code) return nullptr;
        if (!code->onlyWhenSet) return shader;
        for (const std::string& f : code->floats)
            if (m->GetFloat(f) != 0.0f) return shader;
        for (const std::string& t : code->textures)
            if (m->GetTexture(t)) return shader;
        return nullptr;
    }

    // Uploads the mesh if it is new or changed and returns its cache entry. The pointer is good
    // until the entry is erased, which happens at the end of `Draw`.
    GpuMesh* MeshBuffers(const std::shared_ptr<Mesh>& m) {
        GpuMesh& g = meshes[m.get()];
        // An address can be reused by another mesh after the first is freed. The owner check
        // catches that and discards the old buffers before their version could be mistaken for a
        // match.
        if (g.owner.lock() != m) {
            if (g.vbo) glDeleteBuffers(1, &g.vbo);
            if (g.ibo) glDeleteBuffers(1, &g.ibo);
            g = GpuMesh{m, 0, 0, 0, {}};
        }
        if (!g.vbo) {
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        if (g.version != m->version()) {
            g.version = m->version();
            const auto& v = m->vertices();
            const auto& n = m->normals();
            const auto& c = m->colors();
            const auto& uv = m->uv();
            std::vector<Vertex> verts(v.size());
            // Positions decide the vertex count. Shorter arrays are filled up: normals point up,
            // colours are white and texture coordinates are 0.
            for (std::size_t i = 0; i < v.size(); ++i)
                verts[i] = MakeVertex(v[i], i < n.size() ? n[i] : Vector3(0, 1, 0), i < c.size() ? c[i] : Color::white,
                                      i < uv.size() ? uv[i] : Vector2(0.0f));
            std::vector<unsigned> idx;
            g.ranges.clear();
            const int count = m->vertexCount();
            for (int s = 0; s < m->subMeshCount(); ++s) {
                // All submeshes share one index buffer. Two triangles in submesh 0 and one in
                // submesh 1 give the ranges {0, 6} and {6, 3}. A submesh without valid triangles
                // still gets a range, of count 0, so positions in `ranges` match submesh numbers.
                int first = static_cast<int>(idx.size());
                const auto& tris = m->GetTriangles(s);
                // One or two indices left over at the end do not make a triangle and are dropped.
                for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                    // A triangle naming a vertex that does not exist is skipped, not drawn from garbage.
                    if (std::any_of(tris.begin() + i, tris.begin() + i + 3, [&](int k) { return k < 0 || k >= count; }))
                        continue;
                    idx.insert(idx.end(), {static_cast<unsigned>(tris[i]), static_cast<unsigned>(tris[i + 1]),
                                           static_cast<unsigned>(tris[i + 2])});
                }
                g.ranges.push_back({first, static_cast<int>(idx.size()) - first});
            }
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_DYNAMIC_DRAW);
            // The index buffer binding is part of the vertex array object's state, so that object
            // has to be bound, as `Draw` does at its start.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(), GL_DYNAMIC_DRAW);
        }
        return &g;
    }

    // Opaque kinds write depth and hide back faces. Blended kinds are still tested against depth
    // but do not write it, so see-through surfaces do not cut holes in one another, and both their
    // sides show. The depth mask may therefore be off afterwards, and a later depth clear needs it
    // on again.
    void SetBlend(Shader::Kind kind) {
        switch (kind) {
            case Shader::Kind::Diffuse:
            case Shader::Kind::SelfIllumDiffuse:
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glEnable(GL_CULL_FACE);
                break;
            case Shader::Kind::ParticlesAdditive:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
                break;
            default:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
                break;
        }
    }

    void ApplyMaterial(const Material* m, Shader::Kind kind) {
        const float gloss = m ? std::clamp(m->GetFloat("_Gloss"), 0.0f, 1.0f) : 0.0f;
        const bool lit = kind == Shader::Kind::Diffuse || kind == Shader::Kind::SelfIllumDiffuse;
        const Shader* coded = CodeFor(m);
        // Has to come before the uniform calls below, which write into the program in use. The
        // glossy variant is chosen just for lit kinds with gloss above 0, so other surfaces skip
        // the cost of the highlight.
        Use(static_cast<int>(kind), lit && gloss > 0.0f, coded);
        Color c = m ? m->color() : Color::white;
        glUniform4f(U("uColor"), c.r, c.g, c.b, c.a);
        Color tint = Color::white;
        if (m) {
            // Lit kinds take their tint from the property the shader names, the others from
            // `_TintColor`. For particles without one, grey 0.5 cancels the doubling in the
            // fragment program: 2 x 0.5 = 1.
            if (lit) tint = m->shader() && !m->shader()->tint().empty() ? m->GetColor(m->shader()->tint()) : Color::white;
            else if (m->HasProperty("_TintColor")) tint = m->GetColor("_TintColor");
            else if (kind == Shader::Kind::ParticlesAdditive || kind == Shader::Kind::ParticlesAlpha) tint = {0.5f, 0.5f, 0.5f, 0.5f};
        }
        glUniform4f(U("uTint"), tint.r, tint.g, tint.b, tint.a);
        Vector2 s = m ? m->mainTextureScale : Vector2(1.0f), o = m ? m->mainTextureOffset : Vector2(0.0f);
        glUniform4f(U("uST"), s.x, s.y, o.x, o.y);
        glUniform1f(U("uGloss"), gloss);
        BindTexture(0, m ? m->mainTexture() : nullptr);
        if (const Shader::Code* code = coded ? coded->code() : nullptr) {
            for (const std::string& f : code->floats) glUniform1f(U(f.c_str()), m->GetFloat(f));
            for (std::size_t i = 0; i < code->textures.size(); ++i)
                BindTexture(static_cast<int>(i + 1), m->GetTexture(code->textures[i]), true);
        }
        SetBlend(kind);
    }

    // Draws geometry built for this moment; program, matrices, textures and blending must be set
    // beforehand. Each call replaces the contents of the shared stream buffers, so nothing may
    // count on them afterwards.
    void DrawStream(const std::vector<Vertex>& verts, const std::vector<unsigned>& idx) {
        if (idx.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(), GL_STREAM_DRAW);
        SetupAttributes();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    }

    static void Quad(std::vector<Vertex>& v, std::vector<unsigned>& idx, const Vector3 corners[4], const Color& c,
                     const Vector2 uvs[4]) {
        // Indices are offset by the vertices already present, so many quads fit one draw: the
        // second has base 4 and gets 4, 5, 6, 4, 6, 7. The callers list corners bottom-left,
        // top-left, top-right, bottom-right, which is clockwise as seen and so the front.
        unsigned base = static_cast<unsigned>(v.size());
        for (int i = 0; i < 4; ++i) v.push_back(MakeVertex(corners[i], {0, 0, -1}, c, uvs[i]));
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void DrawCamera(const Camera& cam, const RenderFrame& frame);

    // One quad over the viewport, each corner carrying its view ray, behind everything.
    void DrawSky(const Camera& cam) {
        const Matrix4x4 identity(1.0f);
        if (!Use(kSkyKind)) return;
        SetMatrices(identity, identity, identity);
        glEnable(GL_DEPTH_TEST);
        // The sky's depth equals the cleared depth of 1, so a strict less-than test would reject
        // it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        std::vector<Vertex> v;
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const Vector2& c : corners) {
            const Vector3 ray = cam.ViewportPointToRay(Vector3(c.x, c.y, 0.0f)).direction;
            // With identity matrices these are clip coordinates: viewport corner (0, 1) becomes
            // (-1, 1), and z = 1 is the far plane. The normal slot carries the ray, which the
            // fragment program normalises after interpolation.
            v.push_back(MakeVertex(Vector3(c.x * 2 - 1, c.y * 2 - 1, 1.0f), ray, Color::white, c));
        }
        BindTexture(0, nullptr);
        DrawStream(v, {0, 1, 2, 0, 2, 3});
        glDepthMask(GL_TRUE);
    }
    void DrawScreen(const RenderFrame& frame);
};

GLRenderBackend::GLRenderBackend() : impl_(std::make_unique<Impl>()) {
    Impl& im = *impl_;
    // The lit program tells whether the driver takes our shaders at all.
    if (!im.Use(static_cast<int>(Shader::Kind::Diffuse))) return;
    glGenVertexArrays(1, &im.vao);
    glBindVertexArray(im.vao);
    glGenBuffers(1, &im.streamVbo);
    glGenBuffers(1, &im.streamIbo);
    const unsigned char white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    for (auto [id, pixel] : {std::pair{&im.whiteTex, white}, std::pair{&im.clearTex, clear}}) {
        glGenTextures(1, id);
        glBindTexture(GL_TEXTURE_2D, *id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // GL's default minifying filter expects mip levels. These textures have a single level and
        // would count as incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    im.ok = true;
}

// Ids of 0 are skipped, so this also works after a constructor that stopped early.
GLRenderBackend::~GLRenderBackend() {
    Impl& im = *impl_;
    for (auto& [k, t] : im.textures)
        if (t.id) glDeleteTextures(1, &t.id);
    for (auto& [k, m] : im.meshes) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    if (im.whiteTex) glDeleteTextures(1, &im.whiteTex);
    if (im.clearTex) glDeleteTextures(1, &im.clearTex);
    if (im.streamVbo) glDeleteBuffers(1, &im.streamVbo);
    if (im.streamIbo) glDeleteBuffers(1, &im.streamIbo);
    if (im.vao) glDeleteVertexArrays(1, &im.vao);
    for (auto& [kind, p] : im.programs)
        if (p.id) glDeleteProgram(p.id);
}

bool GLRenderBackend::ok() const { return impl_->ok; }

// The order matters: clear, opaque meshes near to far, sky, blended meshes far to near, then
// trails and particles. The later stages test against the depth the opaque meshes wrote.
void GLRenderBackend::Impl::DrawCamera(const Camera& cam, const RenderFrame& frame) {
    Rect px = cam.pixelRect();
    if (px.width < 1.0f || px.height < 1.0f) return;
    GLint x = static_cast<GLint>(px.x), y = static_cast<GLint>(px.y);
    GLsizei w = static_cast<GLsizei>(px.width), h = static_cast<GLsizei>(px.height);
    glViewport(x, y, w, h);
    // `glClear` ignores the viewport but obeys the scissor box; without it, a camera covering part
    // of the window would wipe the pictures of the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // A depth clear has no effect while the depth mask is off.
    glDepthMask(GL_TRUE);
    // A skybox camera clears to its background colour as well, which is what remains when the
    // sky's alpha is 0 and `DrawSky` is not called.
    if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
        const Color& b = cam.backgroundColor;
        glClearColor(b.r, b.g, b.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    const Matrix4x4 identity(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const Matrix4x4 view = cam.worldToCameraMatrix();
    const Matrix4x4 viewProj = cam.projectionMatrix() * view;
    const Vector3 camPos = cam.transform().position();
    // Light from above, slightly from behind and to the left, in world axes.
    shared.light = glm::normalize(Vector3(0.3f, -1.0f, 0.45f));
    shared.camPos = camPos;
    shared.fog = cam.backgroundColor;
    shared.fogDensity = std::max(0.0f, cam.fogDensity);
    shared.skyTop = cam.skyTopColor;
    // The program left over from earlier drawing may be the first one wanted here. `Use` would
    // then return early, and the previous camera's light, fog and position would stay in it.
    if (current) UploadScene();

    struct Item {
        MeshRenderer* r;
        int submesh;
        Material* m;
        Shader::Kind kind;
        float distance;
    };
    std::vector<Item> opaque, blended;
    for (MeshRenderer* r : frame.meshes) {
        if (!cam.Sees(r->worldBounds(), r->gameObject().layer())) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        // The frame is relied on to list renderers that have a `MeshFilter` with a mesh; there is
        // no check here.
        int subs = filter->mesh->subMeshCount();
        float dist = glm::distance(camPos, r->worldBounds().center);
        for (int s = 0; s < subs; ++s) {
            Material* m = r->materials.empty() ? nullptr
                                               : r->materials[std::min<std::size_t>(static_cast<std::size_t>(s), r->materials.size() - 1)].get();
            Shader::Kind kind = m && m->shader() ? m->shader()->kind() : Shader::Kind::Diffuse;
            (m && m->shader() && m->shader()->transparent() ? blended : opaque).push_back({r, s, m, kind, dist});
        }
    }
    // The render queue decides first; within a queue the farther item goes first, so that nearer
    // ones blend over it. The stable sort keeps the frame's order for ties, which avoids flicker
    // between equally distant items.
    std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
        int qa = a.m ? a.m->renderQueue : 0, qb = b.m ? b.m->renderQueue : 0;
        return qa != qb ? qa < qb : a.distance > b.distance;
    });
    auto drawItem = [&](const Item& it) {
        auto* filter = it.r->GetComponent<MeshFilter>();
        GpuMesh* g = MeshBuffers(filter->mesh);
        auto range = g->ranges[static_cast<std::size_t>(it.submesh)];
        if (range.second <= 0) return;
        Matrix4x4 model = it.r->transform().localToWorldMatrix();
        // Normals go through the inverse transpose so that scaled objects stay lit right.
        ApplyMaterial(it.m, it.kind);
        SetMatrices(viewProj * model, glm::transpose(glm::inverse(model)), model);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        SetupAttributes();
        // With an index buffer bound, the last argument is a byte offset into it: a range starting
        // at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, range.second, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * sizeof(unsigned)));
    };
    // Near things first, so the software rasteriser's depth test skips hidden pixels.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    for (auto& it : opaque) drawItem(it);
    // The sky goes on the far plane after the opaque things: only pixels nothing covers are shaded.
    if (cam.clearFlags == CameraClearFlags::Skybox && cam.skyTopColor.a > 0.0f) DrawSky(cam);
    for (auto& it : blended) drawItem(it);

    // Trails and particles are built in world axes each frame.
    SetMatrices(viewProj, identity, identity);
    const Vector3 camRight = cam.transform().right(), camUp = cam.transform().up();
    const float now = Time::time();
    for (TrailRenderer* t : frame.trails) {
        if (!cam.DrawsLayer(t->gameObject().layer())) continue;
        std::vector<Vertex> v;
        std::vector<unsigned> idx;
        const auto& pts = t->points();
        const std::size_t n = pts.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A point laid 2 seconds ago in a trail of 5 seconds has age 0.4; widths 1 and 0 then
            // give 1 + (0 - 1) x 0.4 = 0.6.
            float age = std::clamp((now - pts[i].time) / t->time, 0.0f, 1.0f);  // 0 newest .. 1 oldest
            float width = t->startWidth + (t->endWidth - t->startWidth) * age;
            Color c = Color::Lerp(t->startColor, t->endColor, age);
            // The direction runs from the previous point to the next, which smooths the bends; at
            // either end the point stands in for its absent neighbour.
            Vector3 dir = pts[std::min(i + 1, n - 1)].position - pts[i == 0 ? 0 : i - 1].position;
            Vector3 toCam = camPos - pts[i].position;
            // At right angles to both the trail and the line to the camera, so the ribbon turns
            // its flat side to the viewer. A lone point, or a trail running straight at the
            // camera, has no such direction and falls back to the camera's right.
            Vector3 side = glm::cross(dir, toCam);
            float len = glm::length(side);
            side = len > 1e-6f ? side / len : camRight;
            v.push_back(MakeVertex(pts[i].position - side * width * 0.5f, {0, 1, 0}, c, {age, 0}));
            v.push_back(MakeVertex(pts[i].position + side * width * 0.5f, {0, 1, 0}, c, {age, 1}));
            if (i > 0) {
                // Each point adds two vertices, so the segment ending at point i starts at vertex
                // 2(i - 1). For i = 2 the triangles are 2, 3, 4 and 3, 5, 4.
                unsigned b = static_cast<unsigned>(2 * (i - 1));
                idx.insert(idx.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
            }
        }
        Material* m = t->material.get();
        ApplyMaterial(m, m && m->shader() ? m->shader()->kind() : Shader::Kind::ParticlesAdditive);
        // Overrides the state `ApplyMaterial` has just set: a ribbon whose shader is not
        // transparent is added to the picture instead of being drawn solid and one-sided.
        SetBlend(m && m->shader() && m->shader()->transparent() ? m->shader()->kind() : Shader::Kind::ParticlesAdditive);
        DrawStream(v, idx);
    }
    for (ParticleEmitter* e : frame.particles) {
        if (!cam.DrawsLayer(e->gameObject().layer())) continue;
        auto* pr = e->GetComponent<ParticleRenderer>();
        if (!pr || !pr->enabled) continue;
        std::vector<Vertex> v;
        std::vector<unsigned> idx;
        // Local particles follow the emitter's position alone; its rotation and scale are not
        // applied to them here.
        const Vector3 origin = e->useWorldSpace ? Vector3(0.0f) : e->transform().position();
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const Particle& p : e->particles()) {
            Vector3 c = origin + p.position;
            // Half extents along the camera's axes, so the quads face the view: size 2 reaches 1
            // unit to each side of the centre.
            Vector3 r = camRight * p.size * 0.5f, u = camUp * p.size * 0.5f;
            const Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
            Quad(v, idx, corners, p.color, uvs);
        }
        Material* m = pr->material.get();
        Shader::Kind kind = m && m->shader() ? m->shader()->kind() : Shader::Kind::ParticlesAdditive;
        ApplyMaterial(m, kind);
        // Lit kinds would otherwise be drawn solid and write depth; as particles they are alpha
        // blended.
        SetBlend(kind == Shader::Kind::Diffuse || kind == Shader::Kind::SelfIllumDiffuse ? Shader::Kind::ParticlesAlpha : kind);
        DrawStream(v, idx);
    }
    // The blended stages leave depth writing off; the next camera's clear and opaque meshes need
    // it on.
    glDepthMask(GL_TRUE);
}

void GLRenderBackend::Impl::DrawScreen(const RenderFrame& frame) {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    glViewport(0, 0, static_cast<GLsizei>(W), static_cast<GLsizei>(H));
    // Without a depth test the order of `frame.screen` alone decides what ends up on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Maps pixels to clip space with the origin at the bottom-left: x = 0 goes to -1 and x = W to
    // 1, so the rects below can be used as they are.
    Matrix4x4 ortho = glm::ortho(0.0f, W, 0.0f, H, -1.0f, 1.0f);
    const Matrix4x4 identity(1.0f);
    if (!Use(kScreenKind)) return;
    SetMatrices(ortho, identity, identity);
    // Set once, since the program stays the same for the whole loop; the fragment program applies
    // it to the coordinates in every kind.
    glUniform4f(U("uST"), 1, 1, 0, 0);
    for (const auto& item : frame.screen) {
        Rect r, part{0, 0, 1, 1};
        Color c;
        std::shared_ptr<Texture> tex;
        if (item.image) {
            // `part` shrinks together with the rect when the image is clipped. Text leaves it at
            // the whole texture.
            if (!item.image->DrawnRect(r, part)) continue;
            c = item.image->color * 2.0f;  // 0.5 grey shows the texture as it is
            tex = item.image->texture;
        } else {
            tex = item.text->texture();
            if (!tex) continue;
            r = item.text->GetScreenRect();
            c = item.text->color;
        }
        if (r.width == 0.0f || r.height == 0.0f) continue;
        glUniform4f(U("uColor"), c.r, c.g, c.b, c.a);
        BindTexture(0, tex);
        std::vector<Vertex> v;
        std::vector<unsigned> idx;
        const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
        // Same corner order as the positions above, so each corner gets its own piece of the
        // texture.
        const Vector2 uvs[4] = {{part.xMin(), part.yMin()}, {part.xMin(), part.yMax()}, {part.xMax(), part.yMax()}, {part.xMax(), part.yMin()}};
        Quad(v, idx, corners, Color::white, uvs);
        DrawStream(v, idx);
    }
    glDepthMask(GL_TRUE);
}

void GLRenderBackend::Draw(const RenderFrame& frame) {
    Impl& im = *impl_;
    if (!im.ok) return;
    glBindVertexArray(im.vao);
    glFrontFace(GL_CW);  // clockwise triangles face the viewer in our axes
    glCullFace(GL_BACK);
    // Clears the whole window first, so areas that no camera covers come out black rather than
    // showing an older picture.
    glViewport(0, 0, Screen::width(), Screen::height());
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Later cameras draw over earlier ones where their viewports overlap, so the list's order is
    // the stacking order.
    for (Camera* c : frame.cameras) im.DrawCamera(*c, frame);
    im.DrawScreen(frame);
    // Forget uploads whose owners are gone.
    for (auto it = im.textures.begin(); it != im.textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = im.textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = im.meshes.begin(); it != im.meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = im.meshes.erase(it);
        } else {
            ++it;
        }
    }
}

bool GLRenderBackend::ReadPixels(Texture& out) {
    // On failure `out` is left untouched.
    if (!impl_->ok) return false;
    Texture t(Screen::width(), Screen::height());
    // Rows are read tightly packed, as `Texture` stores them. GL also delivers the bottom row
    // first, so no flip is needed.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The picture is taken from the back buffer, so this belongs after `Draw` and before the
    // buffers are swapped, which leaves the back buffer's contents undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.mutablePixels().data());
    // The window has no alpha to speak of; the picture is opaque.
    auto& px = t.mutablePixels();
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    // Replaces `out` as a whole, including its name, filter and wrap mode.
    out = std::move(t);
    return true;
}

}  // namespace engine
