/*
 * Turns a recorded match into one binary file and back. Serialize joins a JSON description with
 * the encoded input tape, compresses the two together and puts a plain header before them and a
 * checksum after them. Parse undoes this step by step and throws engine::Error at the first thing
 * that does not fit, so a Replay it returns has passed each check. Load and Write connect the two
 * to the disk. The layout lives in both Serialize and Parse, and the description in both Describe
 * and ReadDescription, so each pair must change together.
 */
#include "progress/Replay.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Bytes.h"
#include "engine/core/Error.h"
#include "engine/platform/FileBytes.h"
#include "progress/DataFile.h"
#include "progress/StaticInformation.h"

namespace Global {
namespace {

using namespace engine::bytes;

// Four characters without a closing zero, so sizeof gives exactly the bytes that go into the file.
constexpr char kMagic[4] = {'Q', 'M', 'R', 'P'};

[[noreturn]] void Refuse(const std::string& source, const std::string& what) {
    throw engine::Error(source + ": " + what);
}

// Each key written here must also be in the list and the reads of ReadDescription: an unlisted key
// is refused there, and so is a missing one.
nlohmann::json Describe(const Replay& r) {
    nlohmann::json d;
    d["scene"] = r.scene;
    d["seed"] = r.seed;
    d["difficulty"] = r.difficulty;
    d["color"] = PlayScene::AllianceName(r.color);
    d["skin"] = r.skin;
    d["ownedSkins"] = r.ownedSkins;
    d["coins"] = r.coins;
    // An array of two numbers, width first; the reader takes them by position.
    d["screen"] = {r.width, r.height};
    d["deselectButton"] = r.deselectButton;
    d["leftRight"] = r.leftRight;
    d["zoomTowardPointer"] = r.zoomTowardPointer;
    d["uiScale"] = r.uiScale;
    d["touch"] = r.touch;
    d["watched"] = r.watched;
    d["autoplay"] = r.autoplay;
    return d;
}

// Compares with the names of alliances 0 to 5, the same names Describe writes; the match is exact,
// including case.
PlayScene::Alliance Colour(const JsonField& field) {
    const std::string name = field.String();
    for (int a = 0; a < 6; ++a)
        if (name == PlayScene::AllianceName(static_cast<PlayScene::Alliance>(a)))
            return static_cast<PlayScene::Alliance>(a);
    field.Fail("names no colour a player can have: \"" + name + "\"");
}

// Fills the replay field by field and throws at the first bad one, leaving the rest untouched. The
// owned skins are appended, so it needs a fresh Replay.
void ReadDescription(const JsonField& d, Replay& r) {
    d.Only({"scene", "seed", "difficulty", "color", "skin", "ownedSkins", "coins", "screen", "deselectButton",
            "leftRight", "zoomTowardPointer", "uiScale", "touch", "watched", "autoplay"});
    r.scene = d["scene"].NonEmptyString(64);
    const JsonField seed = d["seed"];
    // The seed uses the full unsigned 64-bit range, which the 32-bit Int() getter cannot hold, so
    // its type is checked by hand; -1 and 3.0 are both refused.
    if (!seed.json().is_number_unsigned()) seed.Fail("must be a whole number from 0 up");
    r.seed = seed.json().get<uint64_t>();
    r.difficulty = d["difficulty"].Int(0, 2);
    r.color = Colour(d["color"]);
    r.skin = d["skin"].NonEmptyString(64);
    for (const JsonField& code : d["ownedSkins"].Elements(0, 1000)) r.ownedSkins.push_back(code.NonEmptyString(64));
    r.coins = d["coins"].Int();
    const auto screen = d["screen"].Elements(2, 2);
    const auto most = static_cast<int32_t>(engine::InputTape::kMaxScreen);
    r.width = screen[0].Int(1, most);
    r.height = screen[1].Int(1, most);
    r.deselectButton = d["deselectButton"].Int(0, 1);
    r.leftRight = d["leftRight"].Int(0, 1);
    r.zoomTowardPointer = d["zoomTowardPointer"].Int(0, 1);
    const JsonField scale = d["uiScale"];
    r.uiScale = scale.Int();
    // A range check would not do, since a value between two steps, such as 110, must be refused
    // too.
    const auto& steps = StaticInformation::UiScales;
    if (std::find(steps.begin(), steps.end(), r.uiScale) == steps.end())
        scale.Fail("must be one of the UI scales, 75 to 200 in steps of 25");
    r.touch = d["touch"].Bool();
    r.watched = d["watched"].Bool();
    r.autoplay = d["autoplay"].Bool();
}

}  // namespace

const char* Replay::GameVersion() { return QUILLMOOR_VERSION; }

std::string Replay::Serialize() const {
    std::string raw;
    // The description goes in with its length, so Parse can tell where the tape begins. The tape
    // needs none, because it takes all that is left.
    PutBytes(raw, Describe(*this).dump());
    raw += tape.Encode();

    // This is the upper bound for the packed size; compress2 then sets the variable to the size
    // really used, and the string is cut down to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw engine::Error("the replay could not be packed");
    packed.resize(packedSize);

    std::string out(kMagic, sizeof kMagic);
    PutU32(out, formatVersion);
    PutBytes(out, gameVersion);
    // A zlib stream does not record its unpacked size, so it is stored here for Parse to size its
    // buffer.
    PutU64(out, raw.size());
    PutU64(out, packed.size());
    out += packed;
    // Must come last, as it covers all the bytes before it, header included.
    PutU64(out, Fnv1a(out.data(), out.size()));
    return out;
}

Replay Replay::Parse(const std::string& bytes, const std::string& source) {
    if (bytes.size() < sizeof kMagic || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0)
        Refuse(source, "is not a replay file");
    Reader in(bytes, sizeof kMagic);
    Replay r;
    if (!in.U32(r.formatVersion)) Refuse(source, "is cut short: it ends inside its header");
    // Format and game version are checked before sizes and checksum, so a replay from another
    // version is reported as such and not as damaged.
    if (r.formatVersion != kFormatVersion)
        Refuse(source, "is a replay of format " + std::to_string(r.formatVersion) + "; this Quillmoor plays format " +
                           std::to_string(kFormatVersion));
    if (!in.Bytes(r.gameVersion) || r.gameVersion.size() > 64)
        Refuse(source, "is cut short: it ends inside its header");
    if (r.gameVersion != GameVersion())
        Refuse(source, "was recorded by Quillmoor " + r.gameVersion + "; this is Quillmoor " + GameVersion() +
                           ", which plays only its own replays");
    uint64_t rawSize = 0, packedSize = 0;
    if (!in.U64(rawSize) || !in.U64(packedSize)) Refuse(source, "is cut short: it ends inside its header");
    // The 8 is the checksum. With a header ending at byte 40 and 1000 packed bytes the file must
    // have 1048: fewer means cut short, more means trailing bytes.
    const uint64_t whole = in.position() + packedSize + 8;
    // Comes before the first use of the total above, which could wrap round for a huge packed
    // size.
    if (packedSize > kMaxFileBytes) Refuse(source, "is damaged: its header gives an impossible size");
    if (whole > bytes.size())
        Refuse(source,
               "is cut short: it has " + std::to_string(bytes.size()) + " of its " + std::to_string(whole) + " bytes");
    if (whole < bytes.size())
        Refuse(source, "is damaged: " + std::to_string(bytes.size() - whole) + " bytes follow its end");
    // The file is known to have its exact length by now, so its last eight bytes are the checksum.
    Reader sum(bytes, bytes.size() - 8);
    uint64_t checksum = 0;
    sum.U64(checksum);
    if (checksum != Fnv1a(bytes.data(), bytes.size() - 8)) Refuse(source, "is damaged: its checksum does not match");

    // Checked before the buffer is allocated, as its size comes straight from the header.
    if (rawSize > kMaxUnpackedBytes) Refuse(source, "is damaged: it claims to unpack to more than any match takes");
    std::string raw(static_cast<size_t>(rawSize), '\0');
    // Goes in as the room in the buffer and comes out as the bytes written. Contents that need
    // more room make uncompress fail; fewer bytes are caught by the comparison with rawSize.
    uLongf unpacked = static_cast<uLongf>(rawSize);
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &unpacked,
                   reinterpret_cast<const Bytef*>(bytes.data() + in.position()),
                   static_cast<uLong>(packedSize)) != Z_OK ||
        unpacked != rawSize)
        Refuse(source, "is damaged: its contents do not unpack");

    Reader body(raw, 0);
    std::string description;
    if (!body.Bytes(description)) Refuse(source, "is damaged: its description is cut short");
    // The document must stay alive while its fields are read, since a JsonField only points into
    // it.
    const DataFile doc = DataFile::Parse(description, source);
    ReadDescription(doc.root(), r);
    std::string error;
    if (!engine::InputTape::Decode(raw.substr(body.position()), r.tape, error)) Refuse(source, error);
    return r;
}

