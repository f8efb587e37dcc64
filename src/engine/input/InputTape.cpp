/*
 * Packs a tape into bytes and unpacks it again. After the starting clocks and the frame count,
 * each record holds a mask of the parts that changed, the values of those parts, and how many
 * following frames are identical. Decoding reads each record over the entry before it, so parts
 * absent from the mask carry over. Writer and reader must handle the parts in the same order,
 * because nothing but the mask tells which value comes next. Every value is checked while it is
 * read, and the caller's tape is replaced only once the whole input has passed.
 */
#include "engine/input/InputTape.h"

#include <cmath>

#include "engine/core/Bytes.h"

namespace engine {
namespace {

using namespace bytes;

// Which parts of a frame differ from the frame before.
enum Part : uint32_t {
    // These bits are stored in the encoded tape, so moving one changes the meaning of tapes
    // already written.
    kSeconds = 1u << 0,
    kScreen = 1u << 1,
    kButtons = 1u << 2,
    kMouse = 1u << 3,
    kWheel = 1u << 4,
    kTouches = 1u << 5,
    kKeysDown = 1u << 6,
    kKeys = 1u << 7,
    kKeysTapped = 1u << 8,
    // Covers the nine bits above, 511. A new part needs a wider mask here as well as a branch in
    // Changes, PutEntry and EntryReader::Read.
    kAllParts = (1u << 9) - 1,
};

// The place in the array is the bit number, so a left button pressed and held in this frame gives
// 1 + 2 = 3. SetButtons must list the fields in the same order.
uint32_t Buttons(const Input::Frame& f) {
    const bool bits[] = {f.buttonDown, f.button,     f.buttonUp, f.rightDown, f.right,
                         f.rightUp,    f.middleDown, f.middle,   f.middleUp};
    uint32_t mask = 0;
    for (size_t i = 0; i < std::size(bits); ++i)
        if (bits[i]) mask |= 1u << i;
    return mask;
}

void SetButtons(Input::Frame& f, uint32_t mask) {
    bool* bits[] = {&f.buttonDown, &f.button,     &f.buttonUp, &f.rightDown, &f.right,
                    &f.rightUp,    &f.middleDown, &f.middle,   &f.middleUp};
    for (size_t i = 0; i < std::size(bits); ++i) *bits[i] = (mask & (1u << i)) != 0;
}

uint32_t Changes(const InputTape::Entry& a, const InputTape::Entry& b) {
    uint32_t parts = 0;
    // Compares bits rather than values, so 0.0 and -0.0 count as different, while a NaN matches an
    // identical NaN.
    if (std::bit_cast<uint32_t>(a.seconds) != std::bit_cast<uint32_t>(b.seconds)) parts |= kSeconds;
    if (a.screen != b.screen) parts |= kScreen;
    if (Buttons(a.input) != Buttons(b.input)) parts |= kButtons;
    if (a.input.mouse != b.input.mouse) parts |= kMouse;
    if (std::bit_cast<uint32_t>(a.input.wheel) != std::bit_cast<uint32_t>(b.input.wheel)) parts |= kWheel;
    if (a.input.touches != b.input.touches) parts |= kTouches;
    if (a.input.keysDown != b.input.keysDown) parts |= kKeysDown;
    if (a.input.keys != b.input.keys) parts |= kKeys;
    if (a.input.keysTapped != b.input.keysTapped) parts |= kKeysTapped;
    return parts;
}

void PutVec2(std::string& out, vec2 v) {
    PutF32(out, v.x);
    PutF32(out, v.y);
}

void PutKeys(std::string& out, const std::vector<int>& keys) {
    PutVarint(out, keys.size());
    for (int key : keys) PutSigned(out, key);
}

// Writes the mask first, then only the parts it names. Lists are written whole with their length
// in front, even if a single element changed.
void PutEntry(std::string& out, uint32_t parts, const InputTape::Entry& e) {
    PutVarint(out, parts);
    if (parts & kSeconds) PutF32(out, e.seconds);
    if (parts & kScreen) PutVec2(out, e.screen);
    if (parts & kButtons) PutVarint(out, Buttons(e.input));
    if (parts & kMouse) PutVec2(out, e.input.mouse);
    if (parts & kWheel) PutF32(out, e.input.wheel);
    if (parts & kTouches) {
        PutVarint(out, e.input.touches.size());
        for (const Touch& t : e.input.touches) {
            PutSigned(out, t.fingerId);
            PutU8(out, static_cast<uint8_t>(t.phase));
            PutVec2(out, t.position);
            PutVec2(out, t.deltaPosition);
        }
    }
    if (parts & kKeysDown) PutKeys(out, e.input.keysDown);
    if (parts & kKeys) PutKeys(out, e.input.keys);
    if (parts & kKeysTapped) PutKeys(out, e.input.keysTapped);
}

// Reads one entry's changed parts over `e`, which holds the frame before.
class EntryReader {
public:
    // Keeps references to both arguments, so they must outlive it. Decode reads the run lengths
    // from the same Reader between calls, which keeps the position in step.
    EntryReader(Reader& in, std::string& error) : _in(in), _error(error) {}

