// Placing dialogs on the stack: whether a new dialog replaces the dialog of
// the current level or opens a new level, what happens to the dialog it
// covers, popping and dismissing levels, and coaxing the stack back to the
// top dialog when a pending response is replayed.
#include "basesvc/errors/error.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include "kvui/session/tiles/tile_internal.h"

using namespace kvui::dlg_stack;

namespace {

void push() {
  state_s &s = state();
  ++s.current_pos;
  if (s.current_pos >= static_cast<int>(s.active.size()))
    s.active.resize(s.active.size() + DLG_STACK_GROWTH, nullptr);
  s.active[static_cast<std::size_t>(s.current_pos)] = nullptr;
  s.created = true;
}

void pop() {
  state_s &s = state();
  if (s.current_pos < 0)
    return;
  s.active[static_cast<std::size_t>(s.current_pos)] = nullptr;
  --s.current_pos;
}

// Takes the top entry's dialog off the screen (or, for a DA2 dialog with the
// DA2 visibility flag set, makes it insensitive). Answers its tile dialog,
// or the null index when that is free.
TILE_dialog_index_t detach(const TILE__tile_s *entry) {
  const TILE_dialog_index_t tile_dialog = entry->tile_dialog;
  if (!is_live(tile_dialog))
    return TILE_NULL_DIALOG_INDEX;
  if (state().da2_vis && entry->type == TILE_beneath_top)
    TILE_set_widgets_sensitivity(tile_dialog, TILE_WIDGETS_WHOLE, false);
  else
    TILE_unmanage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
  return tile_dialog;
}

bool shows_active_dialog(TILE_dialog_index_t tile_dialog) {
  return tile_dialog != TILE_NULL_DIALOG_INDEX &&
         DLG__find_active_tile_dialog(tile_dialog) != DLG_NULL_DIALOG;
}

// Decides the level of a new dialog (tile dialog `placed`, new-style when
// `new_style`). Answers the tile dialog it replaces in place.
TILE_dialog_index_t choose_level(TILE_dialog_index_t placed, bool new_style) {
  state_s &s = state();
  if (s.current_tile == TILE_persistent)
    return TILE_NULL_DIALOG_INDEX;
  const TILE__tile_s *entry = top_entry();
  if (entry == nullptr) {
    push();
    return TILE_NULL_DIALOG_INDEX;
  }
  const TILE_index_t entry_type = entry->type;
  TILE_dialog_index_t entry_dialog = entry->tile_dialog;
  if (entry_type != s.current_tile) {
    if (entry_type != TILE_top)
      entry_dialog = detach(entry);
    if (is_live(entry_dialog))
      push();
    return TILE_NULL_DIALOG_INDEX;
  }
  if (entry_dialog == placed)
    return entry_dialog;
  if (!new_style) {
    if (is_new_style(entry)) {
      detach(entry);
      if (s.current_tile != TILE_top && is_live(entry_dialog))
        push();
      return TILE_NULL_DIALOG_INDEX;
    }
    if (entry_dialog == TILE_NULL_DIALOG_INDEX || !shows_active_dialog(entry_dialog))
      return detach(entry);
    detach(entry);
    push();
    return TILE_NULL_DIALOG_INDEX;
  }
  if (entry_type == TILE_top || is_new_style(entry)) {
    if constexpr (kvui::earlier_release)
      if (!is_new_style(entry) && shows_active_dialog(entry_dialog))
        ERROR_internal(text::OLD_STYLE_ACTIVE);
    detach(entry);
    if (s.current_tile != TILE_top)
      push();
    return TILE_NULL_DIALOG_INDEX;
  }
  if (entry_dialog == TILE_NULL_DIALOG_INDEX)
    return TILE_NULL_DIALOG_INDEX;
  if (!shows_active_dialog(entry_dialog)) {
    hide(entry_dialog);
    return TILE_NULL_DIALOG_INDEX;
  }
  if constexpr (kvui::earlier_release)
    ERROR_internal(text::OLD_STYLE_ACTIVE);
  detach(entry);
  push();
  return TILE_NULL_DIALOG_INDEX;
}

} // namespace

TILE_dialog_index_t DLG_ask_next(TILE_dialog_index_t *tile_dialog, TILE_flags_t *request) {
  if (!ERROR_check(tile_dialog != nullptr && request != nullptr,
                   "tile_dialog != NULL && request != NULL"))
    return TILE_NULL_DIALOG_INDEX;
  state_s &s = state();
  if (s.current_owner == TILE_qjun_ready)
    ERROR_internal(text::QJUN_NOT_STANDARD);
  if (checking() && s.current_tile == TILE_null_tile)
    ERROR_internal(text::ILLEGAL_PLACEMENT);

  const bool new_style = request->style == TILE_NEW_MT || request->style == TILE_QJ_FORMWRIGHT;
  const TILE_dialog_index_t replaced = choose_level(*tile_dialog, new_style);
  TILE__tile_s *tile = TILE_ask_next(s.current_tile, s.current_owner, tile_dialog, request);
  ERROR_check(tile != nullptr, "tile != NULL");
  if (s.current_tile != TILE_persistent && s.current_pos >= 0) {
    s.active[static_cast<std::size_t>(s.current_pos)] = tile;
    refresh_current_tile();
  }
  if (tile != nullptr && DLG_will_manage_dialog(*tile_dialog, replaced, request->manage))
    TILE__bump_placement_count(tile);
  trace("DLG_ask_next");
  return replaced;
}

