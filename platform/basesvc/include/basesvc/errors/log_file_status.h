// The system log's file status: 1 while every line goes through to the
// log's file (a macro list asks for it when it starts). This log writes each
// line through at once in either status; the status is kept for those who
// ask.
#pragma once

void ERROR_set_log_file_status(int status);
int ERROR_ask_log_file_status();
