/*
 * Keeps a table from button name to journal indicator. A name absent from the table reads as not
 * journaled, so setting that value erases the entry rather than storing it.
 */
#include "commonkit/journal.h"

#include <string>
#include <unordered_map>

namespace {

std::unordered_map<std::string, int> &indicators() {
  static std::unordered_map<std::string, int> table;
  return table;
}

} // namespace

int MB_ask_journal_indicator(const char *button_name) {
  if (button_name == nullptr)
    return JOURNAL_NOT_JOURNALED;
  const auto found = indicators().find(button_name);
  return found != indicators().end() ? found->second : JOURNAL_NOT_JOURNALED;
}

bool JOURNAL_set_indicator(const char *button_name, int indicator) {
  // A null name or a value outside the not-journaled to fully-journaled range is refused, and the
  // table is left unchanged.
  if (button_name == nullptr || indicator < JOURNAL_NOT_JOURNALED || indicator > JOURNAL_FULLY_JOURNALED)
    return false;
  if (indicator == JOURNAL_NOT_JOURNALED)
    indicators().erase(button_name);
  else
    indicators()[button_name] = indicator;
  return true;
}

void JOURNAL__reset_indicators_for_tests() { indicators().clear(); }
