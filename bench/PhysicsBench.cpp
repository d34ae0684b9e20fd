/*
 * Measures how many physics steps per second the engine manages under a small race-like load. The
 * world is built once, after Application::Start, and its state carries over from one iteration to
 * the next. Each iteration casts the probes, pushes the cars and then simulates, so the timed cost
 * covers the ray casts as well as the step itself.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"

using namespace engine;

namespace {

// A 400 m square of ground as a grid of triangles, like a track's road mesh.
void BuildGround() {
    GameObject& g = GameObject::Create("Track");
    g.SetLayer(Layers::kGround);
    std::vector<Vector3> v;
    std::vector<int> t;
    const int n = 40;
    const float cell = 10.0f;
    // 41 by 41 vertices centred on the origin, from -200 to 200, with x running fastest; the index
    // arithmetic below relies on that order.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) v.emplace_back((x - n / 2) * cell, 0.0f, (z - n / 2) * cell);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // For the first cell a, b, c, d are 0, 1, 41, 42, giving triangles 0-41-42 and 0-42-1,
            // both wound the same way.
            int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            t.insert(t.end(), {a, c, d, a, d, b});
        }
    g.AddComponent<MeshCollider>().SetMesh(v, t);
}

}  // namespace

// One fixed step with six car-sized bodies driving on the mesh and four ground probes per car.
static void BM_PhysicsStepSixCars(benchmark::State& state) {
    Application::Start(std::make_unique<ManualClock>());
    BuildGround();
    std::vector<Rigidbody*> cars;
    for (int i = 0; i < 6; ++i) {
        GameObject& car = GameObject::Create("Car");
        car.SetLayer(Layers::kCars);
        car.transform().SetPosition({static_cast<float>(i) * 4.0f - 10.0f, 0.6f, 0.0f});
        car.AddComponent<BoxCollider>().SetSize({1.8f, 1.0f, 4.2f});
        auto& body = car.AddComponent<Rigidbody>();
        body.SetMass(1200.0f);
        body.SetMaxAngularVelocity(1.0f);
        cars.push_back(&body);
    }
    const Vector3 probes[4] = {{-0.8f, 0, 1.8f}, {0.8f, 0, 1.8f}, {-0.8f, 0, -1.8f}, {0.8f, 0, -1.8f}};
    int hits = 0;
    for (auto _ : state) {
        for (Rigidbody* car : cars) {
            Transform& t = car->transform();
            for (const Vector3& p : probes) {
                RaycastHit hit;
                // The ground mask keeps a probe, which starts inside its own car's box, from
                // counting a car as a hit.
                if (Physics::Raycast(t.TransformPoint(p), -t.up(), hit, 13.0f, Layers::kGroundMask)) ++hits;
            }
            // 6000 on a mass of 1200 is 5 m/s² before any resistance.
            car->AddRelativeForce({0, 0, 6000.0f});
            if (std::abs(t.position().z) > 150.0f) t.SetPosition({t.position().x, 0.6f, 0.0f});  // stay on the ground
        }
        Physics::Simulate(0.02f);
    }
    benchmark::DoNotOptimize(hits);
    // One iteration is one step of 0.02 s, so 50000 steps per second would be 1000 times real
    // time.
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
    Application::Shutdown();
}
BENCHMARK(BM_PhysicsStepSixCars);

BENCHMARK_MAIN();
