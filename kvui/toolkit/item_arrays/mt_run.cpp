// The entry points through which applications build and run toolkit
// dialogs, custom dialogs, the incremental debug build, dialog timing and
// the small dialog services of the toolkit.
#include <cstdio>
#include <iterator>
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/evt.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"
#include <kvui/macro.h>
#include <kvui/uicom.h>
#include "kvui/base/session_state.h"

namespace kvui::mt {

namespace {

constexpr const char *MSG_NO_EXTENDED_ATTRIBUTES =
    "You are not permitted to put extended attributes\n\ton item %d type %s when using this "
    "dialog type";
constexpr const char *MSG_BAD_LIST_TYPE = "Invalid type (%d) supplied to mtListBox";
// The status line during an incremental build: the first number is how many items this round
// builds, the second the total, so a seven-item dialog may show "Building 6 items of 7".
constexpr const char *MSG_BUILDING_ITEMS = "Building %d items of %d";
constexpr const char *MSG_TIMING_APPLICATION = "Application Initialization (%d gwifs, %d descs)\n";
constexpr const char *MSG_TIMING_CREATED = "Created %s dialog (%d descs, %d gwifs (%d descs))\n";
constexpr const char *UNKNOWN_TITLE = "???";

// ---- Dialog timing -----------------------------------------------------------------
struct timing_s {
  int gwifs = 0;
  // Summed over every count_timing_descriptors call made for an input field, until the next reset.
  int gwif_descriptors = 0;
  // Replaced, not summed, by each call for the dialog itself, so the last count reported wins.
  int dialog_descriptors = 0;
  std::string title;
  // True from start_dialog_timing until the created line is written; a second start while it is
  // set schedules nothing new, because the pending callbacks will write the line.
  bool scheduled = false;
};
// The one timing record shared by the starting, counting and writing functions;
// MT__reset_items_for_tests clears it.
timing_s &timing() {
  static timing_s t;
  return t;
}

// Writes the created line at most once per schedule: the record is reset afterwards, which clears
// scheduled, so whichever of the workproc and the first-event callback runs second finds nothing
// to write.
void write_created_line() {
  timing_s &t = timing();
  if (!t.scheduled)
    return;
  ERROR_lprintf(MSG_TIMING_CREATED, t.title.c_str(), t.dialog_descriptors, t.gwifs,
                t.gwif_descriptors);
  UICOM_reset_dialog_timer();
  t = timing_s{};
}

// The workproc runs when the event loop is idle and, by returning true, is removed after that one
// run.
bool created_workproc(void *) {
  write_created_line();
  return true; // done: the procedure is removed
}

bool created_first_event(void *) {
  write_created_line();
  // The callback takes itself off the event list, so it writes at most once.
  EVT_remove_if_event_cb(created_first_event);
  return true;
}

void start_dialog_timing(const char *title) {
  timing_s &t = timing();
  ERROR_lprintf(MSG_TIMING_APPLICATION, t.gwifs, t.gwif_descriptors);
  const bool already = t.scheduled;
  t = timing_s{};
  t.title = title ? title : UNKNOWN_TITLE;
  t.scheduled = true;
  if (already)
    return;
  EVT_add_workproc(created_workproc, nullptr);
  // During macro playback a first-event callback is added as well; whichever of it and the
  // workproc runs first writes the line.
  if (MACRO_isPlayback()) {
    EVT_attribute_t attr;
    EVT_init_attributes(created_first_event, nullptr, EVT_PRIOR_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
  }
}

// ---- Incremental build -------------------------------------------------------------
// The end item that closes the block begun by item `begin`; `count` when the
// block is not closed.
int matching_end(const MT_item_s *items, int count, int begin) {
  // Item begin opens a block only for these five types; nesting is counted only for that same
  // begin type and its own end type.
  const int type = items[begin].type;
  int end_type;
  switch (type) {
  case MT_BEGIN_SCROLLED_WINDOW: end_type = MT_END_SCROLLED_WINDOW; break;
  case MT_BEGIN_PROPERTY_PAGE: end_type = MT_END_PROPERTY_PAGE; break;
  case MT_BEGIN_ROW_COLUMN: end_type = MT_END_ROW_COLUMN; break;
  case MT_BEGIN_TAB_CONTROL: end_type = MT_END_TAB_CONTROL; break;
  case MT_BEGIN_GROUP: end_type = MT_END_GROUP; break;
  // Not a block: the next round just takes this one item more.
  default: return begin + 1;
  }
  int depth = 0;
  // Depth counts from begin itself, so for BEGIN_GROUP, X, BEGIN_GROUP, Y, END_GROUP, END_GROUP, Z
  // with begin 0 the depth goes 1, 2, 1, 0 and 6 is answered.
  for (int i = begin; i < count; ++i) {
    if (items[i].type == type)
      ++depth;
    else if (items[i].type == end_type && --depth == 0)
      return i + 1;
  }
  // An unclosed block takes every remaining item.
  return count;
}

// Builds the same dialog again and again with more items each round, starting at start items, and
// answers the response of the last round; with no items no round runs and MT_CANCEL_RESPONSE is
// answered.
int build_incrementally(build_request_s request, int start) {
  // A local copy, so the caller's attributes keep their dialog id and caching; each round is built
  // with a null id and no caching.
  MT_attributes_s attributes = *request.attributes;
  attributes.dialog_id = DLG_NULL_DIALOG_ID;
  attributes.cached = false;
  request.attributes = &attributes;
  const int total = request.count;
  int response = MT_CANCEL_RESPONSE;
  int c = start < 1 ? 1 : start;
  if (c > total)
    c = total;
  for (; c >= 1 && c <= total; ++c) {
    // Item c - 1 is the one newly added; when it opens a block, the round grows to the block's end
    // so a block is never cut. With the seven items above and start 1: the rounds build 6, then 7
    // items, and c = 8 stops the loop.
    c = matching_end(request.items, total, c - 1);
    char text[64];
    std::snprintf(text, sizeof text, MSG_BUILDING_ITEMS, c, total);
    show_status(text);
    request.count = c;
    response = build_dialog(request, nullptr);
  }
  return response;
}

// Fills only the fields shared by every entry point; prepare, prepare_data and
// strip_element_attributes keep their defaults unless the caller sets them.
build_request_s request_for(KVUI_DIALOG_CLASS dialog_class, const char *cue, const char *title,
                            int count, MT_item_s *items, MT_attributes_s *attributes,
                            const void *marker) {
  build_request_s r;
  r.dialog_class = dialog_class;
  r.cue = cue;
  r.title = title;
  r.count = count;
  r.items = items;
  r.attributes = attributes;
  r.stack_marker = marker;
  return r;
}

} // namespace

// Changes the caller's items in place; null items or a count of zero or less do nothing, and each
// stripped item is noted with its index and type name, not refused.
void strip_element_attributes(MT_item_s *items, int count) {
  for (int i = 0; items != nullptr && i < count; ++i) {
    if (items[i].attribs == nullptr)
      continue;
    note_checking(MSG_NO_EXTENDED_ATTRIBUTES, i, MT_ask_type_name(items[i].type));
    items[i].attribs = nullptr;
  }
}

void count_timing_descriptors(bool input_field, int descriptors) {
  // Input-field counts add up across calls, while a dialog's count replaces the previous one.
  if (input_field)
    timing().gwif_descriptors += descriptors;
  else
    timing().dialog_descriptors = descriptors;
}

// ---- Debugging ------------------------------------------------------------------------
debug_s &debug() {
  // The debug switches shared by MT_set_item_debug, MT_set_loop_debug and mtDialogExtended, which
  // reads and clears the loop switch.
  static debug_s d;
  return d;
}

void dump_item(const MT_item_s *item) {
  if (item == nullptr)
    return;
  ERROR_trace("    type: %d (%s)\n", item->type, MT_ask_type_name(item->type));
  ERROR_trace("    data: %p label: %s pixmap: %s\n", item->data,
              item->label ? item->label : "(null)", item->pixmap ? item->pixmap : "(null)");
  ERROR_trace("    options: %p attribs: %p\n", item->options, static_cast<void *>(item->attribs));
  ERROR_trace("    proc1: %p data1: %p proc2: %p data2: %p\n",
              reinterpret_cast<void *>(item->proc1), item->data1,
              reinterpret_cast<void *>(item->proc2), item->data2);
  ERROR_trace("    is_hot: %d size: %d steps: %p num_steps: %d steps_data: %p\n", item->is_hot,
              item->size, static_cast<void *>(item->steps), item->num_steps, item->steps_data);
}

void dump_element_attributes(const MT_element_attributes_s *a) {
  if (a == nullptr)
    return;
  ERROR_trace("    form mask: 0x%x items: %d %d %d %d offsets: %d %d %d %d\n", a->form_mask,
              a->top_item, a->left_item, a->right_item, a->bottom_item, a->top_offset,
              a->left_offset, a->right_offset, a->bottom_offset);
  ERROR_trace("    callbacks: %p span: %d max length: %d init check: %d\n",
              static_cast<void *>(a->callbacks), a->span, a->max_string_length, a->init_check);
  ERROR_trace("    visible: %d sensitive: %d default attachments: %d allocated: %d\n",
              a->visibility, a->sensitivity, a->default_attachments, a->allocated);
}

} // namespace kvui::mt

using namespace kvui::mt;

// =============================================================================
// Building and running
// =============================================================================
int mtDialog(const char *cue, const char *title, int count, MT_item_s *items) {
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DLG_NULL_DIALOG_ID);
  // The frame of this entry point becomes the stack marker that the builder compares item data
  // against.
  build_request_s r = request_for(KVUI_DIALOG_CLASS_TOOLKIT, cue, title, count, items,
                                  &attributes, __builtin_frame_address(0));
  r.strip_element_attributes = true;
  return build_dialog(r, nullptr);
}

