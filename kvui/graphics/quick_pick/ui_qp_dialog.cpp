// The "QuickPick" list dialog: one toggle per category, the list of the
// current category's candidates, browsing of the current candidate and the
// end of the run's nested loop with the chosen value. Where and how large
// the dialog was is remembered for the next run.
#include <array>
#include <cstdint>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/easytl.h>
#include <kvui/evt.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_tree.h>
#include <kvui/tile.h>
#include <kvui/ui_qp.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/graphics/quick_pick/quick_pick_internal.h"
#include "winlayer/graphics/ui_qp_tables.h"

namespace {

// The dialog's title, and also the name given to the list that make_list creates on the tree
// control.
constexpr const char *TITLE = "QuickPick";
// The label and pixmap for toggles with no sector, and the icon text for list rows whose item has
// no icon.
constexpr const char *BLANK = "blank";
constexpr const char *ITEM_COLUMN = "Item";
constexpr const char *ICON_COLUMN = "Icon";
constexpr const char *LABEL_COLUMN = "Label";
constexpr int ICON_WIDTH = 35;
constexpr int LABEL_WIDTH = 130;
// These set the dialog's size on the first quick pick of a session; later runs use the size that
// save_geometry stored when the previous run finished.
constexpr int FIRST_WIDTH = 215;
constexpr int FIRST_HEIGHT = 204;
// place() pairs PLACE_NEAR_CURSOR with the NEAR_CURSOR offsets, and PLACE_AT with the position
// saved in s.x and s.y.
constexpr int PLACE_NEAR_CURSOR = 2;
constexpr int PLACE_AT = 0;
constexpr std::int16_t NEAR_CURSOR_X = 30, NEAR_CURSOR_Y = -69;
// The items array holds one toggle per sector, then the separator, the tree control, the
// post-constructor and the cancel proc, in that order, so it needs UI_QP_SECTOR_COUNT + 4 slots.
constexpr int ITEM_COUNT = 10;
constexpr int SEPARATOR_ITEM = UI_QP_SECTOR_COUNT;
// UI_QP_list_post_constructor also passes this index to MT_ask_tree_control to find the tree the
// list lives on.
constexpr int TREE_ITEM = SEPARATOR_ITEM + 1;
// There is one alignment for each of the three columns (Item, Icon, Label), applied by index in
// make_list.
constexpr std::array<int, 3> COLUMN_ALIGNMENTS{1, 1, 2};

namespace text {
constexpr const char *INTERNAL = "QuickPick internal error.";
constexpr const char *CREATE = "QuickPick creation error.";
} // namespace text

struct state_s {
  // Every toggle points its data here, so all the category toggles share one value.
  int toggles = 0; // the value the category toggles share
  // set_toggle raises this flag around its own mtSetItemValue call, so UI_QP_category_cb ignores
  // the value-changed callback that the call triggers.
  bool setting_toggle = false; // the dialog's own change, not the user's
  // The first post-constructor clears this flag; until then place() opens the dialog near the
  // cursor and the FIRST_ sizes are applied.
  bool first_quick_pick = true;
  std::int16_t x = 0, y = 0;
  int width = FIRST_WIDTH, height = FIRST_HEIGHT;
  UI_QP_table_s *table = nullptr;
  // The toggle items keep pointers to these attributes and callback lists after make_toggle
  // returns, so the storage lives in the file's state and not on the stack.
  std::array<MT_element_attributes_s, UI_QP_SECTOR_COUNT + 2> attributes{};
  // Each toggle has two entries: its value-changed callback and a terminating entry with a null
  // reason.
  std::array<std::array<KVUI_cb_list_s, 2>, UI_QP_SECTOR_COUNT> toggle_callbacks{};
};
state_s s;
// On a session reset the lambda returns the state to its defaults, including first_quick_pick, and
// the digest lambda records it.
const kvui::session_registration reg{"quick pick list dialog", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

DLG_cb_data_s *handle_of(const UI_QP_run_s &run) { return static_cast<DLG_cb_data_s *>(run.dialog); }

// This returns null when the run has no items or its sector index is outside
// 0..UI_QP_SECTOR_COUNT-1, and every caller treats null as "nothing to do".
UI_QP_sector_s *shown_sector(UI_QP_run_s &run) {
  if (run.items == nullptr || run.sector < 0 || run.sector >= UI_QP_SECTOR_COUNT)
    return nullptr;
  return &run.items->sectors[run.sector];
}

// List rows are keyed by item value plus one, so value 0 is row 1; the list callbacks reverse this
// with row - 1.
int row_of(const UI_QP_item_s *item) { return item->value + 1; }

// The sector is a ring, so count, not a null link, bounds the walk; a value not in the sector
// gives null.
UI_QP_item_s *item_with_value(const UI_QP_sector_s &sector, int value) {
  UI_QP_item_s *item = sector.first;
  for (int i = 0; i < sector.count; ++i, item = item->next_in_sector)
    if (item->value == value)
      return item;
  return nullptr;
}

// A button of -1 marks a sector with no toggle and is ignored. The previous flag value is restored
// afterwards, so a nested call cannot clear it early.
void set_toggle(const UI_QP_run_s &run, int button, bool on) {
  const int value = on ? 1 : 0;
  if (button < 0 || run.dialog == nullptr)
    return;
  const bool was = s.setting_toggle;
  s.setting_toggle = true;
  mtSetItemValue(handle_of(run), button, &value);
  s.setting_toggle = was;
}

// The detail is noted before the code is raised, so the error carries the text; control never
// returns to the caller.
[[noreturn]] void raise(int code, const char *detail) {
  ERROR_note("%s", detail);
  ERROR_raise(code);
}

// One toggle of the row: a sector's, or a blank one.
void make_toggle(MT_item_s &item, int index, const UI_QP_sector_s *sector, int sector_number) {
  MT_initialize_item(&item);
  item.type = MT_TOGGLE_BUTTON;
  item.data = &s.toggles;
  item.label = sector != nullptr ? sector->cue : BLANK;
  item.pixmap = sector != nullptr ? sector->icon : BLANK;
  MT_element_attributes_s &attributes = s.attributes[static_cast<std::size_t>(index)];
  MT_init_element_attributes(&attributes, &item);
  // Each toggle after the first names its predecessor as left_item, which lays the toggles out in
  // one row.
  if (index > 0)
    attributes.left_item = static_cast<std::int16_t>(index - 1);
  // A blank toggle, or one whose sector has no items, is created insensitive and cannot be
  // pressed.
  attributes.sensitivity = sector != nullptr && sector->count > 0;
  if (sector != nullptr) {
    // The callback list is indexed by toggle position, while the client data carries the sector
    // number, packed into the pointer and unpacked by UI_QP_category_cb.
    auto &callbacks = s.toggle_callbacks[static_cast<std::size_t>(index)];
    callbacks[0] = {KVUI_VALUE_CHANGED_REASON, UI_QP_category_cb,
                    reinterpret_cast<void *>(static_cast<std::intptr_t>(sector_number)), 0, 1};
    callbacks[1] = {KVUI_NULL_REASON, nullptr, nullptr, 0, 0};
    attributes.callbacks = callbacks.data();
  }
  item.attribs = &attributes;
}

void place(void *dialog) {
  MT_persistent_attributes_s placement;
  MT_init_persistent_attr(&placement);
  // On the first quick pick, or while the position is not locked, the dialog opens at an offset
  // from the cursor; otherwise it reopens where the last run left it.
  if (s.first_quick_pick || !qp::lock_position()) {
    placement.position_kind = PLACE_NEAR_CURSOR;
    placement.x = NEAR_CURSOR_X;
    placement.y = NEAR_CURSOR_Y;
  } else {
    placement.position_kind = PLACE_AT;
    placement.x = s.x;
    placement.y = s.y;
  }
  MT_show_persistent_dialog(dialog, &placement);
}

// The rows of a sector's items in the list, numbered from 1; the sector
// becomes the one shown.
UI_QP_sector_s &show_rows(UI_QP_run_s &run, EASYTL_list_s *list, int sector_number) {
  // A bad sector number or a missing record is an internal error, raised rather than ignored.
  if (run.items == nullptr || sector_number < 0 || sector_number >= UI_QP_SECTOR_COUNT)
    raise(UI_QP_ERROR_INTERNAL, text::INTERNAL);
  run.sector = sector_number;
  UI_QP_sector_s &sector = run.items->sectors[sector_number];
  // Removing every row first makes a refill replace the list instead of appending to it.
  EASYTL_remove_all_rows(list);
  UI_QP_item_s *item = sector.first;
  for (int i = 0; i < sector.count; ++i, item = item->next_in_sector) {
    char position[16];
    // The first column shows the 1-based position in the sector, while the row key is value + 1.
    // For example, a second item with value 7 shows "2" in row 8.
    std::snprintf(position, sizeof position, "%d", i + 1);
    EASYTL_add_row(list, EASYTL_NO_PARENT, row_of(item), position, nullptr);
    EASYTL_set_cell_text(list, row_of(item), 1,
                         item->icon != nullptr && item->icon[0] != '\0' ? item->icon : BLANK);
    EASYTL_set_cell_text(list, row_of(item), 2, item->label != nullptr ? item->label : "");
  }
  return sector;
}

// Shows a sector's items, the first one selected and current; answers it
// (null for a sector without items).
UI_QP_item_s *show_sector(UI_QP_run_s &run, EASYTL_list_s *list, int sector_number) {
  UI_QP_sector_s &sector = show_rows(run, list, sector_number);
  // An empty sector leaves an empty list with nothing selected and its current item unchanged.
  if (sector.first == nullptr)
    return nullptr;
  EASYTL_set_row_selected(list, row_of(sector.first), true);
  // Showing a sector resets its current item to the first one, even if an earlier browse left it
  // elsewhere.
  sector.current = sector.first;
  return sector.first;
}

void save_geometry(const UI_QP_run_s &run) {
  DLG_cb_data_s *handle = handle_of(run);
  if (handle == nullptr)
    return;
  std::int32_t width = 0, height = 0;
  // Only the position is kept from the tile query; the width and height it returns are dropped in
  // favour of the MT dialog's own size below.
  TILE_ask_dialog_coords(DLG_ask_tile_dialog(handle->index), &s.x, &s.y, &width, &height);
  s.width = MT_ask_dialog_width(handle);
  s.height = MT_ask_dialog_height(handle);
}

void move(UI_QP_run_s &run, UI_QP_item_s *from, UI_QP_item_s *to) {
  UI_QP_sector_s *sector = shown_sector(run);
  // If any end is missing the call does nothing, so nothing is deselected without a new selection.
  if (from == nullptr || to == nullptr || sector == nullptr)
    return;
  EASYTL_set_row_selected(run.list, row_of(from), false);
  EASYTL_set_row_selected(run.list, row_of(to), true);
  sector->current = to;
  // The list scrolls so the new row is visible, then the caller's preview callback sees the new
  // value.
  EASYTL_scroll_to(run.list, EASYTL_ask_row_position(run.list, row_of(to)));
  qp::preview(run, to->value);
}

} // namespace

// run.items must be set, since its sectors are read without a check.
void UI_QP_build_dialog(UI_QP_run_s *run_record) {
  UI_QP_run_s &run = *run_record;
  std::array<MT_item_s, ITEM_COUNT> items{};
  int index = 0;
  for (int k = 0; k < UI_QP_SECTOR_COUNT; ++k) {
    UI_QP_sector_s &sector = run.items->sectors[k];
    // Sectors start with no toggle, so a sector skipped for having no icon keeps button -1, which
    // set_toggle and show_after_removal ignore.
    sector.button = -1;
    if (sector.icon == nullptr || sector.icon[0] == '\0')
      continue;
    // Toggles are packed to the left. If sector 2 has no icon, sector 3 takes toggle index 2, so a
    // sector's button and its number can differ.
    sector.button = index;
    make_toggle(items[static_cast<std::size_t>(index)], index, &sector, k);
    ++index;
  }
  // The leftover slots get blank toggles, so the separator and tree always sit at SEPARATOR_ITEM
  // and TREE_ITEM.
  for (; index < UI_QP_SECTOR_COUNT; ++index)
    make_toggle(items[static_cast<std::size_t>(index)], index, nullptr, -1);
  MT_item_s &separator = items[SEPARATOR_ITEM];
  MT_initialize_item(&separator);
  separator.type = MT_SEPARATOR;
  MT_item_s &tree = items[TREE_ITEM];
  MT_initialize_item(&tree);
  tree.type = MT_TREE_CONTROL;
  MT_item_s &post = items[TREE_ITEM + 1];
  MT_initialize_item(&post);
  post.type = MT_DIALOG_POST_CONSTRUCTOR;
  post.proc1 = UI_QP_list_post_constructor;
  post.data1 = &run;
  // The cancel proc fills the last slot, after the post-constructor.
  MT_add_cancel_proc(&items[TREE_ITEM + 2], UI_QP_cancel_cb, nullptr);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  void *dialog = MT_create_persistent_dialog(qp::PROMPT_GRAPHICS, TITLE, ITEM_COUNT, items.data(),
                                             &attributes, false);
  // run.dialog is stored even when null: UI_QP_run checks it to decide whether to enter the nested
  // loop and what to clean up.
  run.dialog = dialog;
  if (dialog == nullptr)
    return;
  place(dialog);
  // The window layer's table slot is told the dialog was shown before the dialog is managed.
  kvui::call_slot_void(kvui::window_table(s.table, UI_QP_TABLE), &UI_QP_table_s::shown, dialog);
  MT_manage_persistent_dialog(dialog);
}

void UI_QP_fill_list(EASYTL_list_s *list, int sector) {
  UI_QP_run_s *run = qp::current_run();
  if (run == nullptr)
    raise(UI_QP_ERROR_INTERNAL, text::INTERNAL);
  // Only a non-empty sector gets a preview, of its first item.
  if (const UI_QP_item_s *first = show_sector(*run, list, sector))
    qp::preview(*run, first->value);
}

// ---- The list dialog's callbacks ----

int UI_QP_category_cb(DLG_cb_data_s *, void *client_data, void *call_data) {
  UI_QP_run_s *run = qp::current_run();
  // No run, no items, or a change made by set_toggle itself: the callback does nothing.
  if (run == nullptr || run->items == nullptr || s.setting_toggle)
    return 0;
  const int pressed = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
  if (pressed < 0 || pressed >= UI_QP_SECTOR_COUNT)
    return 0;
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  const bool on = value != nullptr && value->integer_value != 0;
  const int pressed_button = run->items->sectors[pressed].button;
  // Pressing another category's toggle turns the shown sector's toggle off, so the toggles behave
  // as a radio group.
  if (UI_QP_sector_s *current = shown_sector(*run); current != nullptr && run->sector != pressed)
    set_toggle(*run, current->button, false);
  if (on) {
    UI_QP_fill_list(run->list, pressed);
    EASYTL_set_focus(run->list);
  } else {
    set_toggle(*run, pressed_button, true); // one category is always on
  }
  return 0;
}

void UI_QP_list_activate_cb(EASYTL_list_s *, int row, void *) {
  UI_QP_run_s *run = qp::current_run();
  if (run == nullptr)
    return;
  // A double activation chooses directly, with value row - 1, without going through the current
  // item.
  qp::set_state(UI_QP_CHOSEN_LIST);
  qp::preview(*run, row - 1);
  UI_QP_finish(row - 1);
}

void UI_QP_list_nop_cb(EASYTL_list_s *, int, void *) {}

void UI_QP_list_event_cb(EASYTL_list_s *list, int row, int code, void *) {
  UI_QP_run_s *run = qp::current_run();
  UI_QP_sector_s *sector = run != nullptr ? shown_sector(*run) : nullptr;
  // Events are ignored while no run is active, for example after UI_QP_finish has ended the loop.
  if (run == nullptr || sector == nullptr || !UI_QP_is_active())
    return;
  switch (code) {
  case EASYTL_EVENT_CLICK:
  case EASYTL_EVENT_SELECT: {
    UI_QP_item_s *item = item_with_value(*sector, row - 1);
    // A row whose value is not in the shown sector is ignored.
    if (item == nullptr)
      return;
    if (sector->current != nullptr)
      EASYTL_set_row_selected(list, row_of(sector->current), false);
    EASYTL_set_row_selected(list, row, true);
    qp::preview(*run, item->value);
    sector->current = item;
    // A click in the list switches the prompt and state to the list's, but only from UI_QP_SHOWN.
    UI_QP_set_prompt_message(true);
    return;
  }
  case EASYTL_EVENT_CHOOSE: UI_QP_finish(UI_QP_CURRENT_ITEM); return;
  case EASYTL_EVENT_PREVIOUS:
  case EASYTL_EVENT_NEXT: {
    bool moved = false;
    // Only in the UI_QP_SHOWN state does a previous/next key browse here; the notify's second
    // field is 0 when it did and 1 when it did not.
    if (qp::state() == UI_QP_SHOWN) {
      UI_QP_browse(code == EASYTL_EVENT_PREVIOUS);
      moved = true;
    }
    const EASYTL_notify_s notify{EASYTL_NOTIFY_HANDLED, moved ? 0 : 1};
    EASYTL_notify(list, &notify);
    return;
  }
  default: return;
  }
}

namespace {

// The tree the list is on; null for none.
TL_tree_list_s *tree_of_list(const EASYTL_list_s *list) {
  // A list with no app, or an app with no ops, yields no tree.
  const TL_object_t app = EASYTL_ask_list_app(list);
  const EASYTL_app_ops_s *ops = app != 0 ? EASYTL_ask_app_ops() : nullptr;
  return ops != nullptr ? ops->AskTree(app) : nullptr;
}

// The list of the run on the dialog's tree, with its three columns.
EASYTL_list_s *make_list(TL_tree_list_s *tree, UI_QP_run_s *run) {
  // The run becomes the list's callback data, and a failed creation is raised as a creation error.
  EASYTL_list_s *list = EASYTL_create_list(tree, TITLE, ITEM_COLUMN, UI_QP_list_activate_cb,
                                           UI_QP_list_nop_cb, UI_QP_list_event_cb, run);
  if (list == nullptr)
    raise(UI_QP_ERROR_CREATE, text::CREATE);
  EASYTL_add_column(list, ICON_COLUMN, ICON_WIDTH);
  EASYTL_add_column(list, LABEL_COLUMN, LABEL_WIDTH);
  // Columns 0 to 2 are Item, Icon and Label, in the order they were added.
  for (std::size_t column = 0; column < COLUMN_ALIGNMENTS.size(); ++column) {
    const EASYTL_column_format_s format{EASYTL_FORMAT_ALIGNMENT, COLUMN_ALIGNMENTS[column]};
    EASYTL_set_column_format(list, static_cast<int>(column), &format);
  }
  return list;
}

} // namespace

int UI_QP_list_post_constructor(DLG_cb_data_s *handle, void *client_data, void *) {
  auto *run = static_cast<UI_QP_run_s *>(client_data);
  if (run == nullptr)
    return 0;
  // If no handle has been stored yet, the handle passed in becomes the run's dialog.
  if (run->dialog == nullptr)
    run->dialog = handle;
  // The post-construct work runs each time the dialog is shown. Shown
  // again on the same tree, the list there stays: a second list would add
  // its columns beside the first's. Widgets made again, with a tree of
  // their own, get a list of their own.
  const bool again = run->list != nullptr;
  TL_tree_list_s *tree = MT_ask_tree_control(handle, TREE_ITEM);
  // A new list is made on the first call, when there is no tree, or when the existing list sits on
  // a different tree; any old list is deleted first, and deleting a null list is the first-call
  // case.
  if (!again || tree == nullptr || tree_of_list(run->list) != tree) {
    EASYTL_delete_list(run->list);
    run->list = nullptr;
    EASYTL_init_schema(0);
    if (tree == nullptr)
      raise(UI_QP_ERROR_CREATE, text::CREATE);
    run->list = make_list(tree, run);
  }
  // The "All Objects" toggle is switched on to match sector 0 being shown; if sector 0 has no
  // toggle (button -1), this does nothing.
  set_toggle(*run, run->items->sectors[0].button, true);
  // Widgets made again for the same run show the list without a preview.
  if (again)
    show_sector(*run, run->list, 0);
  else
    UI_QP_fill_list(run->list, 0);
  // Only the first quick pick forces the default size; later runs apply the size saved by
  // save_geometry.
  if (s.first_quick_pick) {
    s.width = FIRST_WIDTH;
    s.height = FIRST_HEIGHT;
    s.first_quick_pick = false;
  }
  mtSetDialogWidth(handle, s.width);
  MT_set_dialog_height(handle, s.height);
  EASYTL_set_focus(run->list);
  return 0;
}

int UI_QP_cancel_cb(DLG_cb_data_s *, void *, void *) {
  UI_QP_finish(UI_QP_CANCEL);
  // The cancel proc ends the run with UI_QP_CANCEL and returns 1 to the dialog layer.
  return 1;
}

namespace qp {

void drop_dialog(UI_QP_run_s &run) {
  // The list is deleted and forgotten, so a later post-constructor builds a fresh list instead of
  // reusing a deleted one.
  EASYTL_delete_list(run.list);
  run.list = nullptr;
}

void show_after_removal(UI_QP_sectors_s *record, bool current_went) {
  UI_QP_run_s *run = current_run();
  // This only acts for the current run's record while its dialog is up; any other record is left
  // alone.
  if (run == nullptr || run->items != record || run->dialog == nullptr)
    return;
  // A record with no items left ends the run as cancelled.
  if (record->total < 1) {
    UI_QP_finish(UI_QP_CANCEL);
    return;
  }
  // A sector that became empty gets its toggle made insensitive, so it cannot be chosen again.
  for (const UI_QP_sector_s &sector : record->sectors)
    if (sector.count == 0 && sector.button >= 0)
      mtChangeItemSensitivity(handle_of(*run), sector.button, 0);
  if (run->list == nullptr)
    return;
  UI_QP_sector_s *shown = shown_sector(*run);
  if (shown == nullptr || shown->count == 0) {
    // One category is always on: "All Objects" holds what is left.
    if (shown != nullptr)
      set_toggle(*run, shown->button, false);
    set_toggle(*run, record->sectors[0].button, true);
    UI_QP_fill_list(run->list, 0);
    return;
  }
  // The rows are rebuilt. unlink_from_sector has already moved a removed current item to its
  // successor, so current is null only if none was set, and then the first item is used.
  show_rows(*run, run->list, run->sector);
  UI_QP_item_s *current = shown->current != nullptr ? shown->current : shown->first;
  shown->current = current;
  EASYTL_set_row_selected(run->list, row_of(current), true);
  EASYTL_scroll_to(run->list, EASYTL_ask_row_position(run->list, row_of(current)));
  // The preview is repeated only when the previewed item went, because the current item has then
  // changed.
  if (current_went)
    preview(*run, current->value);
}

void preview(const UI_QP_run_s &run, int value) {
  if (run.preview != nullptr)
    run.preview(value, run.client_data);
}

} // namespace qp

void UI_QP_finish(int value) {
  UI_QP_run_s *run = qp::current_run();
  if (run != nullptr && value == UI_QP_CURRENT_ITEM) {
    UI_QP_sector_s *sector = shown_sector(*run);
    // UI_QP_CURRENT_ITEM resolves to the shown sector's current value, or to UI_QP_CANCEL when
    // there is none.
    value = sector != nullptr && sector->current != nullptr ? sector->current->value : UI_QP_CANCEL;
  }
  int *response = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  // The value goes into the nested event loop's response slot, and a return value of 1 ends that
  // loop, which makes run_dialog in UI_QP_run return.
  if (response != nullptr)
    *response = value;
  EVT_loop_set_return_value(1);
  // The geometry is saved while the dialog still exists, for place() and the post-constructor of
  // the next run.
  if (run != nullptr)
    save_geometry(*run);
}

void UI_QP_move_to_item(UI_QP_item_s *from, UI_QP_item_s *to) {
  if (UI_QP_run_s *run = qp::current_run())
    move(*run, from, to);
}

void UI_QP_browse(bool backwards) {
  UI_QP_run_s *run = qp::current_run();
  UI_QP_sector_s *sector = run != nullptr ? shown_sector(*run) : nullptr;
  if (sector == nullptr || sector->current == nullptr)
    return;
  UI_QP_item_s *from = sector->current;
  // The ring wraps: going forward from the last item reaches the first, and going backward from
  // the first reaches the last.
  move(*run, from, backwards ? from->prev_in_sector : from->next_in_sector);
}

void UI_QP_go_to_end(bool first) {
  UI_QP_run_s *run = qp::current_run();
  UI_QP_sector_s *sector = run != nullptr ? shown_sector(*run) : nullptr;
  if (sector == nullptr || sector->first == nullptr)
    return;
  // In the ring, the first item's predecessor is the last item.
  move(*run, sector->current, first ? sector->first : sector->first->prev_in_sector);
}

void UI_QP_go_to_item_number(int n) {
  UI_QP_run_s *run = qp::current_run();
  UI_QP_sector_s *sector = run != nullptr ? shown_sector(*run) : nullptr;
  // n is a 1-based position in the shown sector. For example, with n = 3 the loop follows
  // next_in_sector twice from the first item.
  if (sector == nullptr || n < 1 || n > sector->count)
    return;
  UI_QP_item_s *to = sector->first;
  for (int i = 1; i < n; ++i)
    to = to->next_in_sector;
  move(*run, sector->current, to);
}

void UI_QP_set_current_item(int sector_number, int value) {
  UI_QP_run_s *run = qp::current_run();
  if (run == nullptr || run->items == nullptr || sector_number < 0 ||
      sector_number >= UI_QP_SECTOR_COUNT)
    return;
  UI_QP_sector_s &sector = run->items->sectors[sector_number];
  if (UI_QP_item_s *item = item_with_value(sector, value))
    sector.current = item;
}

int UI_QP_ask_current_sector() {
  const UI_QP_run_s *run = qp::current_run();
  // -1 means no run is active; UI_QP_process_keyed_in_id then treats the item count as zero.
  return run != nullptr ? run->sector : -1;
}

const UI_QP_item_s *UI_QP_ask_current_item() {
  UI_QP_run_s *run = qp::current_run();
  UI_QP_sector_s *sector = run != nullptr ? shown_sector(*run) : nullptr;
  return sector != nullptr ? sector->current : nullptr;
}
