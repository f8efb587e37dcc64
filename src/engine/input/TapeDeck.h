#pragma once
#include <cstddef>
#include <memory>

#include "engine/input/InputTape.h"

namespace engine {

class FrameLoop;

// Records, or plays back, an InputTape on every frame the loop runs, however often it runs them.
// Recording keeps each frame's clock delta, the screen size and the input state the frame read, from
// the next frame on, up to InputTape::kMaxFrames. Playback puts back the clocks the recording started from, then runs
// each frame on the recorded delta, screen and input in place of the live ones, until the tape runs out; the live ones
// then go on.
class TapeDeck {
public:
    static void Record();
    static void Play(std::shared_ptr<const InputTape> tape);
    // Ends the recording or the playback; returns what was recorded (empty after a playback).
    static InputTape Stop();

    static bool recording();
    // A tape is in for playback, and frames of it are left.
    static bool playing();
    // The frame running now (or the last one run) came from the tape.
    static bool playedThisFrame();
    // A tape is in for playback, whether or not it has run out.
    static bool loaded();
    // Frames recorded, or played back, so far.
    static size_t position();
    // The live input of this frame, before playback replaced it.
    static const Input::Frame& liveInput();

    // The frame loop's part: before the clocks move (returns the delta to run the frame on), and after
    // the input step.
    static float BeginFrame(FrameLoop& loop, float seconds);
    static void AfterInput();

    static void Reset();
};

}  // namespace engine
