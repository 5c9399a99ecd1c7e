// The system log's file status: 1 while every line goes through to the
// log's file (a macro list asks for it when it starts). This log gathers its
// lines and writes them in blocks in either status, never letting one wait
// longer than about a second (and at once for a report of an error, when
// the session waits for the user, when someone asks where it is, before a
// fork, when the session quits, the process exits or a signal ends it); the
// status is kept for those who ask.
#pragma once

void ERROR_set_log_file_status(int status);
int ERROR_ask_log_file_status();
// Writes the lines gathered for the log now: a windowing layer calls it
// when its event loop is about to wait for the user.
void ERROR_flush_log();
// Writes the lines gathered for the log when some are waiting and the last
// write is a moment old (100 ms): a windowing layer calls it at each idle
// pass of its event loop and before it takes an event that is already
// there. When nothing waits it takes no lock.
void ERROR_flush_log_when_idle();
