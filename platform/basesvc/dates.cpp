// Calendar dates through the C library's time functions.
#include <cstring>
#include <ctime>
#include <string>

#include "basesvc/session/clock.h"

namespace {

constexpr int FIRST_YEAR = 1900;
constexpr int LAST_YEAR = 9999;
constexpr int SECONDS_PER_DAY = 86400;
constexpr std::size_t LONGEST_DATE_TEXT = 64;
// Both the date string made below and the text parsed further down use this form: the day as two
// digits, the locale's abbreviated month name and the four-digit year, joined by hyphens.
constexpr const char *DATE_FORM = "%d-%b-%Y";

// The date's seconds since 1970 as universal time, false when the calendar
// has no such date (the C library would carry it into the next month).
bool to_seconds(const CLOCK_date_s &date, time_t *seconds) {
  // Days up to 31 pass here for every month, and the round trip at the end rejects the ones a
  // month lacks. A second of 60 never passes.
  if (date.year < FIRST_YEAR || date.year > LAST_YEAR || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > 31 || date.hour < 0 || date.hour > 23 || date.minute < 0 || date.minute > 59 ||
      date.second < 0 || date.second > 59)
    return false;
  // The zeroed struct leaves every field not set below at zero.
  std::tm t{};
  t.tm_year = date.year - 1900;
  t.tm_mon = date.month - 1;
  t.tm_mday = date.day;
  t.tm_hour = date.hour;
  t.tm_min = date.minute;
  t.tm_sec = date.second;
  *seconds = timegm(&t);
  std::tm back{};
  // timegm carries an impossible day into the next month, so reading it back shows the change. For
  // example, month 4 and day 31 come back as tm_mon 4 (the next month), not 3, so the date is
  // refused; the 29th of month 2 in a non-leap year fails the same way.
  return gmtime_r(seconds, &back) != nullptr && back.tm_mday == date.day && back.tm_mon == date.month - 1;
}

} // namespace

// The current local date, or an empty string when localtime_r fails.
std::string CLOCK_get_date_string() {
  const time_t now = std::time(nullptr);
  std::tm local{};
  char text[LONGEST_DATE_TEXT] = "";
  if (localtime_r(&now, &local) != nullptr)
    std::strftime(text, sizeof text, DATE_FORM, &local);
  return text;
}

// Accepts the date alone, or the date, one space and a time as hours, minutes and seconds or as
// hours and minutes. Text of 64 characters or more, or anything after these, gives false. The
// fields are not range checked here; CLOCK_valid_date does that.
bool CLOCK_string_to_date(const char *text, CLOCK_date_s *date) {
  if (text == nullptr || date == nullptr || std::strlen(text) >= LONGEST_DATE_TEXT)
    return false;
  std::tm t{};
  const char *rest = strptime(text, DATE_FORM, &t);
  if (rest == nullptr)
    return false;
  if (*rest == ' ') {
    std::tm clock{};
    // "12:30" fails the first form and matches the second, with seconds 0.
    const char *end = strptime(rest + 1, "%H:%M:%S", &clock);
    if (end == nullptr)
      end = strptime(rest + 1, "%H:%M", &clock);
    if (end == nullptr || *end != '\0')
      return false;
    t.tm_hour = clock.tm_hour, t.tm_min = clock.tm_min, t.tm_sec = clock.tm_sec;
  } else if (*rest != '\0') {
    return false;
  }
  *date = CLOCK_date_s{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  return true;
}

bool CLOCK_valid_date(const CLOCK_date_s &date) {
  time_t seconds = 0;
  return to_seconds(date, &seconds);
}

// Splits the date into whole days since 1970 and seconds into that day. An invalid date or a null
// output pointer gives false.
bool CLOCK_date_to_kv_comp(const CLOCK_date_s &date, int *day, int *time) {
  time_t seconds = 0;
  if (!to_seconds(date, &seconds) || day == nullptr || time == nullptr)
    return false;
  const long long s = static_cast<long long>(seconds);
  // Days round down for dates before 1970 too.
  long long d = s / SECONDS_PER_DAY;
  // s = -1 gives s / 86400 = 0 with remainder -1, so d becomes -1 and the time becomes -1 + 86400
  // = 86399.
  if (s % SECONDS_PER_DAY < 0)
    --d;
  *day = static_cast<int>(d);
  *time = static_cast<int>(s - d * SECONDS_PER_DAY);
  return true;
}
