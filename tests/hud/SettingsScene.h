#pragma once
// A small scene for the settings and music tests: an audio manager with a music player template and an
// effects mixer, and a settings panel on an always-active object whose window starts hidden, with its
// controls bound the way the match HUD binds them. A fresh preference store in a temporary folder per test.
#include <SDL_events.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "hud/Audio.h"
#include "hud/AudioManager.h"
#include "hud/SettingsPanel.h"
#include "progress/PrefsFixture.h"
#include "support/Headless.h"

namespace settingstest {

inline std::shared_ptr<engine::AudioClip> Tune() {
    static const auto clip = engine::AudioClip::Create("tune", 8000, 1, std::vector<float>(8000, 0.1f));
    return clip;
}

inline engine::Prefab MusicPlayerTemplate() {
    return {"Music", [](engine::Scene& s, engine::Transform* parent) {
                auto* root = s.CreateGameObject("Music", parent);
                auto* source = root->AddComponent<engine::AudioSource>();
                source->clip = Tune();
                source->loop = true;
                source->playOnAwake = false;
                root->AddComponent<Global::Audio>();
                return root;
            }};
}

inline std::shared_ptr<engine::AudioMixer> EffectsMixer() {
    auto mixer = engine::AudioMixer::Create("Effects");
    mixer->ExposeParameter("MasterVol", 0.0f);
    return mixer;
}

inline float MasterVol(const std::shared_ptr<engine::AudioMixer>& mixer) {
    float db = 1234.0f;
    mixer->GetFloat("MasterVol", db);
    return db;
}

// What one scene holds.
struct Parts {
    std::shared_ptr<engine::AudioMixer> mixer;
    Audio::AudioManager* manager = nullptr;
    PlayScene::SettingsPanel* panel = nullptr;
    engine::GameObject* window = nullptr;
    engine::Slider* music = nullptr;
    engine::Slider* effects = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::RectTransform* deselect = nullptr;
};

struct Options {
    bool audioManager = true;
    bool toggle = true;
};

inline engine::RectTransform* Rect(engine::Scene& s, const std::string& name, engine::Transform* parent) {
    return engine::RectTransform::Of(*s.CreateGameObject(name, parent));
}

// Builds into `out` (the mixer is kept per test, so that a second scene can share it as an asset would be).
inline void BuildScene(engine::Scene& s, Parts& out, const Options& o, std::shared_ptr<engine::AudioMixer> mixer) {
    out = Parts{};
    out.mixer = std::move(mixer);
    if (o.audioManager) {
        out.manager = s.CreateGameObject("AudioManager")->AddComponent<Audio::AudioManager>();
        out.manager->audioTemplate = MusicPlayerTemplate();
        out.manager->effectsMixer = out.mixer;
    }
    auto* canvas = s.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*canvas);
    auto* deselect = Rect(s, "DeselectButton", &canvas->transform());
    deselect->anchorMin = deselect->anchorMax = deselect->pivot = engine::vec2(1.0f);
    deselect->gameObject().SetActive(false);
    out.deselect = deselect;

    auto* holder = Rect(s, "Settings", &canvas->transform());
    out.panel = holder->gameObject().AddComponent<PlayScene::SettingsPanel>();
    out.window = &Rect(s, "SettingsPanel", &holder->transform())->gameObject();
    out.window->SetActive(false);

    out.music = Rect(s, "Music", &out.window->transform())->gameObject().AddComponent<engine::Slider>();
    out.music->maxValue = PlayScene::SettingsPanel::MaxMusicValue;
    out.music->SetValueWithoutNotify(0.4f);  // authored
    out.effects = Rect(s, "Effects", &out.window->transform())->gameObject().AddComponent<engine::Slider>();
    out.effects->SetValueWithoutNotify(0.6f);
    auto* side = Rect(s, "LeftRight", &out.window->transform());
    out.knob = Rect(s, "Knob", &side->transform());

    auto* panel = out.panel;
    out.music->onValueChanged.AddListener([panel](float v) { panel->SetMusicVolume(v); });
    out.effects->onValueChanged.AddListener([panel](float v) { panel->SetEffectsVolume(v); });
    if (o.toggle) {
        out.toggle = Rect(s, "Deselect", &out.window->transform())->gameObject().AddComponent<engine::Toggle>();
        out.toggle->onValueChanged.AddListener([panel](bool) { panel->ToggleValueChange(); });
        panel->deselectButtonToggle = out.toggle;
    }
    panel->deselectButton = out.deselect;
    panel->musicSlider = out.music;
    panel->effectsSlider = out.effects;
    panel->leftRightToggleImage = out.knob;
    panel->window = out.window;
}

// A headless engine on a fresh store. Scenes are registered under a name and loaded through the
// scene manager, so that the music player's passage from one scene to the next is the real one.
class Fixture : public progress_test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        _headless = std::make_unique<support::Headless>();
        mixer = EffectsMixer();
    }
    void TearDown() override {
        _headless.reset();
        PrefsFixture::TearDown();
    }

    support::Headless& h() { return *_headless; }

    // Builds and starts a scene: the first frame starts the manager and the panel, the second the
    // music player the manager made.
    void Enter(const std::string& name, Options o = {}) {
        h().Build([this, o](engine::Scene& s) { BuildScene(s, parts, o, mixer); }, name);
        h().Step(2);
    }

    // The next frame sees the key pressed.
    void PressKey(SDL_Keycode key) {
        h().app().loop().inputHook = [key] {
            engine::Input::BeginFrame();
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = key;
            engine::Input::HandleEvent(e);
        };
        h().Step();
        h().app().loop().inputHook = [] { engine::Input::BeginFrame(); };
    }

    // Every music player there is, in the persistent scene and the active one.
    static std::vector<Global::Audio*> Players() {
        std::vector<Global::Audio*> all;
        for (engine::Scene* s : engine::SceneManager::runningScenes())
            for (auto* a : s->FindObjectsOfType<Global::Audio>()) all.push_back(a);
        return all;
    }

    std::unique_ptr<support::Headless> _headless;
    std::shared_ptr<engine::AudioMixer> mixer;
    Parts parts;
};

}  // namespace settingstest
