// The dialog stack: its state, the transition table every level change is
// checked against, start-up, reset and the level changes of the session
// modes.
#include <kvui/dlg_gwif.h>
#include <algorithm>
#include <cstdio>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include <kvui/evt.h>
#include "kvui/base/session_state.h"
#include "kvui/session/tiles/tile_internal.h"

namespace kvui::dlg_stack {

// One stack state, built on first use and shared by all the level changes below.
state_s &state() {
  static state_s s;
  return s;
}

TILE__tile_s *entry_at(int position) {
  const state_s &s = state();
  // Positions above `current_pos` read as null even while the vector is larger; the size check
  // guards the vector itself.
  if (position < 0 || position > s.current_pos || position >= static_cast<int>(s.active.size()))
    return nullptr;
  return s.active[static_cast<std::size_t>(position)];
}

// Null for an empty stack, where `current_pos` is -1.
TILE__tile_s *top_entry() { return entry_at(state().current_pos); }

// An empty stack reports `TILE_null_tile`, which selects the transition table's first row.
TILE_index_t top_type() {
  const TILE__tile_s *top = top_entry();
  return top != nullptr ? top->type : TILE_null_tile;
}

bool is_new_style(const TILE__tile_s *tile) {
  return tile != nullptr && (tile->style == TILE_NEW_MT || tile->style == TILE_QJ_FORMWRIGHT);
}

// A tile dialog counts only while its index is set and the tile layer has not freed it.
bool is_live(TILE_dialog_index_t tile_dialog) {
  return tile_dialog != TILE_NULL_DIALOG_INDEX && !TILE_is_dialog_free(tile_dialog);
}

void hide(TILE_dialog_index_t tile_dialog) {
  if (is_live(tile_dialog))
    TILE_unmanage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
}

// Keeps the vector's size and only clears its entries.
void empty_stack() {
  state_s &s = state();
  std::fill(s.active.begin(), s.active.end(), nullptr);
  s.current_pos = DLG__UNUSED_ACTIVE_POS;
}

void refresh_current_tile() {
  state_s &s = state();
  const TILE__tile_s *top = top_entry();
  s.current_tile = top != nullptr ? top->type : TILE_null_tile;
  // An empty stack gives the null tile with `TILE_kv_owned`.
  s.current_owner = top != nullptr ? top->owner : TILE_kv_owned;
}

// ---- Stack trace ----
namespace {

const char *tile_name(TILE_index_t tile) {
  switch (tile) {
  // The padded names line up the trace columns.
  case TILE_null_tile: return "TILE_null_tile       ";
  case TILE_top: return "TILE_top             ";
  case TILE_beneath_top: return "TILE_beneath_top     ";
  case TILE_special_function: return "TILE_special_function";
  case TILE_extra_special: return "TILE_extra_special";
  case TILE_confirm_sel: return "TILE_confirm_sel     ";
  case TILE_persistent: return "TILE_persistent      ";
  case TILE_debug: return "TILE_debug           ";
  }
  return "UNKNOWN              ";
}

const char *owner_name(TILE_owner_e_t owner) {
  switch (owner) {
  case TILE_no_lock: return "TILE_no_lock     ";
  case TILE_custom_owned: return "TILE_custom_owned";
  case TILE_kv_owned: return "TILE_kv_owned    ";
  case TILE_qjun_owned: return "TILE_qjun_owned  ";
  case TILE_no_da2: return "TILE_no_da2      ";
  case TILE_qjun_ready: return "TILE_qjun_ready  ";
  }
  return "UNKNOWN";
}

const char *style_name(TILE_dialog_style_t style) {
  switch (style) {
  case TILE_OLD_STYLE: return "OLD_STYLE";
  case TILE_NEW_MT: return "NEW_MT";
  case TILE_QJ_FORMWRIGHT: return "QJ_FORMWRIGHT";
  }
  return "UNKNOWN";
}

} // namespace

void trace(const char *operation) {
  // Printed only at checking level with the trace flag on.
  if (!checking() || !RDEBUG_ask_flag(text::TRACE_TOKEN, RDEBUG_FLAG_ON))
    return;
  const state_s &s = state();
  std::printf("======== %s\n\n", operation);
  std::printf("  current_tile   = %s\n", tile_name(s.current_tile));
  std::printf("  current_owner  = %s\n", owner_name(s.current_owner));
  std::printf("\n");
  // `created` stays false until `DLG_manager_init`.
  if (!s.created) {
    std::printf("sole_thread = NULL\n");
  } else {
    std::printf("sole_thread = {\n");
    std::printf("  current_pos   = %d\n", s.current_pos);
    std::printf("  num_entries   = %d\n", static_cast<int>(s.active.size()));
    std::printf("  active[] =\n");
    for (std::size_t i = 0; i < s.active.size(); ++i) {
      const TILE__tile_s *tile = s.active[i];
      if (tile == nullptr)
        std::printf("\tactive[%d]= %s\t%s\t%s\n", static_cast<int>(i), "*** NULL_TILE ***",
                    "UNKNOWN", "UNKNOWN");
      else
        std::printf("\tactive[%d]= %s\t%s\t%s\n", static_cast<int>(i), tile_name(tile->type),
                    owner_name(tile->owner), style_name(tile->style));
    }
    std::printf("}\n");
  }
  std::printf("\n");
  std::printf("======== \n\n");
  std::fflush(stdout);
}

} // namespace kvui::dlg_stack

