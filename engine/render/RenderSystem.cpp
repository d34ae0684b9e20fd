/*
 * Runs one render step per call of the frame hook: it advances trails and particles, then takes
 * one of two paths. When something needs a whole frame, the scene is gathered, culled, drawn,
 * recorded and perhaps saved as a picture; otherwise only the watched renderers get their
 * visibility refreshed. Both paths cull through the same Culler, so isVisible doesn't depend on
 * which one ran. The backend and the screenshot request sit in one static State that Reset
 * replaces.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<RenderBackend> backend;
    std::string shotPath;
    bool shotAtQuit = false;
    bool shotTried = false;  // written or failed: one try, one log line
    bool shotWritten = false;
};
// Outlives Reset, so renderers made before a reset still compare against it rightly.
unsigned long long g_steps = 0;
State& S() {
    static State s;
    return s;
}
}  // namespace

void RenderSystem::Install(std::unique_ptr<RenderBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    Application::hooks().render = [] { RenderStep(); };
}

RenderBackend* RenderSystem::backend() { return S().backend.get(); }

void RenderSystem::Reset() {
    // Destroys the backend and forgets any screenshot request along with it.
    S() = State{};
    Application::hooks().render = nullptr;
    afterDraw = nullptr;
    DrawnQuery::Reset();
}

RenderFrame RenderSystem::Gather() {
    RenderFrame f;
    f.cameras = Camera::allCameras();
    for (MeshRenderer* r : detail::RenderList<MeshRenderer>())
        if (r->isDrawn()) f.meshes.push_back(r);
    for (TrailRenderer* t : detail::RenderList<TrailRenderer>())
        if (t->isDrawn()) f.trails.push_back(t);
    for (ParticleEmitter* e : detail::RenderList<ParticleEmitter>())
        if (e->particleCount() > 0 && e->gameObject().activeInHierarchy()) f.particles.push_back(e);
    struct Keyed {
        float depth;
        RenderFrame::ScreenItem item;
    };
    std::vector<Keyed> screen;
    // Images go in before texts, and the stable sort keeps that order on ties: images at depths 1
    // and 0 with a text at 0 come out as image 0, text 0, image 1.
    for (ScreenImage* i : detail::RenderList<ScreenImage>())
        if (i->isDrawn()) screen.push_back({i->depth(), {i, nullptr}});
    for (ScreenText* t : detail::RenderList<ScreenText>())
        if (t->isDrawn()) screen.push_back({t->depth(), {nullptr, t}});
    // Lower depth first, so higher depth ends up in front; ties keep creation order within a kind.
    std::stable_sort(screen.begin(), screen.end(), [](const Keyed& a, const Keyed& b) { return a.depth < b.depth; });
    for (auto& k : screen) f.screen.push_back(k.item);
    return f;
}

namespace {
// Camera::Sees for many renderers at once: each camera's frustum is made once per far plane
// instead of once per renderer.
class Culler {
public:
    // Keeps a reference to the camera list, so the list must outlive the Culler and stay unchanged
    // while it is used.
    explicit Culler(const std::vector<Camera*>& cameras) : cameras_(cameras) {}
    bool Sees(const MeshRenderer& r) {
        const Bounds b = r.worldBounds();
        const int layer = r.gameObject().layer();
        for (Camera* c : cameras_) {
            if (!c->DrawsLayer(layer)) continue;
            const float cull = c->layerCullDistances[static_cast<std::size_t>(layer)];
            // A layer distance can only shorten the view: with a far plane of 1000, a distance of
            // 50 gives 50, 2000 gives 1000, and 0 or less means no limit of its own.
            const float far = cull > 0.0f ? std::min(cull, c->farClipPlane) : c->farClipPlane;
            if (FrustumOf(c, far).Intersects(b)) return true;
        }
        return false;
    }

private:
    // The exact float comparison works because the same camera and layer distance yield the same
    // value. The returned reference points into made_, which may reallocate on the next call, so
    // use it at once.
    const Frustum& FrustumOf(const Camera* c, float far) {
        for (const Entry& e : made_)
            if (e.camera == c && e.far == far) return e.frustum;
        made_.push_back({c, far, c->GetFrustum(far)});
        return made_.back().frustum;
    }
    struct Entry {
        const Camera* camera;
        float far;
        Frustum frustum;
    };
    const std::vector<Camera*>& cameras_;
    std::vector<Entry> made_;
};
}  // namespace

void RenderSystem::UpdateVisibility(const RenderFrame& frame) {
    // The frame lists only drawn renderers, so clearing all of them first keeps a disabled or
    // meshless one from staying visible from an earlier frame.
    for (MeshRenderer* r : detail::RenderList<MeshRenderer>()) r->visible_ = false;
    Culler culler(frame.cameras);
    for (MeshRenderer* r : frame.meshes) r->visible_ = culler.Sees(*r);
}

bool RenderSystem::PreparesFrames() {
    const State& s = S();
    // A set screenshot path counts even while the picture waits for quit, so particles keep being
    // simulated and are there to be drawn in it.
    return (s.backend && s.backend->needsFrames()) || !s.shotPath.empty() || DrawnQuery::recording();
}

bool RenderSystem::SeenNow(const MeshRenderer& r) {
    if (!r.isDrawn()) return false;
    const std::vector<Camera*> cameras = Camera::allCameras();
    return Culler(cameras).Sees(r);
}

void RenderSystem::UpdateWatchedVisibility() {
    std::vector<Camera*> cameras;
    // The cameras are fetched only when there is a watched renderer, and then once for the whole
    // loop. The vector is declared before the culler because the culler refers to it.
    std::optional<Culler> culler;
    for (const MeshRenderer* r : detail::WatchedRenderers()) {
        if (!culler) {
            cameras = Camera::allCameras();
            culler.emplace(cameras);
        }
        r->visible_ = r->isDrawn() && culler->Sees(*r);
    }
}

static void SimulateEffects(bool drawing) {
    const float now = Time::time();
    const float dt = Time::deltaTime();
    // Both loops walk copies of the lists, so a component that joins or leaves while another
    // simulates doesn't invalidate the iteration.
    for (TrailRenderer* t : std::vector<TrailRenderer*>(detail::RenderList<TrailRenderer>())) t->Simulate(now);
    for (ParticleEmitter* e : std::vector<ParticleEmitter*>(detail::RenderList<ParticleEmitter>())) {
        if (drawing) e->Simulate(dt);
        else if (!e->dormant()) e->Idle(dt);
    }
}

unsigned long long RenderSystem::stepCount() { return g_steps; }

void RenderSystem::RenderStep() {
    ++g_steps;
    const bool drawing = PreparesFrames();
    // Comes before Gather, which leaves out emitters without particles and so must see this
    // frame's births and deaths.
    SimulateEffects(drawing);
    if (!drawing) {
        UpdateWatchedVisibility();
        if (afterDraw) afterDraw();
        return;
    }
    RenderFrame frame = Gather();
    UpdateVisibility(frame);
    State& s = S();
    // A step called without Install can still get here, for instance with a screenshot requested.
    if (!s.backend) s.backend = std::make_unique<NullRenderBackend>();
    s.backend->Draw(frame);
    DrawnQuery::Record(frame);
    if (!s.shotPath.empty() && !s.shotTried && (!s.shotAtQuit || Application::quitRequested())) {
        // Set before the attempt, so a failed read or write isn't repeated on each later frame.
        s.shotTried = true;
        Texture picture;
        if (s.backend->ReadPixels(picture)) {
            s.shotWritten = WritePicture(picture, s.shotPath);
            if (s.shotWritten) Debug::Log("[render] screenshot written to '" + s.shotPath + "'");
        } else {
            Debug::LogWarning("[render] no picture to write to '" + s.shotPath + "' (no window)");
        }
    }
    if (afterDraw) afterDraw();
}

void RenderSystem::RequestScreenshot(std::string path, bool atQuit) {
    S().shotPath = std::move(path);
    S().shotAtQuit = atQuit;
    // Clearing both flags lets a later request take a new picture after an earlier one succeeded
    // or failed.
    S().shotTried = false;
    S().shotWritten = false;
}

bool RenderSystem::screenshotWritten() { return S().shotWritten; }

bool WritePicture(const Texture& picture, const std::string& path) {
    const int w = picture.width(), h = picture.height();
    std::string ending = std::filesystem::path(path).extension().string();
    // "Shot.JPG" becomes ".jpg" and is written as JPEG. The unsigned char parameter matters
    // because tolower is undefined for negative values other than EOF.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool jpeg = ending == ".jpg" || ending == ".jpeg";
    // The files' rows run top-down; ours bottom-up.
    stbi_flip_vertically_on_write(1);
    // Pixels are four bytes each in rows without padding, so a picture 640 wide has a PNG stride
    // of 2560 bytes. JPEG has no alpha, and stb drops that channel.
    int ok = jpeg ? stbi_write_jpg(path.c_str(), w, h, 4, picture.pixels().data(), 90)
                  : stbi_write_png(path.c_str(), w, h, 4, picture.pixels().data(), w * 4);
    // The flip setting is global to stb_image_write, so it is put back for other writers.
    stbi_flip_vertically_on_write(0);
    if (!ok) Debug::LogError("[render] cannot write the picture to '" + path + "'");
    return ok != 0;
}

}  // namespace engine
