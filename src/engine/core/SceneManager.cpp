/*
 * Keeps the registered scene builders and the loaded scenes in one shared state, which every
 * static method reaches through state(). A load request only records a name; ApplyPendingLoad
 * later hands it to LoadSceneImmediately, which drops the active scene, makes an empty one and
 * runs the builder on it. The persistent scene stays through loads and is replaced only by
 * UnloadAll, which Reset also calls.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {

// `names` and `builders` run in parallel: one position in both is a scene's build index, so they
// must grow and clear together.
struct SceneManager::State {
    std::vector<std::string> names;
    std::vector<Builder> builders;
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::unique_ptr<Scene> active;
    std::optional<std::string> pending;
};

SceneManager::State& SceneManager::state() {
    static State s;
    return s;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    auto& s = state();
    auto it = std::find(s.names.begin(), s.names.end(), name);
    if (it != s.names.end()) {
        // Registering a name again swaps its builder in place, so the scene keeps its build index.
        s.builders[static_cast<size_t>(it - s.names.begin())] = std::move(builder);
        return;
    }
    s.names.push_back(name);
    s.builders.push_back(std::move(builder));
}

const std::vector<std::string>& SceneManager::sceneList() { return state().names; }

bool SceneManager::HasScene(const std::string& name) {
    const auto& n = state().names;
    return std::find(n.begin(), n.end(), name) != n.end();
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw Error("Scene '" + name + "' is not in the build");
    // A second request in the same frame overwrites the first, so the last one wins.
    state().pending = name;
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& n = state().names;
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= n.size())
        throw Error("No scene at build index " + std::to_string(buildIndex));
    state().pending = n[static_cast<size_t>(buildIndex)];
}

Scene& SceneManager::LoadSceneImmediately(const std::string& name) {
    auto& s = state();
    auto it = std::find(s.names.begin(), s.names.end(), name);
    if (it == s.names.end()) throw Error("Scene '" + name + "' is not in the build");
    const Builder& builder = s.builders[static_cast<size_t>(it - s.names.begin())];
    // Cleared before the builder runs, so a LoadScene made by the builder itself stays pending for
    // the next ApplyPendingLoad.
    s.pending.reset();
    s.active.reset();  // loading a scene discards all of its objects
    s.active = std::make_unique<Scene>(name);
    s.active->BeginBuild();
    try {
        builder(*s.active);
    } catch (...) {
        // Closes the build on failure too, keeping BeginBuild and EndBuild paired; the partly
        // built scene remains the active one.
        s.active->EndBuild();
        throw;
    }
    s.active->EndBuild();
    return *s.active;
}

void SceneManager::ApplyPendingLoad() {
    auto& s = state();
    if (!s.pending) return;
    // A copy, because LoadSceneImmediately resets `pending` while it still needs the name.
    const std::string name = *s.pending;
    LoadSceneImmediately(name);
}

bool SceneManager::loadPending() { return state().pending.has_value(); }

Scene* SceneManager::GetActiveScene() { return state().active.get(); }

std::string SceneManager::activeSceneName() {
    auto* active = state().active.get();
    return active ? active->name() : std::string();
}

Scene& SceneManager::persistentScene() { return *state().persistent; }

SceneManager::RunningScenes SceneManager::runningScenes() {
    auto& s = state();
    RunningScenes out;
    out.scenes[out.count++] = s.persistent.get();
    if (s.active) out.scenes[out.count++] = s.active.get();
    return out;
}

void SceneManager::UnloadAll() {
    auto& s = state();
    s.pending.reset();
    s.active.reset();
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

void SceneManager::Reset() {
    UnloadAll();
    auto& s = state();
    s.names.clear();
    s.builders.clear();
}

}  // namespace engine