Replay Replay::Load(const std::filesystem::path& file) {
    std::string bytes, error;
    switch (engine::files::ReadWhole(file, bytes, error, kMaxFileBytes)) {
        case engine::files::ReadStatus::Missing:
            // Needs no break, because Refuse never returns.
            Refuse(file.string(), "there is no such file");
        case engine::files::ReadStatus::Failed:
            throw engine::Error(error);
        case engine::files::ReadStatus::Ok:
            break;
    }
    return Parse(bytes, file.string());
}

// Writes a complete temporary file first and renames it only then, so a failed write leaves an
// existing replay as it was. Disk failures come back as false with a text in error, but a failure
// to pack throws from Serialize.
bool Replay::Write(const std::filesystem::path& file, std::string& error) const {
    std::filesystem::path temp = file;
    // The suffix is added to the full name, so the temporary file is in the same folder as the
    // target, and the rename stays within one file system.
    temp += ".tmp";
    engine::files::Failure failure;
    if (!engine::files::WriteDurable(temp, Serialize(), failure)) {
        error = failure.error;
        return false;
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        error = engine::files::SysError("cannot rename", temp);
        ::remove(temp.c_str());
        return false;
    }
    // Comes after the rename, since it is the folder that holds the new name; its outcome does not
    // change the result.
    engine::files::FlushFolder(file.parent_path());
    return true;
}

}  // namespace Global
