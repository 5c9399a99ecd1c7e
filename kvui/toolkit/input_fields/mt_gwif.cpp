// The toolkit's graphics-window input fields: built as persistent dialogs,
// shown while all their visibility bits are set, kept in place across
// redraws, and given the keyboard focus.
#include <map>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/bars/dlg_gwif_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "rendersvc/dss_xcb.h"
#include "sitedefaults/format.h"
#include "kvui/toolkit/input_fields/mt_forwarders_internal.h"
#include <kvui/component.h>
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/mt_gwif.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/tile.h>

namespace {

// Reported by MT_gwif_init_attributes, which still finishes with the null id; MT_gwif_create then
// refuses such attributes.
constexpr const char *NO_ID = "A Graphics Window Input Field must have a dialog id associated with it.";
constexpr const char *NULL_POSITION =
    "The 1st argument is null. A valid position structure must be provided.";
// Formatted with the reused dialog id and reported only while checking is on.
constexpr const char *ALREADY_CREATED = "GWIF with id of (%d) is already created.\n";
constexpr const char *NOT_A_GWIF = "Illegal dialog data. Dialog does not exist as a gwif.";
constexpr const char *NULL_DATA = "dialog_data is NULL";
constexpr const char *NULL_GWIF = "gwif is NULL";
constexpr const char *NULL_DESCRIPTOR = "descriptor is NULL";
// Formatted with the descriptor's callback item index.
constexpr const char *NOT_FOCUSABLE = "Cannot set focus on descriptor %d. Possibly not visible.";
constexpr const char *NO_GWIF_FOR_DATA = "Cannot locate gwif for dialog data %p\n";
// Delay, in milliseconds, before restore_focus runs after a non-static field is shown.
constexpr unsigned FOCUS_DELAY_MS = 200;

// What the toolkit keeps of a field beside the dialog manager's entry.
struct field_s {
  // Set by MT_gwif_manage when showing this static field hid dialog area 1. MT_gwif_delete then
  // puts the area back to da1_was_visible.
  bool hid_da1 = false;       // showing this static field hid dialog area 1
  bool da1_was_visible = false;
  // Set by MT_gwif_set_position when the field is moved while hidden.
  bool placed_while_hidden = false;
};

struct state_s {
  // Entries are created in MT_gwif_create and erased by retire and MT_gwif_delete. MT_gwif_manage
  // and MT_gwif_set_position use operator[], which adds an entry if one is missing.
  std::map<int, field_s> fields; // by dialog index
  bool callbacks_registered = false;
  // True from before_redraw until after_redraw. Fields created in between start with their display
  // bit cleared.
  bool redrawing = false;
  // Non-null while a restore_focus timeout is pending, so at most one is queued.
  EVT_registered_timeout_s *focus_timeout = nullptr;
};
state_s s;
const kvui::session_registration reg{"toolkit input fields", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

DLG_cb_data_s *data_of(void *dialog_data) { return static_cast<DLG_cb_data_s *>(dialog_data); }

int dialog_of(const DLG_gwif_list_s &e) {
  // An entry without dialog data maps to DLG_NULL_DIALOG.
  return e.dialog_data != nullptr ? e.dialog_data->index : DLG_NULL_DIALOG;
}

DLG_gwif_list_s *entry_of(void *dialog_data) {
  return DLG_list_ask_gwif_data_by_dialog_data(data_of(dialog_data));
}

bool has_needed_bits(const DLG_gwif_list_s &e) {
  // Static and independently shown fields need every bit except the toggle bit, so the
  // dialog-visibility toggle cannot hide them. Any other field needs all bits. For example, a
  // field missing only GWIF_BIT_TOGGLE shows only if it is static or independent.
  const std::int32_t needed =
      e.is_static || e.shown_independently ? GWIF_ALL_BITS & ~GWIF_BIT_TOGGLE : GWIF_ALL_BITS;
  return (e.managed_bits & needed) == needed;
}

bool current_dialog_visible() {
  const int current = DLG_ask_current();
  const KVUI_dialog_header_s *h = current != DLG_NULL_DIALOG ? DLG__ask_header(current) : nullptr;
  // True when no dialog is current or it has no header; otherwise it reports whether the current
  // dialog's tile is shown.
  return h == nullptr || TILE_is_dialog_shown(h->tile_dialog);
}

unsigned restore_focus(void *) {
  // The slot is cleared first so a later schedule_focus can queue a new timeout.
  s.focus_timeout = nullptr;
  const DLG_gwif_list_s *marked = DLG_ask_current_marked_gwif();
  if (marked != nullptr) {
    // A marked field is activated only when it has a marked item, is shown, and the current dialog
    // is visible.
    if (DLG_ask_current_marked_desc() != nullptr && marked->shown && current_dialog_visible())
      DLG_activate_marked_gwif(false);
  } else if (DLG_ask_gwif_visible_count(false) > 0 && DLG_shift_marked_gwif(false, false, 0) &&
             current_dialog_visible()) {
    // With no field marked, the shift first tries to mark a visible one; activation needs both
    // that shift and a visible current dialog.
    DLG_activate_marked_gwif(false);
  }
  // Returned to the timeout machinery, which is the same for every call.
  return 0;
}

void schedule_focus() {
  if (s.focus_timeout == nullptr)
    s.focus_timeout = EVT_add_timeout(restore_focus, nullptr, FOCUS_DELAY_MS);
}

// ---- Redraws ----

bool note_move(DLG_gwif_list_s *e, void *) {
  // Shown, non-static fields report their screen position before the redraw hides them.
  if (e->shown && !e->is_static)
    DLG_send_callback_data_on_move(e->dialog_id, e->position.screen_x, e->position.screen_y);
  return true;
}

void before_redraw(void *) {
  // A nested call is ignored until after_redraw clears the flag, so positions are not reported
  // twice.
  if (s.redrawing)
    return;
  s.redrawing = true;
  DLG_walk_gwif_list(note_move, nullptr);
  // Clearing the display bit takes every field off screen for the redraw.
  DLG_unmanage_list_of_gwifs(GWIF_BIT_DISPLAY);
}

bool replace(DLG_gwif_list_s *e, void *) {
  // Fields placed at a model point are re-placed whether shown or not; any other field only while
  // it is shown.
  if (e->position.kind == GWIF_POS_MODEL_POINT || e->shown)
    DLG_position_input_field(e->dialog_data, &e->position, true);
  return true;
}

void after_redraw(void *) {
  s.redrawing = false;
  // Counting before and after the re-placing means focus moves only when the redraw brought more
  // fields into view.
  const int shown_before = DLG_ask_gwif_visible_count(true);
  DLG_walk_gwif_list(replace, nullptr);
  DLG_manage_list_of_gwifs(GWIF_BIT_DISPLAY);
  if (DLG_ask_gwif_visible_count(true) > shown_before && current_dialog_visible())
    DLG_activate_marked_gwif(false);
}

// The display's callbacks of the input fields: around each redraw, and
// when a work view changes (the fields of its window follow it).
void register_redraw_callbacks() {
  // Registers once per session; a session reset clears the flag, so the callbacks are registered
  // again after it.
  if (s.callbacks_registered)
    return;
  s.callbacks_registered = true;
  DLG_register_gwif_display_cbs(after_redraw, before_redraw);
  DSS_VIEW_register_set_work_callback(DLG_gwif_work_view_cb);
}

// Hides, forgets and deactivates a field at once (its identifier is
// wanted again).
void retire(DLG_gwif_list_s *old) {
  DLG_cb_data_s *old_data = old->dialog_data;
  // The index is read before DLG_list_remove_gwif takes the entry out of the list.
  const int dialog = dialog_of(*old);
  MT_gwif_manage(old_data, false);
  DLG_list_remove_gwif(old_data);
  s.fields.erase(dialog);
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // Only an active dialog is deactivated; an inactive dialog or a missing header is left alone.
  if (h != nullptr && h->status == DLG_HEADER_ACTIVE)
    DLG_deactivate_dialog(dialog, true);
}

} // namespace

void MT_gwif_init_attributes(GWIF_attributes_s *attributes, unsigned dialog_id) {
  if (!ERROR_check(attributes != nullptr, "attributes != NULL"))
    return;
  if (dialog_id == DLG_NULL_DIALOG_ID)
    kvui::report(std::source_location::current(), "%s", NO_ID);
  *attributes = GWIF_attributes_s{};
  attributes->dialog_id = dialog_id;
  // Defaults for a new field: reserved, in Tab traversal, and relocatable.
  attributes->reserved = true;
  attributes->in_traversal = true;
  attributes->relocatable = true;
}

void MT_gwif_clear_position_struct(MT_gwif_position_s *position) {
  if (position == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_POSITION);
    return;
  }
  // A null position is reported and nothing is cleared.
  DLG_clear_gwif_position(position);
}

