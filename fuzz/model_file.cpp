// The model file reader over arbitrary text: a file is loaded whole or
// refused with a reason, and whatever loads answers every question about
// its objects without looping or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "modeldoc/model.h"

namespace {

bool visit(MODEL_tag_t object, void *data) {
  auto *count = static_cast<int *>(data);
  ++*count;
  OCC_is_below(object, ASSY_ask_root_occurrence());
  OCC_ask_part_occurrence(object);
  PART_ask_part_of_object(object);
  GROUP_ask_first_owning_group(object);
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  MODEL__reset_for_tests();
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0) {
    if (error.empty())
      __builtin_trap(); // a refusal always says why
    return 0;
  }
  int count = 0;
  for (int view = 0; view <= 3; ++view)
    DSS_IIF_cycle_view(view, visit, &count);
  return 0;
}
