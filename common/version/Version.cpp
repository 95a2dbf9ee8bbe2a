// Kept apart from the rest of lr_common so that a new version recompiles
// this file only; LR_VERSION comes from the project() version.
#include "common/Version.h"

#include <cstdio>

#ifndef LR_VERSION
#error "LR_VERSION is set by common/CMakeLists.txt from the project's version"
#endif

namespace lr {

const char* Version() { return LR_VERSION; }

void PrintVersion(const char* program) {
  std::printf(
      "%s %s\n"
      "Copyright the Letter Rain developers. MIT licence; the word lists shipped with the\n"
      "game keep their own licences (NOTICE in the source, the package's copyright file).\n",
      program, LR_VERSION);
}

}  // namespace lr
