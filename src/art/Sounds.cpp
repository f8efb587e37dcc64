/*
 * Synthesizes the game's sounds as mono clips. Win, Loss, Elimination and Music only choose
 * pitches and times for a list of notes; Tune wraps that list in a deferred clip, and Render mixes
 * it into samples when the clip asks for them. Punch takes another path, computing its samples at
 * once from a sine and noise.
 */
#include "art/Sounds.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace art::sounds {
namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

// Start and length are in seconds and frequency is in hertz; volume scales the note before it is
// mixed in.
struct Note {
    float start, length, frequency, volume;
};

// Soft-edged sine notes with a touch of the octave, mixed into one buffer.
std::vector<float> Render(const std::vector<Note>& notes, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
    for (const Note& n : notes) {
        const auto begin = static_cast<size_t>(n.start * kRate);
        const auto count = static_cast<size_t>(n.length * kRate);
        // A note that runs past the end of the buffer is cut off there.
        for (size_t i = 0; i < count && begin + i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The 10 ms fade-in avoids the click of a sudden start.
            const float attack = std::min(1.0f, t / 0.01f);
            // Falls to about 5% (e^-3) at the note's end whatever its length, so stopping there is
            // barely heard.
            const float release = std::exp(-3.0f * t / n.length);
            const float wave = std::sin(kTau * n.frequency * t) + 0.3f * std::sin(kTau * 2.0f * n.frequency * t);
            out[begin + i] += n.volume * attack * release * wave;
        }
    }
    return out;
}

// Twelve steps double the frequency: 523.25 Hz becomes 1046.5 Hz. Negative steps go down.
float Semitone(float base, int steps) { return base * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

// Synthesized when first played aloud.
std::shared_ptr<engine::AudioClip> Tune(std::string name, std::vector<Note> notes, float seconds) {
    // Rounded exactly as Render sizes its buffer, so the announced frame count matches the samples
    // delivered later.
    const auto frames = static_cast<int64_t>(static_cast<size_t>(seconds * kRate));
    return engine::AudioClip::Deferred(std::move(name), kRate, 1, frames,
                                       [notes = std::move(notes), seconds] { return Render(notes, seconds); });
}

}  // namespace

std::shared_ptr<engine::AudioClip> Punch() {
    // A thump under a short burst of noise; the noise is fixed so every punch sounds the same.
    engine::RandomSource noise(7);
    std::vector<float> s(static_cast<size_t>(0.12f * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The phase is quadratic in t, so the pitch heard is 140 - 1000t: it slides from 140 Hz
        // down to 20 Hz over the 0.12 s.
        const float thump = std::sin(kTau * (140.0f - 500.0f * t) * t) * std::exp(-30.0f * t);
        const float hiss = (noise.value() * 2.0f - 1.0f) * std::exp(-60.0f * t);
        s[i] = 0.6f * thump + 0.35f * hiss;
    }
    return engine::AudioClip::Create("punch", kRate, 1, std::move(s));
}

std::shared_ptr<engine::AudioClip> Win() {
    std::vector<Note> notes;
    const int steps[] = {0, 4, 7, 12};
    // A rising major chord whose notes start 0.12 s apart and last 0.5 s, so they ring into each
    // other.
    for (int k = 0; k < 4; ++k) notes.push_back({0.12f * k, 0.5f, Semitone(523.25f, steps[k]), 0.3f});
    notes.push_back({0.5f, 1.0f, Semitone(523.25f, 12), 0.25f});
    return Tune("win", std::move(notes), 1.6f);
}

std::shared_ptr<engine::AudioClip> Loss() {
    std::vector<Note> notes;
    const int steps[] = {0, -3, -6, -10};
    for (int k = 0; k < 4; ++k) notes.push_back({0.2f * k, 0.6f, Semitone(392.0f, steps[k]), 0.3f});
    return Tune("loss", std::move(notes), 1.6f);
}

std::shared_ptr<engine::AudioClip> Elimination(int alliance) {
    // Each alliance number raises the call by two semitones; number 3 gives about 467 Hz. The
    // first note is 1.5 times the base, which makes the call fall.
    const float base = Semitone(330.0f, 2 * alliance);
    return Tune("eliminated " + std::to_string(alliance),
                {{0.0f, 0.25f, base * 1.5f, 0.3f}, {0.18f, 0.45f, base, 0.3f}}, 0.7f);
}

std::shared_ptr<engine::AudioClip> Music() {
    // Four bars of a I-vi-IV-V walk, with a slow bass, at 90 beats per minute.
    const float beat = 60.0f / 90.0f;
    // Semitones from C, one row per bar: C major, A minor, F major, G major. The first entry is
    // the root, which the bass also plays an octave lower.
    const int chords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar) {
        const float at = bar * 4 * beat;
        notes.push_back({at, 4 * beat, Semitone(130.81f, chords[bar][0]), 0.16f});
        // The fourth beat wraps to the root and lifts it an octave, so bar one plays 0, 4, 7, 12.
        for (int k = 0; k < 4; ++k)
            notes.push_back(
                {at + k * beat, beat * 1.2f, Semitone(261.63f, chords[bar][k % 3] + (k == 3 ? 12 : 0)), 0.08f});
    }
    // Exactly 16 beats, about 10.67 s, so a repeat falls on the beat; the last note would run 0.2
    // beats longer and is cut.
    return Tune("music", std::move(notes), 16 * beat);
}

}  // namespace art::sounds
