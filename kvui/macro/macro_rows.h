// The play operations of the keyword rows, owned by the pieces that play
// each kind of line.
#pragma once
#include <string>

struct MACRO_event_dispatch_s;

namespace kvui::macro {

bool check_persistent_dialog(const char *line);
void play_event(MACRO_event_dispatch_s *record);
void play_navigation(MACRO_event_dispatch_s *record);
void play_cursor_event(MACRO_event_dispatch_s *record);
void play_menu(MACRO_event_dispatch_s *record);
void play_popup(MACRO_event_dispatch_s *record);
void play_key_playback(MACRO_event_dispatch_s *record);
void play_custom(MACRO_event_dispatch_s *record);
void play_pending(MACRO_event_dispatch_s *record);
void play_reset(MACRO_event_dispatch_s *record);
void play_tool_bar(MACRO_event_dispatch_s *record);
void play_confirmation(MACRO_event_dispatch_s *record);
void play_switch(MACRO_event_dispatch_s *record);
void play_drawing_event(MACRO_event_dispatch_s *record);
void play_tbr(MACRO_event_dispatch_s *record);
void play_key_event(MACRO_event_dispatch_s *record);
void play_ddm_event(MACRO_event_dispatch_s *record);
void play_dialog_begin(MACRO_event_dispatch_s *record);
void play_spin(MACRO_event_dispatch_s *record);
void play_modify_verify(MACRO_event_dispatch_s *record);
// An EVENT FOCUS_OUT line met among the dynamic pop-up lines.
bool play_focus_out_line(const std::string &line);

// The dialog side: whether a macro dialog is open, and the END_ block and
// DIALOG_END line of the current one when they are next (consumed and
// checked; true when they were).
bool has_macro_dialog();
bool consume_dialog_end();
void skip_stale_dialog_ends();
// Skips an item or position line the dialog did not take.
void skip_item_line();
// The file-dialog lines while a file box is up: 0 not handled, 1 handled,
// 2 handled and the box's loop is to stop waiting.
int handle_file_dialog_lines();

} // namespace kvui::macro
