/*
 * Checks that the settings panel keeps its controls, the music player, the effects mixer and the
 * preference store in agreement. Enter builds a scene and runs two frames, after which the panel
 * has applied the stored settings and the music player is running. Changes made through sliders,
 * toggle or panel methods take effect at once and reach the store in memory, while the file stays
 * untouched until Save. Preload fills the store before a scene starts, and OnDisk reads back what
 * was really written.
 */
#include <gtest/gtest.h>

#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "SettingsScene.h"

using engine::vec2;
using Global::PlayerPrefsManager;
using Global::StaticInformation;
using settingstest::MasterVol;

namespace {

class SettingsPanelTest : public settingstest::Fixture {
protected:
    // The side shows in two places that must agree. Right means the knob at +25 and the button 50
    // units in from the right, hence -50; left mirrors both x values and keeps the height.
    void ExpectSide(bool right) {
        EXPECT_EQ(parts.knob->anchoredPosition(), right ? vec2(25.0f, 0.0f) : vec2(-25.0f, 0.0f));
        EXPECT_EQ(parts.deselect->anchoredPosition(), right ? vec2(-50.0f, 30.0f) : vec2(50.0f, 30.0f));
    }
};

TEST_F(SettingsPanelTest, FirstFrameShowsTheCurrentSettings) {
    Enter("Map0");
    // The defaults of a fresh store, 0.5 and 0.8, must replace the authored 0.4 and 0.6, which
    // shows that the panel set the sliders.
    EXPECT_FLOAT_EQ(parts.music->value(), 0.5f);
    EXPECT_FLOAT_EQ(parts.effects->value(), 0.8f);
    EXPECT_TRUE(parts.toggle->isOn());
    ExpectSide(true);
    // Showing the values is not a change by the player.
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
    // At start the level is (0.8 - 1) * 80 = -16; a later slider move uses a factor of 40.
    EXPECT_NEAR(MasterVol(mixer), -16.0f, 1e-4f);
}

TEST_F(SettingsPanelTest, EffectsSliderSetsTheMixerInDecibels) {
    Enter("Map0");
    const struct {
        float volume;
        float db;
    } cases[] = {{1.0f, 0.0f}, {0.8f, -8.0f}, {0.5f, -20.0f}, {0.0011f, -39.956f}, {0.001f, -80.0f}, {0.0f, -80.0f}};
    // Above 0.001 the mixer gets (volume - 1) * 40, for example (0.5 - 1) * 40 = -20; at 0.001 and
    // below it gets -80. The slider stands at 0.8 here, so the first case, 1.0, counts as a
    // change.
    float previous = parts.effects->value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        ASSERT_NE(c.volume, previous);  // the slider only reports changes
        parts.effects->SetValue(c.volume);
        previous = c.volume;
        EXPECT_NEAR(MasterVol(mixer), c.db, 1e-3f);
        EXPECT_FLOAT_EQ(PlayerPrefsManager::GetEffectsVolume(), c.volume);
    }
    EXPECT_FALSE(OnDisk().HasKey(PlayerPrefsManager::EffectsVolume));
}

TEST_F(SettingsPanelTest, MuteAndMaxButtonsMoveTheSlidersWithoutEchoing) {
    Enter("Map0");
    // These listeners join the panel's own. A button that moved a slider with notification would
    // raise the counts and send the value through the panel a second time.
    int musicEchoes = 0, effectsEchoes = 0;
    parts.music->onValueChanged.AddListener([&](float) { ++musicEchoes; });
    parts.effects->onValueChanged.AddListener([&](float) { ++effectsEchoes; });
    Global::Audio* player = StaticInformation::Music().get();

    parts.panel->MuteMusic();
    EXPECT_FLOAT_EQ(parts.music->value(), 0.0f);
    EXPECT_FALSE(player->audioSource()->isPlaying());
    parts.panel->MaxMusic();
    // The top for music is 0.8, while effects go up to 1.
    EXPECT_FLOAT_EQ(parts.music->value(), 0.8f);
    EXPECT_FLOAT_EQ(player->GetVolume(), 0.8f);
    EXPECT_TRUE(player->audioSource()->isPlaying());

    parts.panel->MuteEffects();
    EXPECT_FLOAT_EQ(parts.effects->value(), 0.0f);
    EXPECT_NEAR(MasterVol(mixer), -80.0f, 1e-4f);
    parts.panel->MaxEffects();
    EXPECT_FLOAT_EQ(parts.effects->value(), 1.0f);
    EXPECT_NEAR(MasterVol(mixer), 0.0f, 1e-4f);

    EXPECT_EQ(musicEchoes, 0);
    EXPECT_EQ(effectsEchoes, 0);
}

