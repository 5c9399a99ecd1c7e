// The point a snap offered, added to a section as one undoable step: a
// creation or addition that fails is shown and undone. How the point is
// made differs by release.
#include <vector>

#include "featmodel/sc/sections.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

void UI_SC_add_snap_point_to_section(SC_section_s *section, KVUI_selection_s *context, double tolerance) {
  if (section == nullptr || context == nullptr)
    return;
  sc::sections::step_mark_c mark(false, sc::sections::MARK_FAILURE_TEXT);
  tag_t point = NULL_TAG;
  const int created = sc::sections::make_snap_point(context, section, &point);
  if (created != 0 || point == NULL_TAG) {
    // A creation that failed may have left part of its work behind.
    if (created != 0)
      sc::sections::show_cannot_add(created);
    mark.undo();
    return;
  }
  const int result =
      sc::sections::guarded_edit([&] { return JA_SECTION_add_smart_point(SC_section_ask_tag(section), point, tolerance); });
  if (result != 0) {
    sc::sections::show_cannot_add(result);
    mark.undo();
    return;
  }
  std::vector<SC_tag_t> output;
  SC_section_ask_output(section, &output);
  for (SC_tag_t object : output) {
    SEL_selected_object_s *found = nullptr;
    if (SEL_find_in_list(&context->selected_list, object, &found))
      continue;
    SEL_selected_object_s record{};
    SEL_initialize_selected_object_full(&record, object);
    SEL_add_to_list(&context->selected_list, &record);
  }
  UI_SC_section_show(section, true);
  const auto *record = static_cast<const UI_SC_tbr_data_s *>(context->sc_data);
  if (record != nullptr && record->changed_cb != nullptr) {
    std::vector<SC_tag_t> entries;
    SC_section_ask_entries_of_point(section, point, &entries);
    record->changed_cb(section, entries.empty() ? NULL_TAG : entries.front(), true, record->cb_data);
  }
}

