/*
 * Checks that input frames survive being applied and captured, written to bytes and read back, and
 * recorded and replayed through a FrameLoop. Kinds supplies the varied frames, and Sample strings
 * them into a long tape for the encoding tests. Input, Time and TapeDeck are used through static
 * calls, so their state is shared by all tests and the fixture resets the engine around each one.
 * The playback test ties it together: record on one loop, reset, play on another, and compare
 * frame by frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Bytes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputTape.h"
#include "engine/input/TapeDeck.h"
#include "engine/platform/ResetEngine.h"

namespace {

using engine::Input;
using engine::InputTape;
using engine::TapeDeck;
using engine::Touch;
using engine::TouchPhase;
using engine::vec2;

// Sets only the position and the held state. The flags for a press or release in this very frame
// are left for the caller to add.
Input::Frame Pointer(vec2 at, bool held = false) {
    Input::Frame f;
    f.mouse = at;
    f.button = held;
    return f;
}

// Frames of every kind the input state can be in.
std::vector<Input::Frame> Kinds() {
    // Callers pick by index modulo the size, so the order decides which frame lands where in a
    // tape.
    std::vector<Input::Frame> frames;
    frames.push_back(Pointer(vec2(10.0f, 20.0f)));
    Input::Frame press = Pointer(vec2(11.5f, 20.25f), true);
    press.buttonDown = true;
    frames.push_back(press);
    Input::Frame release = Pointer(vec2(40.0f, 60.0f));
    release.buttonUp = true;
    frames.push_back(release);
    Input::Frame right;
    right.rightDown = right.right = right.middleUp = true;
    right.wheel = -1.5f;
    frames.push_back(right);
    // A negative finger id and a negative, fractional movement show that signs and fractions are
    // kept.
    Input::Frame fingers;
    fingers.touches = {Touch{3, TouchPhase::Began, vec2(100.0f, 80.0f), vec2(0.0f)},
                       Touch{-100, TouchPhase::Moved, vec2(5.0f, 6.0f), vec2(-1.0f, 2.5f)}};
    frames.push_back(fingers);
    Input::Frame keys;
    keys.keysDown = {SDLK_a};
    keys.keys = {SDLK_RIGHT, SDLK_LSHIFT};  // in key order, as the state holds them
    keys.keysTapped = {SDLK_ESCAPE};
    frames.push_back(keys);
    return frames;
}

class InputTapeTest : public testing::Test {
protected:
    void SetUp() override { engine::ResetEngine(); }
    void TearDown() override { engine::ResetEngine(); }
};

// There is no reset between frames, so anything left over from the one before, such as fingers
// still down in the keys frame, would show up as a difference.
TEST_F(InputTapeTest, CaptureGivesBackTheFrameThatWasApplied) {
    for (const Input::Frame& frame : Kinds()) {
        Input::Apply(frame);
        EXPECT_EQ(Input::Capture(), frame);
    }
}

TEST_F(InputTapeTest, AKeyPressedAndLetGoWithinOneFrameIsCapturedAsDownButNotHeld) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    // Both events fall after a single BeginFrame, which makes them part of the same frame. The key
    // code set above stays in e for the release.
    Input::BeginFrame();
    Input::HandleEvent(e);
    e.type = SDL_KEYUP;
    Input::HandleEvent(e);
    const Input::Frame captured = Input::Capture();
    // Clears the state the events left behind, so the checks below can only be met by what Apply
    // restores.
    Input::Reset();
    Input::Apply(captured);
    EXPECT_TRUE(Input::GetKeyDown(SDLK_SPACE));
    EXPECT_FALSE(Input::GetKey(SDLK_SPACE));
}

InputTape Sample() {
    InputTape tape;
    tape.start = {12.5, 12.48, 750, 0.013};
    // Every ninth frame takes the next kind: frame 0 the first, 9 the second, 45 the sixth, and 54
    // starts over.
    const auto kinds = Kinds();
    for (int i = 0; i < 200; ++i) {
        InputTape::Entry e;
        // Frames 7, 57, 107 and 157 are long ones, which break up the even run of 1/60 s.
        e.seconds = i % 50 == 7 ? 0.05f : 1.0f / 60.0f;
        e.screen = i < 120 ? vec2(800.0f, 450.0f) : vec2(1280.0f, 720.0f);
        // Idle stretches between frames of every kind.
        e.input = i % 9 == 0 ? kinds[static_cast<size_t>(i / 9) % kinds.size()] : Pointer(vec2(10.0f, 20.0f));
        tape.frames.push_back(e);
    }
    return tape;
}

TEST_F(InputTapeTest, ATapeComesBackFromItsBytesExactly) {
    // The empty tape covers a recording without frames.
    for (const InputTape& tape : {InputTape{}, Sample()}) {
        InputTape back;
        // A start value that differs from both tapes, so a Decode that left the clocks alone would
        // be caught.
        back.start.frameCount = 99;
        std::string error;
        ASSERT_TRUE(InputTape::Decode(tape.Encode(), back, error)) << error;
        EXPECT_EQ(back, tape);
    }
}

TEST_F(InputTapeTest, CutShortGarbledOrLongerBytesAreRefusedWithTheReason) {
    const std::string bytes = Sample().Encode();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string runPastTheEnd = InputTape{}.Encode();
    // An empty tape ends in its frame count, a single zero byte. The run added next makes six
    // frames against a count of one.
    runPastTheEnd.back() = 1;                     // one frame
    runPastTheEnd += std::string("\x00\x05", 2);  // no changes, then five more like it
    // A few bytes that would take more memory than any match: more frames than a recording ever keeps.
    std::string tooLong = InputTape{}.Encode();
    // Takes off the zero count so that a larger one can be put in its place.
    tooLong.pop_back();
    engine::bytes::PutVarint(tooLong, InputTape::kMaxFrames + 1);
    tooLong += std::string("\x00\x00", 2);
    const Case cases[] = {
        {"more frames than a recording keeps", tooLong},
        {"empty", ""},
        {"inside the clocks", bytes.substr(0, 10)},
        {"inside the frames", bytes.substr(0, bytes.size() / 2)},
        {"the last byte missing", bytes.substr(0, bytes.size() - 1)},
        {"bytes left over", bytes + "x"},
        {"a run past the last frame", runPastTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a full tape, so that even a partly overwritten result would be noticed.
        InputTape out = Sample();
        std::string error;
        EXPECT_FALSE(InputTape::Decode(c.bytes, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, Sample()) << "a refused tape leaves the one given as it was";
    }
}

// The frames a loop runs, each with the input it read and the steps it took.
struct Seen {
    float delta;
    int steps;
    vec2 screen;
    Input::Frame input;
    // Compares floats exactly: playback has to repeat the recording, not come close to it.
    bool operator==(const Seen&) const = default;
};

TEST_F(InputTapeTest, PlaybackRunsTheRecordedFramesOnTheirDeltasInputAndClocks) {
    engine::FrameLoop recorder;
    std::vector<Seen> recorded;
    int frame = 0;
    const auto kinds = Kinds();
    // Stands in for live input. The frame counter moves only in the recording loop, so the warm-up
    // frame and the first recorded one both use the first kind.
    recorder.inputHook = [&] {
        Input::Apply(kinds[static_cast<size_t>(frame) % kinds.size()]);
        Input::SetScreenSize(frame < 5 ? vec2(800.0f, 450.0f) : vec2(640.0f, 480.0f));
    };
    // A loop that has run before: the recording starts with a leftover and a clock that is not zero.
    recorder.RunFrame(0.031f);
    TapeDeck::Record();
    // Eight deltas, from zero to 0.4 s, so the six kinds wrap around and the screen size changes
    // at the sixth frame.
    const float deltas[] = {1.0f / 60.0f, 0.007f, 0.4f, 1.0f / 144.0f, 0.033f, 0.02f, 0.0f, 0.1f};
    for (float delta : deltas) {
        recorder.RunFrame(delta);
        // Notes what the engine reports after the frame, not the delta passed in, so whatever the
        // loop makes of it is compared too.
        recorded.push_back(
            {engine::Time::deltaTime(), recorder.pacer().steps(), Input::screenSize(), Input::Capture()});
        ++frame;
    }
    // Read now because the reset below clears the clock.
    const double endTime = engine::Time::timeAsDouble();
    const auto tape = std::make_shared<InputTape>(TapeDeck::Stop());
    // One entry for each delta; the frame run before Record is not among them.
    ASSERT_EQ(tape->frames.size(), std::size(deltas));

    // With a reset engine and a new loop, the leftover time and the clock can only come from the
    // tape.
    engine::ResetEngine();
    engine::FrameLoop player;
    player.inputHook = [] { Input::Apply(Pointer(vec2(1.0f), true)); };  // the live input, overruled
    TapeDeck::Play(tape);
    std::vector<Seen> played;
    while (TapeDeck::playing()) {
        // This live delta differs from most recorded ones, so the comparison fails if playback
        // used it.
        player.RunFrame(1.0f / 60.0f);
        played.push_back({engine::Time::deltaTime(), player.pacer().steps(), Input::screenSize(), Input::Capture()});
    }
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(engine::Time::timeAsDouble(), endTime);
    // The overruled input is still available separately while the tape decides what the game
    // reads.
    EXPECT_EQ(TapeDeck::liveInput(), Pointer(vec2(1.0f), true));
    // Past its end the live input and delta are back.
    player.RunFrame(0.01f);
    EXPECT_EQ(engine::Time::deltaTime(), 0.01f);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
