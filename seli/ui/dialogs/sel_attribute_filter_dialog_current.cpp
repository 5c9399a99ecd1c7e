// The persistent "Attribute Filter" dialog of the selection toolbar's
// user-attribute toggle: it adds entries to the attribute filter of the
// persistent context at the current trunk, which is in force from the first
// entry on, and the toolbar switches its fields on and off.
#include <array>

#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/dialogs/sel_attribute_filter_internal.h"
#include "seli/ui/dialogs/sel_dialogs_internal.h"
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>

namespace {

using namespace sel::dialogs;

// The main-bar toggle this dialog belongs to; it is switched off when the dialog fails to open and
// whenever it is closed.
constexpr int ATTRIBUTE_TOGGLE = 2132;
constexpr const char *RESET_BITMAP = "reset.bmp";
// Item layout: fields 0 to 9, Reset at ATTR_RESET (10), then Apply, OK and the post-constructor
// from TAIL (11 to 13) and Cancel at CANCEL (14), so ITEM_COUNT is 15.
constexpr int TAIL = ATTR_RESET + 1;
constexpr int CANCEL = TAIL + ATTR_TAIL_COUNT;
constexpr int ITEM_COUNT = CANCEL + 1;
// The filter-changed bit of the attribute filter.
constexpr std::uint32_t ATTRIBUTE_FILTER_CHANGED = 0x10;

// Session-wide state of the one persistent dialog: handle is non-null only while it is up, and the
// item array and type options handed to the toolkit live here rather than on the stack.
struct state_s {
  void *handle = nullptr;
  std::array<MT_item_s, ITEM_COUNT> items{};
  MT_options_s types{};
  attribute_run_s run;
  bool enabled = true;
};
state_s s;
// At session reset the handle, run and enabled flag go back to their starting values and the
// shared dialog pointer is cleared; no dialog is deleted here.
const kvui::session_registration reg{"attribute filter persistent dialog", [] {
                                       s.handle = nullptr;
                                       s.run = attribute_run_s{};
                                       s.enabled = true;
                                       set_persistent_attribute_dialog(nullptr);
                                     }};

DLG_cb_data_s *dialog() { return persistent_attribute_dialog(); }

KVUI_selection_s *persistent_context() { return SEL_ask_context_at_current_trunk(true); }

// The persistent context's record, made empty on first use.
SEL_attribute_s *record() {
  KVUI_selection_s *context = persistent_context();
  if (context == nullptr)
    return nullptr;
  if (context->full_filter.attributes == nullptr)
    context->full_filter.attributes = SEL__create_attr_search();
  return context->full_filter.attributes;
}

// Reads the bit on the current selection context, which may not be the persistent context that
// entry_added and on_reset set it on.
bool filter_in_force() {
  const KVUI_selection_s *context = SEL_ask_current_selection_context();
  return context != nullptr && (SEL_ask_reset_bits(context) & ATTRIBUTE_FILTER_CHANGED) != 0;
}

// Run after each added entry: marks the filter as changed and lets the user reset it.
void entry_added() {
  if (KVUI_selection_s *context = persistent_context())
    SEL_set_reset_button(context, ATTRIBUTE_FILTER_CHANGED, true);
  if (DLG_cb_data_s *d = dialog())
    mtChangeItemSensitivity(d, ATTR_RESET, 1);
}

// Empties the record's lists but keeps the record, clears the changed bit and puts the type back
// to integer, showing only the integer fields under the sensitivity last stored in s.enabled.
int on_reset(DLG_cb_data_s *d, void *, void *) {
  KVUI_selection_s *context = persistent_context();
  if (context != nullptr)
    SEL_free_attr_search_lists(context->full_filter.attributes);
  if (context != nullptr)
    SEL_set_reset_button(context, ATTRIBUTE_FILTER_CHANGED, false);
  persistent_attribute_fields().type = ATTRIBUTE_INTEGER;
  mtSetItemValue(d, ATTR_TYPE, &persistent_attribute_fields().type);
  show_type_fields(d, persistent_attribute_fields(), s.enabled);
  mtChangeItemSensitivity(d, ATTR_RESET, 0);
  return 0;
}

int on_cancel(DLG_cb_data_s *, void *, void *) {
  SEL_close_attribute_filter_dialog();
  return 1;
}

// Registers the dialog for entry_added and starts Reset sensitive only when a filter is already in
// force.
void after_post(DLG_cb_data_s *d) {
  set_persistent_attribute_dialog(d);
  mtChangeItemSensitivity(d, ATTR_RESET, filter_in_force() ? 1 : 0);
}

} // namespace

void SEL_open_attribute_filter_dialog() {
  // Opening while the dialog is up does nothing.
  if (s.handle != nullptr)
    return;
  fill_dates_once();
  s.enabled = true;
  // The run is rebuilt on every opening so its callbacks point at this form's handlers.
  s.run = attribute_run_s{};
  s.run.fields = &persistent_attribute_fields();
  s.run.record = record;
  s.run.after_post = after_post;
  s.run.after_add = entry_added;
  s.run.after_ok = [] { SEL_close_attribute_filter_dialog(); };
  // Fills items 0 to 9 and the three tail items from index 11, leaving index 10 for Reset.
  build_attribute_items(s.run, s.items.data(), &s.types, TAIL);
  MT_item_s &reset = s.items[ATTR_RESET];
  reset.type = MT_ACTION_BUTTON;
  reset.label = "Reset";
  reset.pixmap = RESET_BITMAP;
  on(reset, KVUI_ACTIVATE_REASON, on_reset, nullptr);
  MT_add_cancel_proc(&s.items[CANCEL], on_cancel, nullptr);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.relaxed = true;
  void *handle = MT_create_persistent_dialog(attribute_filter_cue(), attribute_filter_title(), ITEM_COUNT,
                                             s.items.data(), &attributes, true);
  // On failure the toggle goes back off so it does not claim an open dialog.
  if (handle == nullptr) {
    MB_main_set_toggle_state(ATTRIBUTE_TOGGLE, false);
    return;
  }
  s.handle = handle;
  set_persistent_attribute_dialog(static_cast<DLG_cb_data_s *>(handle));
}

void SEL_close_attribute_filter_dialog() {
  if (s.handle != nullptr)
    MT_delete_persistent_dialog(s.handle);
  s.handle = nullptr;
  set_persistent_attribute_dialog(nullptr);
  MB_main_set_toggle_state(ATTRIBUTE_TOGGLE, false);
}

void SEL_set_attribute_filter_sensitivity(bool on) {
  DLG_cb_data_s *d = dialog();
  // Stored even with no dialog up, for on_reset's call to show_type_fields; each opening sets it
  // back to true.
  s.enabled = on;
  if (d == nullptr)
    return;
  for (int item : {static_cast<int>(ATTR_TYPE), static_cast<int>(ATTR_TITLE)})
    mtChangeItemSensitivity(d, item, on ? 1 : 0);
  mtChangeNavButtonSensitivity(d, DLG_OK_BUTTON_INDEX, on ? 1 : 0);
  mtChangeNavButtonSensitivity(d, DLG_APPLY_BUTTON_INDEX, on ? 1 : 0);
  show_type_fields(d, persistent_attribute_fields(), on);
  // Reset stays insensitive while the fields are off and otherwise follows the changed bit.
  mtChangeItemSensitivity(d, ATTR_RESET, on && filter_in_force() ? 1 : 0);
}