    // On failure `e` may be partly overwritten, so it must not be used afterwards.
    bool Read(size_t frame, InputTape::Entry& e) {
        _frame = frame;
        uint64_t parts = 0;
        if (!_in.Varint(parts)) return Fail("the changes");
        // An unknown part can't be skipped, since its length isn't known and everything after it
        // would be misread.
        if (parts & ~uint64_t(kAllParts)) return Fail("the changes", "names parts no frame has");
        if ((parts & kSeconds) && !(_in.F32(e.seconds) && Finite(e.seconds) && e.seconds >= 0.0f))
            return Fail("the frame time");
        if ((parts & kScreen) && !(Vec2(e.screen) && e.screen.x >= 1.0f && e.screen.y >= 1.0f &&
                                   e.screen.x <= InputTape::kMaxScreen && e.screen.y <= InputTape::kMaxScreen))
            return Fail("the screen size");
        if (parts & kButtons) {
            uint64_t mask = 0;
            // Nine buttons fit in nine bits, so 511 is the largest mask accepted.
            if (!_in.Varint(mask) || mask >= (1u << 9)) return Fail("the buttons");
            SetButtons(e.input, static_cast<uint32_t>(mask));
        }
        if ((parts & kMouse) && !Vec2(e.input.mouse)) return Fail("the pointer");
        if ((parts & kWheel) && !(_in.F32(e.input.wheel) && Finite(e.input.wheel))) return Fail("the wheel");
        // Touches and Keys set the error themselves, so their failure is passed on without another
        // call to Fail.
        if ((parts & kTouches) && !Touches(e.input.touches)) return false;
        if ((parts & kKeysDown) && !Keys(e.input.keysDown, "the keys pressed")) return false;
        if ((parts & kKeys) && !Keys(e.input.keys, "the keys held")) return false;
        if ((parts & kKeysTapped) && !Keys(e.input.keysTapped, "the keys tapped")) return false;
        return true;
    }

    // Returns false in every case so that callers can report and leave in one statement. It is
    // public because Decode reports bad run lengths through it.
    bool Fail(const std::string& field, const std::string& what = "is cut short or out of range") {
        _error = "frame " + std::to_string(_frame) + ": " + field + " " + what;
        return false;
    }

private:
    static bool Finite(float v) { return std::isfinite(v); }
    bool Vec2(vec2& v) { return _in.F32(v.x) && _in.F32(v.y) && Finite(v.x) && Finite(v.y); }

    bool Touches(std::vector<Touch>& touches) {
        uint64_t count = 0;
        // The count is checked before the list is sized, so a damaged count can't cause a huge
        // allocation.
        if (!_in.Varint(count) || count > InputTape::kMaxTouches) return Fail("the touches");
        touches.assign(static_cast<size_t>(count), Touch{});
        for (Touch& t : touches) {
            int64_t id = 0;
            uint8_t phase = 0;
            // The id is tested as 64 bits before it is narrowed, and the phase before it is cast,
            // so no value outside the enum gets in.
            if (!_in.Signed(id) || id < INT32_MIN || id > INT32_MAX || !_in.U8(phase) ||
                phase > static_cast<uint8_t>(TouchPhase::Canceled) || !Vec2(t.position) || !Vec2(t.deltaPosition))
                return Fail("a touch");
            t.fingerId = static_cast<int>(id);
            t.phase = static_cast<TouchPhase>(phase);
        }
        return true;
    }

