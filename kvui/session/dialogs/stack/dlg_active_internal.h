// What the dialog manager asks of the dialog stack: its position, the
// active dialogs by tile, the pending response, the pop-up lists and the
// status-message cache.
#pragma once
#include <kvui/dlg_stack.h>

// The position of an empty stack.
inline constexpr int DLG__UNUSED_ACTIVE_POS = -1;

// current_pos: -1 for an empty stack (or before start-up).
int DLG__ask_stack_position();
bool DLG__is_active(int dialog);
// The first active dialog shown in the tile dialog, DLG_NULL_DIALOG none.
int DLG__find_active_tile_dialog(TILE_dialog_index_t tile_dialog);
// That dialog's identifier, 0 none.
unsigned DLG__find_active_tile_dialog_id(TILE_dialog_index_t tile_dialog);
// Forgets the pending item; the paused flag stays.
void DLG__clear_pending();
// Configures (on) or unconfigures the buttons of a header's pop-up list.
void DLG__configure_popup_list(KVUI_dialog_header_s *header, bool on);
void DLG__free_popup_list(KVUI_dialog_header_s *header);
// At the end of every dialog run and on exceptions.
void DLG__clear_cache_message();
