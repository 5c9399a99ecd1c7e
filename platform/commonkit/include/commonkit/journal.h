// The journalling service's word on a command: whether choosing a button
// is written to the session's journal, fully or in part. Applications that
// journal their commands tell the service which they are.
#pragma once

inline constexpr int JOURNAL_NOT_JOURNALED = 0;
inline constexpr int JOURNAL_PARTLY_JOURNALED = 1;
inline constexpr int JOURNAL_FULLY_JOURNALED = 2;

// The indicator of a button's command by the button's name;
// JOURNAL_NOT_JOURNALED for a name the service does not know (or null).
int MB_ask_journal_indicator(const char *button_name);
// What an application tells the service of one of its commands; an
// indicator outside 0 to 2 is refused (false).
bool JOURNAL_set_indicator(const char *button_name, int indicator);
void JOURNAL__reset_indicators_for_tests();