void MT_gwif_init_pos_for_cursor(MT_gwif_position_s *position, const int offset[2]) {
  if (position == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_POSITION);
    return;
  }
  *position = MT_gwif_position_s{};
  position->kind = GWIF_POS_CURSOR;
  // A missing offset means (0, 0).
  position->x_offset = offset != nullptr ? offset[0] : 0;
  position->y_offset = offset != nullptr ? offset[1] : 0;
  // The device is taken when the position is initialised, not when the field is placed.
  position->device = DSS_DVC_ask_current_device();
}

void MT_gwif_init_pos_for_absolute(MT_gwif_position_s *position, const double point[3],
                                   std::uint32_t view, const int offset[2]) {
  if (position == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_POSITION);
    return;
  }
  DLG_init_gwif_position_absolute(position, view, point, offset != nullptr ? offset[0] : 0,
                                  offset != nullptr ? offset[1] : 0);
}

void *MT_gwif_create(int count, MT_item_s *items, const GWIF_attributes_s *attributes,
                     const MT_gwif_position_s *position, bool manage, void *client_data) {
  // Creation needs attributes with a real dialog id; otherwise it returns null and creates
  // nothing.
  if (!ERROR_check(attributes != nullptr && attributes->dialog_id != DLG_NULL_DIALOG_ID,
                   "attributes.dialog_id != MT_NULL_DIALOG_ID"))
    return nullptr;
  if (DLG_gwif_list_s *old = DLG_list_ask_gwif_data_by_dialog_id(attributes->dialog_id)) {
    if (kvui::checking())
      kvui::report(std::source_location::current(), ALREADY_CREATED,
                   static_cast<int>(attributes->dialog_id));
    // The new field takes the identifier: the old one goes whole, dialog
    // and all, rather than staying behind unreachable.
    retire(old);
  }
  // What the user did in the graphics window before the field came up is
  // recorded first, so a macro plays it back in that order.
  if (!attributes->is_static)
    GIT_macro_record_event(nullptr);
  // These settings build the field as a relaxed, uncached input-field dialog without navigation
  // buttons.
  MT_attributes_s a;
  MT_init_attributes(&a, attributes->dialog_id);
  a.relaxed = true;
  a.has_nav_buttons = false;
  a.cached = false;
  a.iti = attributes->iti;
  a.static_gwif = attributes->is_static;
  a.is_uicomponent = attributes->is_uicomponent;
  a.input_field = true;
  a.ok_sens_in_default_action = false;
  // The tile request is the position's device, or 0 when no position is given.
  a.tile_request = position != nullptr ? position->device : 0;
  // A copy is taken so the caller's attributes stay as given while a static field is forced to be
  // non-relocatable.
  GWIF_attributes_s field = *attributes;
  if (field.is_static)
    field.relocatable = false;
  void *handle = MT_create_persistent_dialog(nullptr, nullptr, count, items, &a, false);
  // If the persistent dialog fails, nothing is added to the list or to s.fields.
  if (handle == nullptr)
    return nullptr;
  DLG_cb_data_s *data = data_of(handle);
  DLG_list_add_gwif(data, &field, false, client_data);
  DLG_gwif_list_s *entry = DLG_list_ask_gwif_data_by_dialog_data(data);
  // Starts with a fresh record, even if the dialog index was used by an earlier field.
  s.fields[data->index] = field_s{};
  // The device is fixed only when the position names a positive device.
  DLG_set_gwif_device_fixed(data, position != nullptr && position->device > 0);
  DLG_set_gwif_overlay_attr(data, field.overlay);
  DLG_set_creation_complete(data, false);
  // During a redraw the display bit is cleared, and after_redraw's manage call sets it again.
  if (s.redrawing && entry != nullptr)
    entry->managed_bits &= ~GWIF_BIT_DISPLAY; // shown when the redraw ends

  MT_gwif_position_s placed{};
  // A static field keeps its layout position unless it is given a screen position. For example, a
  // static field with GWIF_POS_CURSOR gets a zeroed position with only the device copied.
  if (position != nullptr && !(field.is_static && position->kind != GWIF_POS_SCREEN))
    placed = *position;
  if (position != nullptr && field.is_static)
    placed.device = position->device;
  // With no positive device given, the field is placed on the current device.
  if (placed.device <= 0)
    placed.device = DSS_DVC_ask_current_device();
  DLG_set_gwif_position(data, &placed);
  DLG_position_input_field(data, &placed, true);

  // An unmanaged field still gets its post dispatched when field.post is set.
  if (manage)
    MT_gwif_manage(handle, true);
  else if (field.post)
    DLG_dispatch_post(data);
  // Creating the first field is what hooks the input fields into redraws.
  register_redraw_callbacks();
  if (field.is_static)
    if (const KVUI_dialog_header_s *h = DLG__ask_header(data->index))
      TILE_set_gwif_callbacks(h->tile_dialog, DLG_input_field_on_size, nullptr);
  DLG_set_creation_complete(data, true);
  return handle;
}

