// The earlier release blanks and unblanks lists of objects itself: the
// blank state in every view, then the objects' partitions.
#include "modeldoc/display/display_undo.h"
#include "modeldoc/model/model.h"
#include <kvui/dss_attr.h>

namespace {

void change(int count, const std::uint32_t *objects, bool blanked) {
  for (int i = 0; i < count && objects != nullptr; ++i) {
    MODEL_display_attributes_s attrs{};
    if (!ES_ask_display_attributes(objects[i], &attrs) || attrs.blanked == blanked)
      continue;
    const DSS_UNDO_entry_s entry{DSS_UNDO_BLANK_CHANGED, {objects[i], attrs.blanked ? 1u : 0u, 0, 0}, false};
    DSS_UNDO_add_entry(&entry);
    DSS_set_blanked(objects[i], blanked);
    DSS_ATTR_undo_blank_state_change(objects[i]);
  }
}

} // namespace

void DSS_ATTR_blank_objects(int count, const std::uint32_t *objects) {
  change(count, objects, true);
  DSS_ATTR__blank_partitions(count, objects);
}

void DSS_ATTR_unblank_objects(int count, const std::uint32_t *objects) {
  change(count, objects, false);
  DSS_ATTR__unblank_partitions(count, objects);
}
