// Window placements read back from the registry at start-up: a stored value
// is outside input (a user or another release may have written anything).
// The registry lives in memory here: a file replaced and synced per input
// would cost more than the reading under test.
#include <cstddef>
#include <cstdint>
#include <string>

#include "basesvc/registry/reg.h"
#include <kvui/mt.h>

namespace {

constexpr const char *kPlacements[] = {"Main", "Graphics", "Information", "Dialog Bar",
                                       "DA1",  "DA2",      "FLOAT",       "FSB"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool in_memory = (REG__keep_in_memory_for_tests(), true);
  (void)in_memory;
  if (size == 0)
    return 0;
  const char *name = kPlacements[data[0] % (sizeof kPlacements / sizeof kPlacements[0])];
  const std::string value(reinterpret_cast<const char *>(data + 1), size - 1);
  REG_store_string(LAYUI_REGISTRY_KEY, name, value.c_str());
  LAYUI_read_registry();
  LAYUI_window_geometry_t window{};
  LAYUI_dialog_geometry_t dialog{};
  LAYUI_dialogbar_geometry_t bar{};
  for (int kind = LAYUI_MAIN_WINDOW; kind <= LAYUI_FLOAT; ++kind) {
    LAYUI_ask_reg_window_layout(kind, &window);
    LAYUI_ask_reg_dialog_layout(kind, &dialog);
    LAYUI_ask_reg_dialogbar_layout(kind, &bar);
  }
  REG_delete_value(LAYUI_REGISTRY_KEY, name);
  return 0;
}
