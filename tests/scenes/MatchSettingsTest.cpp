/*
 * Drives the in-match settings panel in a headless engine and checks what each choice changes in
 * the running match and in the stored preferences. The fixture stacks a headless engine on a
 * preferences fixture, and each test loads Map0, steps it, and then looks up the panel and HUD in
 * the scene. Input goes in by simulated clicks at widget centres or by direct calls on the
 * controls. Results are read back from the scene objects, StaticInformation and the preferences on
 * disk.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "hud/Audio.h"
#include "hud/MainCanvasController.h"
#include "hud/MinimapUIController.h"
#include "hud/SettingsPanel.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/PrefsFixture.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

using Global::StaticInformation;

// The settings as the match scenes author them: the panel on the HUD, the audio manager, the music.
class MatchSettingsTest : public progress_test::PrefsFixture {
protected:
    void SetUp() override {
        // The preferences fixture is set up before the engine exists, and TearDown undoes the two
        // in the opposite order, so the engine never outlives the preferences it runs on.
        PrefsFixture::SetUp();
        _headless = std::make_unique<support::Headless>();
        scenes::RegisterScenes();
    }
    void TearDown() override {
        _headless.reset();
        PrefsFixture::TearDown();
    }

    support::Headless& h() { return *_headless; }

    // Searched afresh on every call, so after a scene change the same expression yields the new
    // match's panel rather than a stale pointer.
    PlayScene::SettingsPanel* Panel() { return h().FindOfType<PlayScene::SettingsPanel>(); }
    PlayScene::MainCanvasController* Hud() { return h().FindOfType<PlayScene::MainCanvasController>(); }

    // The middle of a widget in pointer pixels (origin at the bottom-left).
    static engine::vec2 Middle(engine::GameObject& object) {
        const engine::Rect r = engine::RectTransform::Of(object)->GetScreenRect();
        // Screen rectangles count y from the top while the pointer counts from the bottom, so y is
        // flipped: on a screen 450 high, a centre at y 100 becomes 350.
        return {r.center().x, engine::Input::screenSize().y - r.center().y};
    }

    std::unique_ptr<support::Headless> _headless;
};

TEST_F(MatchSettingsTest, HudSettingsButtonOpensThePanelAndCloseShutsIt) {
    h().Load("Map0");
    h().Step(2);
    auto* hud = Hud();
    ASSERT_NE(hud, nullptr);
    engine::GameObject* window = hud->settingsPanel.get();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->activeInHierarchy());
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->window.get(), window);

    h().Click(Middle(*h().Find("SettingsButton")));
    h().Flush();
    EXPECT_TRUE(window->activeInHierarchy());

    // The controls are bound: the side switch, a volume's off button, the save button.
    auto click = [&](const char* name) {
        // The widget is found and measured at each click, so its position is current; the name
        // must be a path below the window.
        h().Click(Middle(window->transform().Find(name)->gameObject()));
        h().Flush();
    };
    click("LeftRightToggle");
    EXPECT_EQ(Panel()->leftRightToggleValue(), 0);
    EXPECT_EQ(Panel()->leftRightToggleImage->anchoredPosition(), engine::vec2(-25.0f, 0.0f));
    click("MusicOff");
    EXPECT_FLOAT_EQ(Panel()->musicSlider->value(), 0.0f);
    EXPECT_FALSE(StaticInformation::Music()->audioSource()->isPlaying());
    // Choices act at once but stay off the disk until Save is clicked, so the key must still be
    // absent here.
    EXPECT_FALSE(OnDisk().HasKey(Global::PlayerPrefsManager::LeftRightDeselectButton));
    click("Save");
    // The fallback of -1 tells a missing key from a stored 0, which is the very value expected.
    EXPECT_EQ(OnDisk().GetInt(Global::PlayerPrefsManager::LeftRightDeselectButton, -1), 0);
    EXPECT_FLOAT_EQ(OnDisk().GetFloat(Global::PlayerPrefsManager::MusicVolume, -1.0f), 0.0f);

    h().Click(Middle(window->transform().Find("Close")->gameObject()));
    h().Flush();
    EXPECT_FALSE(window->activeInHierarchy());
}

TEST_F(MatchSettingsTest, MusicStartsWithTheFirstMatchAndPlaysOnIntoTheNext) {
    h().Load("Map0");
    h().Step(3);
    Global::Audio* player = StaticInformation::Music().get();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->audioSource()->isPlaying());
    EXPECT_TRUE(player->audioSource()->loop);
    // The panel controls this same player object, not one of its own.
    EXPECT_EQ(Panel()->music(), player);
    EXPECT_FLOAT_EQ(Panel()->musicSlider->value(), 0.5f);

    // The match's sound effects go through the published mixer.
    const auto mixer = StaticInformation::EffectsMixer();
    ASSERT_NE(mixer, nullptr);
    auto* hudSound = Hud()->GetComponent<engine::AudioSource>();
    ASSERT_NE(hudSound->outputAudioMixerGroup, nullptr);
    EXPECT_EQ(hudSound->outputAudioMixerGroup->audioMixer(), mixer);
    // Moving the panel's slider must show up on the group the HUD's sound plays through, which
    // proves both use one mixer; half way gives -20 dB.
    Panel()->effectsSlider->SetValue(0.5f);
    EXPECT_NEAR(hudSound->outputAudioMixerGroup->levelDb(), -20.0f, 1e-4f);

    engine::SceneManager::LoadScene("Map1");
    h().Step(3);
    // Confirms the switch took place; otherwise the checks below would pass simply because Map0
    // was still running.
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Map1");
    // The same address means the player survived the scene change instead of being created again.
    EXPECT_EQ(StaticInformation::Music().get(), player);
    EXPECT_TRUE(player->audioSource()->isPlaying());
    EXPECT_EQ(Panel()->music(), player);
    // This is the second match's slider, showing the level chosen in the first.
    EXPECT_FLOAT_EQ(Panel()->effectsSlider->value(), 0.5f);
    EXPECT_EQ(StaticInformation::EffectsMixer(), mixer);
}

TEST_F(MatchSettingsTest, PanelHidesAndMovesTheHudDeselectButton) {
    h().Load("Map0");
    h().Step(2);
    engine::Transform* found = Hud()->transform().Find("DeselectButton");
    ASSERT_NE(found, nullptr);
    auto* deselect = engine::RectTransform::Of(found->gameObject());
    ASSERT_EQ(Panel()->deselectButton.get(), deselect);
    EXPECT_EQ(deselect->anchoredPosition(), engine::vec2(-50.0f, 30.0f));
    Panel()->ToggleLeftRight();
    // Switching sides mirrors the button: x goes from -50 to 50 while y stays 30.
    EXPECT_EQ(deselect->anchoredPosition(), engine::vec2(50.0f, 30.0f));

    // Shown by hand first, so that finding it inactive afterwards can only come from the toggle.
    found->gameObject().SetActive(true);
    Panel()->deselectButtonToggle->SetIsOn(false);
    EXPECT_FALSE(found->gameObject().activeSelf());
    EXPECT_EQ(StaticInformation::DeselectButton(), 0);
}

// The colours and the UI scale apply at once: the board's materials and the HUD's copies of their colours,
// and every canvas's units; both are stored.
TEST_F(MatchSettingsTest, ColoursAndUiScaleChoicesApplyAtOnce) {
    h().Load("Map0");
    h().Step(2);
    auto* gm = h().FindOfType<PlayScene::GameManager>();
    auto* minimap = h().FindOfType<PlayScene::MinimapUIController>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(minimap, nullptr);
    // The search starts at the window's parent, which is why the paths below begin with
    // SettingsPanel.
    engine::Transform* window = Panel()->window->transform().parent();
    auto* palette = window->Find("SettingsPanel/PaletteDropdown")->gameObject().GetComponent<engine::Dropdown>();
    auto* scale = window->Find("SettingsPanel/UiScaleDropdown")->gameObject().GetComponent<engine::Dropdown>();
    EXPECT_EQ(palette->captionText->text, "Normal");
    EXPECT_EQ(scale->captionText->text, "100 %");

    PlayScene::AllianceGroup* green = gm->allianceGroups[2];
    // Copied by value, because the palette change is read through the same material and the last
    // check needs the old colour.
    const engine::vec4 before = green->GetBaseMaterial()->color;
    palette->SetValue(1);  // Deuteranopia
    EXPECT_EQ(StaticInformation::AlliancePalette(), "Deuteranopia");
    EXPECT_NE(green->GetBaseMaterial()->color, before);
    for (PlayScene::Piece* piece : green->GetAllPieces())
        EXPECT_EQ(minimap->FindUICircle(piece)->GetComponent<engine::Image>()->color, green->GetBaseMaterial()->color);

    scale->SetValue(3);  // 150 %
    // One choice is held in two forms: a factor of 1.5 for the canvases and a whole percentage,
    // 150, in the preferences.
    EXPECT_FLOAT_EQ(engine::CanvasScaler::uiScale, 1.5f);
    EXPECT_EQ(Global::PlayerPrefsManager::GetUiScale(), 150);
    EXPECT_EQ(scale->captionText->text, "150 %");

    palette->SetValue(0);
    EXPECT_EQ(green->GetBaseMaterial()->color, before);  // Normal is the colours as they were
}

}  // namespace
