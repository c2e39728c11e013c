// Ray and sphere-cast queries through PhysicsWorld against the same queries on a bare Bullet world
// holding the same shapes: what the layer costs (masks, inside rules, keeping moved objects in step).
//
// The scene is a hunting map: a 400 m terrain, 300 trees (capsules), 100 rocks (boxes) and 20
// animals (capsules). Rays are rifle shots (400 m, from head height, nearly level); sweeps are
// 0.5 m spheres over 20 m; "moved" rays follow a move of every animal, as after a frame of agents.
// LayerStep is one simulation step of the same map once a loose body is in it (a cartridge case
// after the first shot of a hunt), far from everything: what the static colliders cost a step.
// At the end the ratio of each pair is printed (medians with --benchmark_repetitions).

#include "BenchMap.h"

#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace hunt {
namespace {

struct Ray {
    Vec3 origin, direction;
};

/// The map, built once through the engine, and a bare Bullet world with the same shapes.
struct Map {
    BenchMap map{7, false};
    Scene* scene = nullptr;
    TerrainCollider* terrain = nullptr;
    // Bare Bullet.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> bare;
    std::vector<Collider::Shape> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<Ray> rays, sweeps;
    /// The animals' objects and, in the same order, their bare Bullet twins.
    std::vector<SceneObject*> animals;
    std::vector<btCollisionObject*> bareAnimals;

    Map() {
        scene = &map.scene();
        terrain = &map.terrain();
        Random& random = map.random();
        auto ground = [&](float x, float z) { return map.ground(x, z); };
        auto place = [&](const char* name, float x, float z) -> SceneObject& {
            return map.place(name, x, z);
        };
        for (int i = 0; i < 20; ++i) {
            SceneObject& animal =
                place("Animal", random.range(-100.0f, 100.0f), random.range(-100.0f, 100.0f));
            animal.setTag("animal");
            auto& c = animal.addComponent<CapsuleCollider>();
            c.setCenter({0, 0.7f, 0});
            c.setRadius(0.4f);
            c.setHeight(1.6f);
            c.setDirection(2);
        }
        map.settle();

        bare = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        bare->setForceUpdateAllAabbs(false);
        for (Collider* c : scene->findObjectsOfType<Collider>()) {
            Vec3 position, scale;
            Quat rotation;
            c->shapeFrame(position, rotation, scale);
            shapes.push_back(c->makeShape(scale));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().shape.get());
            object->setWorldTransform(
                btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                            btVector3(position.x, position.y, position.z)));
            if (c->object().compareTag("animal")) {
                animals.push_back(&c->object());
                bareAnimals.push_back(object.get());
            }
            bare->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(object));
        }

        for (int i = 0; i < 256; ++i) {
            float x = random.range(-150.0f, 150.0f), z = random.range(-150.0f, 150.0f);
            float yaw = random.range(0.0f, 2.0f * kPi);
            Vec3 level(std::sin(yaw), random.range(-0.08f, 0.02f), std::cos(yaw));
            rays.push_back({{x, ground(x, z) + 1.7f, z}, glm::normalize(level)});
            sweeps.push_back({{x, ground(x, z) + 3.0f, z}, glm::normalize(level + Vec3(0, -0.1f, 0))});
        }
    }
};

Map& map() {
    static Map m;
    return m;
}

constexpr float kRayLength = 400.0f;
constexpr float kSweepRadius = 0.5f;
constexpr float kSweepLength = 20.0f;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }

void LayerRay(benchmark::State& state) {
    Map& m = map();
    PhysicsWorld& world = *physics::world(*m.scene);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = m.rays[i++ & 255];
        RaycastHit hit;
        hits += world.raycast(r.origin, r.direction, kRayLength, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

void BareRay(benchmark::State& state) {
    Map& m = map();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = m.rays[i++ & 255];
        btVector3 from = bt(r.origin), to = bt(r.origin + r.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        m.bare->rayTest(from, to, callback);
        hits += callback.hasHit();
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

void LayerSphereCast(benchmark::State& state) {
    Map& m = map();
    PhysicsWorld& world = *physics::world(*m.scene);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = m.sweeps[i++ & 255];
        RaycastHit hit;
        hits += world.sphereCast(r.origin, kSweepRadius, r.direction, kSweepLength, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

void BareSphereCast(benchmark::State& state) {
    Map& m = map();
    btSphereShape sphere(kSweepRadius);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = m.sweeps[i++ & 255];
        btTransform from(btQuaternion::getIdentity(), bt(r.origin));
        btTransform to(btQuaternion::getIdentity(), bt(r.origin + r.direction * kSweepLength));
        btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
        m.bare->convexSweepTest(&sphere, from, to, callback);
        hits += callback.hasHit();
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

// A frame's worth of agents walked before the shot: every animal moved, then one ray (the i-th).
bool layerMovedRay(Map& m, PhysicsWorld& world, size_t i) {
    float step = (i & 1) ? 0.05f : -0.05f;
    for (SceneObject* a : m.animals) a->transform().translate({step, 0, 0}, true);
    const Ray& r = m.rays[i & 255];
    RaycastHit hit;
    bool found = world.raycast(r.origin, r.direction, kRayLength, hit);
    benchmark::DoNotOptimize(hit);
    return found;
}

bool bareMovedRay(Map& m, size_t i) {
    float step = (i & 1) ? 0.05f : -0.05f;
    // What Bullet itself needs for a moved object: its new frame and its new bounds.
    for (btCollisionObject* a : m.bareAnimals) {
        btTransform frame = a->getWorldTransform();
        frame.getOrigin() += btVector3(step, 0, 0);
        a->setWorldTransform(frame);
        m.bare->updateSingleAabb(a);
    }
    const Ray& r = m.rays[i & 255];
    btVector3 from = bt(r.origin), to = bt(r.origin + r.direction * kRayLength);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    m.bare->rayTest(from, to, callback);
    benchmark::DoNotOptimize(callback.m_hitPointWorld);
    return callback.hasHit();
}

void LayerMovedRay(benchmark::State& state) {
    Map& m = map();
    PhysicsWorld& world = *physics::world(*m.scene);
    size_t i = 0, hits = 0;
    for (auto _ : state) hits += layerMovedRay(m, world, i++);
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

void BareMovedRay(benchmark::State& state) {
    Map& m = map();
    size_t i = 0, hits = 0;
    for (auto _ : state) hits += bareMovedRay(m, i++);
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}

// The two above in turns of a few milliseconds, each turn timed on its own: on a machine shared with
// other work the ratio of two runs made minutes apart drifts with the load, the ratio of turns
// interleaved this finely does not. Each iteration is one turn of each; "layer/bare" is the ratio of
// their summed times.
void MovedRayInTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t kTurn = 256;
    Map& m = map();
    PhysicsWorld& world = *physics::world(*m.scene);
    Clock::duration layer{}, bare{};
    size_t i = 0, j = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (size_t n = 0; n < kTurn; ++n) layerMovedRay(m, world, i++);
        auto middle = Clock::now();
        for (size_t n = 0; n < kTurn; ++n) bareMovedRay(m, j++);
        auto end = Clock::now();
        layer += middle - start;
        bare += end - middle;
    }
    state.counters["layer/bare"] = double(layer.count()) / double(bare.count());
}

void LayerStep(benchmark::State& state) {
    Map& m = map();
    PhysicsWorld& world = *physics::world(*m.scene);
    // Added after the queries have run (this one runs last), so they never see it.
    static SceneObject* loose = [&] {
        SceneObject& o = m.scene->createObject("Loose");
        o.transform().setPosition({5000, 5000, 5000});
        o.addComponent<SphereCollider>().setRadius(0.05f);
        o.addComponent<Rigidbody>().setUseGravity(false);
        return &o;
    }();
    benchmark::DoNotOptimize(loose);
    for (auto _ : state) world.step(0.02f);
    state.counters["colliders"] = double(world.colliderCount());
}

BENCHMARK(LayerRay);
BENCHMARK(BareRay);
BENCHMARK(LayerSphereCast);
BENCHMARK(BareSphereCast);
BENCHMARK(LayerMovedRay);
BENCHMARK(BareMovedRay);
BENCHMARK(MovedRayInTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(LayerStep)->Unit(benchmark::kMicrosecond);

/// Prints what the layer costs over bare Bullet once every pair has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the medians stand for each benchmark.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            m_times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* kind : {"Ray", "SphereCast", "MovedRay"}) {
            auto layer = m_times.find(std::string("Layer") + kind),
                 bare = m_times.find(std::string("Bare") + kind);
            if (layer != m_times.end() && bare != m_times.end())
                std::cout << kind << ": layer / bare Bullet = " << layer->second / bare->second << "\n";
        }
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace
}  // namespace hunt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    hunt::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
