// The list of graphics-window input fields: entries, lookups, the flags the
// toolkit and the windowing layer set, the colours and the notifications
// sent with "KVII:gwif_vis_cb".
#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/bars/gwif_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>

namespace kvui::gwif {
namespace {

constexpr const char *ILLEGAL_TILE = "Illegal tile_dialog (%d) has been sent to gwif manager.";
constexpr const char *NOT_IN_MANAGER = "Unable to locate gwif dialog in gwif manager.";

// Frees every entry in list order. `next` is read before `delete` because the entry's own link is
// gone afterwards. The maps are left alone here, because the caller replaces the whole state right
// after.
void free_all(state_s &s) {
  for (DLG_gwif_list_s *e = s.head; e != nullptr;) {
    DLG_gwif_list_s *next = e->next;
    delete e;
    e = next;
  }
}

// The one list state shared by every input-field file through `state()`. Add and remove keep the
// doubly linked head/tail list, `count`, `by_id` and `by_dialog` in step, so an entry reachable
// one way is reachable the others.
state_s s;
// On session reset the entries are freed before the state is replaced. Replacing first would drop
// `head` and leave the entries unreachable.
const kvui::session_registration reg{"graphics-window input fields", [] {
                                       free_all(s);
                                       s = state_s{};
                                     }};

} // namespace

state_s &state() { return s; }

// Lookup by dialog index through `by_dialog`; an index that was never added gives null.
DLG_gwif_list_s *entry_of_dialog(int dialog) {
  const auto found = s.by_dialog.find(dialog);
  return found == s.by_dialog.end() ? nullptr : found->second;
}

// Two-step lookup from tile to active dialog to entry. Each failing step is reported, and callers
// only see null, so the tile-based queries below treat a bad tile like an absent field.
DLG_gwif_list_s *entry_of_tile(TILE_dialog_index_t tile_dialog) {
  const int dialog = DLG__find_active_tile_dialog(tile_dialog);
  if (dialog == DLG_NULL_DIALOG) {
    kvui::report(std::source_location::current(), ILLEGAL_TILE, static_cast<int>(tile_dialog));
    return nullptr;
  }
  DLG_gwif_list_s *entry = entry_of_dialog(dialog);
  if (entry == nullptr)
    kvui::report(std::source_location::current(), "%s", NOT_IN_MANAGER);
  return entry;
}

// A dynamic field (neither static nor shown independently) needs every bit, including the
// visibility toggle. Other fields need all bits but the toggle, so clearing the toggle never
// counts against them. For example, a static field whose bits are `GWIF_ALL_BITS &
// ~GWIF_BIT_TOGGLE` still has all it needs.
std::int32_t needed_bits(const DLG_gwif_list_s &entry) {
  const bool dynamic = !entry.is_static && !entry.shown_independently;
  return dynamic ? GWIF_ALL_BITS : GWIF_ALL_BITS & ~GWIF_BIT_TOGGLE;
}

// The callback reason is registered on the first notification and cached in `vis_reason`, where
// zero means not yet registered. Each call then sends one record with the entry's id and current
// `shown` value to every callback on that reason.
void notify(int kind, const DLG_gwif_list_s &entry, std::int32_t bits, std::int32_t window,
            std::int32_t x, std::int32_t y) {
  if (s.vis_reason == 0)
    s.vis_reason = CALLBACK_add_reason(DLG_GWIF_VIS_REASON);
  DLG_gwif_notify_s record{kind, static_cast<std::int32_t>(entry.dialog_id), bits, entry.shown,
                           window, x, y};
  CALLBACK_call_list(s.vis_reason, &record);
}

// Gives `TILE_NULL_DIALOG_INDEX` when the entry has no dialog data or its dialog has no header.
// Callers test for that value before any tile call.
TILE_dialog_index_t tile_of(const DLG_gwif_list_s &entry) {
  const KVUI_dialog_header_s *h =
      entry.dialog_data != nullptr ? DLG__ask_header(entry.dialog_data->index) : nullptr;
  return h != nullptr ? h->tile_dialog : TILE_NULL_DIALOG_INDEX;
}

} // namespace kvui::gwif

using namespace kvui::gwif;

