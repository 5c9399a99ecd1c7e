// The headless "TILEDialog" table: native tile dialogs without pixels. A
// dialog exists from slot 0 to slot 1 and keeps what the user would see.
// Calls for a record without a live dialog (a freed record, a foreign
// handle) change nothing and answer the neutral value.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "headless/headless_desc.h"
#include "headless_internal.h"
#include "pointer_map.h"
#include "tiles/headless_tiles_internal.h"

namespace hl::tiles {
namespace {

// Parts of a new dialog are built and managed; the dialog itself is not on
// the screen until the library manages the whole of it.
constexpr std::uint8_t ALL_PARTS = TILE_MAX_WIDGET_MASK;
// Every part bit except TILE_WIDGETS_WHOLE. A new dialog starts with these managed, so it counts
// as built but not shown until manage_widgets adds the whole-dialog bit.
constexpr std::uint8_t PARTS_WITHIN = ALL_PARTS & ~TILE_WIDGETS_WHOLE;

// Open tables by handle and by record index: a session holds thousands of
// tile dialogs, and every call on one finds it.
struct store_s {
  // Owns each dialog through its unique_ptr, keyed by the dialog's own address, which is also the
  // handle written into the record. Erasing an entry is what frees a dialog.
  hl::pointer_map<std::unique_ptr<dialog_s>> by_handle;
  // Indexed by record index and grown on demand in create_dialog. It holds non-owning pointers,
  // which destroy clears before the owning entry is erased.
  std::vector<dialog_s *> by_index; // null where no dialog stands
  // Index of the dialog holding input focus. It is cleared when that dialog is destroyed, stops
  // being whole-managed, or gives up focus.
  TILE_dialog_index_t focus = TILE_NULL_DIALOG_INDEX;
};
// reset_dialogs replaces this wholesale. That frees every dialog without the gone notes or widget
// removal that destroy performs.
store_s g_store;

// Goes from a library record to its live dialog through the handle the record carries. A freed
// record's handle is no longer a key of by_handle, so the answer is null and the calling slot does
// nothing.
dialog_s *of(TILE__dialog_info_s *record) {
  if (record == nullptr)
    return nullptr;
  const std::unique_ptr<dialog_s> *found = g_store.by_handle.find(record->handle);
  return found == nullptr ? nullptr : found->get();
}

// The dialog's position and size, into whichever out-arguments are given.
template <typename Coord>
void put_geometry(const dialog_s &dialog, Coord *x, Coord *y, std::int32_t *width,
                  std::int32_t *height) {
  // Each out-argument is optional. Coord is int16 for ask_dialog_coords and int32 for
  // gwif_ask_geometry, so in the former x and y are narrowed by the cast.
  if (x != nullptr)
    *x = static_cast<Coord>(dialog.state.x);
  if (y != nullptr)
    *y = static_cast<Coord>(dialog.state.y);
  if (width != nullptr)
    *width = dialog.state.width;
  if (height != nullptr)
    *height = dialog.state.height;
}

// Sends the gone note only when the dialog was whole-managed, then drops the item widgets built
// for its index, clears its index slot and focus, and frees it last.
void destroy(dialog_s *dialog) {
  const TILE_dialog_index_t index = dialog->state.index;
  if (dialog->state.managed & TILE_WIDGETS_WHOLE)
    hl::note_tile_dialog_gone(dialog->state);
  // The items' widgets live inside their dialog's window.
  HL_desc_destroy_tile_widgets(index);
  // The slot is cleared only while it still names this dialog, so a different dialog stored at the
  // same index keeps its slot.
  if (find(index) == dialog)
    g_store.by_index[static_cast<std::size_t>(index)] = nullptr;
  if (g_store.focus == index)
    g_store.focus = TILE_NULL_DIALOG_INDEX;
  // This drops the owning pointer, so dialog must not be read after this line.
  g_store.by_handle.erase(dialog);
}

// The page, when the dialog has that many; the record's count may have grown
// since creation.
HL_tile_page_s *page_of(dialog_s *dialog, int page) {
  // Null for a missing dialog or a negative page.
  if (dialog == nullptr || page < 0)
    return nullptr;
  const int count = dialog->record != nullptr ? dialog->record->num_property_pages : 0;
  // The pages vector grows to the record's current count but never shrinks. For example, a dialog
  // created with 2 pages whose record now says 4 gets pages 2 and 3 added. A lowered count hides
  // the later pages without discarding their state.
  if (count > 0 && static_cast<std::size_t>(count) > dialog->state.pages.size())
    dialog->state.pages.resize(static_cast<std::size_t>(count));
  // The page must be below both the count and the vector size. With no record or a count of 0,
  // every page answers null.
  if (page >= count || static_cast<std::size_t>(page) >= dialog->state.pages.size())
    return nullptr;
  return &dialog->state.pages[static_cast<std::size_t>(page)];
}

// The input-field code is told when its window comes on the screen or
// changes size. It may free the dialog, so nothing touches it afterwards.
void notify_input_field(dialog_s *dialog) {
  // Does nothing unless set_gwif_callbacks registered a callback.
  if (dialog->gwif_callback != nullptr)
    dialog->gwif_callback(dialog->state.index, dialog->gwif_client_data);
}

// The new size is always stored, but the input field is notified only on a change: 300x200 set
// again to 300x200 stores and sends nothing. Notifying is the last step because the callback may
// free the dialog.
void resize(dialog_s *dialog, int width, int height) {
  if (dialog == nullptr)
    return;
  const bool changed = dialog->state.width != width || dialog->state.height != height;
  dialog->state.width = width;
  dialog->state.height = height;
  if (changed)
    notify_input_field(dialog);
}

// ---- Slots ----

void create_dialog(TILE_dialog_index_t index, TILE__dialog_info_s *record, void *parent,
                   TILE_flags_t *request) {
  // Records are numbered from 0.
  if (record == nullptr || index < 0)
    return;
  // An index reused without a free first destroys the old dialog, with its widgets and gone note,
  // before the new one takes the slot.
  if (dialog_s *old = find(index))
    destroy(old);
  auto dialog = std::make_unique<dialog_s>();
  dialog->record = record;
  HL_tile_dialog_state_s &state = dialog->state;
  state.index = index;
  // The handle is the dialog's own address, the same value used as the by_handle key and stored in
  // record->handle.
  state.handle = dialog.get();
  state.parent = parent;
  if (request != nullptr)
    state.request = *request;
  // Built but not shown, and fully sensitive, as described at PARTS_WITHIN.
  state.managed = PARTS_WITHIN;
  state.sensitive = ALL_PARTS;
  // Pages are sized from the record at creation; page_of may add more later.
  if (record->num_property_pages > 0)
    state.pages.resize(static_cast<std::size_t>(record->num_property_pages));
  // Gaps are filled with null: a vector of size 3 given index 7 becomes size 8, with slots 3 to 6
  // empty.
  if (static_cast<std::size_t>(index) >= g_store.by_index.size())
    g_store.by_index.resize(static_cast<std::size_t>(index) + 1, nullptr);
  g_store.by_index[static_cast<std::size_t>(index)] = dialog.get();
  // Lets of() find the dialog from the record in every later slot call.
  record->handle = dialog.get();
  // The address is taken before the move, because dialog is empty afterwards.
  void *handle = dialog.get();
  g_store.by_handle[handle] = std::move(dialog);
}

// Answers 1 when the handle named a live dialog and 0 otherwise, so freeing the same handle twice
// answers 0 the second time. The flag and record arguments are not used.
int free_dialog(void *handle, bool, TILE__dialog_info_s *) {
  const std::unique_ptr<dialog_s> *found = g_store.by_handle.find(handle);
  if (found == nullptr)
    return 0;
  destroy(found->get());
  return 1;
}

// True only when every bit of mask is managed. A mask of 0 is true for any live dialog; a dead
// record is always false.
bool are_widgets_managed(TILE__dialog_info_s *record, std::uint8_t mask) {
  const dialog_s *dialog = of(record);
  return dialog != nullptr && (dialog->state.managed & mask) == mask;
}

void manage_widgets(TILE__dialog_info_s *record, std::uint8_t mask) {
  dialog_s *dialog = of(record);
  if (dialog == nullptr)
    return;
  const bool was_shown = dialog->state.managed & TILE_WIDGETS_WHOLE;
  // Only bits inside ALL_PARTS are added.
  dialog->state.managed = static_cast<std::uint8_t>(dialog->state.managed | (mask & ALL_PARTS));
  // The window maps when the whole dialog is managed, as a toolkit's map
  // notification would tell the library.
  record->mapped = (dialog->state.managed & TILE_WIDGETS_WHOLE) != 0;
  // Acts only on a transition from hidden to shown. std::exchange returns the old ever_shown, so
  // the first showing sends no back note and later showings do. The input field is told every
  // time, last, since its callback may free the dialog.
  if (!was_shown && (dialog->state.managed & TILE_WIDGETS_WHOLE)) {
    // Shown again, its window must be drawn again; the first time, the
    // library draws it once it is built.
    if (std::exchange(dialog->ever_shown, true))
      hl::note_tile_dialog_back(dialog->state);
    notify_input_field(dialog);
  }
}

// Clears the mask bits. Only a shown-to-hidden change sends the gone note, and losing the
// whole-dialog bit also takes focus away from this dialog.
void unmanage_widgets(TILE__dialog_info_s *record, std::uint8_t mask) {
  dialog_s *dialog = of(record);
  if (dialog == nullptr)
    return;
  const bool was_shown = dialog->state.managed & TILE_WIDGETS_WHOLE;
  dialog->state.managed = static_cast<std::uint8_t>(dialog->state.managed & ~mask);
  record->mapped = (dialog->state.managed & TILE_WIDGETS_WHOLE) != 0;
  if (was_shown && !record->mapped)
    hl::note_tile_dialog_gone(dialog->state);
  if (!(dialog->state.managed & TILE_WIDGETS_WHOLE) && g_store.focus == dialog->state.index)
    g_store.focus = TILE_NULL_DIALOG_INDEX;
}

// Same rule as are_widgets_managed, applied to sensitivity bits.
bool ask_widgets_sensitivity(TILE__dialog_info_s *record, std::uint8_t mask) {
  const dialog_s *dialog = of(record);
  return dialog != nullptr && (dialog->state.sensitive & mask) == mask;
}

void set_widgets_sensitivity(TILE__dialog_info_s *record, std::uint8_t mask, bool sensitive) {
  if (dialog_s *dialog = of(record)) {
    // Sets or clears only bits inside ALL_PARTS.
    const std::uint8_t bits = mask & ALL_PARTS;
    dialog->state.sensitive = static_cast<std::uint8_t>(
        sensitive ? dialog->state.sensitive | bits : dialog->state.sensitive & ~bits);
  }
}

void set_dialog_resize_policy(TILE__dialog_info_s *record, bool resize) {
  if (dialog_s *dialog = of(record))
    dialog->state.resizes_itself = resize;
}

// False for a record without a live dialog.
bool ask_dialog_resize_policy(TILE__dialog_info_s *record) {
  const dialog_s *dialog = of(record);
  return dialog != nullptr && dialog->state.resizes_itself;
}

// A null title is stored as an empty string.
void set_dialog_title(TILE__dialog_info_s *record, const char *title) {
  if (dialog_s *dialog = of(record))
    dialog->state.title = title != nullptr ? title : "";
}

// Taking focus moves it from any other dialog. Releasing it clears focus only if this dialog held
// it.
void set_input_focus(TILE__dialog_info_s *record, bool focus) {
  const dialog_s *dialog = of(record);
  if (dialog == nullptr)
    return;
  if (focus)
    g_store.focus = dialog->state.index;
  else if (g_store.focus == dialog->state.index)
    g_store.focus = TILE_NULL_DIALOG_INDEX;
}

// The index argument is ignored; the dialog is found from the record.
void set_dialog_modal(TILE_dialog_index_t, TILE__dialog_info_s *record, bool modal, bool flag) {
  if (dialog_s *dialog = of(record)) {
    dialog->state.modal = modal;
    dialog->state.modal_flag = flag;
  }
}

// The extent packs the outer width (high half) and height (low half).
TILE_extent_t ask_dialog_extent(TILE__dialog_info_s *record) {
  const dialog_s *dialog = of(record);
  if (dialog == nullptr)
    return 0;
  // Width 300 and height 200 give (300 << 32) | 200. Both go through uint32 first, so a negative
  // height does not sign-extend into the width half.
  return (static_cast<TILE_extent_t>(static_cast<std::uint32_t>(dialog->state.width)) << 32) |
         static_cast<std::uint32_t>(dialog->state.height);
}

// The inverse of ask_dialog_extent. Because it goes through resize, a changed size reaches the
// input field, and a dead record (null from of) changes nothing.
void restore_dialog_extent(TILE__dialog_info_s *record, TILE_extent_t extent) {
  const auto bits = static_cast<std::uint64_t>(extent);
  resize(of(record), static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)),
         static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
}

// 0 for a record without a live dialog.
int ask_dialog_width(TILE__dialog_info_s *record) {
  const dialog_s *dialog = of(record);
  return dialog != nullptr ? dialog->state.width : 0;
}

// Keeps the current height and notifies only if the width changed.
void set_dialog_width(TILE__dialog_info_s *record, int width) {
  if (dialog_s *dialog = of(record))
    resize(dialog, width, dialog->state.height);
}

// Keeps the current width and notifies only if the height changed.
void set_dialog_height(TILE__dialog_info_s *record, int height) {
  if (dialog_s *dialog = of(record))
    resize(dialog, dialog->state.width, height);
}

std::uint16_t ask_dialog_inner_height(TILE__dialog_info_s *record) {
  const dialog_s *dialog = of(record);
  if (dialog == nullptr)
    return 0;
  // Height minus the title bar and both borders, clamped to 0..0xFFFF. A dialog shorter than that
  // frame answers 0 instead of wrapping around in the uint16 result.
  const int inner = dialog->state.height - HL_TILE_TITLE_BAR - 2 * HL_TILE_BORDER;
  return static_cast<std::uint16_t>(std::clamp(inner, 0, 0xFFFF));
}

// Looks the dialog up by index and moves it without notifying anyone. The persistent kind, extra
// and flag stay as they were.
void position_persistent_dialog(TILE_dialog_index_t index, int x, int y) {
  if (dialog_s *dialog = find(index)) {
    dialog->state.x = x;
    dialog->state.y = y;
  }
}

// For a dead record, the out-arguments are left untouched.
void ask_dialog_coords(TILE__dialog_info_s *record, std::int16_t *x, std::int16_t *y,
                       std::int32_t *width, std::int32_t *height) {
  if (const dialog_s *dialog = of(record))
    put_geometry(*dialog, x, y, width, height);
}

// Only a page that page_of accepts becomes active. Otherwise the active page and its flag stay as
// they were.
void set_active_property_page(TILE_dialog_index_t index, int page, int flag) {
  dialog_s *dialog = find(index);
  if (page_of(dialog, page) != nullptr) {
    dialog->state.active_page = page;
    dialog->state.active_page_flag = flag;
  }
}

// A missing dialog answers 0, the same as a dialog whose active page is 0.
int ask_active_property_page(TILE_dialog_index_t index) {
  const dialog_s *dialog = find(index);
  return dialog != nullptr ? dialog->state.active_page : 0;
}

// Pages beyond the record's count are ignored here and in the other per-page setters.
void set_item_sensitivity(TILE_dialog_index_t index, int page, bool sensitive) {
  if (HL_tile_page_s *found = page_of(find(index), page))
    found->sensitive = sensitive;
}

// False when the page or dialog does not exist.
bool ask_item_sensitivity(TILE_dialog_index_t index, int page) {
  const HL_tile_page_s *found = page_of(find(index), page);
  return found != nullptr && found->sensitive;
}

void set_item_visibility(TILE_dialog_index_t index, int page, bool visible) {
  if (HL_tile_page_s *found = page_of(find(index), page))
    found->visible = visible;
}

// False when the page or dialog does not exist.
bool ask_item_visibility(TILE_dialog_index_t index, int page) {
  const HL_tile_page_s *found = page_of(find(index), page);
  return found != nullptr && found->visible;
}

// A null label is stored as an empty string.
void set_item_label(TILE_dialog_index_t index, int page, const char *label) {
  if (HL_tile_page_s *found = page_of(find(index), page))
    found->label = label != nullptr ? label : "";
}

// Places the dialog; the answer is 1 when it was placed.
int show_persistent_dialog(TILE__dialog_info_s *record, int placement_kind, int x, int y, int extra,
                           bool flag) {
  // Only position and the persistent settings change; size, managed bits and focus are left alone.
  dialog_s *dialog = of(record);
  if (dialog == nullptr)
    return 0;
  HL_tile_dialog_state_s &state = dialog->state;
  state.x = x;
  state.y = y;
  state.persistent_kind = placement_kind;
  state.persistent_extra = extra;
  state.persistent_flag = flag;
  return 1;
}

// A null callback unregisters it, and has_gwif_callback mirrors that in the state that queries
// see.
void set_gwif_callbacks(TILE_dialog_index_t index, TILE_gwif_cb_t callback, void *client_data) {
  if (dialog_s *dialog = find(index)) {
    dialog->gwif_callback = callback;
    dialog->gwif_client_data = client_data;
    dialog->state.has_gwif_callback = callback != nullptr;
  }
}

// Only recorded in the state; nothing here acts on it.
void set_traversal_on_gwif(TILE_dialog_index_t index, bool on) {
  if (dialog_s *dialog = find(index))
    dialog->state.gwif_traversal = on;
}

// The int argument is ignored. This is the by-index, 32-bit-coordinate counterpart of
// ask_dialog_coords.
void gwif_ask_geometry(TILE_dialog_index_t index, int, std::int32_t *x, std::int32_t *y,
                       std::int32_t *width, std::int32_t *height) {
  if (const dialog_s *dialog = find(index))
    put_geometry(*dialog, x, y, width, height);
}

// Places the dialog as show_persistent_dialog does, with extra set to 0, then keeps the graphics
// window for is_gwif_in_view. The two trailing int arguments are not used.
int show_persistent_gwif(TILE__dialog_info_s *record, TILE_dialog_index_t, int placement_kind,
                         int x, int y, int, int, void *graphics_window, bool flag) {
  const int placed = show_persistent_dialog(record, placement_kind, x, y, 0, flag);
  if (dialog_s *dialog = of(record))
    dialog->state.graphics_window = graphics_window;
  return placed;
}

bool is_gwif_in_view(TILE_dialog_index_t index, void *view) {
  const dialog_s *dialog = find(index);
  // A null view never matches, so a dialog with no graphics window is never reported as in view.
  return dialog != nullptr && view != nullptr && dialog->state.graphics_window == view;
}

// Designated initializers must follow TILE_dialog_table_s member order, which is why
// restore_dialog_extent precedes ask_dialog_extent. Slot reserved26 stays null.
TILE_dialog_table_s g_table = {
    .create_dialog = create_dialog,
    .free_dialog = free_dialog,
    .are_widgets_managed = are_widgets_managed,
    .manage_widgets = manage_widgets,
    .unmanage_widgets = unmanage_widgets,
    .ask_widgets_sensitivity = ask_widgets_sensitivity,
    .set_widgets_sensitivity = set_widgets_sensitivity,
    .set_dialog_resize_policy = set_dialog_resize_policy,
    .ask_dialog_resize_policy = ask_dialog_resize_policy,
    .set_dialog_title = set_dialog_title,
    .set_input_focus = set_input_focus,
    .set_dialog_modal = set_dialog_modal,
    .restore_dialog_extent = restore_dialog_extent,
    .ask_dialog_extent = ask_dialog_extent,
    .ask_dialog_width = ask_dialog_width,
    .set_dialog_width = set_dialog_width,
    .position_persistent_dialog = position_persistent_dialog,
    .ask_dialog_coords = ask_dialog_coords,
    .set_active_property_page = set_active_property_page,
    .ask_active_property_page = ask_active_property_page,
    .set_item_sensitivity = set_item_sensitivity,
    .ask_item_sensitivity = ask_item_sensitivity,
    .set_item_visibility = set_item_visibility,
    .ask_item_visibility = ask_item_visibility,
    .set_dialog_height = set_dialog_height,
    .ask_dialog_inner_height = ask_dialog_inner_height,
    .reserved26 = nullptr,
    .show_persistent_dialog = show_persistent_dialog,
    .set_item_label = set_item_label,
    .set_gwif_callbacks = set_gwif_callbacks,
    .set_traversal_on_gwif = set_traversal_on_gwif,
    .gwif_ask_geometry = gwif_ask_geometry,
    .show_persistent_gwif = show_persistent_gwif,
    .is_gwif_in_view = is_gwif_in_view,
};

} // namespace

