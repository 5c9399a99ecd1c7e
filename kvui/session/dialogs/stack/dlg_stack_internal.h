// The dialog stack's session state and the helpers its files share: the
// stack of tile levels, the current tile and owner, the flags beside them,
// the pending response, the pop-up flags and the status-message cache.
#pragma once
#include <cstddef>
#include <source_location>
#include <vector>

#include <kvui/dlg.h>
#include "kvui/base/release.h"
#include <kvui/dlg_stack.h>
#include "kvui/base/reports.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include <kvui/tile.h>

namespace kvui::dlg_stack {

struct state_s {
  // The stack ("sole thread"). `active` holds num_entries entries; entries
  // above current_pos are always null.
  bool created = false;
  std::vector<TILE__tile_s *> active;
  int current_pos = DLG__UNUSED_ACTIVE_POS;

  TILE_index_t current_tile = TILE_null_tile;
  TILE_owner_e_t current_owner = TILE_kv_owned;
  TILE_index_t saved_persistent_tile = TILE_null_tile;
  TILE_index_t saved_task_tile = TILE_null_tile;
  bool in_task_environment = false;
  // A covered DA2 dialog is desensitised instead of hidden.
  bool da2_vis = false;
  // A special level began over a DA2 level handed to a user function; its
  // end hands the DA2 level back.
  bool special_from_user_function = false;
  bool obey_manage = false;
  DLG_attn_procedure_t attn_procedure = nullptr;

  // Pending response: (item index in the top dialog, value).
  int pending[2] = {NO_PENDING_RESPONSE, 0};
  bool pending_paused = false;

  // Pop-up buttons.
  bool change_kv_application = false;
  bool use_previous_application = false;

  // Status-message cache.
  char *message = nullptr;
  std::size_t message_capacity = 0;
  bool message_cached = false;
};
state_s &state();

using kvui::checking;
using kvui::note;
using kvui::report;

// ---- Stack entries ----
// The top entry, null for an empty stack.
TILE__tile_s *top_entry();
// The entry at `position`, null outside 0 .. current_pos.
TILE__tile_s *entry_at(int position);
// The tile type of the top entry, TILE_null_tile when there is none.
TILE_index_t top_type();
bool is_new_style(const TILE__tile_s *tile);
// A tile dialog that exists and is not free.
bool is_live(TILE_dialog_index_t tile_dialog);
void hide(TILE_dialog_index_t tile_dialog);
void empty_stack();
// Begins a level of type `tile` on top of the stack; `operation` names the
// caller in the trace.
void begin_level(TILE_index_t tile, const char *operation);
// Ends the level of type `type`: pops it when it is on top and shows the
// level beneath again when asked. Answers the type of the new top entry, or
// TILE_null_tile when nothing was popped.
int end_level(TILE_index_t type, bool manage_prior);
// The header of a dialog index, null (quietly) for DLG_NULL_DIALOG or an
// index outside the table.
KVUI_dialog_header_s *header_of(int dialog);
// dialog_vis keeps the dialog's widgets hidden.
bool kept_hidden(int dialog);
// The current tile and owner become those of the top entry.
void refresh_current_tile();
// The stack trace of an operation (debug token, checking runs).
void trace(const char *operation);

// ---- What the stack asks outside the family (dlg_stack_services.cpp) ----
// The main menubar's module-top states.
void set_module_top_states();
bool rewind_to_top_in_progress();
bool user_function_running();
void reset_da2_launching_dialog();
// The selection model's attention procedure (null when it has none).
DLG_attn_procedure_t ask_attn_procedure();
// Records the pending response in the macro being recorded.
void record_pending_response(const int pair[2], KVUI_descriptor_s *descriptor, const char *name,
                             const char *title);
// The customer default of a name; false when it is not set.
bool ask_customer_default_int(const char *name, int *value);

namespace text {
inline constexpr const char *TRACE_TOKEN =
    kvui::earlier_release ? "thread_manager" : "dlg_thread_manager";
inline constexpr const char *NO_ROW = "Proceeding Dialog Manager to a UNKNOWN state";
inline constexpr const char *FORBIDDEN =
    kvui::earlier_release ? NO_ROW : "Proceeding Dialog Manager to an UNKNOWN state";
inline constexpr const char *QJUN_NOT_STANDARD = "QJUN/QUILN dialog does not meet standards";
inline constexpr const char *ILLEGAL_PLACEMENT =
    "It is illegal to bring up a dialog in this manner. Please check your dialog building "
    "protocol.";
inline constexpr const char *OLD_STYLE_ACTIVE = "There is a old style dialog in the active list.";
inline constexpr const char *INVALID_TILE_STATE = "Invalid tile state %d";
inline constexpr const char *MANY_TOP_DIALOGS =
    "There are %d top dialogs in the active list. Only 1 is allowed.";
inline constexpr const char *AREA_NOT_ACTIVE = "DLG_ask_area sent a non-active dialog (%d)";
inline constexpr const char *WIDTH_PERCENT_RANGE =
    "dialogWidthPercent in the Customer Default file must be between 25 to 1000.  Dialog width "
    "is left unchanged.";
inline constexpr const char *NOT_A_PAGE = "Item index is not MT_BEGIN_PROPERTY_PAGE";
inline constexpr const char *SENSITIVITY_NOT_BOOL =
    "sensitivity must either be TRUE or FALSE and not %d.";
inline constexpr const char *VISIBILITY_NOT_BOOL =
    "visibility must either be TRUE or FALSE and not %d.";
inline constexpr const char *UNKNOWN_NAV_BUTTON = "Unknown nav button type";
inline constexpr const char *NO_VALID_HEADER = "Cannot locate valid header.\n";
inline constexpr const char *PENDING_DESCRIPTOR_NULL =
    "Invalid pending response value.  Descriptor is NULL.";
inline constexpr const char *RESET_START = "DLG__reset: start\n";
inline constexpr const char *RESET_FINISH = "DLG__reset: finish\n";
} // namespace text

} // namespace kvui::dlg_stack
