// The display's blank and unblank of lists of objects. The current release
// takes them from the display; the earlier release's library has its own,
// so this library is linked by the current release alone and a program of
// either release finds exactly one of each.
#include <cstdint>

#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/model/model.h"

namespace {

void set_blank_state(int count, const std::uint32_t *objects, bool blanked) {
  for (int i = 0; i < count && objects != nullptr; ++i) {
    const std::uint32_t object = objects[i];
    MODEL_display_attributes_s attrs{};
    if (!ES_ask_display_attributes(object, &attrs) || attrs.blanked == blanked)
      continue;
    const DSS_UNDO_entry_s entry{DSS_UNDO_BLANK_CHANGED, {object, attrs.blanked ? 1u : 0u}, false};
    DSS_UNDO_add_entry(&entry);
    DSS_set_blanked(object, blanked);
    DSS_REGEN_regen_object(object);
  }
}

} // namespace

void DSS_ATTR_blank_objects(int count, const std::uint32_t *objects) { set_blank_state(count, objects, true); }
void DSS_ATTR_unblank_objects(int count, const std::uint32_t *objects) { set_blank_state(count, objects, false); }