void MT_gwif_delete(void *dialog_data) {
  DLG_gwif_list_s *e = entry_of(dialog_data);
  if (!ERROR_check(dialog_data != nullptr, "dlg") || !ERROR_check(e != nullptr, "dialog_data"))
    return;
  if (!e->is_static)
    GIT_macro_record_event(nullptr);
  const int dialog = dialog_of(*e);
  const auto field = s.fields.find(dialog);
  // Dialog area 1 goes back to the visibility it had before this field hid it.
  if (field != s.fields.end() && field->second.hid_da1)
    DLG_set_da1_visibility(field->second.da1_was_visible);
  MT_gwif_manage(dialog_data, false);
  s.fields.erase(dialog);
  // The persistent dialog is deleted only when the field was actually removed from the list.
  if (DLG_list_remove_gwif(data_of(dialog_data)))
    MT_delete_persistent_dialog(dialog_data);
}

void MT_gwif_manage(void *dialog_data, bool manage) {
  DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr)
    return;
  if (!manage) {
    // Hiding clears only the application bit. The field also loses its focus item and, if it is
    // marked, the mark.
    DLG__unmanage_gwif(e, GWIF_BIT_APPLICATION);
    e->focus_item = GWIF_NO_FOCUS_ITEM;
    if (DLG_ask_current_marked_gwif() == e)
      DLG_set_current_marked_gwif(nullptr);
    return;
  }
  e->managed_bits |= GWIF_BIT_APPLICATION;
  // The application bit stays set even when the field cannot show yet.
  if (!has_needed_bits(*e))
    return;
  const bool was_shown = e->shown;
  if (!was_shown)
    e->focus_item = GWIF_NO_FOCUS_ITEM;
  DLG__manage_gwif(e, GWIF_BIT_APPLICATION);
  if (e->is_static) {
    field_s &field = s.fields[dialog_of(*e)];
    const int current = DLG_ask_current();
    // Dialog area 1 is hidden only when the field is newly shown, has not hidden it already, and a
    // current dialog exists that is not on top.
    if (!was_shown && !field.hid_da1 && current != DLG_NULL_DIALOG && !DLG_is_top(current)) {
      const int was = DLG_set_da1_visibility(false);
      // The returned value is what decides the record. For example, 1 gives hid_da1 true and
      // da1_was_visible true, 0 gives true and false, and -1 gives false and false.
      field.hid_da1 = was >= 0;
      field.da1_was_visible = was > 0;
    }
    return;
  }
  // Non-static fields get the focus back after FOCUS_DELAY_MS.
  schedule_focus();
}