using namespace kvui::dlg_stack;

namespace {

// Rows: the tile type of the top entry (-1 for an empty stack); columns:
// the requested tile. There is no row for a persistent top entry, which
// the stack never holds.
struct transition_row_s {
  TILE_index_t from;
  // Indexed by the requested `TILE_index_t`, so the entries follow that enumeration's order.
  bool to[TILE_num_tiles];
};
constexpr transition_row_s kTransitions[] = {
    {TILE_null_tile, {true, true, true, true, true, true, true}},
    {TILE_top, {true, true, true, true, true, true, true}},
    {TILE_beneath_top, {false, true, true, true, true, true, true}},
    {TILE_special_function, {false, false, false, true, true, true, true}},
    {TILE_extra_special, {false, false, false, false, true, true, true}},
    {TILE_confirm_sel, {false, false, false, false, false, true, true}},
    {TILE_debug, {false, false, false, false, false, true, false}},
};

// Linear search; null for a top type with no row.
const transition_row_s *row_of(TILE_index_t from) {
  for (const transition_row_s &row : kTransitions)
    if (row.from == from)
      return &row;
  return nullptr;
}

// Switches the current tile to `to`, checked against the table. A forbidden
// change is reported and made; a request without a row is reported and
// ignored. Answers the current tile before.
TILE_index_t proceed(TILE_index_t to) {
  state_s &s = state();
  const transition_row_s *row = row_of(top_type());
  // A missing row or an out-of-range request is reported, and the current tile stays as it was.
  if (row == nullptr || to < 0 || to >= TILE_num_tiles) {
    ERROR_internal(text::NO_ROW);
    return s.current_tile;
  }
  // A forbidden change is reported but still made.
  if (!row->to[to])
    ERROR_internal(text::FORBIDDEN);
  if (to == TILE_persistent)
    s.saved_persistent_tile = s.current_tile;
  const TILE_index_t before = s.current_tile;
  s.current_tile = to;
  // Every accepted change hands ownership back to `TILE_kv_owned`.
  s.current_owner = TILE_kv_owned;
  return before;
}

void call_attn_procedure() {
  if (DLG_attn_procedure_t attn = state().attn_procedure)
    attn();
}

// The reset of the stack after a module change or a task environment.
void reset_stack() {
  state_s &s = state();
  s.da2_vis = false;
  reset_da2_launching_dialog();
  // For each live entry up to `current_pos`: bumps its placement count, hides it, and makes a top
  // tile's widgets sensitive again if they were not.
  for (int i = 0; i <= s.current_pos; ++i) {
    TILE__tile_s *tile = entry_at(i);
    if (tile == nullptr || !is_live(tile->tile_dialog))
      continue;
    TILE__bump_placement_count(tile);
    hide(tile->tile_dialog);
    if (tile->type == TILE_top &&
        !TILE_ask_widgets_sensitivity(tile->tile_dialog, TILE_WIDGETS_WHOLE))
      TILE_set_widgets_sensitivity(tile->tile_dialog, TILE_WIDGETS_WHOLE, true);
  }
  // The thread reset then empties the stack. Clearing the pending response and calling the
  // attention procedure follow it.
  DLG_reset_thread();
  DLG__clear_pending();
  call_attn_procedure();
}

// After the end of a special, extra-special or confirmation level, hands the
// beneath-top level back to the user function that had it. The extra-special
// and confirmation ends also require that no special level is current.
// No event-loop context hands it back by itself: the contexts the session
// knows (top level, modal dialog, message box, persistent modal) name no
// such hand-over.
void hand_back_to_user_function(bool check_not_special) {
  state_s &s = state();
  // Hands back only when a user function is running, the special level was begun from it, the
  // beneath-top level is not already current, and, when asked, no special level is current.
  const bool hand_back = s.current_tile != TILE_beneath_top && user_function_running() &&
                         s.special_from_user_function &&
                         (!check_not_special || s.current_tile != TILE_special_function);
  if (hand_back) {
    s.current_tile = TILE_beneath_top;
    s.current_owner = TILE_qjun_ready;
  }
}

} // namespace