int mtDialogTop(const char *cue, const char *title, int count, MT_item_s *items,
                bool has_nav_buttons) {
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DLG_NULL_DIALOG_ID);
  // The top dialog is also marked safe; the navigation buttons follow the caller.
  attributes.atTop = true;
  attributes.safe = true;
  attributes.has_nav_buttons = has_nav_buttons;
  build_request_s r = request_for(KVUI_DIALOG_CLASS_TOOLKIT, cue, title, count, items,
                                  &attributes, __builtin_frame_address(0));
  r.strip_element_attributes = true;
  return build_dialog(r, nullptr);
}

int mtListBox(const char *cue, const char *title, int list_type, const char *label,
              const MT_LIST_PROCS *procs, void *list_data) {
  // list_type indexes this table: 0 single selection, 1 multiple selection, 2 selection box; any
  // other value is reported and refused.
  static constexpr MT_TYPE LIST_TYPES[] = {MT_LIST_SINGLE_SELECT, MT_LIST_MULTIPLE_SELECT,
                                           MT_LIST_SELECTION_BOX};
  if (list_type < 0 || list_type >= static_cast<int>(std::size(LIST_TYPES))) {
    kvui::report(std::source_location::current(), MSG_BAD_LIST_TYPE, list_type);
    return MT_REFUSED_RESPONSE;
  }
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = LIST_TYPES[list_type];
  item.data = list_data;
  item.label = label;
  if (procs != nullptr)
    MT_add_list_procs(&item, procs->load_proc, procs->load_data, procs->post_ok_proc,
                      procs->post_ok_data);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DLG_NULL_DIALOG_ID);
  // The dialog has this single list item; procs, when given, are attached to it first.
  return build_dialog(request_for(KVUI_DIALOG_CLASS_TOOLKIT, cue, title, 1, &item, &attributes,
                                  __builtin_frame_address(0)),
                      nullptr);
}