void MT_gwif_set_position(void *dialog_data, const MT_gwif_position_s *position) {
  DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr || position == nullptr)
    return;
  MT_gwif_position_s placed = *position;
  if (e->is_static && position->kind != GWIF_POS_SCREEN) {
    // A static field stays where its layout puts it; only the device moves.
    placed = MT_gwif_position_s{};
    // With no positive device given, the field keeps its current device.
    placed.device = position->device > 0 ? position->device : e->position.device;
  }
  if (placed.device <= 0)
    placed.device = DSS_DVC_ask_current_device();
  DLG_set_gwif_position(data_of(dialog_data), &placed);
  if (!e->shown) {
    // A hidden field is flagged to be repositioned when it is mapped.
    e->reposition_on_map = true;
    s.fields[dialog_of(*e)].placed_while_hidden = true;
  }
  DLG_position_input_field(data_of(dialog_data), &placed, true);
}

void MT_gwif_set_focus(void *dialog_data) {
  DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr) {
    kvui::report(std::source_location::current(), "%s", NOT_A_GWIF);
    return;
  }
  // A field that is not shown is passed over silently.
  if (!e->shown)
    return;
  DLG_set_current_marked_gwif(e);
  DLG_activate_marked_gwif(true);
}

namespace {

// The component around an item, null when it stands in none.
const KVUI_descriptor_s *component_around(const KVUI_descriptor_s *desc) {
  // The release is chosen at compile time, so the earlier release never calls the forwarder.
  if constexpr (kvui::earlier_release)
    return nullptr; // the earlier release has no components
  else
    return kvui::mt_forward::component_around(desc);
}

// An item takes typing, and so the focus, only while it and every
// component around it are shown and sensitive: a component hidden or made
// insensitive as a whole leaves its items' own flags as they were.
bool can_take_focus(const KVUI_descriptor_s *desc) {
  const KVUI_DESCRIPTOR_TYPE t = desc->type;
  // Only these five descriptor types take typing.
  if (t != KVUI_INTEGER && t != KVUI_REAL && t != KVUI_STRING && t != KVUI_MULTI_LINE_TEXT &&
      t != KVUI_COMBO_BOX)
    return false;
  // Walks outward through the enclosing components. For example, an item in a component inside
  // another checks all three, and any vis or sens of 0 gives false.
  for (const KVUI_descriptor_s *d = desc; d != nullptr;) {
    if (d->vis == 0 || d->sens == 0)
      return false;
    // Because the walk must move to a lower address at each step, it always ends.
    const KVUI_descriptor_s *around = component_around(d);
    // A component begins before its items; anything else ends the walk.
    if (around == nullptr || !(around < d))
      break;
    d = around;
  }
  return true;
}

// The first field after `from` (round to the head of the list) that is
// shown and in traversal; `from` itself when no other is.
DLG_gwif_list_s *next_traversal_field(DLG_gwif_list_s *from) {
  // The walk goes back to the head so the search can wrap to the first field.
  DLG_gwif_list_s *head = from;
  while (head->prev != nullptr)
    head = head->prev;
  auto after = [head](DLG_gwif_list_s *e) { return e->next != nullptr ? e->next : head; };
  // With list A, B, C and from = B, the search checks C, then A, then B. It returns B only if B is
  // shown and in traversal, and null otherwise.
  for (DLG_gwif_list_s *e = after(from);; e = after(e)) {
    if (e->shown && e->in_traversal)
      return e;
    if (e == from)
      return nullptr;
  }
}

} // namespace

