#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsFile.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace progress_test {

// A fresh preference store in a temporary folder for each test, and fresh run state.
class PrefsFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        Global::PlayerPrefsManager::Open(prefsPath());
        Global::StaticInformation::Reset();
        engine::SceneManager::Reset();
    }
    void TearDown() override {
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        engine::SceneManager::Reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    std::filesystem::path prefsPath() const { return _dir / "prefs.dat"; }

    // What a new run of the program would find on disk.
    engine::PrefsFile OnDisk() const {
        engine::PrefsFile file(prefsPath());
        file.Load();
        return file;
    }

    // Writes values straight to disk, as an earlier run would have, and reopens the store on them.
    template <class Fill>
    void Preload(Fill fill) {
        engine::PrefsFile file(prefsPath());
        file.Load();
        fill(file);
        ASSERT_TRUE(file.Save());
        Global::PlayerPrefsManager::Open(prefsPath());
        Global::StaticInformation::Reset();
    }

    // Makes the active scene one of that name.
    static void EnterScene(const std::string& name) {
        engine::SceneManager::Register(name, [](engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediately(name);
    }

    std::filesystem::path _dir;
};

}  // namespace progress_test