namespace {

// Only callback data of type `DLG_DIALOG_DATA` names a dialog. Null data or any other type maps to
// `DLG_NULL_DIALOG`.
int dialog_of(const DLG_cb_data_s *data) {
  return data != nullptr && data->type == DLG_DIALOG_DATA ? data->index : DLG_NULL_DIALOG;
}

DLG_gwif_list_s *entry_of(const DLG_cb_data_s *data) { return entry_of_dialog(dialog_of(data)); }

} // namespace

// Adding an id that is already listed rebinds that entry to the new dialog data and keeps every
// other field. A new id appends a fresh entry at the tail, so list order is the order of first
// addition.
void DLG_list_add_gwif(DLG_cb_data_s *dialog_data, const GWIF_attributes_s *attributes, bool shown,
                       void *client_data) {
  if (!ERROR_check(dialog_data != nullptr && attributes != nullptr,
                   "dialog_data != NULL && attributes != NULL"))
    return;
  state_s &st = state();
  if (auto found = st.by_id.find(attributes->dialog_id); found != st.by_id.end()) {
    DLG_gwif_list_s *e = found->second;
    // The old dialog key is erased before the new one is written, so `by_dialog` never keeps two
    // keys for one entry.
    st.by_dialog.erase(dialog_of(e->dialog_data));
    e->dialog_data = dialog_data;
    st.by_dialog[dialog_of(dialog_data)] = e;
    return;
  }
  auto *e = new DLG_gwif_list_s{};
  e->dialog_data = dialog_data;
  e->dialog_id = attributes->dialog_id;
  // A field added as not shown lacks the application bit, so `DLG__manage_gwif` keeps it hidden
  // until that bit is managed in.
  e->managed_bits = shown ? GWIF_ALL_BITS : GWIF_ALL_BITS & ~GWIF_BIT_APPLICATION;
  e->in_traversal = attributes->in_traversal;
  e->relocatable = attributes->relocatable;
  e->is_static = attributes->is_static;
  e->shown_independently = attributes->shown_independently;
  e->shown = shown;
  e->skip_on_redraw = attributes->skip_on_redraw;
  e->client_data = client_data;
  e->overlay = attributes->overlay;
  e->focus_item = GWIF_NO_FOCUS_ITEM;
  // `tracking` lets `DLG_position_input_field` move the field even after the user relocated it. It
  // also keeps `DLG_activate_marked_gwif` from moving item focus unless forced.
  e->tracking = attributes->is_uicomponent;
  // A dynamic field joins the others' state of the dialog-visibility
  // toggle: while they are hidden by it, it starts hidden by it too.
  if (!e->is_static && !e->shown_independently)
    for (const DLG_gwif_list_s *o = st.head; o != nullptr; o = o->next)
      if (!o->is_static && !o->shown_independently && (o->managed_bits & GWIF_BIT_TOGGLE) == 0) {
        e->managed_bits &= ~GWIF_BIT_TOGGLE;
        break;
      }
  // Tail append. On an empty list the ternary writes `head` instead of a predecessor's `next`.
  e->prev = st.tail;
  (st.tail != nullptr ? st.tail->next : st.head) = e;
  st.tail = e;
  ++st.count;
  st.by_id[e->dialog_id] = e;
  st.by_dialog[dialog_of(dialog_data)] = e;
  // Tab traversal on the tile is switched on for dynamic fields and off for static ones; fields
  // without a tile are skipped.
  if (const TILE_dialog_index_t tile = tile_of(*e); tile != TILE_NULL_DIALOG_INDEX)
    TILE_set_traversal_on_gwif(tile, !e->is_static);
}

// Returns false and changes nothing for data that names no listed field.
bool DLG_list_remove_gwif(const DLG_cb_data_s *dialog_data) {
  DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr)
    return false;
  state_s &st = state();
  // The mark is cleared first, so `marked` and `marked_desc` never point at a deleted entry or its
  // items.
  if (st.marked == e) {
    if (st.marked_desc != nullptr)
      DESC_do_set_mark_method(st.marked_desc, false);
    st.marked = nullptr;
    st.marked_desc = nullptr;
  }
  (e->prev != nullptr ? e->prev->next : st.head) = e->next;
  (e->next != nullptr ? e->next->prev : st.tail) = e->prev;
  --st.count;
  st.by_id.erase(e->dialog_id);
  st.by_dialog.erase(dialog_of(e->dialog_data));
  delete e;
  return true;
}

