/*
 * Checks the playback state, time and volume of audio sources, the levels of mixer groups and the
 * making of clips. The source tests run twice, with and without a recording back end, and expect
 * the same state both times; with the recorder they also look at the calls that reached it. Time
 * moves in steps of 1/60 s, so step counts stand for seconds of playback. The back end is shared
 * by the process: it goes in before the scene is built and comes out after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Error.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Counts whole frames first and multiplies by the channels afterwards, so the data does not end
// inside a frame: 0.5 s at 8000 Hz gives 4000 values in mono and 8000 in stereo.
std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1, int rate = 8000) {
    return AudioClip::Create(
        "tone", rate, channels,
        std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)) * channels, 0.1f));
}

// Records what the sources ask of it.
class RecordingBackend : public AudioBackend {
public:
    std::vector<std::string> calls;
    float lastVolume = -1.0f;
    Voice Play(const AudioClip& clip, const VoiceParams& p) override {
        calls.push_back("play " + clip.name() + (p.loop ? " loop" : ""));
        lastVolume = p.volume;
        // Raised before it is returned, so the first voice is 1 and each Play gives a new one.
        return ++next;
    }
    void Stop(Voice) override { calls.push_back("stop"); }
    void Pause(Voice) override { calls.push_back("pause"); }
    void Resume(Voice) override { calls.push_back("resume"); }
    void SetVolume(Voice, float v) override {
        calls.push_back("volume");
        lastVolume = v;
    }
    void SetPitch(Voice, float) override { calls.push_back("pitch"); }
    Voice next = 0;
};

class AudioTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            auto owned = std::make_unique<RecordingBackend>();
            // Taken before ownership moves to the engine, and meant for use until TearDown
            // replaces the back end. It stays null in the silent run, so the tests check it first.
            recorder = owned.get();
            AudioBackend::Install(std::move(owned));
        }
        h.Build([&](Scene& s) {
            source = s.CreateGameObject("speaker")->AddComponent<AudioSource>();
            // Set while the scene is being built, before Awake, so that nothing plays until a test
            // asks for it.
            source->playOnAwake = false;
        });
    }
    void TearDown() override { AudioBackend::Install(nullptr); }

    support::Headless h;
    AudioSource* source = nullptr;
    RecordingBackend* recorder = nullptr;
};

// The same state whether a back end makes sound or not.
INSTANTIATE_TEST_SUITE_P(Backends, AudioTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Recording" : "Silent"; });

TEST_P(AudioTest, PlayingEndsWhenTheClipHasPlayedItsLength) {
    source->clip = Tone(0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    h.Step(27);  // 0.45 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 1e-4f);
    h.Step(4);  // 0.517 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    // The pitch divides the playing time: 0.5 s at pitch 2 lasts 0.25 s, or 15 steps, so 14 steps
    // are still inside it and 16 are past it.
    source->pitch = 2.0f;  // twice as fast: half the time
    source->Play();
    h.Step(14);
    EXPECT_TRUE(source->isPlaying());
    h.Step(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, LoopingGoesOnAndWrapsItsTime) {
    source->clip = Tone(0.5f);
    source->loop = true;
    source->Play();
    h.Step(45);  // 0.75 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, PauseHoldsThePlaceAndPlayStartsOver) {
    source->clip = Tone(1.0f);
    source->Play();
    h.Step(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    h.Step(120);  // longer than the clip: paused time does not count
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
    if (recorder) {
        // The list is exact: the steps in between add no volume or pitch calls while neither
        // changes, and the second Play stops the old voice before it starts a new one.
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"play tone", "pause", "resume", "stop", "play tone"}));
    }
}

TEST_P(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    source->PlayOneShot(Tone(0.2f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    h.Step(15);  // 0.25 s
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(Tone(1.0f));
    source->Stop();  // ends one-shots too
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, DisablingStopsAndEnablingPlaysWhenPlayOnAwake) {
    source->clip = Tone(2.0f);
    source->playOnAwake = true;
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->playOnAwake = false;
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, MixerLevelReachesTheSourcesVolume) {
    auto mixer = AudioMixer::Create("Effects");
    mixer->master()->volumeParameter = "MasterVol";
    mixer->ExposeParameter("MasterVol", 0.0f);
    source->outputAudioMixerGroup = mixer->master();
    source->volume = 0.5f;
    source->clip = Tone(5.0f);
    source->Play();

    struct Case {
        float db, volume;
    };
    // Decibels become a factor of 10^(dB/20) on the source's own 0.5: -20 dB gives 0.1 and so
    // 0.05, -6.0206 dB gives 0.5 and so 0.25. At -80 dB a factor of 0.0001 would leave 0.00005,
    // which the tolerance takes as silence.
    for (const Case c : {Case{0, 0.5f}, Case{-20, 0.05f}, Case{-6.0206f, 0.25f}, Case{-80, 0}, Case{-100, 0}}) {
        ASSERT_TRUE(mixer->SetFloat("MasterVol", c.db));
        // The back end hears of a new level when the source is next updated, so the recorder is
        // read after a step.
        h.Step();
        EXPECT_NEAR(source->effectiveVolume(), c.volume, 1e-4f) << c.db << " dB";
        if (recorder) {
            EXPECT_NEAR(recorder->lastVolume, c.volume, 1e-4f) << c.db << " dB";
        }
    }
    source->mute = true;
    mixer->SetFloat("MasterVol", 0);
    EXPECT_EQ(source->effectiveVolume(), 0.0f);
}

TEST(AudioMixerTest, ExposedParametersOnly) {
    auto mixer = AudioMixer::Create("Effects");
    float v = 123.0f;
    EXPECT_FALSE(mixer->SetFloat("MasterVol", -8.0f));
    EXPECT_FALSE(mixer->GetFloat("MasterVol", v));
    EXPECT_EQ(v, 123.0f);
    mixer->ExposeParameter("MasterVol", 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MasterVol", -16.0f));
    ASSERT_TRUE(mixer->GetFloat("MasterVol", v));
    EXPECT_EQ(v, -16.0f);
    EXPECT_FALSE(mixer->SetFloat("MasterVol", std::nanf("")));
    // Clearing goes back to the value given when the parameter was exposed, 0 dB, and not to the
    // last one set.
    EXPECT_TRUE(mixer->ClearFloat("MasterVol"));
    mixer->GetFloat("MasterVol", v);
    EXPECT_EQ(v, 0.0f);

    // A new group hangs under the master, so their decibels add: -20 and -20 make -40 dB, a gain
    // of 0.01.
    auto sfx = mixer->CreateGroup("SFX");
    sfx->volumeDb = -20.0f;
    mixer->master()->volumeParameter = "MasterVol";
    mixer->SetFloat("MasterVol", -20.0f);
    EXPECT_NEAR(sfx->gain(), 0.01f, 1e-6f);  // its own level and its parent's
    EXPECT_EQ(mixer->FindMatchingGroups("SF"), std::vector<std::shared_ptr<AudioMixerGroup>>{sfx});
    EXPECT_EQ(sfx->audioMixer(), mixer);
}

TEST(AudioClipTest, FormatsAndLength) {
    // samples() counts frames, not values: 44100 values in two channels are 22050 frames, or 1 s
    // at 22050 Hz. A 16-bit value is divided by 32768, so 16384 reads as 0.5.
    auto stereo = AudioClip::FromInt16("blip", 22050, 2, std::vector<int16_t>(22050 * 2, 16384));
    EXPECT_EQ(stereo->samples(), 22050);
    EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
    EXPECT_FLOAT_EQ(stereo->data()[0], 0.5f);
    EXPECT_EQ(stereo->ToInt16()[0], 16384);

    struct Bad {
        int rate, channels;
        size_t count;
        const char* expected;
    };
    // Each entry breaks one rule alone: six values are whole frames of three channels, so the
    // channel count is at fault, while five values leave half a stereo frame.
    for (const Bad& b :
         {Bad{8000, 3, 6, "channels is 3"}, Bad{0, 1, 4, "frequency is 0"}, Bad{8000, 2, 5, "whole stereo frames"}}) {
        try {
            AudioClip::Create("broken", b.rate, b.channels, std::vector<float>(b.count));
            ADD_FAILURE() << b.expected;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("'broken'"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(b.expected), std::string::npos) << e.what();
        }
    }
}

// A deferred clip knows its length and plays silently without ever being made; it is made once, when
// its samples are first read, and a maker that gives the wrong count is named.
TEST(AudioClipTest, DeferredClipsAreMadeOnFirstRead) {
    int made = 0;
    auto tune = AudioClip::Deferred("tune", 8000, 1, 4000, [&] {
        ++made;
        return std::vector<float>(4000, 0.25f);
    });
    EXPECT_FLOAT_EQ(tune->length(), 0.5f);
    SilentAudioBackend silent;
    silent.Play(*tune, {});
    EXPECT_EQ(made, 0);
    EXPECT_FLOAT_EQ(tune->data()[3999], 0.25f);
    EXPECT_EQ(tune->ToInt16().size(), 4000u);
    EXPECT_EQ(made, 1);
    // Let go once a back end holds them, they are made again when read; a made clip keeps its own.
    tune->ReleaseSamples();
    EXPECT_FLOAT_EQ(tune->data()[3999], 0.25f);
    EXPECT_EQ(made, 2);
    auto kept = AudioClip::Create("kept", 8000, 1, std::vector<float>(8, 0.5f));
    kept->ReleaseSamples();
    EXPECT_EQ(kept->data().size(), 8u);

    // Three values are too few for the promised four, while four NaN have the right count and are
    // refused for what they hold. Both are found when data() runs the maker, not when Deferred is
    // called.
    for (const std::vector<float>& wrong : {std::vector<float>(3), std::vector<float>(4, std::nanf(""))}) {
        auto broken = AudioClip::Deferred("broken", 8000, 1, 4, [wrong] { return wrong; });
        try {
            broken->data();
            ADD_FAILURE() << "made " << wrong.size();
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("'broken'"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