dialog_s *find(TILE_dialog_index_t index) {
  const auto at = static_cast<std::size_t>(index);
  // The index >= 0 test comes first, so a negative index never reaches the vector. A freed index
  // holds null.
  return index >= 0 && at < g_store.by_index.size() ? g_store.by_index[at] : nullptr;
}

TILE_dialog_table_s *dialog_table() { return &g_table; }

void reset_dialogs() { g_store = store_s{}; }

} // namespace hl::tiles

// shown and focus are computed here from managed and the store's focus rather than kept up to date
// in state. A null state makes this a plain existence test.
bool HL_ask_tile_dialog(TILE_dialog_index_t index, HL_tile_dialog_state_s *state) {
  const hl::tiles::dialog_s *dialog = hl::tiles::find(index);
  if (dialog == nullptr)
    return false;
  if (state != nullptr) {
    *state = dialog->state;
    state->shown = (dialog->state.managed & TILE_WIDGETS_WHOLE) != 0;
    state->focus = HL_tile_focus_dialog() == index;
  }
  return true;
}

// Counts live dialogs, since by_handle holds exactly the owned ones.
std::size_t HL_tile_dialog_count() { return hl::tiles::g_store.by_handle.size(); }

TILE_dialog_index_t HL_tile_focus_dialog() { return hl::tiles::g_store.focus; }
