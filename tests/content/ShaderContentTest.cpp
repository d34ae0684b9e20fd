// The game's own shaders as the window backend draws them: the cars' paint (hue turn, decal,
// window colour), the gauges, the briefing's map reveal and the race's mini-map. Skipped without
// a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScreenPicture.h"
#ifdef TORVANE_WINDOW
#include "engine/render/sdl/GameWindow.h"
#endif

using namespace engine;

namespace {

#ifdef TORVANE_WINDOW
// Black, so wherever a shader draws nothing each colour channel reads close to 0.
const Color kBackdrop{0.0f, 0.0f, 0.0f, 1.0f};

// A square facing the camera; `placed`: its vertex colours carry its own place (0..1 across and
// up) as the mini-map's quad does, else they are white.
std::shared_ptr<Mesh> FacingSquare(bool placed) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Red carries the place across and green the place up, matching the UVs corner by corner: the
    // top left corner is (0, 1) in both.
    if (placed) mesh->SetColors({{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Normals are worked out from the vertices and triangles, so this comes after both are set.
    mesh->RecalculateNormals();
    return mesh;
}

// One colour all over, so a sampled difference between two points of a square comes from the
// shader and not from the picture.
std::shared_ptr<Texture> Plain(const Color& c) { return std::make_shared<Texture>(4, 4, c); }

// At finds a square by its name, so names must differ within one Draw.
struct Square {
    std::string name;
    Vector2 at;
    std::shared_ptr<Material> material;
};

class ShaderContent : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp at once and the test body does not run, but TearDown still does;
        // resetting its two empty pointers then does nothing.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
        RegisterShaders();
        Screen::SetSize(800, 480);
        world = std::make_unique<testsupport::HeadlessWorld>();
        std::string why;
        window = GameWindow::Open("shader test", nullptr, &why);
        ASSERT_TRUE(window) << why;
    }
    void TearDown() override {
        // Taken down in the reverse of the order SetUp built them.
        window.reset();
        world.reset();
    }

    // Draws the squares (2.4 units wide, centred on `at`) under an orthographic camera 5 units high.
    void Draw(std::vector<Square> squares) {
        // The squares are captured by value because the registry keeps the builder beyond this
        // call.
        SceneManager::Register("ShaderTest", [squares] {
            GameObject& camObj = GameObject::Create("Main Camera");
            camObj.SetTag("MainCamera");
            camObj.transform().SetPosition({0.0f, 0.0f, -10.0f});
            Camera& cam = camObj.AddComponent<Camera>();
            cam.orthographic = true;
            // The value is half the view's height: y runs from -5 to 5 and, at 800 by 480, x from
            // about -8.33 to 8.33. The car shader grid reaches 3.6 + 1.2 = 4.8 up and 6 + 1.2 =
            // 7.2 across, so it just fits.
            cam.orthographicSize = 5.0f;
            cam.clearFlags = CameraClearFlags::SolidColor;
            cam.backgroundColor = kBackdrop;
            const auto placed = FacingSquare(true), plain = FacingSquare(false);
            for (const Square& s : squares) {
                GameObject& g = GameObject::Create(s.name);
                g.transform().SetPosition({s.at.x, s.at.y, 0.0f});
                g.transform().SetLocalScale(Vector3(2.4f));
                // The mesh is chosen by the shader's name. The mini-map shader reads its place
                // from the vertex colours, so with the white square it could not tell one point
                // from another.
                g.AddComponent<MeshFilter>().mesh = s.material->shader()->name() == "Unlit/MiniMap" ? placed : plain;
                g.AddComponent<MeshRenderer>().SetMaterial(s.material);
            }
        });
        ASSERT_TRUE(SceneManager::LoadSceneNow("ShaderTest"));
        ASSERT_TRUE(shot.Shoot(*world, "shader-test"));
    }
    // The colour at (u, v) of the named square.
    Color At(const std::string& name, float u, float v) const {
        // Turns a place in the square into a world offset: u = 0.25 gives (0.25 - 0.5) * 2.4 =
        // -0.6 units from the centre. The 2.4 must stay equal to the scale set in Draw. The scene
        // that Draw loaded must still be the current one, as both the object and the camera are
        // looked up in it.
        const Vector3 centre = GameObject::Find(name)->transform().position();
        const Vector3 p = Camera::main()->WorldToScreenPoint(centre + Vector3((u - 0.5f) * 2.4f, (v - 0.5f) * 2.4f, 0.0f));
        return shot.ColorAt(p.x, p.y);
    }

    std::unique_ptr<testsupport::HeadlessWorld> world;
    std::unique_ptr<GameWindow> window;
    testsupport::ScreenPicture shot;
};

std::shared_ptr<Material> Made(const char* shader, std::shared_ptr<Texture> main) {
    auto m = std::make_shared<Material>(shader);
    // Checked here so that a shader name that is not registered is reported as such, not as a
    // puzzling colour later on.
    EXPECT_EQ(m->shader()->name(), shader) << "the game's shader is known";
    m->SetMainTexture(std::move(main));
    return m;
}
#endif

}  // namespace

