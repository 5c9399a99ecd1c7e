// The layout of the model's views.
#include "modeldoc/display/display_layout.h"

#include "modeldoc/model/model.h"

namespace {

constexpr DISPLAY_layout_t MODEL_LAYOUT = 1;

// The callback adds one to the int behind the void pointer for each view it is given.
int count_views() {
  int count = 0;
  DSS_VIEW_loop_over_views(
      [](int, void *data) {
        ++*static_cast<int *>(data);
        return false;
      },
      &count);
  return count;
}

} // namespace

// True only when there is a root part and at least one view.
bool DISPLAY_has_display_root() { return PART_ask_root_part() != 0 && count_views() > 0; }

DISPLAY_layout_t DISPLAY_ask_current_layout() {
  return DISPLAY_has_display_root() ? MODEL_LAYOUT : DISPLAY_NO_LAYOUT;
}

// Any layout other than the model's, or a display without a root, has no views.
int DSS_LYT_ask_number_of_views(DISPLAY_layout_t layout) {
  return layout == MODEL_LAYOUT && DISPLAY_has_display_root() ? count_views() : 0;
}
