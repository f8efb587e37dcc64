#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// The build's scenes: registered builders in build order (the first is "Start"), the active scene, and
// the scene of objects that outlive loads. One per program; Reset() gives tests a clean one.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static const std::vector<std::string>& sceneList();
    static bool HasScene(const std::string& name);

    // Takes effect at the end of the frame.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // Builds the scene now, discarding the active one; for start-up and tests.
    static Scene& LoadSceneImmediately(const std::string& name);
    // Applies a pending load; called by the frame loop at the end of the frame.
    static void ApplyPendingLoad();
    static bool loadPending();

    static Scene* GetActiveScene();
    static std::string activeSceneName();
    static Scene& persistentScene();
    // The scenes the frame loop runs, persistent first: two at most, kept off the heap, since every
    // phase of every frame asks.
    struct RunningScenes {
        std::array<Scene*, 2> scenes{};
        size_t count = 0;
        Scene* const* begin() const { return scenes.data(); }
        Scene* const* end() const { return scenes.data() + count; }
    };
    static RunningScenes runningScenes();

    static void Reset();
    // Forgets the loaded scenes but keeps the registered builders.
    static void UnloadAll();

private:
    struct State;
    static State& state();
};

}  // namespace engine
