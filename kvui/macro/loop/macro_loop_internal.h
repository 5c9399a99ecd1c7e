// What the macro engine's pieces ask of the playback event loop: the
// keyword table, the callback stack and the persistent events.
#pragma once
#include <kvui/macro_loop.h>

// The row of the first word of a line, null when none.
const MACRO_keyword_row_s *MACRO__find_keyword_row(const char *line);
const MACRO_keyword_row_s *MACRO__ask_keyword_table();

int MACRO__ask_cb_top(int *dialog);
bool MACRO__is_outer_callback(int dialog);

bool MACRO__play_persistent_event(const char *line, bool parsed, bool strict);
void MACRO__play_pending_persistent_events();