// True only when `by_id` holds this very pointer under the entry's id, not merely some entry with
// the same id.
bool DLG_list_ask_valid_gwif(const DLG_gwif_list_s *entry) {
  if (entry == nullptr)
    return false;
  const auto found = state().by_id.find(entry->dialog_id);
  return found != state().by_id.end() && found->second == entry;
}

DLG_gwif_list_s *DLG_list_ask_gwif_data_by_dialog_id(unsigned dialog_id) {
  const auto found = state().by_id.find(dialog_id);
  return found == state().by_id.end() ? nullptr : found->second;
}

DLG_gwif_list_s *DLG_list_ask_gwif_data_by_dialog_data(const DLG_cb_data_s *dialog_data) {
  // An item's data inside a component names the same dialog index.
  return entry_of(dialog_data);
}

// A false return from `function` ends the walk at once.
void DLG_walk_gwif_list(DLG_gwif_walk_fn_t function, void *user_data) {
  if (function == nullptr)
    return;
  for (DLG_gwif_list_s *e = state().head; e != nullptr;) {
    DLG_gwif_list_s *next = e->next; // the function may remove its entry
    if (!function(e, user_data))
      return;
    e = next;
  }
}

int DLG_ask_gwif_count() { return state().count; }

// Unknown data gives null, just as a field whose client data is null would.
void *DLG_gwif_ask_client_data(const DLG_cb_data_s *dialog_data) {
  const DLG_gwif_list_s *e = entry_of(dialog_data);
  return e != nullptr ? e->client_data : nullptr;
}

DLG_cb_data_s *DLG_gwif_ask_dialog_data(unsigned dialog_id) {
  const DLG_gwif_list_s *e = DLG_list_ask_gwif_data_by_dialog_id(dialog_id);
  return e != nullptr ? e->dialog_data : nullptr;
}

// Unknown data gives -1.
int DLG_gwif_ask_dialog_id(const DLG_cb_data_s *dialog_data) {
  const DLG_gwif_list_s *e = entry_of(dialog_data);
  return e != nullptr ? static_cast<int>(e->dialog_id) : -1;
}

// The position is copied whole, and only when both the field and the position exist.
void DLG_set_gwif_position(const DLG_cb_data_s *dialog_data, const MT_gwif_position_s *position) {
  if (DLG_gwif_list_s *e = entry_of(dialog_data); e != nullptr && position != nullptr)
    e->position = *position;
}

// This setter and the next two silently ignore data that names no field.
void DLG_set_gwif_device_fixed(const DLG_cb_data_s *dialog_data, bool fixed) {
  if (DLG_gwif_list_s *e = entry_of(dialog_data))
    e->device_fixed = fixed;
}

void DLG_set_gwif_overlay_attr(const DLG_cb_data_s *dialog_data, bool overlay) {
  if (DLG_gwif_list_s *e = entry_of(dialog_data))
    e->overlay = overlay;
}

void DLG_set_creation_complete(const DLG_cb_data_s *dialog_data, bool complete) {
  if (DLG_gwif_list_s *e = entry_of(dialog_data))
    e->creation_complete = complete;
}

// A field is safe for events only after creation has been flagged complete; unknown dialogs give
// false.
bool DLG_is_gwif_event_safe(int dialog) {
  const DLG_gwif_list_s *e = entry_of_dialog(dialog);
  return e != nullptr && e->creation_complete;
}

// The return value says whether the data names a field; `*shown` is written only when it does.
bool DLG_is_gwif_visible(const DLG_cb_data_s *dialog_data, bool *shown) {
  const DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr)
    return false;
  if (shown != nullptr)
    *shown = e->shown;
  return true;
}

// Counts shown fields. Static ones count only when `include_static` is set, while independently
// shown ones always count.
int DLG_ask_gwif_visible_count(bool include_static) {
  int n = 0;
  for (const DLG_gwif_list_s *e = state().head; e != nullptr; e = e->next)
    if (e->shown && (include_static || !e->is_static))
      ++n;
  return n;
}