void kvui::dlg_stack::begin_level(TILE_index_t tile, const char *operation) {
  state_s &s = state();
  // A level begun while a ready user function holds the beneath-top level is marked for hand-back
  // on its end.
  if (s.current_tile == TILE_beneath_top && s.current_owner == TILE_qjun_ready)
    s.special_from_user_function = true;
  proceed(tile);
  DLG__clear_pending();
  trace(operation);
}

int kvui::dlg_stack::end_level(TILE_index_t type, bool manage_prior) {
  state_s &s = state();
  int prior = TILE_null_tile;
  TILE__tile_s *popped = top_entry();
  // Pops only when the top entry has the expected type. Otherwise the stack stays, the answer is
  // the null tile, and the current tile is still refreshed.
  if (popped != nullptr && popped->type == type) {
    s.active[static_cast<std::size_t>(s.current_pos)] = nullptr;
    --s.current_pos;
    prior = top_type();
    const bool same_type = prior == type;
    // The popped tile stays shown only when the entry beneath has the same type, except that
    // new-style tiles from beneath-top through extra-special are hidden anyway; this range test
    // relies on the enumeration's order.
    const bool keeps_shown =
        same_type &&
        !((type >= TILE_beneath_top && type <= TILE_extra_special) && is_new_style(popped));
    if (!keeps_shown)
      hide(popped->tile_dialog);
    TILE__tile_s *top = top_entry();
    // The entry beneath is shown again only when `manage_prior` is set, no pending response is
    // active, it is not held by a ready user function and its tile dialog is live. A dialog kept
    // hidden stays hidden, but it still regains sensitivity when `da2_vis` is set.
    if (prior > 0 && manage_prior && !DLG_is_pending() && top != nullptr &&
        top->owner != TILE_qjun_ready && is_live(top->tile_dialog)) {
      if (!kept_hidden(DLG__find_active_tile_dialog(top->tile_dialog)))
        TILE_manage_widgets(top->tile_dialog, TILE_WIDGETS_WHOLE);
      if (s.da2_vis)
        TILE_set_widgets_sensitivity(top->tile_dialog, TILE_WIDGETS_WHOLE, true);
    }
  }
  refresh_current_tile();
  return prior;
}

