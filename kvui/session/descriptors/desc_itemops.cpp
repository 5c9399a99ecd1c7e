// Run-time item operations forwarded to the windowing layer ("DESCUtil").
// Around the forwarding they check the item's type (a report in checking
// runs), keep the descriptor's own copy of a setting, and tell the item's
// layout control when its size may change.
#include <limits>

#include "basesvc/errors/error.h"
#include <kvui/dlg.h>
#include "kvui/base/guards.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/desc_ops_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/macro.h>
#include <kvui/tile.h>

using namespace kvui::desc_ops;

namespace {

// The layout control is told before and after a change of the item's size.
auto size_scope(KVUI_descriptor_s *desc) {
  // Runs before the change. The returned guard calls DESC_size_changed when it is destroyed, so
  // callers bind it to a local and the layout control hears of the change after the layer call
  // returns, however the function is left.
  DESC_size_changing(desc);
  return kvui::on_exit([desc] { DESC_size_changed(desc); });
}

auto item_size_scope(DLG_cb_data_s *cb_data, int item) {
  // The same pair keyed by callback data and item number, for calls that reach an item through its
  // dialog instead of its descriptor.
  DESC_dialog_item_size_changing(cb_data, item);
  return kvui::on_exit([cb_data, item] { DESC_dialog_item_size_changed(cb_data, item); });
}

bool is_spin_item(const KVUI_descriptor_s *desc) {
  // Integer and real items are the ones whose options hold the spin record.
  return desc != nullptr && (desc->type == KVUI_INTEGER || desc->type == KVUI_REAL);
}

bool check_spin_item(const KVUI_descriptor_s *desc) {
  // ERROR_check reports a failed test and answers false. The spin calls below use it only for the
  // report and still forward to the layer.
  return ERROR_check(is_spin_item(desc),
                     "descriptor->type == KVUI_INTEGER || descriptor->type == KVUI_REAL");
}

bool check_option_item(const KVUI_descriptor_s *desc) {
  // The option menu calls also use this only for the report; the change goes ahead whatever it
  // answers.
  return ERROR_check(desc != nullptr &&
                         (desc->type == KVUI_OPTION_MENU || desc->type == KVUI_OPTION_TOGGLE),
                     "descriptor->type == KVUI_OPTION_MENU || descriptor->type == "
                     "KVUI_OPTION_TOGGLE");
}

} // namespace

void DESC_do_first_traversal(KVUI_descriptor_s *descriptors, int num_descriptors) {
  if (!ERROR_check(descriptors != nullptr, "descriptors") ||
      !ERROR_check(num_descriptors > 0, "num_descriptors > 0"))
    return;
  // The dialog of the first descriptor stands for the whole array. A set outside any dialog, or a
  // dialog that asks for no initial focus, gets no first traversal.
  const int dialog = descriptors[0].dialog;
  if (dialog == DLG_NULL_DIALOG || !DLG_ask_initial_focus(dialog))
    return;
  // When the layer registered no function, the empty table gives a null pointer and the wrapper
  // does nothing; wrappers with an answer then give 0, false or null.
  if (auto fn = util().do_first_traversal)
    fn(descriptors, num_descriptors);
}

int DESC_ask_cursor_position(KVUI_descriptor_s *desc) {
  // check_widget only reports a descriptor whose widget is null, and the call is still forwarded;
  // a null descriptor is not reported.
  check_widget(desc);
  auto fn = util().ask_cursor_position;
  return fn ? fn(desc) : 0;
}

void DESC_insert_text(KVUI_descriptor_s *desc, const char *text, int position) {
  check_widget(desc);
  if (auto fn = util().insert_text)
    fn(desc, text, position);
}

void DESC_insert_text_iti(KVUI_descriptor_s *desc, TEXT_s *text, int position) {
  check_widget(desc);
  if (auto fn = util().insert_text_iti)
    fn(desc, text, position);
}

bool DESC_change_pixmap_within_item(KVUI_descriptor_s *desc, const char *pixmap, int option) {
  check_widget(desc);
  auto fn = util().change_pixmap_within_item;
  if (fn == nullptr)
    return false;
  // The guard is made only once the function exists, so a missing layer function sends no size
  // notices. DESC_change_label_within_item below makes the guard first and always sends them.
  const auto size = size_scope(desc);
  return fn(desc, pixmap, option);
}

void DESC_change_label_within_item(KVUI_descriptor_s *desc, const char *label, int option) {
  check_widget(desc);
  const auto size = size_scope(desc);
  if (auto fn = util().change_label_within_item)
    fn(desc, label, option);
}

