/*
 * Runs the SDL_mixer back end against SDL's dummy audio driver, so voices, volumes and converted
 * clips can be checked without a sound card. Tone makes the clips and OpenDummy the device; a test
 * that gets no back end skips itself. Play returns a handle that the later calls take, and the
 * tests hold that handle to its own sound even after its channel has passed to another. The last
 * test goes through AudioSource instead, playing one script on the silent and the mixed back end
 * and comparing the states.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// A quiet sine with a peak of 0.2, advancing 0.05 radians a sample: about 175 Hz at the default
// rate. Half a second there is 11025 samples.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 22050) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::Create("tone", rate, 1, std::move(s));
}

// SDL's dummy driver: a device that takes the sound and plays it nowhere.
std::unique_ptr<MixerAudioBackend> OpenDummy(int channels = 32) {
    // SDL reads the driver name when its audio starts, so it has to be set before Open. The 1
    // overwrites a name already in the environment, such as the one the test below sets.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = MixerAudioBackend::Open(channels);
    // SDL_mixer marks a pause with the tick count, which reads 0 in the first millisecond after SDL's
    // start: a pause then does not hold. A game never pauses that early; a test may.
    SDL_Delay(2);
    return backend;
}

}  // namespace

TEST(MixerAudioBackendTest, WithoutADeviceItSaysSoOnceAndOpensNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    Log::SetSink([&](Log::Level, const std::string& line) { lines.push_back(line); });
    auto backend = MixerAudioBackend::Open();
    // The sink writes into a local vector, so it is taken out before an ASSERT can leave the test
    // and destroy that vector.
    Log::SetSink({});
    EXPECT_EQ(backend, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
}

TEST(MixerAudioBackendTest, VoicesPlayPauseAndStopOnChannels) {
    auto backend = OpenDummy();
    if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto clip = Tone(0.5f);
    // The voice loops so that the half-second clip cannot run out while the checks are made.
    const auto voice = backend->Play(*clip, {0.5f, 1.0f, true, 0.0f});
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsSounding(voice));
    // SDL_mixer's full volume is 128, so 0.5 gives 64, and 0.25 further down gives 32.
    EXPECT_EQ(backend->ChannelVolume(voice), 64);
    backend->Pause(voice);
    EXPECT_FALSE(backend->IsSounding(voice));
    backend->Resume(voice);
    EXPECT_TRUE(backend->IsSounding(voice));
    backend->SetVolume(voice, 0.25f);
    EXPECT_EQ(backend->ChannelVolume(voice), 32);
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsSounding(voice));
}

TEST(MixerAudioBackendTest, AStaleVoiceCannotTouchTheVoiceNowOnItsChannel) {
    // With a single channel the second sound must reuse the one the first had, which is what makes
    // the first handle stale.
    auto backend = OpenDummy(1);
    if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto clip = Tone(0.5f);
    const auto first = backend->Play(*clip, {1.0f, 1.0f, true, 0.0f});
    backend->Stop(first);
    const auto music = backend->Play(*clip, {1.0f, 1.0f, true, 0.0f});
    ASSERT_TRUE(backend->IsSounding(music));
    backend->Stop(first);
    backend->Pause(first);
    backend->SetVolume(first, 0.0f);
    EXPECT_TRUE(backend->IsSounding(music));
    EXPECT_EQ(backend->ChannelVolume(music), MIX_MAX_VOLUME);
    // With every channel busy a new sound stays silent instead of cutting the music.
    const auto extra = backend->Play(*clip, {1.0f, 1.0f, false, 0.0f});
    // A sound that found no channel still gets a handle other than 0; IsSounding is what tells
    // that it is silent.
    EXPECT_NE(extra, 0u);
    EXPECT_FALSE(backend->IsSounding(extra));
    EXPECT_TRUE(backend->IsSounding(music));
}

TEST(MixerAudioBackendTest, LevelsMapOntoTheChannelRange) {
    struct Case {
        float linear;
        int mix;
    };
    // Levels outside 0 to 1 are clamped. NaN needs a case of its own, since it compares false with
    // both limits and would pass through a plain clamp.
    const Case cases[] = {{0.0f, 0},   {0.5f, 64}, {1.0f, 128},
                          {3.0f, 128}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(MixerAudioBackend::MixVolume(c.linear), c.mix) << c.linear;
}

TEST(MixerAudioBackendTest, ClipsAreConvertedOnceToTheDeviceRateAndGoWithTheClip) {
    auto backend = OpenDummy();
    if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto clip = Tone(0.5f, 22050);
    const Mix_Chunk* chunk = backend->ChunkFor(*clip);
    ASSERT_NE(chunk, nullptr);
    // The same pointer means the first conversion was kept, not made again.
    EXPECT_EQ(backend->ChunkFor(*clip), chunk);
    // alen counts bytes: at 44100 Hz and 4 bytes a frame, half a second is 88200.
    const double seconds = static_cast<double>(chunk->alen) / backend->bytesPerFrame() / backend->frequency();
    EXPECT_NEAR(seconds, 0.5, 0.01);
    EXPECT_EQ(chunk->alen % static_cast<Uint32>(backend->bytesPerFrame()), 0u);
    // The tone sounds to its last frames: no end cut off and made up with silence.
    if (backend->bytesPerFrame() == 4) {
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(int16_t);
        int loudest = 0;
        // The last 512 samples are 256 frames in stereo, about one cycle of the tone at 44100 Hz.
        // A peak of 0.2 is some 6500 in 16 bits, so 3000 leaves room for the conversion.
        for (size_t i = count - 512; i < count; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
        EXPECT_GT(loudest, 3000);
    }

    // A clip dropped while it loops takes its sound with it.
    const auto voice = backend->Play(*clip, {1.0f, 1.0f, true, 0.0f});
    ASSERT_TRUE(backend->IsSounding(voice));
    clip.reset();
    EXPECT_FALSE(backend->IsSounding(voice));
}

// Sources keep the same state with a device as with the silent back end.
TEST(MixerAudioBackendTest, SourcesKeepTheSameStateAsWithSilence) {
    auto run = [](bool device) {
        std::vector<std::string> states;
        if (device) {
            auto backend = OpenDummy();
            // An empty list tells the caller that no device opened; a run that went through has
            // noted its states.
            if (!backend) return states;
            AudioBackend::Install(std::move(backend));
        }
        {
            support::Headless h;
            AudioSource* source = nullptr;
            h.Build([&](Scene& s) {
                source = s.CreateGameObject("speaker")->AddComponent<AudioSource>();
                source->playOnAwake = false;
                source->clip = Tone(0.5f);
            });
            auto note = [&] {
                // Time is kept in whole hundredths, so tiny float differences between the back
                // ends do not count. The first note, a quarter second in, reads "1 0 25": playing,
                // not paused, 0.25 s.
                states.push_back(std::to_string(source->isPlaying()) + " " + std::to_string(source->isPaused()) + " " +
                                 std::to_string(std::lround(source->time() * 100.0f)));
            };
            source->Play();
            h.StepSeconds(0.25f);
            note();
            source->Pause();
            h.StepSeconds(0.25f);
            note();
            source->UnPause();
            h.StepSeconds(0.5f);
            note();  // played its length
            source->loop = true;
            source->Play();
            // 0.75 s is longer than the 0.5 s clip, so the loop has to wrap before this note.
            h.StepSeconds(0.75f);
            note();
            source->PlayOneShot(Tone(0.2f));
            source->Stop();
            note();
        }
        // The harness and its source are gone by now, closed in by the inner block, before the
        // back end they used is taken away.
        AudioBackend::Install(nullptr);
        return states;
    };
    const auto silent = run(false);
    const auto mixed = run(true);
    if (mixed.empty()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(mixed, silent);
    EXPECT_EQ(silent.front(), "1 0 25");
}