void MT_gwif_set_focus_to_item(void *dialog_data, int item) {
  if (dialog_data == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_DATA);
    return;
  }
  DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr) {
    kvui::report(std::source_location::current(), "%s", NOT_A_GWIF);
    return;
  }
  // A bad item number gives a null descriptor, which is reported.
  KVUI_descriptor_s *desc = DESC_ask_dialog_descriptor(data_of(dialog_data), item);
  if (desc == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_DESCRIPTOR);
    return;
  }
  // The reports above happen first; a hidden field then returns quietly.
  if (!e->shown)
    return;
  if (can_take_focus(desc)) {
    DLG_set_current_marked_gwif(e);
    DLG_set_current_marked_desc(desc, false, 0);
    // The focus item is stored as the item index, not the callback index.
    e->focus_item = DESC_ask_mt_item_index(desc);
    DLG_activate_marked_gwif(true);
    return;
  }
  kvui::note(NOT_FOCUSABLE, DESC_ask_cb_item_index(desc));
  // The mark goes to the next field that takes part in Tab traversal, in
  // list order and round to the first (the field itself when it is the
  // only one); the shift then marks that field's first item that takes
  // typing, or goes on to the fields after it.
  DLG_gwif_list_s *next = next_traversal_field(e);
  // Null when no field qualifies, including the field itself.
  if (next == nullptr)
    return;
  // With the marked item cleared, the shift starts from the newly marked field.
  DLG_set_current_marked_desc(nullptr, false, 0);
  DLG_set_current_marked_gwif(next);
  if (DLG_shift_marked_gwif(false, false, 0))
    DLG_activate_marked_gwif(true);
}

