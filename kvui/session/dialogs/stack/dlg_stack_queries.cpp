// Questions about the dialog stack, the ownership of the DA2 level, and the
// dialog areas of the levels.
#include "basesvc/errors/error.h"
#include "kvui/session/dialogs/dlg_header_lookup.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include "kvui/session/tiles/tile_internal.h"

using namespace kvui::dlg_stack;

namespace kvui::dlg_stack {

// Answers null, without reporting, for DLG_NULL_DIALOG or an index outside the header table, so
// callers only need a null check.
KVUI_dialog_header_s *header_of(int dialog) { return kvui::dlg::header_or_null(dialog); }

// A dialog with no header counts as not kept hidden.
bool kept_hidden(int dialog) {
  const KVUI_dialog_header_s *header = header_of(dialog);
  return header != nullptr && header->dialog_vis != 0;
}

} // namespace kvui::dlg_stack

namespace {

// Entry 0 when it is a top tile.
TILE__tile_s *top_level_entry() {
  // Only entry 0 can be the top dialog's level. A stack whose bottom entry is of another type has
  // no top-level entry, and the DA1 functions below then do nothing.
  TILE__tile_s *first = entry_at(0);
  return first != nullptr && first->type == TILE_top ? first : nullptr;
}

// Scans entries 0 to current_pos, skipping null ones. When current_pos is below 0 the loop does
// not run and the answer is false.
bool type_on_stack(TILE_index_t type) {
  for (int i = 0; i <= state().current_pos; ++i)
    if (const TILE__tile_s *tile = entry_at(i); tile != nullptr && tile->type == type)
      return true;
  return false;
}

} // namespace

TILE_index_t DLG_ask_current_tile() { return state().current_tile; }

// Without a tile dialog the top level counts as unmapped, and TILE__is_dialog_mapped is not asked.
bool DLG_ask_current_mapped() {
  const TILE__tile_s *top = top_entry();
  return top != nullptr && top->tile_dialog != TILE_NULL_DIALOG_INDEX &&
         TILE__is_dialog_mapped(top->tile_dialog);
}

bool DLG_is_stack_empty() { return state().current_pos == DLG__UNUSED_ACTIVE_POS; }

// The argument is only checked to have a tile. The answer is always the dialog of the entry just
// below the top. With current_pos 2 it is entry 1's dialog; with current_pos 0, entry_at(-1) is
// null and the null index comes back.
TILE_dialog_index_t DLG_ask_prior_tile_dialog(TILE_dialog_index_t tile_dialog) {
  if (tile_dialog == TILE_NULL_DIALOG_INDEX || TILE_ask_dialog_tile(tile_dialog) == nullptr)
    return TILE_NULL_DIALOG_INDEX;
  const TILE__tile_s *below = entry_at(state().current_pos - 1);
  return below != nullptr ? below->tile_dialog : TILE_NULL_DIALOG_INDEX;
}

TILE_dialog_index_t DLG_ask_top_dialog() {
  const TILE__tile_s *first = top_level_entry();
  return first != nullptr && is_live(first->tile_dialog) ? first->tile_dialog
                                                         : TILE_NULL_DIALOG_INDEX;
}

// Only the top entry counts, and only once an owner has claimed the DA2 level through
// DLG_set_qj_dialog.
bool DLG_is_da2_active() {
  return top_type() == TILE_beneath_top && state().current_owner != TILE_qjun_ready;
}

// Unlike DLG_is_da2_active, this finds a DA2 level at any depth, whoever owns it.
bool DLG_ask_thread_if_da2() { return type_on_stack(TILE_beneath_top); }

// Only DA2 and special levels are checked. Any one of them whose tile dialog still has an active
// dialog makes the answer false.
bool DLG_ask_longjump_safe() {
  for (int i = 0; i <= state().current_pos; ++i) {
    const TILE__tile_s *tile = entry_at(i);
    if (tile == nullptr || tile->type < TILE_beneath_top || tile->type > TILE_extra_special)
      continue;
    if (tile->tile_dialog != TILE_NULL_DIALOG_INDEX &&
        DLG__find_active_tile_dialog(tile->tile_dialog) != DLG_NULL_DIALOG)
      return false;
  }
  return true;
}

TILE_owner_e_t DLG_is_qj_dialog() {
  const state_s &s = state();
  if (s.current_pos == DLG__UNUSED_ACTIVE_POS)
    return TILE_no_da2;
  const TILE_index_t type = top_type();
  switch (type) {
  case TILE_top: return TILE_no_da2;
  // top_entry() is not null here: with no top entry, top_type() answers TILE_null_tile, which
  // falls to the default case.
  case TILE_beneath_top: return top_entry()->owner;
  case TILE_special_function:
  case TILE_extra_special:
  case TILE_confirm_sel: return TILE_kv_owned;
  // An unexpected tile type is reported and treated as KV-owned.
  default:
    report(std::source_location::current(), text::INVALID_TILE_STATE, static_cast<int>(type));
    return TILE_kv_owned;
  }
}

