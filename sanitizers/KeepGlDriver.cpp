// Sanitizer builds only. Mesa unloads its GL driver when the last window closes, and LeakSanitizer,
// which looks at the exit, then takes what the driver still held for leaks of an unknown module. One
// more reference that is never dropped keeps the driver loaded to the end.
#include <dlfcn.h>

namespace {

struct KeepGlDriver {
    KeepGlDriver() { dlopen(QUILLMOOR_GL_DRIVER, RTLD_NOW | RTLD_NODELETE); }
} keepGlDriver;

}  // namespace
