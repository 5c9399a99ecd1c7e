// Which release this build is. The earlier release is the same tree compiled
// with KVUI_EARLIER_RELEASE; the library tests this constant with
// `if constexpr`, and CMake chooses the files that only one release has
// (`*_current.cpp`, `*_earlier.cpp`). The macro itself is read here and in
// the exported headers' declarations only.
#pragma once

namespace kvui {

#if defined(KVUI_EARLIER_RELEASE)
inline constexpr bool earlier_release = true;
#else
inline constexpr bool earlier_release = false;
#endif

} // namespace kvui