int mtDialogExtended(const char *cue, const char *title, int count, MT_item_s *items,
                     MT_attributes_s *attributes) {
  MT_attributes_s defaults;
  if (attributes == nullptr) {
    MT_init_attributes(&defaults, DLG_NULL_DIALOG_ID);
    attributes = &defaults;
  }
  // The dialog class follows can_launch_dialog; null attributes get defaults, which decide the
  // class the same way.
  const KVUI_DIALOG_CLASS dialog_class =
      attributes->can_launch_dialog ? KVUI_DIALOG_CLASS_LAUNCHING : KVUI_DIALOG_CLASS_TOOLKIT;
  const build_request_s r = request_for(dialog_class, cue, title, count, items, attributes,
                                        __builtin_frame_address(0));
  if (UICOM_is_dialog_timing_on())
    start_dialog_timing(title);
  debug_s &d = debug();
  // The loop switch holds for one call only: it is cleared before the incremental build, so the
  // next call builds normally.
  if (d.loop) {
    d.loop = false;
    return build_incrementally(r, d.loop_start);
  }
  return build_dialog(r, nullptr);
}

int MT_create_formwright_dialog(const char *cue, const char *title, int count, MT_item_s *items,
                                MT_attributes_s *attributes, MT_formwright_prepare_fn_t prepare,
                                void *client_data) {
  // Works on a copy, so forcing can_launch_dialog off leaves the caller's attributes unchanged.
  MT_attributes_s used;
  if (attributes == nullptr)
    MT_init_attributes(&used, DLG_NULL_DIALOG_ID);
  else
    used = *attributes;
  used.can_launch_dialog = false;
  build_request_s r = request_for(KVUI_DIALOG_CLASS_FORMWRIGHT, cue, title, count, items, &used,
                                  __builtin_frame_address(0));
  r.prepare = prepare;
  r.prepare_data = client_data;
  return build_dialog(r, nullptr);
}