void MT_gwif_set_mark(void *dialog_data, int item) {
  if (dialog_data == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_DATA);
    return;
  }
  DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_GWIF);
    return;
  }
  // Marking neither checks that the field is shown nor activates it. A bad item number leaves no
  // item marked.
  DLG_set_current_marked_gwif(e);
  DLG_set_current_marked_desc(DESC_ask_dialog_descriptor(data_of(dialog_data), item), false, 0);
}

// Clearing the marked field drops the mark, whichever field held it.
void MT_gwif_clear_mark() { DLG_set_current_marked_gwif(nullptr); }

// These affect every visibility bit of every field at once.
void MT_gwif_unmanage_all_gwifs() { DLG_unmanage_list_of_gwifs(GWIF_BIT_ALL); }
void MT_gwif_manage_all_gwifs() { DLG_manage_list_of_gwifs(GWIF_BIT_ALL); }

void MT_gwif_set_real_in_string(void *dialog_data, int item, double value, int decimals) {
  // Only string items accept the formatted text.
  const int type = MT_ask_item_type(data_of(dialog_data), item);
  if (!ERROR_check(type == MT_STRING || type == MT_WIDE_STRING,
                   "type == MT_STRING || type == MT_WIDE_STRING"))
    return;
  // The formatted text is limited to the buffer's 128 bytes.
  char text[128];
  FORMAT_real_for_gwif_text(value, decimals, text, sizeof text);
  mtSetItemValue(data_of(dialog_data), item, text);
}

void MT_gwif_set_color(int kind, const int rgb[3]) {
  // kind must be between 0 and 6; a null rgb returns without a report.
  if (rgb == nullptr || !ERROR_check(kind >= 0 && kind <= 6, "FALSE"))
    return;
  DLG_set_input_field_color(kind, rgb[0], rgb[1], rgb[2]);
}

void MT_gwif_ask_color(int kind, int rgb[3]) {
  // The same checks apply, so rgb is left untouched when they fail.
  if (rgb == nullptr || !ERROR_check(kind >= 0 && kind <= 6, "FALSE"))
    return;
  DLG_ask_input_field_color(kind, &rgb[0], &rgb[1], &rgb[2]);
}

void MT_gwif_show_value_changed(void *dialog_data, int item, bool changed) {
  if (dialog_data == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_DATA);
    return;
  }
  // A bad item number gives no descriptor and is passed over quietly.
  if (KVUI_descriptor_s *desc = DESC_ask_dialog_descriptor(data_of(dialog_data), item))
    DESC_show_value_has_changed(desc, changed);
}

bool MT_gwif_is_static(void *dialog_data) {
  if (dialog_data == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_DATA);
    return false;
  }
  const DLG_gwif_list_s *e = entry_of(dialog_data);
  if (e == nullptr) {
    // The missing entry is reported only while checking; the answer is still false.
    if (kvui::checking())
      kvui::report(std::source_location::current(), NO_GWIF_FOR_DATA, dialog_data);
    return false;
  }
  return e->is_static;
}

// Both lookups go straight to the dialog manager.
void *MT_gwif_ask_client_data(void *dialog_data) { return DLG_gwif_ask_client_data(data_of(dialog_data)); }
void *MT_gwif_ask_dialog_data(unsigned dialog_id) { return DLG_gwif_ask_dialog_data(dialog_id); }

int MT_gwif_ask_dialog_id(void *dialog_data) {
  // The lookup below runs whatever the check returns.
  ERROR_check(dialog_data != nullptr, "dialog_data != NULL");
  return DLG_gwif_ask_dialog_id(data_of(dialog_data));
}

void MT_gwif_ask_geometry(void *dialog_data, int *x, int *y, int *width, int *height) {
  const DLG_gwif_list_s *e = entry_of(dialog_data);
  const KVUI_dialog_header_s *h = e != nullptr ? DLG__ask_header(dialog_of(*e)) : nullptr;
  // Each value stays 0 when there is no entry, header or tile; each out pointer is optional.
  std::int32_t gx = 0, gy = 0, gw = 0, gh = 0;
  if (h != nullptr && h->tile_dialog != TILE_NULL_DIALOG_INDEX)
    DLG_gwif_ask_geometry(h->tile_dialog, 0, &gx, &gy, &gw, &gh);
  if (x != nullptr)
    *x = gx;
  if (y != nullptr)
    *y = gy;
  if (width != nullptr)
    *width = gw;
  if (height != nullptr)
    *height = gh;
}