void DESC_change_option_menu_options(KVUI_descriptor_s *desc, int count, char **labels,
                                     char **pixmaps) {
  check_option_item(desc);
  const auto size = size_scope(desc);
  if (auto fn = util().change_option_menu_options)
    fn(desc, count, labels, pixmaps);
}

void DESC_change_option_menu_labels(KVUI_descriptor_s *desc, char **labels) {
  check_option_item(desc);
  const auto size = size_scope(desc);
  if (auto fn = util().change_option_menu_labels)
    fn(desc, labels);
}

void DESC_set_scale_precision(KVUI_descriptor_s *desc, int decimals) {
  if (!ERROR_check(desc != nullptr && desc->type == KVUI_SCALE,
                   "descriptor->type == KVUI_SCALE") ||
      desc->type != KVUI_SCALE || !desc->options.scale.is_real) {
    // Reached both when the check fails and when the scale is not real, because only real scales
    // take a precision.
    kvui::note_checking("%s", MSG_REAL_SCALES_ONLY);
    return;
  }
  if (auto fn = util().set_scale_precision)
    fn(desc, decimals);
}

void DESC_set_scale_value_limits(KVUI_descriptor_s *desc, double value, double minimum,
                                 double maximum) {
  // The descriptor is not checked here; it goes to the layer as given.
  if (auto fn = util().set_scale_value_limits)
    fn(desc, value, minimum, maximum);
}

void DESC_set_scale_limits(KVUI_descriptor_s *desc, double minimum, double maximum) {
  // The smallest normal double stands for "leave the value as it is".
  DESC_set_scale_value_limits(desc, std::numeric_limits<double>::min(), minimum, maximum);
}

void DESC_set_scale_labels(KVUI_descriptor_s *desc, const char *min_label,
                           const char *max_label) {
  const auto size = size_scope(desc);
  if (auto fn = util().set_scale_labels)
    fn(desc, min_label, max_label);
}

void DESC_set_scale_page_increment(KVUI_descriptor_s *desc, double increment) {
  if (auto fn = util().set_scale_page_increment)
    fn(desc, increment);
}

void DESC_set_button_layout_labels(KVUI_descriptor_s *desc, int count, char **labels, int value) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return;
  // A wrong type is only reported; the labels are still forwarded.
  ERROR_check(desc->type == KVUI_BUTTON_LAYOUT, "desc->type == KVUI_BUTTON_LAYOUT");
  // The dialog must not resize itself while the labels change.
  const TILE_dialog_index_t tile_dialog =
      desc->dialog >= 0 ? DLG__ask_tile_dialog(desc->dialog) : TILE_NULL_DIALOG_INDEX;
  const bool resizes = TILE_ask_dialog_resize_policy(tile_dialog);
  TILE_set_dialog_resize_policy(tile_dialog, false);
  const kvui::on_exit restore_policy(
      [tile_dialog, resizes] { TILE_set_dialog_resize_policy(tile_dialog, resizes); });
  // Locals are destroyed in reverse order: `size` goes first, so DESC_size_changed runs while
  // resizing is still off, and only then is the saved policy restored.
  const auto size = size_scope(desc);
  if (auto fn = util().set_button_layout_labels)
    fn(desc, count, labels, value);
}

void DESC_traverse_scroll_win_item(KVUI_descriptor_s *desc) {
  // Only items inside a scroll window are traversed, and this test comes before the table lookup.
  if (!DESC_is_item_in_scroll_window(desc))
    return;
  if (auto fn = util().traverse_scroll_win_item)
    fn(desc);
}

void DESC_unset_last_choice() {
  if (auto fn = util().unset_last_choice)
    fn();
}

void DESC_reset_last_saved_choice() {
  if (auto fn = util().reset_last_saved_choice)
    fn();
}

void DESC_reset_last_choice() {
  if (auto fn = util().reset_last_choice)
    fn();
}

void DESC_change_pixmap(KVUI_descriptor_s *desc, const char *pixmap) {
  const auto size = size_scope(desc);
  if (auto fn = util().change_pixmap)
    fn(desc, pixmap);
}

bool DESC_change_option_menu_sens(DLG_cb_data_s *cb_data, int item, int option, bool sensitive) {
  // The option's sensitivity is reached through the dialog's callback data and item number, not
  // through a descriptor.
  auto fn = util().change_option_menu_sens;
  return fn != nullptr && fn(cb_data, item, option, sensitive);
}

bool DESC_change_option_menu_vis(KVUI_descriptor_s *desc, int option, bool visible) {
  auto fn = util().change_option_menu_vis;
  return fn != nullptr && fn(desc, option, visible);
}