bool DLG_will_manage_dialog(TILE_dialog_index_t tile_dialog, TILE_dialog_index_t prior_tile_dialog,
                            bool was_cached) {
  return !(was_cached && tile_dialog == prior_tile_dialog && is_live(tile_dialog) &&
           TILE_are_widgets_managed(tile_dialog, TILE_WIDGETS_WHOLE));
}

void DLG_pop_dialog_stack() {
  state_s &s = state();
  if (s.current_pos < 0 || (s.current_pos == 0 && top_type() == TILE_top))
    return;
  const TILE__tile_s *entry = top_entry();
  if (is_new_style(entry)) {
    s.current_tile = TILE_beneath_top;
    s.current_owner = TILE_qjun_ready;
    trace("DLG_pop_dialog_stack");
    return;
  }
  if (entry != nullptr && is_live(entry->tile_dialog) && TILE_is_dialog_shown(entry->tile_dialog))
    hide(entry->tile_dialog);
  pop();
  refresh_current_tile();
  if (s.current_tile == TILE_top)
    s.current_tile = TILE_beneath_top;
  trace("DLG_pop_dialog_stack");
}

void DLG_manage_current_tile() {
  state_s &s = state();
  if (!ERROR_check(s.current_pos >= 0, "current_pos != DLG__UNUSED_ACTIVE_POS"))
    return;
  if (s.current_tile < TILE_beneath_top || s.current_tile > TILE_extra_special)
    return;
  const TILE__tile_s *entry = top_entry();
  if (entry == nullptr || entry->tile_dialog == TILE_NULL_DIALOG_INDEX)
    return;
  if (ERROR_check(is_live(entry->tile_dialog), "tile_dialog is live") &&
      !rewind_to_top_in_progress())
    TILE_manage_widgets(entry->tile_dialog, TILE_WIDGETS_WHOLE);
  refresh_current_tile();
  trace("DLG_manage_current_tile");
}

void DLG_unmanage_current_tile() {
  state_s &s = state();
  const TILE__tile_s *entry = top_entry();
  if (!ERROR_check(entry != nullptr, "top entry != NULL") || !is_new_style(entry))
    return;
  const TILE_index_t type = entry->type;
  const TILE__tile_s *below = s.current_pos >= 1 ? entry_at(s.current_pos - 1) : nullptr;
  const bool below_ends_level = s.current_pos >= 1 && (below == nullptr || below->type == type);
  if (type == TILE_beneath_top ||
      ((type == TILE_special_function || type == TILE_extra_special) && below_ends_level)) {
    const TILE_owner_e_t owner = s.current_owner;
    end_level(type, false);
    s.current_tile = type;
    s.current_owner = owner;
  }
  trace("DLG_unmanage_current_tile");
}

bool DLG_dismiss_da2_dialog() {
  state_s &s = state();
  if (s.current_owner != TILE_qjun_ready)
    return false;
  const TILE__tile_s *entry = top_entry();
  if (entry == nullptr)
    return true;
  if (entry->style == TILE_QJ_FORMWRIGHT || entry->owner == TILE_kv_owned)
    return false;
  hide(entry->tile_dialog);
  pop();
  trace("DLG_dismiss_da2_dialog");
  return true;
}

void DLG_dismiss_if_dead_da2() {
  // Only a level whose dialog has ended is dismissed: the top dialog stays
  // on the stack while it is stranded, and a dialog still running keeps its
  // level. A dialog that was not cached has freed its tile dialog when it
  // ended; its level goes all the same, only the hiding needs a live one.
  const TILE__tile_s *entry = top_entry();
  if (entry == nullptr || entry->style != TILE_OLD_STYLE ||
      entry->tile_dialog == TILE_NULL_DIALOG_INDEX || shows_active_dialog(entry->tile_dialog))
    return;
  hide(entry->tile_dialog);
  pop();
  trace("DLG_dismiss_if_dead_da2");
}

int DLG_coax_back(int *response) {
  state_s &s = state();
  if (!DLG_is_pending() && !s.pending_paused)
    return 0;
  if (!ERROR_check(response != nullptr, "response != NULL"))
    return 0;
  // The top dialog's level is entry 0; with no such entry the stack stays
  // empty rather than showing a null entry as its top.
  const int top_pos = entry_at(0) != nullptr ? 0 : DLG__UNUSED_ACTIVE_POS;
  if (s.current_tile != TILE_top) {
    if (top_type() == TILE_top)
      s.current_pos = top_pos;
    else
      refresh_current_tile();
    if (s.current_tile != TILE_top) {
      response[0] = DLG_RESPONSE_CANCEL;
      trace("DLG_coax_back");
      return 1;
    }
  }
  response[0] = s.pending[0];
  response[1] = s.pending[1];
  DLG__clear_pending();
  for (int i = 0; i <= s.current_pos; ++i) {
    const TILE__tile_s *tile = entry_at(i);
    if (tile != nullptr && tile->type != TILE_top)
      hide(tile->tile_dialog);
  }
  for (std::size_t i = 1; i < s.active.size(); ++i)
    s.active[i] = nullptr;
  s.current_pos = top_pos;
  if (DLG_attn_procedure_t attn = s.attn_procedure)
    attn();
  trace("DLG_coax_back");
  return 1;
}

void DLG_set_obey_manage(bool on) {
  state().obey_manage = on;
  if (!on)
    return;
  for (int i = 0; i <= state().current_pos; ++i) {
    TILE__tile_s *tile = entry_at(i);
    if (tile != nullptr && TILE__is_managed(tile) && shows_active_dialog(tile->tile_dialog) &&
        is_live(tile->tile_dialog))
      TILE_manage_widgets(tile->tile_dialog, TILE_WIDGETS_WHOLE);
  }
}

bool DLG_obey_managed() { return state().obey_manage; }