// Unlike the tile queries below, this lookup reports nothing when the tile or entry is missing.
bool DLG_is_gwif_tile_visible(TILE_dialog_index_t tile_dialog) {
  const int dialog = DLG__find_active_tile_dialog(tile_dialog);
  const DLG_gwif_list_s *e = entry_of_dialog(dialog);
  return e != nullptr && e->shown;
}

// Changing relocatability also forgets a user relocation, so the next positioning request is
// applied.
void DLG_set_gwif_is_relocatable(const DLG_cb_data_s *dialog_data, bool relocatable) {
  if (DLG_gwif_list_s *e = entry_of(dialog_data)) {
    e->relocatable = relocatable;
    e->relocated_by_user = false;
  }
}

bool DLG_ask_gwif_is_relocatable(TILE_dialog_index_t tile_dialog) {
  const DLG_gwif_list_s *e = entry_of_tile(tile_dialog);
  return e != nullptr && e->relocatable;
}

bool DLG_ask_gwif_is_static(TILE_dialog_index_t tile_dialog) {
  const DLG_gwif_list_s *e = entry_of_tile(tile_dialog);
  return e != nullptr && e->is_static;
}

void DLG_set_gwif_relocated_by_user(TILE_dialog_index_t tile_dialog) {
  if (DLG_gwif_list_s *e = entry_of_tile(tile_dialog))
    e->relocated_by_user = true;
}

// Gives 3 when the tile names no field or the field is hidden, otherwise the stored value.
int DLG_ask_gwif_requires_check(TILE_dialog_index_t tile_dialog) {
  const DLG_gwif_list_s *e = entry_of_tile(tile_dialog);
  return e != nullptr && e->shown ? e->requires_check : 3;
}

// True always stores 1. False only turns a static field's 1 into 2 and leaves every other value as
// it is. `DLG__manage_gwif` later resets anything but 2 to 0.
void DLG_set_gwif_requires_check_flag(TILE_dialog_index_t tile_dialog, bool flag) {
  DLG_gwif_list_s *e = entry_of_tile(tile_dialog);
  if (e == nullptr)
    return;
  if (flag)
    e->requires_check = 1;
  else if (e->is_static && e->requires_check == 1)
    e->requires_check = 2;
}

// Move, drag and activate notices carry zero bits. Move and drag also carry the given coordinates.
void DLG_send_callback_data_on_move(unsigned dialog_id, int x, int y) {
  if (const DLG_gwif_list_s *e = DLG_list_ask_gwif_data_by_dialog_id(dialog_id))
    notify(GWIF_NOTE_MOVED, *e, 0, 0, x, y);
}

void DLG_send_callback_data_on_drag(unsigned dialog_id, int x, int y) {
  if (const DLG_gwif_list_s *e = DLG_list_ask_gwif_data_by_dialog_id(dialog_id))
    notify(GWIF_NOTE_DRAGGED, *e, 0, 0, x, y);
}

void DLG_send_callback_data_on_activate(unsigned dialog_id) {
  if (const DLG_gwif_list_s *e = DLG_list_ask_gwif_data_by_dialog_id(dialog_id))
    notify(GWIF_NOTE_ACTIVATED, *e, 0);
}

// Kinds outside 0 to 6 fail the check and store nothing.
void DLG_set_input_field_color(int kind, int red, int green, int blue) {
  if (!ERROR_check(kind >= 0 && kind <= 6, "kind >= 0 && kind <= 6"))
    return;
  state().colours[kind] = colour_s{{red, green, blue}};
}

// A bad kind leaves all outputs untouched; each null output is skipped.
void DLG_ask_input_field_color(int kind, int *red, int *green, int *blue) {
  if (!ERROR_check(kind >= 0 && kind <= 6, "kind >= 0 && kind <= 6"))
    return;
  const colour_s &c = state().colours[kind];
  if (red != nullptr)
    *red = c.rgb[0];
  if (green != nullptr)
    *green = c.rgb[1];
  if (blue != nullptr)
    *blue = c.rgb[2];
}

// A post-construct callback goes only to data that names a dialog.
void DLG_dispatch_post(DLG_cb_data_s *dialog_data) {
  if (const int dialog = dialog_of(dialog_data); dialog != DLG_NULL_DIALOG)
    DLG__call_dialog_callback(dialog, KVUI_POST_CONSTRUCT_REASON);
}