// Works only while the current tile is the DA2 tile. Setting claims the level from
// TILE_qjun_ready. Clearing succeeds only for the owner that claimed it and returns the level to
// TILE_qjun_ready.
bool DLG_set_qj_dialog(bool set, TILE_owner_e_t owner) {
  state_s &s = state();
  if (s.current_tile != TILE_beneath_top)
    return false;
  if (set) {
    if (s.current_owner != TILE_qjun_ready)
      return false;
    s.current_owner = owner;
    return true;
  }
  if (owner != s.current_owner)
    return false;
  s.current_owner = TILE_qjun_ready;
  // The owner is already TILE_qjun_ready here, as DLG_dismiss_da2_dialog requires. That call still
  // keeps a top entry that is FormWright-styled or KV-owned.
  if (const TILE__tile_s *below = entry_at(s.current_pos - 1);
      below != nullptr && below->style == TILE_QJ_FORMWRIGHT)
    DLG_dismiss_da2_dialog();
  return true;
}

// ---- Dialog areas ----
void DLG_set_da1_sensitivity(bool on) {
  const TILE__tile_s *first = top_level_entry();
  if (first != nullptr && is_live(first->tile_dialog))
    TILE_set_widgets_sensitivity(first->tile_dialog, TILE_WIDGETS_WHOLE, on);
}

// Answers -1 when there is no live top dialog. Otherwise it answers 1 or 0 for whether it was
// shown before the change, so a caller can restore it.
int DLG_set_da1_visibility(bool on) {
  const TILE__tile_s *first = top_level_entry();
  if (first == nullptr || !is_live(first->tile_dialog))
    return -1;
  const bool was_shown = TILE_are_widgets_managed(first->tile_dialog, TILE_WIDGETS_WHOLE);
  if (on)
    TILE_manage_widgets(first->tile_dialog, TILE_WIDGETS_WHOLE);
  else
    TILE_unmanage_widgets(first->tile_dialog, TILE_WIDGETS_WHOLE);
  return was_shown ? 1 : 0;
}

// Read by detach: while set, a covered DA2 dialog is made insensitive instead of unmanaged.
void DLG_set_da2_vis(bool on) { state().da2_vis = on; }

// Any other area is reported and leaves the geometry untouched.
void DLG_ask_area_geometry(TILE_area_t area, bool use_defaults, TILE_geometry_t *geometry) {
  TILE_index_t tile = TILE_null_tile;
  switch (area) {
  case TILE_AREA_DA1: tile = TILE_top; break;
  case TILE_AREA_DA2: tile = TILE_beneath_top; break;
  case TILE_AREA_PERSISTENT: tile = TILE_persistent; break;
  default: ERROR_check(false, "area == DA1 || area == DA2 || area == PERSISTENT"); return;
  }
  TILE_ask_area_geometry(tile, use_defaults, geometry);
}

void DLG_set_area_geometry(TILE_area_t area, const TILE_geometry_t *geometry) {
  if (area == TILE_AREA_DA1) {
    TILE_set_area_geometry(top_level_entry(), TILE_top, geometry);
    return;
  }
  if (area == TILE_AREA_PERSISTENT) {
    TILE_set_area_geometry(nullptr, TILE_persistent, geometry);
    return;
  }
  for (int i = 0; i <= state().current_pos; ++i) {
    TILE__tile_s *tile = entry_at(i);
    if (tile != nullptr && tile->type >= TILE_beneath_top && tile->type <= TILE_confirm_sel)
      TILE_set_area_geometry(tile, tile->type, geometry);
  }
  // Each of these four types with no level on the stack is set with a null tile. Every DA2-area
  // type gets the geometry whether or not it has a level.
  for (TILE_index_t type :
       {TILE_beneath_top, TILE_special_function, TILE_extra_special, TILE_confirm_sel})
    if (!type_on_stack(type))
      TILE_set_area_geometry(nullptr, type, geometry);
}

// User positions are cleared first, so each live level's dialog is placed again in the area of its
// type.
void DLG_reset_layout() {
  TILE_reset_area_user_positions();
  for (int i = 0; i <= state().current_pos; ++i)
    if (const TILE__tile_s *tile = entry_at(i); tile != nullptr && is_live(tile->tile_dialog))
      TILE_place_dialog_in_area(tile->tile_dialog, tile->type);
}

// ---- Inspection ----
TILE_owner_e_t DLG__ask_current_owner() { return state().current_owner; }
int DLG__ask_stack_position() { return state().current_pos; }
// The vector's size is the slot count, which push grows in DLG_STACK_GROWTH steps. It is not the
// number of levels, which is current_pos + 1.
int DLG__ask_stack_num_entries() { return static_cast<int>(state().active.size()); }
TILE__tile_s *DLG__ask_stack_entry(int position) { return entry_at(position); }
