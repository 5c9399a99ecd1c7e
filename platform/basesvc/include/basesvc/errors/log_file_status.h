// The system log's file status: 1 while every line goes through to the
// log's file (a macro list asks for it when it starts). This log gathers its
// lines and writes them in blocks in either status (and whenever someone
// asks where it is, the session quits, the process exits or a fatal signal
// ends it); the status is kept for those who ask.
#pragma once

void ERROR_set_log_file_status(int status);
int ERROR_ask_log_file_status();
// Writes the lines gathered for the log now.
void ERROR_flush_log();