int MT_create_custom_dialog(const char *cue, const char *title, int num_callbacks,
                            KVUI_cb_list_s *callback_list, KVUI_selection_s *selection,
                            MT_attributes_s *attributes) {
  // While macros record or play back, the user must agree to go on; otherwise the answer is cancel
  // and nothing is built.
  if (macro_recording_or_playback() && !confirm_custom_dialog())
    return MT_CANCEL_RESPONSE;
  MT_attributes_s a;
  if (attributes == nullptr)
    MT_init_attributes(&a, DLG_NULL_DIALOG_ID);
  else
    a = *attributes;
  // Module top is set before the dialog is allocated and unset after it has been created.
  if (a.atTop)
    set_module_top();
  KVUI_dialog_attributes_s *header_attributes = nullptr;
  const int dialog = DLG_allocate_dialog(DLG_NULL_DIALOG_ID, false, KVUI_DIALOG_CLASS_CUSTOM, cue,
                                         nullptr, 0, 0, false, &header_attributes);
  // DLG_allocate_dialog fills header_attributes; without a header or those attributes nothing is
  // created.
  if (DLG__ask_header(dialog) == nullptr || header_attributes == nullptr)
    return MT_REFUSED_RESPONSE;
  DLG_set_header_has_nav_buttons(dialog, a.has_nav_buttons);
  DLG_set_header_nav_btn_style(dialog, a.nav_button_style);
  if (callback_list != nullptr && num_callbacks > 0)
    DLG_add_dialog_cb_list(dialog, num_callbacks, callback_list);
  header_attributes->title = title;
  // Cancel is the answer unless the dialog's run writes another value; only the first slot is
  // answered.
  int response[DLG_RESPONSE_SIZE] = {MT_CANCEL_RESPONSE, 0};
  DLG_create_dialog(dialog, selection, response);
  if (a.atTop) {
    unset_module_top();
    // A top dialog that is not safe is unmanaged once its run has returned.
    if (!a.safe)
      DLG_unmanage_dialog(dialog, false);
  }
  return response[0];
}

// Writes OK into the response slot of the running event loop when it has one, and sets the loop's
// return value to 1.
int mtEndDialogCB(DLG_cb_data_s *, void *, void *) {
  int *response = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response != nullptr)
    *response = MT_OK_RESPONSE;
  EVT_loop_set_return_value(1);
  return 1;
}

void MT_dispatch_panic_cbs(int value, int flag) { DLG_dispatch_panic_cbs(value, flag); }

void MT_control_menu(DLG_cb_data_s *dialog_data) {
  if (dialog_data == nullptr || dialog_data->type != DLG_DIALOG_DATA)
    return;
  DLG_update_sens_and_vis_cb(dialog_data, dialog_data->index);
}

void MT_set_menubar_panic(DLG_panic_cb_t callback, void *data) {
  DLG_set_menubar_panic(callback, data);
}

// Both outputs are optional; when no menubar panic is stored, false is answered and they are left
// as they were.
bool MT_ask_menubar_panic(DLG_panic_cb_t *callback, void **data) {
  DLG_panic_cb_t stored = nullptr;
  void *stored_data = nullptr;
  if (!DLG_ask_menubar_panic(&stored, &stored_data))
    return false;
  if (callback)
    *callback = stored;
  if (data)
    *data = stored_data;
  return true;
}

void MT_set_item_debug(bool trace, bool dump_items, bool dump_attributes) {
  debug_s &d = debug();
  d.trace = trace;
  d.dump_items = dump_items;
  d.dump_attributes = dump_attributes;
}

// start is the item count of the first incremental round; it is clamped to 1 .. the dialog's count
// when the build runs.
void MT_set_loop_debug(bool on, int start) {
  debug().loop = on;
  debug().loop_start = start;
}

// Restores every shared state of this file, the static callback position and the remembered dialog
// backgrounds; the registration below calls it as the session reset.
void MT__reset_items_for_tests() {
  debug() = debug_s{};
  timing() = timing_s{};
  reset_static_callback_position();
  forget_dialog_backgrounds();
}

namespace {
const kvui::session_registration session_registration{"item-array dialogs", MT__reset_items_for_tests};
} // namespace
