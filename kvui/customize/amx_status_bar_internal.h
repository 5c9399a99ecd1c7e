// What the command model's files call of the status bar: whether it is
// built, its list, and its prompt, status and progress areas.
#pragma once
#include <kvui/amx.h>

// ---- The status bar: "StatusBar" of three actions (the prompt line with
// its progress meter, the status line and the bitmap area) ----
// Whether the command model builds the status bar (KVII_AMX_STATUSBAR
// "no", "NO", "off", "OFF" or "0" switch it off).
bool AMX__is_amx_statusbar();
// The status bar's list, made once; null when the command model builds none.
AMX__action_list_s *AMX__create_status_bar();
// Area 0 is the prompt line, 1 the status line; an empty text shows as " ".
// Nothing happens before the status bar is loaded.
void AMX__set_status_message(int area, const char *text, bool translate, const char *image);
void AMX__show_record_indicator(const char *image);
void AMX__hide_record_indicator();
void AMX__start_progress(int option);
void AMX__end_progress();
void AMX__set_progress_text(const char *text, bool translate);
void AMX__set_progress_range(int low, int high);
void AMX__set_progress_value(int value);
