/*
 * Checks how a starting scene sets up the music player and the effects mixer from the stored
 * preferences, and how later volume changes reach the audio source and the preferences. The usual
 * test fills the preferences if it needs to, enters a scene through the shared fixture and then
 * reads the player that StaticInformation publishes. Stored values have to go in before the scene
 * is entered, because the starting levels come from them.
 */
#include <gtest/gtest.h>

#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "SettingsScene.h"

using Global::PlayerPrefsManager;
using Global::StaticInformation;
using settingstest::MasterVol;

namespace {

class AudioManagerTest : public settingstest::Fixture {
protected:
    // Looked up anew on every call, so after a scene load it gives whatever player is published
    // then, or null if there is none. source() goes through it and needs a player to exist.
    Global::Audio* player() { return StaticInformation::Music().get(); }
    engine::AudioSource* source() { return player()->audioSource(); }
};

TEST_F(AudioManagerTest, FreshInstallationStartsMusicAtHalfAndEffectsAtMinusSixteen) {
    Enter("Map0");
    ASSERT_NE(player(), nullptr);
    EXPECT_FLOAT_EQ(player()->GetVolume(), 0.5f);
    EXPECT_TRUE(source()->isPlaying());
    EXPECT_NEAR(MasterVol(mixer), -16.0f, 1e-4f);
    EXPECT_EQ(StaticInformation::EffectsMixer(), mixer);
    // Starting writes nothing.
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
}

TEST_F(AudioManagerTest, StoredSilenceStartsTheMusicPaused) {
    Preload([](engine::PrefsFile& f) {
        // A music volume of 0 must leave the source paused, not playing silently, and an effects
        // volume of 0 must reach the mixer as -80.
        f.SetFloat(PlayerPrefsManager::MusicVolume, 0.0f);
        f.SetFloat(PlayerPrefsManager::EffectsVolume, 0.0f);
    });
    Enter("Map0");
    EXPECT_FLOAT_EQ(player()->GetVolume(), 0.0f);
    EXPECT_FALSE(source()->isPlaying());
    EXPECT_NEAR(MasterVol(mixer), -80.0f, 1e-4f);
}

TEST_F(AudioManagerTest, MusicPlayerIsMadeOnceAndPlaysOnAcrossSceneLoads) {
    Enter("Map0");
    Global::Audio* first = player();
    ASSERT_NE(first, nullptr);
    h().StepSeconds(0.5f);
    const float before = source()->time();
    // The panel moves the effects away from the start-up level; the next scene must not reset it.
    parts.panel->SetEffectsVolume(0.5f);

    // Map1 is built from the same parts as Map0, so it too could make a player. BuildScene fills
    // parts again, which is why parts.panel below is the new scene's panel.
    engine::SceneManager::Register("Map1", [this](engine::Scene& s) { settingstest::BuildScene(s, parts, {}, mixer); });
    engine::SceneManager::LoadScene("Map1");
    h().Step(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Map1");

    // The same pointer shows that the old player is still published, and the count shows that no
    // second one was made beside it.
    EXPECT_EQ(player(), first);
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_TRUE(source()->isPlaying());
    EXPECT_GT(source()->time(), before);  // went on, not started over
    EXPECT_NEAR(MasterVol(mixer), -20.0f, 1e-4f);
    // The new scene's panel acts on the same player.
    EXPECT_EQ(parts.panel->music(), first);
}

TEST_F(AudioManagerTest, ChangeVolumeWithinAThousandthChangesAndStoresNothing) {
    Enter("Map0");
    // 0.5009 is 0.0009 away from the current 0.5, inside the threshold, so the call is ignored.
    // 0.3 is 0.2 away and is taken.
    player()->ChangeVolume(0.5009f);
    EXPECT_FLOAT_EQ(player()->GetVolume(), 0.5f);
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());

    player()->ChangeVolume(0.3f);
    EXPECT_FLOAT_EQ(player()->GetVolume(), 0.3f);
    // The getter already sees the new value in memory while the file still lacks the key.
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetMusicVolume(), 0.3f);
    EXPECT_FALSE(OnDisk().HasKey(PlayerPrefsManager::MusicVolume));  // not forced to disk
}

TEST_F(AudioManagerTest, MutingPausesAndRaisingResumes) {
    Enter("Map0");
    h().StepSeconds(0.25f);
    player()->MuteAudio();
    EXPECT_FALSE(source()->isPlaying());
    EXPECT_TRUE(source()->isPaused());
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetMusicVolume(), 0.0f);
    // Read after the pause, so the quarter second stepped next must not move it.
    const float at = source()->time();
    h().StepSeconds(0.25f);

    // Just enough to count as a change from 0. No frame runs before the time is read, so it must
    // still match the paused position.
    player()->ChangeVolume(0.002f);
    EXPECT_TRUE(source()->isPlaying());
    EXPECT_NEAR(source()->time(), at, 1e-3f);  // resumed where it paused

    player()->MaxAudio();
    EXPECT_FLOAT_EQ(player()->GetVolume(), Global::Audio::MaxMusicValue);
    EXPECT_TRUE(source()->isPlaying());
}

TEST_F(AudioManagerTest, TemplateWithoutMusicPlayerPublishesNothing) {
    // Builds its own scene instead of calling Enter, because the template here has to make an
    // object with no music player on it.
    h().Build([this](engine::Scene& s) {
        auto* manager = s.CreateGameObject("AudioManager")->AddComponent<Audio::AudioManager>();
        manager->audioTemplate = {
            "Empty", [](engine::Scene& sc, engine::Transform* parent) { return sc.CreateGameObject("Empty", parent); }};
        manager->effectsMixer = mixer;
    });
    EXPECT_NO_THROW(h().Step(2));
    EXPECT_FALSE(StaticInformation::Music());
    EXPECT_EQ(Players().size(), 0u);
}

}  // namespace
