// Navigation on a hunting map: 400 m of hills with 300 trees and 100 rocks.
//   BakeMap             baking the whole map's mesh (Recast), as the build or a load would
//   AgentsStep/100      one frame of 100 agents walking long paths over the map
//   Destination/...     one setDestination: a wander (8 m) and a flight (about 150 m)

#include "BenchMap.h"

#include "platform/nav/NavMeshBake.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace hunt {
namespace {

struct Map {
    BenchMap map{11, true};
    Scene* scene = &map.scene();
    Random& random = map.random();
    std::vector<NavMeshAgent*> agents;

    float ground(float x, float z) const { return map.ground(x, z); }

    Map() { map.settle(); }

    /// A point on the mesh about `distance` metres from `from` (anywhere on the map without one).
    Vec3 awayFrom(const Vec3* from, float distance) {
        for (;;) {
            float a = random.range(0.0f, 2.0f * kPi);
            Vec3 p = from ? *from + Vec3(std::sin(a), 0, std::cos(a)) * distance
                          : Vec3(random.range(-180.0f, 180.0f), 0, random.range(-180.0f, 180.0f));
            if (std::abs(p.x) > 190 || std::abs(p.z) > 190) continue;
            p.y = ground(p.x, p.z);
            NavMeshHit hit;
            if (nav::samplePosition(*scene, p, 2.0f, hit)) return hit.position;
        }
    }
    Vec3 awayFrom(const Vec3& from, float distance) { return awayFrom(&from, distance); }

    void addAgents(int count) {
        while (int(agents.size()) < count) {
            SceneObject& o = scene->createObject("Agent");
            o.transform().setPosition(awayFrom(nullptr, 0.0f));
            auto& agent = o.addComponent<NavMeshAgent>();
            agent.setDestination(awayFrom(o.transform().position(), 150.0f));
            agents.push_back(&agent);
        }
    }
};

Map& map() {
    static Map m;
    return m;
}

void BakeMap(benchmark::State& state) {
    Map& m = map();
    auto* surface = m.scene->findObjectOfType<NavMeshSurface>();
    TriangleList geometry;
    collectNavGeometry(*m.scene, *surface, geometry);
    for (auto _ : state) {
        NavMeshData data;
        if (!bakeNavMesh(geometry, surface->settings(), data)) state.SkipWithError("the bake failed");
        state.counters["tiles"] = double(data.tiles.size());
    }
    state.counters["triangles"] = double(geometry.indices.size() / 3);
}
BENCHMARK(BakeMap)->Unit(benchmark::kMillisecond)->Iterations(3);

void AgentsStep(benchmark::State& state) {
    Map& m = map();
    m.addAgents(int(state.range(0)));
    NavMeshWorld& world = m.scene->system<NavMeshWorld>();
    long frames = 0;
    for (auto _ : state) {
        world.onPhase(FramePhase::AfterRoutines, 1.0f / 60.0f);
        // Long paths: an arrival is rare; the walker sets off again at once.
        if (++frames % 64 == 0) {
            for (NavMeshAgent* a : m.agents)
                if (a->remainingDistance() == 0.0f)
                    a->setDestination(m.awayFrom(a->transform().position(), 150.0f));
        }
    }
    double walked = 0;
    for (NavMeshAgent* a : m.agents) walked += glm::length(a->velocity());
    state.counters["mean speed"] = walked / double(m.agents.size());
}
BENCHMARK(AgentsStep)->Arg(100)->Unit(benchmark::kMicrosecond);

void Destination(benchmark::State& state) {
    Map& m = map();
    m.addAgents(1);
    NavMeshAgent& agent = *m.agents.front();
    float distance = float(state.range(0));
    std::vector<Vec3> targets;
    for (int i = 0; i < 64; ++i) targets.push_back(m.awayFrom(agent.transform().position(), distance));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(agent.setDestination(targets[i++ & 63]));
}
BENCHMARK(Destination)->Arg(8)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hunt