    bool Keys(std::vector<int>& keys, const char* field) {
        uint64_t count = 0;
        if (!_in.Varint(count) || count > InputTape::kMaxKeys) return Fail(field);
        keys.assign(static_cast<size_t>(count), 0);
        for (int& key : keys) {
            int64_t k = 0;
            if (!_in.Signed(k) || k < INT32_MIN || k > INT32_MAX) return Fail(field);
            key = static_cast<int>(k);
        }
        return true;
    }

    Reader& _in;
    std::string& _error;
    size_t _frame = 0;
};

}  // namespace

// Frames A, A, A, B become two records: A with a run of 2, then B's changes against A with a run
// of 0.
std::string InputTape::Encode() const {
    std::string out;
    PutF64(out, start.time);
    PutF64(out, start.fixedTime);
    PutSigned(out, start.frameCount);
    PutF64(out, start.carried);
    PutVarint(out, frames.size());
    // Each entry, then how many frames after it are just like it.
    Entry before;
    for (size_t i = 0; i < frames.size();) {
        const Entry& e = frames[i];
        // The first record names every part, so it doesn't depend on any earlier frame.
        PutEntry(out, i == 0 ? uint32_t(kAllParts) : Changes(before, e), e);
        size_t same = 0;
        while (i + 1 + same < frames.size() && frames[i + 1 + same] == e) ++same;
        PutVarint(out, same);
        // The whole run equals this entry, so it also stands for the frame just before the next
        // record.
        before = e;
        i += 1 + same;
    }
    return out;
}

bool InputTape::Decode(const std::string& bytes, InputTape& out, std::string& error) {
    Reader in(bytes, 0);
    InputTape tape;
    int64_t frameCount = 0;
    uint64_t count = 0;
    if (!in.F64(tape.start.time) || !in.F64(tape.start.fixedTime) || !in.Signed(frameCount) ||
        !in.F64(tape.start.carried) || !in.Varint(count)) {
        error = "the clocks before the first frame are cut short";
        return false;
    }
    tape.start.frameCount = frameCount;
    const auto& s = tape.start;
    // The clocks must be finite and not negative; the finite test also catches NaN, which the
    // comparisons with zero would let through.
    if (!std::isfinite(s.time) || !std::isfinite(s.fixedTime) || !std::isfinite(s.carried) || s.frameCount < 0 ||
        s.time < 0.0 || s.fixedTime < 0.0 || s.carried < 0.0) {
        error = "the clocks before the first frame are out of range";
        return false;
    }
    // Checked before any frame is read, so it bounds what the loop below can store.
    if (count > kMaxFrames) {
        error = "it claims " + std::to_string(count) + " frames, more than any match has";
        return false;
    }
    EntryReader reader(in, error);
    // Lives outside the loop because each record is read over the previous one.
    Entry e;
    while (tape.frames.size() < count) {
        if (!reader.Read(tape.frames.size(), e)) return false;
        uint64_t same = 0;
        // The run excludes the entry itself, so it must stay below the frames still due. With 5
        // claimed and 2 stored, 3 are due and the run may be at most 2. The loop condition keeps
        // the subtraction above zero.
        if (!in.Varint(same) || same >= count - tape.frames.size())
            return reader.Fail("the count of frames alike", "runs past the last frame");
        tape.frames.insert(tape.frames.end(), static_cast<size_t>(same) + 1, e);
    }
    if (in.left() != 0) {
        error = std::to_string(in.left()) + " bytes follow the last frame";
        return false;
    }
    // Reached only when all checks have passed, which leaves `out` untouched on failure.
    out = std::move(tape);
    return true;
}

}  // namespace engine