bool DESC_change_sens_within_item(DLG_cb_data_s *cb_data, int item, int part, bool sensitive,
                                  bool *out) {
  auto fn = util().change_sens_within_item;
  // `out` is handed to the layer as given; the answer is false both without a layer function and
  // when the layer answers false.
  return fn != nullptr && fn(cb_data, item, part, sensitive, out);
}

bool DESC_ask_sens_within_item(DLG_cb_data_s *cb_data, int item, int part) {
  auto fn = util().ask_sens_within_item;
  return fn != nullptr && fn(cb_data, item, part);
}

bool DESC_change_vis_within_item(DLG_cb_data_s *cb_data, int item, int part, bool visible) {
  auto fn = util().change_vis_within_item;
  if (fn == nullptr)
    return false;
  // A visibility change may change the item's size, so both notices go out around the layer call.
  const auto size = item_size_scope(cb_data, item);
  return fn(cb_data, item, part, visible);
}

bool DESC_change_vis_of_components(DLG_cb_data_s *cb_data, int item, int first, int second,
                                   bool visible) {
  auto fn = util().change_vis_of_components;
  if (fn == nullptr)
    return false;
  const auto size = item_size_scope(cb_data, item);
  return fn(cb_data, item, first, second, visible);
}

void DESC_set_focus(KVUI_descriptor_s *desc, bool flag) {
  if (auto fn = util().set_focus)
    fn(desc, flag);
}

void DESC_set_cursor_position(KVUI_descriptor_s *desc, int position) {
  if (auto fn = util().set_cursor_position)
    fn(desc, position);
}

bool DESC_ask_sens(KVUI_descriptor_s *desc) {
  auto fn = util().ask_sens;
  return fn != nullptr && fn(desc);
}

void DESC_highlight_item(KVUI_descriptor_s *desc, int option, bool flag) {
  if (auto fn = util().highlight_item)
    fn(desc, option, flag);
}

void DESC_ask_multi_line_text(KVUI_descriptor_s *desc, UICOM_multi_line_text_t *multi_line_text) {
  if (!ERROR_check(desc != nullptr, "descriptor") ||
      !ERROR_check(multi_line_text != nullptr, "multi_line_text"))
    return;
  if (auto fn = util().ask_multi_line_text)
    fn(desc, multi_line_text, DESC_ask_iti(desc));
  // Unlike the layer call, the macro record always runs, even without a layer function, and then
  // it records the text record as the caller filled it.
  MACRO_record_ask_value_multi_line_text(desc->dialog, desc, multi_line_text);
}

void DESC_set_multi_line_text(KVUI_descriptor_s *desc, UICOM_multi_line_text_t *multi_line_text,
                              bool flag) {
  if (!ERROR_check(desc != nullptr, "descriptor") ||
      !ERROR_check(multi_line_text != nullptr, "multi_line_text"))
    return;
  if (auto fn = util().set_multi_line_text)
    fn(desc, multi_line_text, flag, DESC_ask_iti(desc));
}

bool DESC_set_current_choice(KVUI_descriptor_s *desc, int choice) {
  check_widget(desc);
  auto fn = util().set_current_choice;
  // Without a layer function, or when the layer refuses, the choice is noted as having no item and
  // false is returned.
  const bool done = fn != nullptr && fn(desc, choice);
  if (!done)
    ERROR_note(MSG_NO_CHOICE_ITEM, choice);
  return done;
}

void DESC_text_cut(KVUI_descriptor_s *desc) {
  check_widget(desc);
  if (auto fn = util().text_cut)
    fn(desc);
}

void DESC_text_copy(KVUI_descriptor_s *desc) {
  check_widget(desc);
  if (auto fn = util().text_copy)
    fn(desc);
}

void DESC_text_paste(KVUI_descriptor_s *desc) {
  check_widget(desc);
  if (auto fn = util().text_paste)
    fn(desc);
}

char *DESC_text_ask_selection(KVUI_descriptor_s *desc) {
  check_widget(desc);
  auto fn = util().text_ask_selection;
  return fn ? fn(desc) : nullptr;
}

void DESC_text_set_selection(KVUI_descriptor_s *desc, int start, int end) {
  check_widget(desc);
  if (auto fn = util().text_set_selection)
    fn(desc, start, end);
}

void DESC_text_set_editable(KVUI_descriptor_s *desc, bool flag) {
  check_widget(desc);
  if (auto fn = util().text_set_editable)
    fn(desc, flag);
}

void DESC_text_show_cursor(KVUI_descriptor_s *desc) {
  check_widget(desc);
  if (auto fn = util().text_show_cursor)
    fn(desc);
}

