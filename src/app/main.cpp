#include <cstdio>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--headless") headless = true;
    try {
        engine::AppOptions options;
        options.headless = headless;
        engine::App app(options);
        engine::SceneManager::Register("Start", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediately("Start");
        if (headless)
            app.RunFrames(1);
        else
            app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmoor: %s\n", e.what());
        return 1;
    }
    return 0;
}