#ifdef TORVANE_WINDOW

// The samples at 0.25 and 0.75 lie on either side of the half-way edge, so swapping the end that
// fills swaps which of them is green. The empty gauge never sets _Progress and so also pins its
// default.
TEST_F(ShaderContent, GaugesShowTheirShareFromEitherEnd) {
    auto fromStart = Made("Progress/Gauge", Plain(Color::green));
    fromStart->SetFloat("_Progress", 0.5f);
    auto fromEnd = Made("Progress/Gauge", Plain(Color::green));
    fromEnd->SetFloat("_Progress", 0.5f);
    fromEnd->SetFloat("_FromEnd", 1.0f);
    auto empty = Made("Progress/Gauge", Plain(Color::green));
    Draw({{"FromStart", {-4, 2}, fromStart}, {"FromEnd", {0, 2}, fromEnd}, {"Empty", {4, 2}, empty}});
    EXPECT_GT(At("FromStart", 0.25f, 0.5f).g, 0.9f);
    EXPECT_LT(At("FromStart", 0.75f, 0.5f).g, 0.1f);
    EXPECT_LT(At("FromEnd", 0.25f, 0.5f).g, 0.1f);
    EXPECT_GT(At("FromEnd", 0.75f, 0.5f).g, 0.9f);
    EXPECT_LT(At("Empty", 0.25f, 0.5f).g, 0.1f) << "a gauge at 0 shows nothing";
}

TEST_F(ShaderContent, TheMapRevealBlendsItsTwoPicturesByItsProgress) {
    auto reveal = Made("Progress/Reveal", nullptr);
    reveal->SetTexture("_MainOneTex", Plain(Color::red));
    reveal->SetTexture("_MainTwoTex", Plain(Color::blue));
    // A quarter of the way leaves 1 - 0.25 = 0.75 of the red picture and brings in 0.25 of the
    // blue one.
    reveal->SetFloat("_Progress", 0.25f);
    auto done = Made("Progress/Reveal", nullptr);
    done->SetTexture("_MainOneTex", Plain(Color::red));
    done->SetTexture("_MainTwoTex", Plain(Color::blue));
    done->SetFloat("_Progress", 3.0f);  // past the end: the second picture, no more
    Draw({{"Quarter", {-3, 2}, reveal}, {"Done", {3, 2}, done}});
    const Color q = At("Quarter", 0.5f, 0.5f), d = At("Done", 0.5f, 0.5f);
    EXPECT_NEAR(q.r, 0.75f, 0.02f);
    EXPECT_NEAR(q.b, 0.25f, 0.02f);
    EXPECT_LT(d.r, 0.02f);
    EXPECT_GT(d.b, 0.98f);
}

