#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/InputTape.h"
#include "vocab/Alliance.h"

namespace Global {

// One played match, enough to play it again frame for frame: what the match was started with, the
// player's settings that steer input handling, and the tape of every frame's delta and input.
//
// File layout (integers little-endian):
//   "QMRP"  u32 format version  u32 size + game version  u64 unpacked size  u64 packed size  packed
//   u64 FNV-1a of every byte before it
//   packed: zlib's deflate of  u32 size + the description (JSON)  then the tape (InputTape::Encode)
// Reading checks, in order: the mark, the format and game versions, the length, the checksum, then every
// field; each refusal is an engine::Error that names the file and what is wrong with it.
struct Replay {
    static constexpr uint32_t kFormatVersion = 1;
    // The build's own version, which a replay must have been recorded by.
    static const char* GameVersion();
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;
    static constexpr size_t kMaxUnpackedBytes = size_t(64) << 20;

    uint32_t formatVersion = kFormatVersion;
    std::string gameVersion = GameVersion();

    std::string scene;
    uint64_t seed = 0;
    int32_t difficulty = 0;
    PlayScene::Alliance color = PlayScene::Alliance::Red;
    std::string skin;                     // the player's equipped skin
    std::vector<std::string> ownedSkins;  // every skin the player owned, which the other colours draw from
    int32_t coins = 0;                    // the player's coins before the match
    int32_t width = 0, height = 0;        // the screen at the start, in pixels
    int32_t deselectButton = 1;           // the on-screen deselect button offered (1) or not (0)
    int32_t leftRight = 1;                // ... on the right (1) or the left (0)
    int32_t zoomTowardPointer = 0;
    int32_t uiScale = 100;  // percent, one of StaticInformation::UiScales
    bool touch = false;     // played by touch
    bool watched = true;    // pointer handling and what only the screen shows ran
    bool autoplay = false;  // the player's own pieces were played by their bot
    engine::InputTape tape;

    std::string Serialize() const;
    // `source` names the file in messages.
    static Replay Parse(const std::string& bytes, const std::string& source);
    static Replay Load(const std::filesystem::path& file);
    // Written whole and flushed under a temporary name, then renamed into place; false with the reason.
    bool Write(const std::filesystem::path& file, std::string& error) const;

    bool operator==(const Replay&) const = default;
};

}  // namespace Global
