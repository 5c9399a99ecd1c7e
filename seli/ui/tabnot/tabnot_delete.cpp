// Deleting table elements the way the tables want it: a cell is cleared,
// a row or column goes with its section when it is the last one, and a
// section takes its table, except the part's default parts list.
#include "tabnot_internal.h"

#include "kvui/base/release.h"

bool SEL_tabnot_delete_table_elements(tag_t object) {
  if (GRIDS_is_of_class(object, TABNOT_cell_c)) {
    if (kvui::earlier_release || !TABNOT_is_a_private_ss(object))
      TABNOT_clear_cell(object);
    tag_t row = NULL_TAG, col = NULL_TAG;
    TABNOT_ask_cell_row_col(object, &row, &col);
    const tag_t section = TABNOT_ask_section_of(object);
    TABNOT_take_off_delete_log(row);
    TABNOT_take_off_delete_log(section);
    TABNOT_unlog(row);
    TABNOT_log_for_update(object);
    TABNOT_log_for_update(section);
    return true;
  }
  if (GRIDS_is_of_class(object, TABNOT_row_c) || GRIDS_is_of_class(object, TABNOT_col_c)) {
    if (GRIDS_is_of_class(object, PLIST_row_c))
      return PLIST_remove_row(object);
    const tag_t section = TABNOT_ask_section_of(object);
    const bool result = TABNOT_array_takes_section(object);
    TABNOT_take_off_delete_log(section);
    TABNOT_unlog(section);
    TABNOT_log_for_edit_operation(section);
    return result;
  }
  if (GRIDS_ask_class(object) == TABNOT_section_c) {
    const tag_t table = TABNOT_ask_table_of_section(object);
    const bool default_list = !kvui::earlier_release && GRIDS_is_of_class(table, PLIST_c) && table == PLIST_ask_default_plist() &&
                              !PLIST_should_ignore_layer0_plist();
    if (default_list)
      TABNOT_log(table, TABNOT_LOG_KEEP_TABLE);
    else
      TABNOT_log_for_delete(table);
    TABNOT_take_off_delete_log(object);
    return true;
  }
  return false;
}
