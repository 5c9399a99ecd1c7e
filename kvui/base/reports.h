// Formatted texts and the log reports every piece of the library makes:
// internal errors and notes, in every run or only in checking runs.
#pragma once
#include <cstdarg>
#include <source_location>
#include <string>

#include "basesvc/errors/error.h"

namespace kvui {

// printf-style formatting into a string of whatever length it needs.
std::string vformat(const char *format, std::va_list args);
std::string format(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A checking run: the checking level is above 0.
inline bool checking() { return ERROR_ask_checking_level() > 0; }

// The four ways the library speaks to the system log, one name each:
//   report           an internal error, in every run
//   report_checking  an internal error, only in checking runs
//   note             a note (one log line), in every run
//   note_checking    a note, only in checking runs
// Refusals that protect memory or data are reported in every run; advice
// to the application's developer only in checking runs.
void vreport(std::source_location where, const char *format, std::va_list args);
void report(std::source_location where, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
void report_checking(std::source_location where, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

void vnote(const char *format, std::va_list args);
void note(const char *format, ...) __attribute__((format(printf, 1, 2)));
void note_checking(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace kvui