TEST_F(SettingsPanelTest, MusicSliderDrivesThePlayer) {
    Enter("Map0");
    auto* source = StaticInformation::Music()->audioSource();
    // Zero stops the player instead of letting it run silently, and a later volume above zero
    // starts it again.
    parts.music->SetValue(0.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetMusicVolume(), 0.0f);
    parts.music->SetValue(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
}

TEST_F(SettingsPanelTest, SwitchingTheDeselectToggle) {
    Enter("Map0");
    // BuildScene leaves the button inactive, so without this line the check that it gets hidden
    // would pass by itself.
    parts.deselect->gameObject().SetActive(true);  // shown by the input controller: pieces are selected

    parts.toggle->SetIsOn(false);
    EXPECT_FALSE(parts.deselect->gameObject().activeSelf());  // hidden at once
    EXPECT_EQ(StaticInformation::DeselectButton(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetDeselectButton(), 0);
    EXPECT_FALSE(OnDisk().HasKey(PlayerPrefsManager::DeselectButton));

    parts.toggle->SetIsOn(true);
    EXPECT_EQ(StaticInformation::DeselectButton(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetDeselectButton(), 1);
    EXPECT_FALSE(parts.deselect->gameObject().activeSelf());  // the controllers show it, not the panel
}

TEST_F(SettingsPanelTest, StoredDeselectOffSwitchesTheToggleOffAtStart) {
    Preload([](engine::PrefsFile& f) { f.SetInt(PlayerPrefsManager::DeselectButton, 0); });
    parts = {};
    // Built by hand instead of through Enter, because the button must be active before the first
    // frame, in which the panel applies the stored 0.
    h().Build(
        [this](engine::Scene& s) {
            settingstest::BuildScene(s, parts, {}, mixer);
            parts.deselect->gameObject().SetActive(true);
        },
        "Map0");
    h().Step();
    EXPECT_FALSE(parts.toggle->isOn());
    // The switch hides the button as one by the player would.
    EXPECT_FALSE(parts.deselect->gameObject().activeSelf());
    EXPECT_EQ(StaticInformation::DeselectButton(), 0);
}

TEST_F(SettingsPanelTest, SwitchingSides) {
    Enter("Map0");
    parts.panel->ToggleLeftRight();
    ExpectSide(false);
    EXPECT_EQ(parts.panel->leftRightToggleValue(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetLeftRightToggle(), 0);
    parts.panel->ToggleLeftRight();
    ExpectSide(true);
    EXPECT_EQ(parts.panel->leftRightToggleValue(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetLeftRightToggle(), 1);
    EXPECT_FALSE(OnDisk().HasKey(PlayerPrefsManager::LeftRightDeselectButton));
}

TEST_F(SettingsPanelTest, StoredSideIsAppliedAtStartEvenWithTheWindowHidden) {
    const struct {
        int stored;
        bool right;
    } cases[] = {{0, false}, {1, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Preload([&](engine::PrefsFile& f) { f.SetInt(PlayerPrefsManager::LeftRightDeselectButton, c.stored); });
        Enter("Map0");
        // The panel component sits on the active holder object, not on the window, so it starts
        // while the window is hidden.
        EXPECT_FALSE(parts.window->activeSelf());
        ExpectSide(c.right);
        // Any value but 1 is the left; the next switch goes to the right.
        parts.panel->ToggleLeftRight();
        // Stored 0 and 7 show the left and switch to the right; stored 1 switches to the left.
        ExpectSide(c.stored != 1);
    }
}

TEST_F(SettingsPanelTest, SaveWritesEverySettingToDisk) {
    Enter("Map0");
    parts.music->SetValue(0.3f);
    parts.effects->SetValue(0.5f);
    parts.toggle->SetIsOn(false);
    parts.panel->ToggleLeftRight();
    EXPECT_TRUE(OnDisk().Keys().empty());

    parts.panel->Save();
    const engine::PrefsFile disk = OnDisk();
    EXPECT_FLOAT_EQ(disk.GetFloat(PlayerPrefsManager::MusicVolume), 0.3f);
    EXPECT_FLOAT_EQ(disk.GetFloat(PlayerPrefsManager::EffectsVolume), 0.5f);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(disk.GetInt(PlayerPrefsManager::DeselectButton, -1), 0);
    EXPECT_EQ(disk.GetInt(PlayerPrefsManager::LeftRightDeselectButton, -1), 0);
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
}

TEST_F(SettingsPanelTest, SavedSettingsComeBackInTheNextRun) {
    Enter("Map0");
    parts.music->SetValue(0.3f);
    parts.effects->SetValue(0.5f);
    parts.toggle->SetIsOn(false);
    parts.panel->ToggleLeftRight();
    parts.panel->Save();

    // A new run: the store from disk, fresh run state, a fresh engine and mixer asset.
    _headless.reset();
    // The old engine is torn down before the store and the run state are replaced, so its scene
    // cannot act on the new ones.
    PlayerPrefsManager::Open(prefsPath());
    StaticInformation::Reset();
    _headless = std::make_unique<support::Headless>();
    // A new mixer starts at 0 dB, so the level checked below must come from the stored volume.
    mixer = settingstest::EffectsMixer();
    Enter("Map2");

    EXPECT_FLOAT_EQ(StaticInformation::Music()->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(parts.music->value(), 0.3f);
    EXPECT_FLOAT_EQ(parts.effects->value(), 0.5f);
    // (0.5 - 1) * 80 = -40, where moving the slider to the same volume gives -20.
    EXPECT_NEAR(MasterVol(mixer), -40.0f, 1e-4f);  // start-up factor 80
    EXPECT_FALSE(parts.toggle->isOn());
    ExpectSide(false);
}

TEST_F(SettingsPanelTest, UnsavedSettingsAreLostToANewRun) {
    Enter("Map0");
    parts.effects->SetValue(0.5f);
    // Reopening reads the file again; with nothing saved, the volume falls back to its default.
    PlayerPrefsManager::Open(prefsPath());  // as if the program had ended without a save
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetEffectsVolume(), 0.8f);
}

TEST_F(SettingsPanelTest, PanelWithoutAudioOrToggleKeepsItsAuthoredControls) {
    // With no audio manager there is neither a player nor a mixer, so the sliders keep the values
    // BuildScene gave them. The side does not depend on audio and is still applied.
    Enter("Start", {.audioManager = false, .toggle = false});
    EXPECT_EQ(parts.panel->music(), nullptr);
    EXPECT_EQ(parts.panel->effectsMixer(), nullptr);
    EXPECT_FLOAT_EQ(parts.music->value(), 0.4f);
    EXPECT_FLOAT_EQ(parts.effects->value(), 0.6f);
    ExpectSide(true);

    EXPECT_NO_THROW(parts.music->SetValue(0.2f));
    EXPECT_NO_THROW(parts.panel->MaxMusic());
    parts.effects->SetValue(0.5f);  // stored even with no mixer to apply it to
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetEffectsVolume(), 0.5f);
    EXPECT_NO_THROW(parts.panel->ToggleValueChange());  // no toggle reads as off
    EXPECT_EQ(StaticInformation::DeselectButton(), 0);
}

TEST_F(SettingsPanelTest, EscapeOrBackShowsAndHidesTheWindow) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(key);
        Enter("Map0");
        EXPECT_FALSE(parts.window->activeSelf());
        PressKey(key);
        EXPECT_TRUE(parts.window->activeSelf());
        // PressKey sends no key-up, so these frames also show that a key still held does not
        // switch the window again.
        h().Step(2);
        EXPECT_TRUE(parts.window->activeSelf());  // one press, one switch
        PressKey(key);
        EXPECT_FALSE(parts.window->activeSelf());
    }
    PressKey(SDLK_SPACE);
    EXPECT_FALSE(parts.window->activeSelf());
}

TEST_F(SettingsPanelTest, BackToTheStartScreen) {
    // This scene has no audio manager, so a music player found after the load must have come from
    // Map0.
    engine::SceneManager::Register("Start", [](engine::Scene& s) { s.CreateGameObject("StartMarker"); });
    Enter("Map0");
    parts.panel->LoadStartScene();
    h().Step();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    EXPECT_TRUE(StaticInformation::Music());  // the music player came along
}

}  // namespace
