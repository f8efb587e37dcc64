#pragma once
#include <memory>

namespace engine {
class AudioClip;
}

// Sounds made from a few lines of synthesis, so the game ships no audio files.
namespace art::sounds {

std::shared_ptr<engine::AudioClip> Punch();
std::shared_ptr<engine::AudioClip> Win();
std::shared_ptr<engine::AudioClip> Loss();
// A short falling call, pitched by the colour (its alliance number).
std::shared_ptr<engine::AudioClip> Elimination(int alliance);
// A calm looping tune for the menus and the match.
std::shared_ptr<engine::AudioClip> Music();

}  // namespace art::sounds
