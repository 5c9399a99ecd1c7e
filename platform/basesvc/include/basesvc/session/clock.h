// Stopwatch timers of the system services.
#pragma once
#include <cstdint>
#include <string>

using CLOCK_timer_id_t = std::int16_t;
inline constexpr CLOCK_timer_id_t CLOCK_null_timer = -1;

// One reading: cpu seconds, an unused slot, elapsed (real) seconds.
struct CLOCK_reading_s {
  double cpu;
  double unused;
  double real;
};

// Creates a timer, started when `start` is true.
CLOCK_timer_id_t CLOCK_create_timer(bool start);
// Reads the time accumulated since the timer was last reset; stops it when asked.
CLOCK_reading_s CLOCK_read_timer(CLOCK_timer_id_t timer, bool stop);
// Sets the accumulated time to zero; a running timer keeps running.
void CLOCK_reset_timer(CLOCK_timer_id_t timer);
void CLOCK_start_timer(CLOCK_timer_id_t timer);
bool CLOCK_is_timer_running(CLOCK_timer_id_t timer);
void CLOCK_delete_timer(CLOCK_timer_id_t timer);
// Processor seconds used by the process.
double CLOCK_cpu();

// The date and time now as text. Form 4 with precision 7 is
// "MM/DD/YYYY hh:mm:ss" in local time; other forms answer the same.
inline constexpr int CLOCK_FORM_DATE_TIME = 4;
inline constexpr int CLOCK_PRECISION_SECONDS = 7;
std::string CLOCK_ask_date_time_text(int form, int precision);
// Calendar dates as the user types them: "DD-Mon-YYYY", optionally
// followed by " hh:mm" or " hh:mm:ss" (today's date is given in that form
// without the time).
struct CLOCK_date_s {
  int year, month, day; // month 1 to 12
  int hour, minute, second;
};
std::string CLOCK_get_date_string();
// False for text that is no date of that form.
bool CLOCK_string_to_date(const char *text, CLOCK_date_s *date);
// Whether the date exists on the calendar (years 1900 to 9999).
bool CLOCK_valid_date(const CLOCK_date_s &date);
// The date as the day count since 1 January 1970 and the second of the day;
// false for a date that is not valid.
bool CLOCK_date_to_kv_comp(const CLOCK_date_s &date, int *day, int *time);
// A random number from 0 to 2^31 - 1.
long RAND_lrand48();

// Test support: replace the real and cpu clock sources (null restores them).
using CLOCK_source_fn_t = double (*)();
void CLOCK__set_sources_for_tests(CLOCK_source_fn_t real, CLOCK_source_fn_t cpu);
