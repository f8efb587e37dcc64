/*
 * Keeps the current back end in a function-local static that starts silent and is refilled even
 * when Install gets null, so current() can dereference it unchecked; the caller owns the one
 * replaced.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/SilentAudioBackend.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}

}  // namespace

AudioBackend& AudioBackend::current() { return *Slot(); }

std::unique_ptr<AudioBackend> AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    auto previous = std::move(Slot());
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    return previous;
}

}  // namespace engine
