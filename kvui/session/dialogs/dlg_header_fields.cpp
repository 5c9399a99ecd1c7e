// Accessors of single header fields and the class and identifier tests.
// Readers that the dialog manager uses on headers in any state find the
// header without a status test; the rest serve active dialogs only.
#include <kvui/app.h>
#include <kvui/dbar.h>
#include <cstdint>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/evt.h>
#include <kvui/tile.h>

using namespace kvui::dlg;

namespace {

// Any header in the table, whatever its status.
KVUI_dialog_header_s *any(int dialog) { return DLG__ask_header(dialog); }
// The header of an active dialog.
KVUI_dialog_header_s *active(int dialog) { return DLG_ask_header(dialog); }

// Answers the checked condition, so callers return early when handed the dialog bar.
bool not_dialog_bar(int dialog) {
  return ERROR_check(dialog != DLG_DIALOG_BAR, "dialog != DLG_DIALOG_BAR");
}

// Like not_dialog_bar, the answer gates the caller: a null header is reported and the call does
// nothing.
bool valid_header(const KVUI_dialog_header_s *header) {
  return ERROR_check(header != nullptr, "header != NULL");
}

std::uint8_t with_bits(std::uint8_t mask, std::uint8_t bits, bool on) {
  // The ~ promotes to int, hence the cast back. Example: mask 0b0101 with bits 0b0010 on gives
  // 0b0111; with bits 0b0100 off it gives 0b0001.
  return static_cast<std::uint8_t>(on ? (mask | bits) : (mask & ~bits));
}

// Client data of the iti-failure callback: the dialog index + 1, so that
// dialog 0 is not a null pointer.
void *iti_client_data(int dialog) {
  // Dialog 0 becomes the value 1 and dialog 5 becomes 6; iti_failed_cb subtracts the 1 again.
  return reinterpret_cast<void *>(static_cast<std::intptr_t>(dialog) + 1);
}

bool iti_failed_cb(void *client_data) {
  // Recovers the dialog index from the client data made by iti_client_data.
  const int dialog = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data)) - 1;
  // The callback removes itself before doing anything else, so it runs once for each registration.
  // The current release also passes the client data, which names this dialog's registration.
  if constexpr (kvui::earlier_release)
    EVT_remove_event_cb(iti_failed_cb);
  else
    remove_event_cb(iti_failed_cb, client_data);
  KVUI_dialog_header_s *header = any(dialog);
  // Clearing the flag lets a later false-to-true change in DLG_set_iti_failed register the
  // callback again.
  if (header)
    header->iti_failed = 0;
  // A confirmation answer of -2 returns false before any return to the gateway. Otherwise only an
  // active top dialog goes back to the gateway.
  if (ask_iti_loss_confirmation() == -2)
    return false;
  if (header && header->status == DLG_HEADER_ACTIVE && header->top)
    UI_APP_return_to_gateway();
  return true;
}

} // namespace

// ---- Table-level readers -------------------------------------------------------

KVUI_descriptor_s *DLG_ask_descriptor(int dialog, int desc_num) {
  // A negative dialog or descriptor number is reported and gives null.
  if (!ERROR_check(dialog >= 0, "dialog >= 0") || !ERROR_check(desc_num >= 0, "desc_num >= 0"))
    return nullptr;
  KVUI_dialog_header_s *h = active(dialog);
  if (!h || !ERROR_check(h->descriptors != nullptr, "header->descriptors != NULL"))
    return nullptr;
  // The limit is the larger of nextAvailable and the descriptor pool size. Example: 5 used and a
  // pool of 8 allow desc_num 0 to 7, and 8 is rejected.
  int limit = h->nextAvailable;
  if (h->desc_control_pos != DLG_NULL_DESC_POOL) {
    const int pool_size = DESC_ask_pool_size(h->desc_control_pos);
    if (pool_size > limit)
      limit = pool_size;
  }
  if (!ERROR_check(desc_num < limit, "desc_num < num_descriptors"))
    return nullptr;
  return &h->descriptors[desc_num];
}

// Either out pointer may be null; a dialog that isn't active gives null and 0.
void DLG_ask_descriptors(int dialog, KVUI_descriptor_s **descriptors, int *count) {
  KVUI_dialog_header_s *h = active(dialog);
  if (descriptors)
    *descriptors = h ? h->descriptors : nullptr;
  if (count)
    *count = h ? h->nextAvailable : 0;
}

