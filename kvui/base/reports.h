// Formatted texts and the log reports every piece of the library makes:
// internal errors and notes, in every run or only in checking runs.
#pragma once
#include <cstdarg>
#include <source_location>
#include <string>

namespace kvui {

// printf-style formatting into a string of whatever length it needs.
std::string vformat(const char *format, std::va_list args);
std::string format(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A checking run: the checking level is above 0.
bool checking();

// An internal error with a formatted message, in every run.
void vreport(std::source_location where, const char *format, std::va_list args);
void report(std::source_location where, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// A note (one log line) with a formatted message, in every run.
void vnote(const char *format, std::va_list args);
void note(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace kvui
