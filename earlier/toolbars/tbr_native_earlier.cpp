// The native toolbars of the earlier release, through the windowing layer's
// "TBRDialog" table, looked up once and kept.
#include "basesvc/errors/error.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/menus/tbr_dialog_tables.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace kvui::earlier_toolbars {
namespace {

// Cached dialog table: null until table() first fetches it through kvui::window_table, and null
// again after a session reset or forget_native_table, so the next wrapper call repeats the lookup.
TBR_dialog_earlier_table_s *g_table = nullptr;
// Clearing the pointer at session reset keeps a table fetched in one session from being reused in
// the next.
const kvui::session_registration reg{"earlier toolbar dialog table", [] { g_table = nullptr; }};

// Every wrapper below reaches the windowing layer only through this accessor, passing the cached
// pointer together with the table identifier.
TBR_dialog_earlier_table_s *table() { return kvui::window_table(g_table, TBR_DIALOG_TABLE); }

// The table's slots take untyped handles, so the toolbar pointers are copied into a void* vector
// of the same length and order.
std::vector<void *> handles(const std::vector<TBR__toolbar_s *> &toolbars) {
  return {toolbars.begin(), toolbars.end()};
}

} // namespace

// Drops the cached table outside a session reset; the next native call looks it up again.
void forget_native_table() { g_table = nullptr; }

// A toolbar with a null title is created with an empty string, so the slot never receives a null
// title.
void native_create(TBR__toolbar_s *toolbar) {
  call_slot_void(table(), &TBR_dialog_earlier_table_s::create_toolbar, toolbar,
                 toolbar->title != nullptr ? toolbar->title : "");
}

void native_manage(TBR__toolbar_s *toolbar, bool manage) {
  // Only toolbars with TBR__FLAG_BAR_MADE set are managed; for any other toolbar the call does
  // nothing.
  if ((toolbar->flags & TBR__FLAG_BAR_MADE) != 0)
    call_slot_void(table(), &TBR_dialog_earlier_table_s::manage_toolbar, toolbar, manage);
}

void native_show(TBR__toolbar_s *toolbar, bool shown) {
  call_slot_void(table(), &TBR_dialog_earlier_table_s::show_toolbar, toolbar, shown);
}

bool native_is_shown(TBR__toolbar_s *toolbar) {
  return call_slot(table(), &TBR_dialog_earlier_table_s::is_toolbar_shown, false, toolbar);
}

void native_set_item_sensitivity(TBR__toolbar_s *toolbar, TBR__item_s *item, bool sensitive) {
  call_slot_void(table(), &TBR_dialog_earlier_table_s::set_item_sensitivity, toolbar, item, sensitive);
}

void native_set_item_toggle(TBR__toolbar_s *toolbar, TBR__item_s *item, bool on) {
  call_slot_void(table(), &TBR_dialog_earlier_table_s::set_item_toggle, toolbar, item, on);
}

// One table fetch serves three slots, which fill the entry in order: docking position, then the
// dock place (x, y, row, column, given the entry's default position), then the float place and
// size.
void native_ask_place(TBR__toolbar_s *toolbar, TBR_layout_entry_s *entry) {
  TBR_dialog_earlier_table_s *t = table();
  // The docking position is assigned from the slot's result, while the other fields are written by
  // the slots through pointers into the entry.
  entry->docking_position =
      call_slot(t, &TBR_dialog_earlier_table_s::ask_docking_position, entry->docking_position, toolbar);
  call_slot_void(t, &TBR_dialog_earlier_table_s::ask_dock_place, toolbar, &entry->dock_x, &entry->dock_y,
                 &entry->row, &entry->column, entry->default_position);
  call_slot_void(t, &TBR_dialog_earlier_table_s::ask_float_place, toolbar, &entry->float_x, &entry->float_y,
                 &entry->float_width, &entry->float_height);
}

// Refreshes each toolbar on the manager's loaded list, in list order; after the first pass,
// table() returns the kept pointer.
void native_refresh_all() {
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i)
    call_slot_void(table(), &TBR_dialog_earlier_table_s::refresh_toolbar, list->tool_list[i]);
}

void native_show_pending(const std::vector<TBR__toolbar_s *> &toolbars, int flag) {
  const std::vector<void *> list = handles(toolbars);
  // The count is the vector's size narrowed to int, and the flag is passed through unchanged.
  call_slot_void(table(), &TBR_dialog_earlier_table_s::show_pending, list.data(), static_cast<int>(list.size()),
                 flag);
}

void native_resume_application(const std::vector<TBR__toolbar_s *> &toolbars, const char *application) {
  const std::vector<void *> list = handles(toolbars);
  // Uses the same handle conversion as native_show_pending, with the application string passed
  // through as given.
  call_slot_void(table(), &TBR_dialog_earlier_table_s::resume_application, list.data(),
                 static_cast<int>(list.size()), application);
}

void native_suspend_showing(bool suspend) {
  // The slot takes an int, so the bool is sent as 1 or 0.
  call_slot_void(table(), &TBR_dialog_earlier_table_s::suspend_showing, suspend ? 1 : 0);
}

void native_insert_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int position) {
  // position is forwarded without any range check.
  call_slot_void(table(), &TBR_dialog_earlier_table_s::insert_item, toolbar, item, position);
}

} // namespace kvui::earlier_toolbars
