/*
 * Sits between the frame loop and the input state, either copying each frame onto a tape or
 * feeding a tape's frames in. The loop calls BeginFrame before its clocks move and AfterInput once
 * live input is in; the deck's inFrame flag ties the two together. Changing mode replaces the
 * whole deck, so no state leaks from one session into the next.
 */
#include "engine/input/TapeDeck.h"

namespace engine {
namespace {

enum class Mode { Off, Recording, Playing };

struct Deck {
    Mode mode = Mode::Off;
    InputTape recorded;
    std::shared_ptr<const InputTape> playing;
    size_t position = 0;
    float seconds = 0.0f;   // this frame's delta, kept until its input is read
    bool inFrame = false;   // a frame of the tape is running, its input not yet read
    bool fromTape = false;  // the frame running now came from the tape
    Input::Frame live;
};

Deck& D() {
    static Deck deck;
    return deck;
}

}  // namespace

void TapeDeck::Record() {
    D() = Deck{};
    D().mode = Mode::Recording;
}

void TapeDeck::Play(std::shared_ptr<const InputTape> tape) {
    D() = Deck{};
    D().mode = Mode::Playing;
    D().playing = std::move(tape);
}

// The tape is moved out first, because resetting the deck would destroy it.
InputTape TapeDeck::Stop() {
    InputTape tape = std::move(D().recorded);
    D() = Deck{};
    return tape;
}

bool TapeDeck::recording() { return D().mode == Mode::Recording; }
bool TapeDeck::loaded() { return D().mode == Mode::Playing; }
// A null or empty tape counts as loaded but never as playing.
bool TapeDeck::playing() { return loaded() && D().playing && D().position < D().playing->frames.size(); }
size_t TapeDeck::position() { return D().mode == Mode::Recording ? D().recorded.frames.size() : D().position; }
const Input::Frame& TapeDeck::liveInput() { return D().live; }
bool TapeDeck::playedThisFrame() { return D().fromTape; }

float TapeDeck::BeginFrame(FrameLoop& loop, float seconds) {
    Deck& d = D();
    d.inFrame = false;
    d.fromTape = false;
    if (d.mode == Mode::Recording) {
        // Taken before the first recorded frame moves the clocks, so playback can start from the
        // same point.
        if (d.recorded.frames.empty()) d.recorded.start = loop.clocks();
        d.seconds = seconds;
        d.inFrame = true;
        return seconds;
    }
    if (!playing()) return seconds;
    if (d.position == 0) loop.SetClocks(d.playing->start);
    d.inFrame = true;
    d.fromTape = true;
    // The position stays put here, since AfterInput still needs this entry; it advances there.
    return d.playing->frames[d.position].seconds;
}

void TapeDeck::AfterInput() {
    Deck& d = D();
    // Starting or stopping between the two calls clears the flag, so a half-seen frame is skipped.
    if (!d.inFrame) return;
    d.inFrame = false;
    if (d.mode == Mode::Recording) {
        if (d.recorded.frames.size() < InputTape::kMaxFrames)
            d.recorded.frames.push_back({d.seconds, Input::screenSize(), Input::Capture()});
        return;
    }
    const InputTape::Entry& e = d.playing->frames[d.position++];
    // Must come before Apply, which overwrites the live state.
    d.live = Input::Capture();
    Input::SetScreenSize(e.screen);
    Input::Apply(e.input);
}

void TapeDeck::Reset() { D() = Deck{}; }

}  // namespace engine