// ---- Start and reset ----
void DLG_manager_init(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height) {
  state_s &s = state();
  TILE_init_tile_manager(x, y, width, height);
  if (!s.created) {
    // Created once with `DLG_STACK_GROWTH` null entries; later calls keep the vector and only
    // empty it.
    s.active.assign(DLG_STACK_GROWTH, nullptr);
    s.created = true;
  }
  empty_stack();
  DLG__clear_pending();
  reset_da2_launching_dialog();
  s.attn_procedure = ask_attn_procedure();
  trace("DLG_manager_init");
}

void DLG_manager_reset() {
  reset_stack();
  // Inside a task environment the saved tile is kept, so leaving the environment can restore it.
  if (!state().in_task_environment)
    state().saved_task_tile = TILE_null_tile;
  EVT_loop_reset();
  trace("DLG_manager_reset");
}

void DLG_reset_thread() {
  state_s &s = state();
  DLG_gwif_reset();
  s.current_tile = TILE_null_tile;
  s.current_owner = TILE_kv_owned;
  s.saved_persistent_tile = TILE_null_tile;
  reset_da2_launching_dialog();
  empty_stack();
  s.special_from_user_function = false;
  trace("DLG_reset_thread");
}

void DLG_enter_task_environment() {
  state_s &s = state();
  s.saved_task_tile = s.current_tile;
  s.in_task_environment = true;
  trace("DLG_enter_task_environment");
}

void DLG_exit_task_environment() {
  reset_stack();
  state_s &s = state();
  // Restores the level saved on entry; a return to the top level also sets the module's top
  // states.
  s.current_tile = s.saved_task_tile;
  if (s.current_tile == TILE_top)
    set_module_top_states();
  s.in_task_environment = false;
  trace("DLG_exit_task_environment");
}

// ---- Level changes ----
void DLG_set_current_to_top() {
  state_s &s = state();
  // Empties the stack without hiding any tile dialog, unlike `DLG_set_top`.
  empty_stack();
  s.da2_vis = false;
  s.special_from_user_function = false;
  s.current_tile = TILE_top;
  trace("DLG_set_current_to_top");
}

void DLG_set_top() {
  state_s &s = state();
  s.da2_vis = false;
  s.special_from_user_function = false;
  reset_da2_launching_dialog();
  // Hides each entry that is not a top tile; a persistent entry is reported.
  for (int i = 0; i <= s.current_pos; ++i) {
    const TILE__tile_s *tile = entry_at(i);
    if (tile == nullptr || tile->type == TILE_top)
      continue;
    ERROR_check(tile->type != TILE_persistent, "tile->type != TILE_persistent");
    hide(tile->tile_dialog);
  }
  TILE__tile_s *first = entry_at(0);
  // A top entry at position 0 survives. A stack of [top, special, confirmation] becomes [top] at
  // position 0.
  const bool keep_first = first != nullptr && first->type == TILE_top;
  empty_stack();
  if (keep_first) {
    s.active[0] = first;
    s.current_pos = 0;
  }
  // Checked after the stack is rebuilt, so the table row comes from the kept top entry, or from
  // the null row when none was kept.
  proceed(TILE_top);
  EVT_loop_reset();
  trace("DLG_set_top");
}

void DLG_continue_from_top() {
  proceed(TILE_beneath_top);
  DLG__clear_pending();
  trace("DLG_continue_from_top");
}

void DLG_begin_special() { begin_level(TILE_special_function, "DLG_begin_special"); }
void DLG_begin_extra_special() { begin_level(TILE_extra_special, "DLG_begin_extra_special"); }

