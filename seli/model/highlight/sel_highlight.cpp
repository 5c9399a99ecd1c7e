// Highlighting and unhighlighting of selected objects. While a
// superhighlight operation runs, the same calls superhighlight instead.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include "modeldoc/display/hilite.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_hilite.h>

namespace {

// Does nothing for a null record or one with NULL_TAG. Otherwise it picks one of four display
// actions from `on` and the superhighlight flag, so the same call serves both kinds: on=true while
// SEL_ask_superhiliting() is true gives DSS_HILT_SUPERHIGHLIGHT, and on=false then gives
// DSS_HILT_REMOVE_SUPERHIGHLIGHT.
void apply(const SEL_selected_object_s *object, bool on) {
  if (object == nullptr || object->eid == NULL_TAG)
    return;
  // The earlier release lights an object up as its entity type shows it.
  if constexpr (kvui::earlier_release) {
    kvui::earlier_selection::hooks.highlight_by_type(object, on);
    return;
  }
  const bool super = SEL_ask_superhiliting();
  const int action = on ? (super ? DSS_HILT_SUPERHIGHLIGHT : DSS_HILT_HIGHLIGHT)
                        : (super ? DSS_HILT_REMOVE_SUPERHIGHLIGHT : DSS_HILT_UNHIGHLIGHT);
  DSS_HILT_do_highlighting(object->eid, object->appl_data, action);
}

void apply_to_list(KVUI_selection_s *context, bool on) {
  if (context == nullptr)
    return;
  const int count = SEL_ask_num_objects_in_list(&context->selected_list);
  // An empty list returns before a series of changes is opened, so every begin is matched by an
  // end.
  if (count == 0)
    return;
  DSS_ATTR_begin_series_of_changes(count);
  SEL_selected_object_s *cursor = nullptr;
  try {
    while (SEL_find_next_in_list(&context->selected_list, &cursor))
      apply(cursor, on);
  } catch (...) {
    DSS_ATTR_end_series_of_changes();
    throw;
  }
  DSS_ATTR_end_series_of_changes();
}

} // namespace

void SEL_highlight_single(SEL_selected_object_s *object) { apply(object, true); }
void SEL_unhighlight_single(SEL_selected_object_s *object) { apply(object, false); }

void SEL__highlight_object_cb(SEL_selected_object_s *object, void *) { apply(object, true); }
// Returns the record it was given, after unhighlighting it.
SEL_selected_object_s *SEL__unhighlight_object_cb(SEL_selected_object_s *object) {
  apply(object, false);
  return object;
}

void SEL_highlight_list(KVUI_selection_s *context) { apply_to_list(context, true); }
void SEL_unhighlight_list(KVUI_selection_s *context) { apply_to_list(context, false); }

namespace sel {

void highlight_object(const SEL_selected_object_s *object) { apply(object, true); }
void unhighlight_object(const SEL_selected_object_s *object) { apply(object, false); }

} // namespace sel