std::int16_t DLG_ask_tile_dialog(int dialog) {
  KVUI_dialog_header_s *h = any(dialog);
  // A non-active header is reported, but if one exists its tile dialog is still returned.
  if (!h || h->status != DLG_HEADER_ACTIVE)
    ERROR_internal("Trying to access a non-active dialog");
  return h ? h->tile_dialog : TILE_NULL_DIALOG_INDEX;
}

// The same reading without the status check, for headers in any state.
std::int16_t DLG__ask_tile_dialog(int dialog) {
  KVUI_dialog_header_s *h = any(dialog);
  return h ? h->tile_dialog : TILE_NULL_DIALOG_INDEX;
}

void DLG__set_tile_dialog(int dialog, std::int16_t tile_dialog) {
  KVUI_dialog_header_s *h = any(dialog);
  // A null tile-dialog index is reported and never stored.
  if (h && ERROR_check(tile_dialog != TILE_NULL_DIALOG_INDEX,
                       "tile_dialog != TILE_NULL_DIALOG_INDEX"))
    h->tile_dialog = tile_dialog;
}

// Readers that go through active() answer their null value for any dialog that isn't active.
unsigned DLG_ask_dialog_id(int dialog) {
  KVUI_dialog_header_s *h = active(dialog);
  return h ? h->dialog_id : DLG_NULL_DIALOG_ID;
}

KVUI_DIALOG_CLASS DLG_ask_dialog_class(int dialog) {
  KVUI_dialog_header_s *h = any(dialog);
  // An unknown dialog reads as the ordinary class.
  return h ? h->dialog_class : KVUI_DIALOG_CLASS_ORDINARY;
}

bool DLG_is_top(int dialog) {
  KVUI_dialog_header_s *h = active(dialog);
  return h && h->top;
}

DLG_cb_data_s *DLG_ask_cb_data(int dialog) {
  KVUI_dialog_header_s *h = active(dialog);
  return h ? h->cb_data : nullptr;
}

const char *DLG_ask_name(int dialog) {
  KVUI_dialog_header_s *h = active(dialog);
  return h ? h->attributes.name : nullptr;
}

const char *DLG_ask_title(int dialog) {
  KVUI_dialog_header_s *h = active(dialog);
  return h ? h->attributes.title : nullptr;
}

const char *DLG_ask_prompt(int dialog) {
  KVUI_dialog_header_s *h = active(dialog);
  return h ? h->attributes.prompt : nullptr;
}

void DLG_set_dialog_prompt(int dialog, const char *prompt) {
  KVUI_dialog_header_s *h = active(dialog);
  if (!h)
    return;
  // The header owns its prompt string and frees the previous one; a dialog that isn't active keeps
  // its prompt.
  char *copy = SM_string_copy(prompt); // before the free: prompt may be the old one
  SM_free(h->attributes.prompt);
  h->attributes.prompt = copy;
}

// ---- Single fields ---------------------------------------------------------------

void DLG_set_relaxed(int dialog, bool on) {
  // Set only on active dialogs but readable in any state; several flags below follow this split.
  if (auto *h = active(dialog))
    h->relaxed = on;
}

bool DLG_is_relaxed(int dialog) {
  auto *h = any(dialog);
  return h && h->relaxed;
}

bool DLG_is_dialog_rebuilding(int dialog) {
  auto *h = any(dialog);
  return h && h->rebuilding;
}

bool DLG_header_was_cached(int dialog) {
  // The dialog bar is reported and reads as not cached.
  if (!not_dialog_bar(dialog))
    return false;
  auto *h = active(dialog);
  return h && h->was_cached;
}

void DLG_set_dialog_stranded(int dialog, bool on) {
  if (auto *h = any(dialog))
    h->stranded = on;
}

bool DLG_is_dialog_stranded(int dialog) {
  auto *h = any(dialog);
  return h && h->stranded;
}

bool DLG_is_stranded(const KVUI_dialog_header_s *header) {
  return valid_header(header) && header->stranded;
}

void DLG__set_stranded(KVUI_dialog_header_s *header, bool on) {
  if (valid_header(header))
    header->stranded = on;
}

void DLG_set_safe(KVUI_dialog_header_s *header, bool on) {
  if (valid_header(header))
    header->safe = on;
}

bool DLG_is_safe(const KVUI_dialog_header_s *header) { return valid_header(header) && header->safe; }

