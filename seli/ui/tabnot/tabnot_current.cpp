// What only the current release's tabular-note selection has: the check
// the selection engine makes before it highlights a section, the gesture
// callback of dialogs, and the parts-list rows of picked components.
#include "tabnot_internal.h"

#include "modeldoc/model/model.h"
#include <kvui/sel_hilite.h>

using namespace tabnot;

bool SEL_tabnot_okay_to_highlight(tag_t section) {
  if (state().adding)
    return false;
  return !(state().level == 2 && section != NULL_TAG && section == current_section());
}

int SEL_tabnot_dialog_gesture_cb(DLG_cb_data_s *dialog, void *appl_data, KVUI_DIALOG_PICK_CB_s *pick) {
  SEL_tabnot_gesture_cb(dialog, appl_data, pick);
  return 0;
}

void SEL_tabnot_parts_list_rows() {
  KVUI_selection_s *ctx = context();
  if (ctx == nullptr)
    return;
  std::vector<tag_t> picked;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&ctx->selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&ctx->selected_list, &cursor))
    picked.push_back(cursor->eid);
  for (tag_t object : picked) {
    SEL_selected_object_s *entry = nullptr;
    if (SEL_find_in_list(&ctx->selected_list, object, &entry)) {
      SEL_selected_object_s taken = *entry;
      taken.tool_data = nullptr;
      SEL_remove_object_from_list(&ctx->selected_list, entry);
      SEL_unhighlight_single(&taken);
    }
  }
  std::vector<tag_t> rows;
  for (tag_t object : picked) {
    // Identification symbols and callouts stand for the component they
    // point at.
    auto rows_of = PLIST_ask_rows_referencing(object);
    if (rows_of.empty())
      rows_of = PLIST_ask_rows_referencing(OCC_ask_component_of_member(object));
    for (tag_t row : rows_of) {
      PLIST_row_info_s info{};
      if (PLIST_ask_row_info(row, &info) && info.layer != 0) {
        rows.push_back(row);
        break;
      }
    }
  }
  if (rows.empty())
    return;
  const tag_t section = TABNOT_ask_section_of(rows.front());
  if (TABNOT_interactive_fn_t interactive = TABNOT_ask_interactive_fns())
    interactive(1);
  set_current_section(section);
  add_element(section);
  for (tag_t row : rows)
    SEL_tabnot_add(row);
  erase_feedback();
  SEL_tabnot_repair();
}
