/*
 * Drives the frame and owns the services around it. Each phase merges the engine's hooks with
 * those of the active scene, while the scene's own steps run between phases. One scene pointer
 * serves the whole frame, so scene switches wait for the pending step near its top.
 */
#include "platform/core/Engine.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace hunt {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : m_options(options), m_scenes(*this) {
    assert(!g_current && "Engine: only one engine may exist at a time; destroy the old one first");
    g_current = this;
}

Engine::~Engine() {
    // Scenes go before the services their components use.
    m_scenes.unloadAll();
    // The hook list holds bare pointers, some into services, so it empties first. Services then go
    // in reverse order of placement, which lets a later one still use an earlier one while it is
    // destroyed.
    m_hooks.clear();
    while (!m_services.empty()) m_services.pop_back();
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "Engine::current: no engine is running");
    return *g_current;
}

Engine* Engine::tryCurrent() { return g_current; }

void Engine::missingService(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const std::string message = "no " + name +
                                " service was placed: place it at the program's start "
                                "(boot::placeServices, which app::createEngine and the test harness call) "
                                "with engine.emplaceService<" +
                                name + ">(...)";
    // The process ends here, so the line must reach standard error even when echo is off.
    if (!EventLog::instance().echo()) std::fprintf(stderr, "ENGINE: %s\n", message.c_str());
    log::error("ENGINE", message);
    assert(false && "Engine::service: a service the program's start never placed (the line above names it)");
    std::abort();
}

void Engine::addHook(FrameHook* hook) {
    // A hook added twice still runs once per phase.
    if (std::find(m_hooks.begin(), m_hooks.end(), hook) == m_hooks.end()) m_hooks.push_back(hook);
}

void Engine::removeHook(FrameHook* hook) {
    m_hooks.erase(std::remove(m_hooks.begin(), m_hooks.end(), hook), m_hooks.end());
}

void Engine::runHooks(FramePhase phase, float deltaTime) {
    // Works on a copy, so a hook may add or remove hooks while it runs. The change counts from the
    // next phase, and a removed hook must stay alive until this one ends.
    std::vector<FrameHook*> hooks = m_hooks;
    if (Scene* scene = activeScene()) {
        std::vector<FrameHook*> sceneHooks = scene->hooks();
        hooks.insert(hooks.end(), sceneHooks.begin(), sceneHooks.end());
    }
    // The stable sort keeps engine hooks ahead of scene hooks of equal order.
    std::stable_sort(hooks.begin(), hooks.end(),
                     [](FrameHook* a, FrameHook* b) { return a->order() < b->order(); });
    for (FrameHook* h : hooks) h->onPhase(phase, deltaTime);
}

void Engine::runFrame(float realSeconds) {
    m_time.beginFrame(realSeconds);
    runHooks(FramePhase::Input, m_time.unscaledDeltaTime());
    m_scenes.processPending();
    Scene* scene = activeScene();
    if (!scene) return;

    scene->startPending();

    // Leftover time carries over: from an empty accumulator, a frame of 0.05 s runs two steps of
    // 0.02 and keeps 0.01, while one of 0.01 s runs none.
    m_fixedAccumulator += m_time.deltaTime();
    while (m_fixedAccumulator >= Time::kFixedDeltaTime) {
        m_fixedAccumulator -= Time::kFixedDeltaTime;
        runHooks(FramePhase::FixedStep, Time::kFixedDeltaTime);
    }

    scene->update();
    scene->routines().run(RoutineScheduler::Phase::AfterUpdate);
    runHooks(FramePhase::AfterRoutines, m_time.deltaTime());
    scene->lateUpdate();
    runHooks(FramePhase::Render, m_time.deltaTime());
    runHooks(FramePhase::GuiBegin, m_time.deltaTime());
    scene->gui();
    runHooks(FramePhase::GuiEnd, m_time.deltaTime());
    scene->routines().run(RoutineScheduler::Phase::EndOfFrame);
    runHooks(FramePhase::EndOfFrame, m_time.deltaTime());
    scene->sweepRemovals();
}

void Engine::quit(int code) {
    // Only the first request is recorded, but the last code wins: quit(1) then quit(0) exits with
    // 0.
    if (!m_quitCode) EventLog::instance().record("quit", {{"code", code}});
    m_quitCode = code;
}

}  // namespace hunt