void DESC_ring_bell() {
  if (auto fn = util().ring_bell)
    fn();
}

void DESC_set_opt_num_columns(KVUI_descriptor_s *desc, int columns) {
  check_widget(desc);
  // A new column count can change the item's size.
  const auto size = size_scope(desc);
  if (auto fn = util().set_opt_num_columns)
    fn(desc, columns);
}

void DESC_change_combo_list(KVUI_descriptor_s *desc, char **labels, int count) {
  // Only reported; the list is forwarded for any type.
  ERROR_check(desc != nullptr && desc->type == KVUI_COMBO_BOX,
              "descriptor->type == KVUI_COMBO_BOX");
  const auto size = size_scope(desc);
  if (auto fn = util().change_combo_list)
    fn(desc, labels, count);
}

void DESC_set_do_validation(bool flag1, bool flag2) {
  if (auto fn = util().set_do_validation)
    fn(flag1, flag2);
}

void DESC_format_int(KVUI_descriptor_s *desc, int value) {
  if (auto fn = util().format_int)
    fn(desc, value);
}

void DESC_format_real(KVUI_descriptor_s *desc, double value) {
  if (auto fn = util().format_real)
    fn(desc, value);
}

bool DESC_text_ask_selection_pos(KVUI_descriptor_s *desc, int *start, int *end) {
  check_widget(desc);
  auto fn = util().text_ask_selection_pos;
  // False also covers a missing layer function, and then start and end keep what the caller put
  // there.
  return fn != nullptr && fn(desc, start, end);
}

TEXT_s *DESC_text_ask_selection_iti(KVUI_descriptor_s *desc) {
  check_widget(desc);
  auto fn = util().text_ask_selection_iti;
  return fn ? fn(desc) : nullptr;
}

void DESC_set_text_insert_pos(KVUI_descriptor_s *desc, int position) {
  check_widget(desc);
  if (auto fn = util().set_text_insert_pos)
    fn(desc, position);
}

void DESC_change_base_width(KVUI_descriptor_s *desc, int width) {
  check_widget(desc);
  if (auto fn = util().change_base_width)
    fn(desc, width);
}

void DESC_change_base_height(KVUI_descriptor_s *desc, int height) {
  check_widget(desc);
  if (auto fn = util().change_base_height)
    fn(desc, height);
}

int DESC_ask_selected_colors(KVUI_descriptor_s *desc, int **colours) {
  check_widget(desc);
  auto fn = util().ask_selected_colors;
  // Zero colours without a layer function. The macro record gets the addresses of count and
  // colours, and count is read after that call to form the answer.
  int count = fn ? fn(desc, colours) : 0;
  // A null descriptor is not recorded, since the dialog is read from it.
  if (desc != nullptr)
    MACRO_record_ask_value_colors(desc->dialog, desc, &count, colours);
  return count;
}

void DESC_set_selected_colors(KVUI_descriptor_s *desc, int *colours, int count) {
  check_widget(desc);
  if (auto fn = util().set_selected_colors)
    fn(desc, colours, count);
}

void DESC_show_value_has_changed(KVUI_descriptor_s *desc, bool flag) {
  if (!ERROR_check(desc != nullptr, "descriptor"))
    return;
  if (auto fn = util().show_value_has_changed)
    fn(desc, flag);
}

void DESC_set_focus_to_graphics(KVUI_descriptor_s *desc) {
  if (auto fn = util().set_focus_to_graphics)
    fn(desc);
}

void DESC_set_locked_style(KVUI_descriptor_s *desc, bool flag) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return;
  if (auto fn = util().set_locked_style)
    fn(desc, flag);
}

bool DESC_set_spin_vis(KVUI_descriptor_s *desc, bool flag) {
  check_spin_item(desc);
  auto fn = util().set_spin_vis;
  if (fn == nullptr)
    return false;
  // As with the pixmap change, the size guard exists only once the layer function does.
  const auto size = size_scope(desc);
  return fn(desc, flag);
}

bool DESC_ask_spin_vis(KVUI_descriptor_s *desc) {
  check_spin_item(desc);
  auto fn = util().ask_spin_vis;
  return fn != nullptr && fn(desc);
}

// The spin settings are kept in the descriptor first; they are written only
// into a descriptor whose options hold spin settings.
void DESC_set_spin_range(KVUI_descriptor_s *desc, double minimum, double maximum) {
  check_spin_item(desc);
  // A minimum above the maximum is reported, yet still stored and forwarded.
  ERROR_check(minimum <= maximum, "min <= max");
  if (is_spin_item(desc)) {
    desc->options.spin.minimum = minimum;
    desc->options.spin.maximum = maximum;
  }
  if (auto fn = util().set_spin_range)
    fn(desc, minimum, maximum);
}

