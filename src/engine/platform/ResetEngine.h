#pragma once

namespace engine {

// The engine's global state as a fresh program has it: no scenes registered or loaded, clocks at zero,
// only the built-in layers named, both chance sources seeded with 1, no input, default services, today's
// date from the machine's calendar. The program calls it once before it registers its scenes; every test
// fixture calls it before it builds one.
void ResetEngine();

}  // namespace engine