void DLG_begin_confirm_selection(DLG_set_special_fn_t set_special) {
  state_s &s = state();
  if (s.current_tile == TILE_beneath_top && s.current_owner == TILE_qjun_ready)
    s.special_from_user_function = true;
  const TILE_index_t before = proceed(TILE_confirm_sel);
  DLG__clear_pending();
  // `set_special(0)` is called unless the confirmation starts from the special level; ending it
  // calls `set_special(1)` unless it returns to that level.
  if (before != TILE_special_function && ERROR_check(set_special != nullptr, "set_special != NULL"))
    set_special(0);
  trace("DLG_begin_confirm_selection");
}

bool DLG_begin_user_exit(int) {
  state_s &s = state();
  s.da2_vis = false;
  const TILE_index_t before = proceed(TILE_beneath_top);
  DLG__clear_pending();
  s.current_owner = TILE_qjun_ready;
  trace("DLG_begin_user_exit");
  // True when the user exit began from the null or top level.
  return before == TILE_null_tile || before == TILE_top;
}

void DLG_begin_exception() {
  proceed(TILE_beneath_top);
  DLG__clear_pending();
  trace("DLG_begin_exception");
}

void DLG_end_special() {
  end_level(TILE_special_function, true);
  hand_back_to_user_function(false);
  // The flag is cleared after the hand-back check, whatever its result.
  state().special_from_user_function = false;
  trace("DLG_end_special");
}

void DLG_end_extra_special() {
  end_level(TILE_extra_special, true);
  hand_back_to_user_function(true);
  trace("DLG_end_extra_special");
}

void DLG_end_exception() {
  end_level(TILE_beneath_top, true);
  trace("DLG_end_exception");
}

void DLG_end_confirm_selection(DLG_set_special_fn_t set_special) {
  const int prior = end_level(TILE_confirm_sel, true);
  if (prior != TILE_special_function && ERROR_check(set_special != nullptr, "set_special != NULL"))
    set_special(1);
  hand_back_to_user_function(true);
  trace("DLG_end_confirm_selection");
}

void DLG_end_user_exit(bool end_the_level, bool release_owner) {
  state_s &s = state();
  TILE_dialog_index_t noted = TILE_NULL_DIALOG_INDEX;
  // Remembers a beneath-top tile held by an owner other than `TILE_kv_owned`; it is hidden only
  // when the level is not ended.
  if (const TILE__tile_s *top = top_entry();
      top != nullptr && top->type == TILE_beneath_top && top->owner != TILE_kv_owned)
    noted = top->tile_dialog;
  if (release_owner)
    s.current_owner = TILE_kv_owned;
  if (end_the_level) {
    end_level(TILE_beneath_top, true);
    // If only the top entry is left, the module's top states are set; an empty stack falls back to
    // the top level.
    if (s.current_pos == 0 && top_type() == TILE_top)
      set_module_top_states();
    if (s.current_pos == DLG__UNUSED_ACTIVE_POS)
      s.current_tile = TILE_top;
  } else {
    hide(noted);
  }
  trace("DLG_end_user_exit");
}

void DLG_set_persistent() {
  proceed(TILE_persistent);
  DLG__clear_pending();
  trace("DLG_set_persistent");
}

void DLG_unset_persistent() {
  state_s &s = state();
  const bool was_persistent = s.current_tile == TILE_persistent;
  // Refreshes from the top entry first; leaving the persistent level then restores the tile saved
  // when it began.
  refresh_current_tile();
  if (was_persistent) {
    s.current_tile = s.saved_persistent_tile;
    s.saved_persistent_tile = TILE_null_tile;
  }
  trace("DLG_unset_persistent");
}

void DLG_STACK__reset_for_tests() {
  state_s &s = state();
  // The message is freed before the state is replaced, since `state_s{}` drops the pointer.
  SM_free(s.message);
  s = state_s{};
}

namespace {
// Registers the stack's reset with the session, next to the dialog headers' reset.
const kvui::session_registration session_registration{"dialog stack", DLG_STACK__reset_for_tests};
} // namespace
