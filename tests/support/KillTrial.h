#pragma once
#include <functional>
#include <random>

namespace support {

// One crash trial: runs `work` (which never returns) in a child process, kills it with SIGKILL after a
// random 0 to 20 ms drawn from `rng`, and reaps it. The child also dies with the test. False, with a test
// failure, when the child could not be started or reaped.
bool RunAndKill(const std::function<void()>& work, std::mt19937& rng);

}  // namespace support
