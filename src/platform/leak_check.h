// Support for the sanitizer build's leak check at exit.
#pragma once

namespace plat {

// In a build with AddressSanitizer, keeps the OpenGL drivers loaded so far (the system's DRI
// modules) mapped until the process ends. The driver leaves a few small blocks at exit, and once
// unloaded they could only be reported as "<unknown module>"; kept mapped they carry its name,
// which the build's leak suppressions (scripts/lsan-suppressions.txt) name. Does nothing in other
// builds.
void KeepGlDriversForLeakCheck();

}  // namespace plat
