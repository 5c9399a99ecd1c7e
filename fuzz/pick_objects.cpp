// The pick tests of drawn objects over arbitrary models: whatever model
// loads, measuring any of its objects at a few picks ends, reads nothing
// out of bounds, and never reports a hit at a distance that is not a
// number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

namespace {

constexpr MODEL_tag_t MOST_TAG = 64;
constexpr double PICKS[][2] = {{0, 0}, {5, 5}, {150, 630}, {-3, 1e6}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  MODEL__reset_for_tests();
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0 || !DSS_VIEW_load_entsel(1))
    return 0;
  for (MODEL_tag_t tag = 1; tag <= MOST_TAG; ++tag) {
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(tag, &type, &subtype);
    if (type == 0)
      continue;
    for (const auto &at : PICKS) {
      SEL__pick_s pick{};
      pick.view = 1;
      pick.offset_point[0] = at[0];
      pick.offset_point[1] = at[1];
      SEL_selected_object_s object{};
      SEL_initialize_selected_object(&object, tag, type, subtype);
      double d = 1e20, near[2] = {0, 0};
      try {
        if (SEL__compute_candidate_distance(&pick, &object, &d, near) && std::isnan(d))
          __builtin_trap();
      } catch (const ERROR_exception_s &) {
        // A routing test refuses an object that is no routing object.
      }
      SM_free_selection_area();
    }
  }
  return 0;
}
