// The registry root of the user tools' layout, which the earlier release
// keeps under its own product key.
#include "kvui/base/release.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"

namespace {

constexpr const char *CURRENT_ROOT =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\User Tools\\";
constexpr const char *EARLIER_ROOT =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\User Tools\\";

} // namespace

const char *USRT__layout_root() {
  if constexpr (kvui::earlier_release)
    return EARLIER_ROOT;
  else
    return CURRENT_ROOT;
}