void DLG_set_input_field(KVUI_dialog_header_s *header, bool on) {
  if (valid_header(header))
    header->input_field = on;
}

bool DLG_ask_input_field(int dialog) {
  auto *h = any(dialog);
  return h && h->input_field;
}

void DLG_set_static_gwif(KVUI_dialog_header_s *header, bool on) {
  if (valid_header(header))
    header->static_gwif = on;
}

void DLG_set_resize_policy(KVUI_dialog_header_s *header, int policy) {
  const bool known = policy == UICOM_ALLOW_RESIZE_NONE_MASK ||
                     policy == UICOM_ALLOW_RESIZE_WIDTH_MASK ||
                     policy == UICOM_ALLOW_RESIZE_HEIGHT_MASK ||
                     policy == UICOM_ALLOW_RESIZE_BOTH_MASK;
  // Only the four named masks are stored. Any other value is reported and leaves the current
  // policy in place.
  if (valid_header(header) &&
      ERROR_check(known, "policy == UICOM_ALLOW_RESIZE_NONE_MASK || policy == "
                         "UICOM_ALLOW_RESIZE_WIDTH_MASK || policy == "
                         "UICOM_ALLOW_RESIZE_HEIGHT_MASK || policy == UICOM_ALLOW_RESIZE_BOTH_MASK"))
    header->resize_policy = policy;
}

int DLG_ask_resize_policy(int dialog) {
  auto *h = any(dialog);
  return h ? h->resize_policy : 0;
}

void DLG_set_iti(KVUI_dialog_header_s *header, bool on) {
  if (valid_header(header))
    header->iti = on;
}

bool DLG_ask_iti(int dialog) {
  // The dialog bar keeps its iti state in the dialog bar module, not in a header.
  if (dialog == DLG_DIALOG_BAR)
    return DBAR_ask_iti();
  auto *h = any(dialog);
  return h && h->iti;
}

