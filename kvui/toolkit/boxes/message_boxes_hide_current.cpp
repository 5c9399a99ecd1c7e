// Messages the user can hide for good (the current release's): a box with a
// "Don't display this message again" toggle whose choice (and the answer
// given with it) is kept in the user's registry under the message's name.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/startup/mt_stubs.h"

namespace {

using namespace kvui::mt;

constexpr const char *TOGGLE_LABEL = "Don't display this message again";
constexpr const char *STORED_FORMAT = "%d,%d";
constexpr const char *LOG_CORRUPT = "MESSAGE_REG:: CORRUPT(KEY or VALUE) for <%s>\n";
constexpr const char *LOG_NO_KEY = "MESSAGE_REG:: CANNOT_LOCATE_KEY for <%s>\n";
constexpr const char *LOG_NO_VALUE = "MESSAGE_REG:: CANNOT_LOCATE_VALUE for <%s>\n";
constexpr const char *LOG_READ_ERROR = "MESSAGE_REG:: Error reading reg for <%s>\n";
constexpr const char *LOG_NOT_TWO_VALUES = "%s:: ERROR Expecting 2 value got <%d> from %s\n";
constexpr const char *LOG_FOREIGN_RESPONSE =
    "%s:: ERROR Response <%d> from %s is not one of the message's buttons\n";

void log_registry_status(int status, const char *name) {
  switch (status) {
  case REG_CORRUPT_KEY:
  case REG_CORRUPT_VALUE:
    ERROR_lprintf(LOG_CORRUPT, name);
    break;
  case REG_KEY_NOT_FOUND:
    ERROR_lprintf(LOG_NO_KEY, name);
    break;
  case REG_VALUE_NOT_FOUND:
    ERROR_lprintf(LOG_NO_VALUE, name);
    break;
  default:
    ERROR_lprintf(LOG_READ_ERROR, name);
    break;
  }
}

// Reads up to two integers written "%d,%d"; answers how many were read.
// Numbers out of range end the reading, as if they were not numbers.
int read_two_integers(const char *text, int values[2]) {
  const char *at = text;
  int read = 0;
  while (read < 2) {
    if (read == 1) {
      if (*at != ',')
        break;
      ++at;
    }
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(at, &end, 10);
    if (end == at || errno == ERANGE || value < INT_MIN || value > INT_MAX)
      break;
    values[read++] = static_cast<int>(value);
    at = end;
  }
  return read;
}

bool is_response_of(const MT__message_s &record, int response) {
  for (const MT__message_button_s &button : record.buttons)
    if (button.present && button.response == response)
      return true;
  return false;
}

// The stored answer when the user hid the message; false when the box must
// be shown.
bool hidden_answer(const char *name, const MT__message_s &record, int *response) {
  char *stored = nullptr;
  const int status = REG_ask_string(MT_HIDE_MESSAGE_KEY, name, MT_HIDE_MESSAGE_DEFAULT, &stored);
  const kvui::on_exit free_stored([stored] { SM_free(stored); });
  if (status != REG_OK) {
    log_registry_status(status, name);
    return false;
  }
  const char *text = stored != nullptr ? stored : "";
  int values[2] = {0, 0};
  const int read = read_two_integers(text, values);
  if (read != 2) {
    ERROR_lprintf(LOG_NOT_TWO_VALUES, name, read, text);
    return false;
  }
  if (values[1] != 1)
    return false;
  // A stored answer this box cannot give (its buttons changed, or the value
  // was edited) is not answered on the user's behalf.
  if (!is_response_of(record, values[0])) {
    ERROR_lprintf(LOG_FOREIGN_RESPONSE, name, values[0], text);
    return false;
  }
  *response = values[0];
  return true;
}

void store_answer(const char *name, int response, bool hidden) {
  char text[32];
  std::snprintf(text, sizeof text, STORED_FORMAT, response, hidden ? 1 : 0);
  const int status = REG_store_string(MT_HIDE_MESSAGE_KEY, name, text);
  if (status != REG_OK)
    log_registry_status(status, name);
}

} // namespace

namespace kvui::mt {

int remembered_box(const char *name, MT__message_s &record) {
  // A message without a name cannot be remembered, so it is always shown.
  if (name == nullptr || *name == '\0')
    return show_waiting_box(&record, nullptr);
  int response = 0;
  if (hidden_answer(name, record, &response))
    return response;
  MT__message_toggle_s toggle{translate(TOGGLE_LABEL), 0};
  response = show_waiting_box(&record, &toggle);
  if (response != MT_RESPONSE_CANCEL)
    store_answer(name, response, toggle.state != 0);
  return response;
}

} // namespace kvui::mt

void MT_reset_states_for_all_messages_with_toggle() {
  for (const std::string &name : REG_list_values(MT_HIDE_MESSAGE_KEY)) {
    const int status = REG_delete_value(MT_HIDE_MESSAGE_KEY, name.c_str());
    if (status != REG_OK)
      log_registry_status(status, name.c_str());
  }
}