// The window sits at 0.5 with an extent of 0.25, so a point at 0.9, which is 0.4 from the centre,
// is outside it. The circle has the quad's own radius of 0.5: the same point is inside, while
// (0.95, 0.95) lies about 0.64 away and is not. The third map sets no window values and relies on
// the shader's defaults.
TEST_F(ShaderContent, TheMiniMapFadesOutsideItsWindowOrItsCircle) {
    const auto window = [](float round) {
        auto m = Made("Unlit/MiniMap", Plain(Color::white));
        m->SetFloat("_Xcenter", 0.5f);
        m->SetFloat("_Ycenter", 0.5f);
        m->SetFloat("_XXen", 0.25f);
        m->SetFloat("_YYen", 0.25f);
        m->SetFloat("_Round", round);
        return m;
    };
    Draw({{"Square", {-3, 2}, window(0.0f)}, {"Round", {3, 2}, window(1.0f)},
          {"Whole", {0, -2.5f}, Made("Unlit/MiniMap", Plain(Color::white))}});
    EXPECT_GT(At("Square", 0.5f, 0.5f).r, 0.95f);
    EXPECT_LT(At("Square", 0.9f, 0.5f).r, 0.05f) << "outside the window around the car";
    EXPECT_GT(At("Round", 0.5f, 0.5f).r, 0.95f);
    EXPECT_GT(At("Round", 0.9f, 0.5f).r, 0.95f) << "round: the circle in the quad, not the window";
    EXPECT_LT(At("Round", 0.95f, 0.95f).r, 0.05f) << "the quad's corner is outside its circle";
    EXPECT_GT(At("Whole", 0.95f, 0.95f).r, 0.95f) << "no window: the whole map";
}

// Each shader gets a column and each effect a row. Columns are 4 units apart; rows are 2.4 apart,
// exactly one square's height, so neighbours touch and only the centres are sampled.
TEST_F(ShaderContent, EveryCarShaderTakesThePaintTheDecalAndTheWindowColour) {
    std::vector<Square> squares;
    const char* shaders[] = {"Diffuse", "MyDiffuse", "Self-Illumin/Diffuse", "Self-Illumin/MyDiffuse"};
    for (int i = 0; i < 4; ++i) {
        const float x = -6.0f + 4.0f * static_cast<float>(i);
        auto plain = Made(shaders[i], Plain(Color::red));
        auto turned = Made(shaders[i], Plain(Color::red));
        turned->SetFloat("_HueShift", 1.0f / 3.0f);  // a third of a turn: red to green
        auto decal = Made(shaders[i], Plain(Color::red));
        auto sticker = std::make_shared<Texture>(4, 4, Color::blue);
        decal->SetTexture("_DecalTex", sticker);
        // White has as much red as blue, so a lead of blue can only come from the window colour.
        auto window = Made(shaders[i], Plain(Color::white));
        window->SetColor("_ChangeColor", Color::blue);
        // The shader's index in the name keeps the sixteen objects apart for At.
        const std::string n = std::to_string(i);
        squares.push_back({"Plain" + n, {x, 3.6f}, plain});
        squares.push_back({"Turned" + n, {x, 1.2f}, turned});
        squares.push_back({"Decal" + n, {x, -1.2f}, decal});
        squares.push_back({"Window" + n, {x, -3.6f}, window});
    }
    Draw(squares);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        const Color plain = At("Plain" + n, 0.5f, 0.5f), turned = At("Turned" + n, 0.5f, 0.5f);
        const Color decal = At("Decal" + n, 0.5f, 0.5f), window = At("Window" + n, 0.5f, 0.5f);
        // Channels are compared with each other rather than with fixed values, so the check does
        // not depend on how brightly the shader lights the square.
        EXPECT_GT(plain.r, plain.g + 0.2f) << shaders[i];
        EXPECT_GT(turned.g, turned.r + 0.2f) << shaders[i] << ": the hue turned";
        EXPECT_GT(decal.b, decal.r + 0.2f) << shaders[i] << ": the decal over the paint";
        EXPECT_GT(window.b, window.r + 0.2f) << shaders[i] << ": the window colour";
    }
}

#endif