void DLG_set_iti_failed(int dialog, bool failed) {
  if (dialog == DLG_DIALOG_BAR) {
    DBAR_set_iti_failed(failed);
    return;
  }
  auto *h = any(dialog);
  if (!h)
    return;
  const bool was_failed = h->iti_failed;
  h->iti_failed = failed;
  // The event callback is registered only on a false-to-true change, so setting true twice
  // registers once. Going back to false leaves a registered callback in place, and when it runs it
  // clears the flag.
  if (!was_failed && failed) {
    EVT_attribute_t attr;
    EVT_init_attributes(iti_failed_cb, iti_client_data(dialog), EVT_PRIOR_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
  }
}

void DLG_set_visibility(KVUI_dialog_header_s *header, bool on) {
  if (valid_header(header))
    header->visibility = on;
}

int DLG_set_header_dialog_vis(int dialog, int dialog_vis) {
  auto *h = any(dialog);
  if (!h)
    return 0;
  // Returns the previous value, so a caller can put it back later.
  const int old = h->dialog_vis;
  h->dialog_vis = dialog_vis;
  return old;
}

int DLG_ask_header_dialog_vis(int dialog) {
  auto *h = any(dialog);
  return h ? h->dialog_vis : 0;
}

void DLG_set_header_nav_sens(int dialog, std::uint8_t mask, bool on) {
  // Only the bits in mask change. Example: nav_sens 0x03 with mask 0x02 off becomes 0x01.
  if (auto *h = active(dialog))
    h->nav_sens = with_bits(h->nav_sens, mask, on);
}

std::uint8_t DLG_ask_header_nav_sens(int dialog) {
  auto *h = any(dialog);
  return h ? h->nav_sens : 0;
}

void DLG_set_header_nav_vis(int dialog, std::uint8_t mask, bool on) {
  if (auto *h = active(dialog))
    h->nav_vis = with_bits(h->nav_vis, mask, on);
}

std::uint8_t DLG_ask_header_nav_vis(int dialog) {
  auto *h = any(dialog);
  return h ? h->nav_vis : 0;
}

void DLG_set_header_nav_btn_style(int dialog, int style) {
  auto *h = active(dialog);
  if (!h)
    return;
  // A style outside the NONE..MAX range is stored as NONE rather than refused.
  const bool known = style >= DLG_NAV_BTN_STYLE_NONE && style <= DLG_NAV_BTN_STYLE_MAX;
  h->nav_btn_style = known ? style : DLG_NAV_BTN_STYLE_NONE;
}

int DLG_ask_header_nav_btn_style(int dialog) {
  auto *h = any(dialog);
  return h ? h->nav_btn_style : DLG_NAV_BTN_STYLE_NONE;
}

void DLG_set_header_has_nav_buttons(int dialog, bool on) {
  if (auto *h = active(dialog))
    h->has_nav_buttons = on;
}

bool DLG_ask_header_has_nav_buttons(int dialog) {
  auto *h = active(dialog);
  return h && h->has_nav_buttons;
}

void DLG_set_ok_sens_in_default_action(int dialog, bool on) {
  // Set on a header in any state, but read back only for active dialogs.
  if (auto *h = any(dialog))
    h->ok_sens_in_default_action = on;
}

bool DLG_ask_ok_sens_in_default_action(int dialog) {
  auto *h = active(dialog);
  return h && h->ok_sens_in_default_action;
}

void DLG_set_header_default_action(int dialog, void *item, int type) {
  if (auto *h = active(dialog)) {
    h->default_action = item;
    h->default_action_type = type;
  }
}

void *DLG_ask_header_default_action(int dialog, int *type) {
  auto *h = active(dialog);
  // type may be null. A dialog that isn't active gives KVUI_NULL_DESCRIPTOR and a null item.
  if (type)
    *type = h ? h->default_action_type : KVUI_NULL_DESCRIPTOR;
  return h ? h->default_action : nullptr;
}

void DLG_set_dialog_bar_data(int dialog, DLG_cb_data_s *bar_data) {
  auto *h = any(dialog);
  if (!h)
    return;
  // Setting different non-null bar data over existing data is reported, but the new data is stored
  // anyway. Null clears it without a report.
  if (bar_data && h->dialog_bar_data && h->dialog_bar_data != bar_data)
    ERROR_internal("A dialog bar already exists for this dialog.");
  h->dialog_bar_data = bar_data;
}

DLG_cb_data_s *DLG_ask_dialog_bar_data(int dialog) {
  auto *h = active(dialog);
  return h ? h->dialog_bar_data : nullptr;
}

void DLG_set_parent(int dialog, int parent_kind) {
  if (auto *h = active(dialog))
    h->parent_kind = parent_kind;
}

void DLG_set_modal(int dialog, bool on) {
  if (auto *h = active(dialog))
    h->modal = on;
}

bool DLG_ask_header_modal(int dialog) {
  auto *h = active(dialog);
  return h && h->modal;
}

void DLG_set_fix_position(int dialog, bool on) {
  if (auto *h = active(dialog))
    h->fix_position = on;
}

bool DLG_is_fix_position(int dialog) {
  auto *h = active(dialog);
  return h && h->fix_position;
}

void DLG_set_is_uicomponent(int dialog, bool on) {
  if (auto *h = active(dialog))
    h->is_uicomponent = on;
}

bool DLG_ask_header_dialog_is_uicomp(int dialog) {
  // Negative indices answer false before any lookup.
  if (dialog < 0)
    return false;
  auto *h = any(dialog);
  return h && h->is_uicomponent;
}

void DLG_set_quick_pick(KVUI_dialog_header_s *header, bool on) {
  if (valid_header(header))
    header->quick_pick = on;
}

void DLG_set_requested_tile(int dialog, int tile) {
  if (auto *h = active(dialog))
    h->requested_tile = tile;
}

void DLG_set_dialog_client_data(int dialog, void *client_data) {
  if (auto *h = active(dialog))
    h->client_data = client_data;
}

void *DLG_ask_dialog_client_data(int dialog) {
  auto *h = active(dialog);
  return h ? h->client_data : nullptr;
}

void DLG_set_initial_focus(int dialog, bool on) {
  if (auto *h = active(dialog))
    h->initial_focus = on;
}

bool DLG_ask_initial_focus(int dialog) {
  auto *h = active(dialog);
  return h && h->initial_focus;
}

void DLG_set_header_option(int dialog, std::uint8_t option) {
  if (auto *h = active(dialog))
    h->header_option = option;
}

std::uint8_t DLG_ask_header_option(int dialog) {
  auto *h = active(dialog);
  return h ? h->header_option : 0;
}

void DLG_set_tabs_per_row_hint(int dialog, int hint) {
  // Both the dialog bar and a negative hint are reported and leave the hint unchanged.
  if (!not_dialog_bar(dialog) || !ERROR_check(hint >= 0, "hint >= 0"))
    return;
  if (auto *h = active(dialog))
    h->tabs_per_row_hint = hint;
}

// Stores an item number; activate_default_page maps it to a page index when the dialog is shown.
void DLG_set_default_property_page_index(int dialog, int mt_item) {
  if (!not_dialog_bar(dialog) || !ERROR_check(mt_item >= 0, "index >= 0"))
    return;
  if (auto *h = active(dialog))
    h->default_page = mt_item;
}

// show() sets the active step again only when this is positive.
void DLG_set_steps_mt_index(int dialog, int mt_item) {
  if (!not_dialog_bar(dialog))
    return;
  if (auto *h = active(dialog))
    h->steps_mt_index = mt_item;
}

int DLG_ask_steps_mt_index(int dialog) {
  if (!not_dialog_bar(dialog))
    return -1;
  auto *h = active(dialog);
  // -1 for the dialog bar or a dialog that isn't active.
  return h ? h->steps_mt_index : -1;
}

void DLG_set_selection_data(int dialog, KVUI_selection_s *selection) {
  if (auto *h = active(dialog))
    h->selection = selection;
}

KVUI_selection_s *DLG_ask_selection_data(int dialog) {
  auto *h = active(dialog);
  return h ? h->selection : nullptr;
}

void DLG_set_panic_cb(int dialog, DLG_panic_cb_t callback, void *data) {
  if (auto *h = active(dialog)) {
    h->panic_cb = callback;
    h->panic_data = data;
    // Only a non-null callback enters the map. try_emplace leaves an existing entry's recorded
    // dialog alone, and a new entry starts with none known.
    if (callback != nullptr)
      kvui::run::dispatch().with_panic_cb.try_emplace(dialog, DLG_NULL_DIALOG);
  }
}

void DLG_remove_panic_cb(int dialog) {
  // The dialog stays in with_panic_cb; that map may hold dialogs that have lost their callback.
  if (auto *h = any(dialog)) {
    h->panic_cb = nullptr;
    h->panic_data = nullptr;
  }
}

// ---- Class and identifier tests ---------------------------------------------------

bool DLG_is_dialog_launching(int dialog) {
  // The class tests here read the header in any state, except DLG_is_persistent, which needs an
  // active dialog.
  auto *h = any(dialog);
  return h && h->dialog_class == KVUI_DIALOG_CLASS_LAUNCHING;
}

bool DLG_is_formwright_dialog(int dialog) {
  auto *h = any(dialog);
  return h && h->dialog_class == KVUI_DIALOG_CLASS_FORMWRIGHT;
}

bool DLG_is_persistent(int dialog) {
  auto *h = active(dialog);
  return h && h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT;
}

bool DLG_is_formwright_dynamic_dialog(int dialog) {
  if (dialog == DLG_DIALOG_BAR)
    return false;
  auto *h = any(dialog);
  return h && h->dialog_id == DLG_FORMWRIGHT_DYNAMIC_DIALOG_ID;
}

bool DLG_should_check_for_ascii(int dialog) {
  if (dialog == DLG_DIALOG_BAR)
    return true;
  auto *h = active(dialog);
  // Dialogs whose ids fall in the range from the Formwright dynamic id to the last unchecked id,
  // both included, skip the check. The dialog bar and dialogs that aren't active are checked.
  return !(h && h->dialog_id >= DLG_FORMWRIGHT_DYNAMIC_DIALOG_ID &&
           h->dialog_id <= DLG_LAST_UNCHECKED_TEXT_DIALOG_ID);
}

bool DLG_should_check_for_number(int dialog) {
  if (dialog == DLG_DIALOG_BAR)
    return true;
  auto *h = active(dialog);
  // Only the Formwright dynamic id skips the number check.
  return !(h && h->dialog_id == DLG_FORMWRIGHT_DYNAMIC_DIALOG_ID);
}

bool DLG_should_record_dialog(int dialog) {
  if (dialog == DLG_DIALOG_BAR)
    return true;
  auto *h = any(dialog);
  if (!h)
    return false;
  // An unknown dialog isn't recorded. Every non-persistent dialog is, and a persistent one only
  // when it has a real dialog id.
  return h->dialog_class != KVUI_DIALOG_CLASS_PERSISTENT || h->dialog_id != DLG_NULL_DIALOG_ID;
}

