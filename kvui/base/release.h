// Which release this build is. The earlier release is the same tree compiled
// with KVUI_EARLIER_RELEASE; the library tests this constant with
// `if constexpr`, and CMake chooses the files that only one release has
// (`*_current.cpp`, `*_earlier.cpp`). A file that includes this header,
// directly or through a header of the tree, compiles once per release; every
// other file compiles once for both (cmake/kvui_release.cmake).
#pragma once

#if defined(KVUI_BOTH_RELEASES)
#error "this file reads the release but compiles once for both releases: run cmake again"
#endif

namespace kvui {

#if defined(KVUI_EARLIER_RELEASE)
inline constexpr bool earlier_release = true;
#else
inline constexpr bool earlier_release = false;
#endif

} // namespace kvui