void DESC_set_spin_increment(KVUI_descriptor_s *desc, double increment) {
  check_spin_item(desc);
  // A non-positive increment is reported as well, but still stored and forwarded.
  ERROR_check(increment > 0, "increment > 0");
  if (is_spin_item(desc))
    desc->options.spin.increment = increment;
  if (auto fn = util().set_spin_increment)
    fn(desc, increment);
}

void DESC_set_spin_precision(KVUI_descriptor_s *desc, int num_decimals) {
  ERROR_check(desc != nullptr && desc->type == KVUI_REAL, "descriptor->type == KVUI_REAL");
  ERROR_check(num_decimals > 0, "num_decimals > 0");
  // Decimals are stored only for real items; an integer item's record is left untouched.
  if (desc != nullptr && desc->type == KVUI_REAL)
    desc->options.spin.decimals = num_decimals;
  if (auto fn = util().set_spin_precision)
    fn(desc, num_decimals);
}

bool DESC_set_spin_wrap(KVUI_descriptor_s *desc, bool flag) {
  check_spin_item(desc);
  // Stored as 0 or 1, which DESC_ask_spin_wrap tests against zero.
  if (is_spin_item(desc))
    desc->options.spin.wrap = flag ? 1 : 0;
  auto fn = util().set_spin_wrap;
  return fn != nullptr && fn(desc, flag);
}

bool DESC_ask_spin_wrap(const KVUI_descriptor_s *desc) {
  check_spin_item(desc);
  // Answered from the descriptor's copy, not from the layer: false for a null or non-spin item.
  return is_spin_item(desc) && desc->options.spin.wrap != 0;
}

void *DESC_ask_graphics_item_handle(KVUI_descriptor_s *desc) {
  // Only reported; the layer is still asked for the handle whatever the type.
  ERROR_check(desc != nullptr && (desc->type == KVUI_GRAPHICS_WINDOW ||
                                  desc->type == KVUI_DRAWING_AREA || desc->type == KVUI_PULL_DOWN),
              "descriptor->type == KVUI_GRAPHICS_WINDOW || descriptor->type == "
              "KVUI_DRAWING_AREA || descriptor->type == KVUI_PULL_DOWN");
  auto fn = util().ask_graphics_item_handle;
  return fn ? fn(desc) : nullptr;
}

void DESC_reconfig_composite_item(KVUI_descriptor_s *desc) {
  if (auto fn = util().reconfig_composite_item)
    fn(desc);
}

void DESC_reconstruct_dialog(KVUI_descriptor_s *desc, int value) {
  if (auto fn = util().reconstruct_dialog)
    fn(desc, value);
}

void DESC_disconnect_graphics_item(KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "descriptor"))
    return;
  ERROR_check(desc->type == KVUI_GRAPHICS_WINDOW, "descriptor->type == KVUI_GRAPHICS_WINDOW");
  // A wrong type is only reported. Order: first the device's selection client, then the layer's
  // disconnection, then the display device; the device then goes back to -1, the value
  // DESC_init_descriptor gives it.
  clean_selection_client(desc->device);
  if (auto fn = util().disconnect_graphics_item)
    fn(desc);
  disconnect_display_device(desc->device);
  desc->device = -1;
}

void DESC_show_autocomplete_options(KVUI_descriptor_s *desc, int count, TEXT_s **options) {
  if (auto fn = util().show_autocomplete_options)
    fn(desc, count, options);
}

void DESC_ask_primary_position(KVUI_descriptor_s *desc, int *x, int *y, bool flag1, bool flag2) {
  if (auto fn = util().ask_primary_position)
    fn(desc, x, y, flag1, flag2);
}

void DESC_set_text_read_only(KVUI_descriptor_s *desc, bool flag) {
  if (auto fn = util().set_text_read_only)
    fn(desc, flag);
}

void DESC_free_native_parms(KVUI_descriptor_s *desc) {
  if (auto fn = util().free_native_parms)
    fn(desc);
}

int DESC_action_list_view_op(KVUI_descriptor_s *desc, int operation) {
  ERROR_check(desc != nullptr && desc->type == KVUI_ACTIONLISTVIEW,
              "desc->type == KVUI_ACTIONLISTVIEW");
  auto fn = util().action_list_view_op;
  // Zero when the layer has no function.
  return fn ? fn(desc, operation) : 0;
}
