// Custom dialogs: their registrations, the CUSTOM lines they write, and
// what playback does with a CUSTOM line while no custom dialog can take
// one back (a synchronisation error).
#include <array>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include <kvui/macro.h>
#include <kvui/macro_custom.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/macro_rows.h"

namespace {

namespace text {
constexpr const char *CUSTOM = "CUSTOM";
constexpr const char *UNEXPECTED = "Unexpected Macro Custom line";
constexpr const char *EXPECT_LINE = "CUSTOM <identity> <line>";
constexpr const char *NOT_REGISTERED = "Custom dialog with identity %hd is not registered.";
constexpr const char *NO_RECORDING =
    "Custom dialog with identity %hd is not registered. Recording is not allowed.";
constexpr const char *LINE_FEED = "Line must not contain newline character.";
constexpr const char *TOO_LONG = "String length of Line is greater than %d";
} // namespace text

struct entry_s {
  MACRO_custom_data_t data{};
  std::string name; // kept when the dialog is registered again
  bool header_written = false;
};

struct registry_s {
  std::array<entry_s, MACRO_NUM_CUSTOM_DIALOGS> entries;
};
registry_s g;
const kvui::session_registration registration{"macro custom dialogs", [] { g = registry_s{}; }};

entry_s *registered(std::int16_t identity) {
  if (identity < 0 || identity >= MACRO_NUM_CUSTOM_DIALOGS)
    return nullptr;
  entry_s &entry = g.entries[static_cast<std::size_t>(identity)];
  return entry.data.action != nullptr ? &entry : nullptr;
}

void write_header(std::int16_t identity, entry_s &entry) {
  if (entry.header_written)
    return;
  entry.header_written = true;
  MACRO_log_printf("%s HEADER %hd %c%s%c %d", text::CUSTOM, identity, '"', entry.name.c_str(), '"',
                   entry.data.version);
}

} // namespace

void MACRO_init_custom_data(MACRO_custom_cb_t action, const char *name, std::int16_t identity,
                            std::int32_t version, MACRO_custom_data_t *data) {
  if (data == nullptr)
    return;
  *data = MACRO_custom_data_t{};
  data->action = action;
  data->name = name;
  data->identity = identity;
  data->version = version;
  data->transform_state = 1;
}

void MACRO_register_custom_dialog(const MACRO_custom_data_t *data) {
  if (data == nullptr || data->identity < 0 || data->identity >= MACRO_NUM_CUSTOM_DIALOGS) {
    ERROR_internal(kvui::format(text::NOT_REGISTERED, data != nullptr ? data->identity : -1).c_str());
    return;
  }
  entry_s &entry = g.entries[static_cast<std::size_t>(data->identity)];
  entry.data = *data;
  if (entry.name.empty() && data->name != nullptr)
    entry.name = data->name;
}

void MACRO_unregister_custom_dialog(std::int16_t identity) {
  if (entry_s *entry = registered(identity)) {
    entry->data.action = nullptr;
    entry->data.synchronization = nullptr;
  }
}

void MACRO_write_custom_line(std::int16_t identity, const char *line, const char *comment) {
  entry_s *entry = registered(identity);
  if (entry == nullptr) {
    ERROR_internal(kvui::format(text::NO_RECORDING, identity).c_str());
    return;
  }
  // A line feed would split the macro's line, a longer line would not play.
  if (line == nullptr || std::strchr(line, '\n') != nullptr) {
    ERROR_internal(text::LINE_FEED);
    return;
  }
  if (std::strlen(line) > MACRO_CUSTOM_LINE_LIMIT) {
    ERROR_internal(kvui::format(text::TOO_LONG, MACRO_CUSTOM_LINE_LIMIT).c_str());
    return;
  }
  std::string note = comment != nullptr ? comment : "";
  if (note.find_first_of("!\n") != std::string::npos)
    note.clear();
  const std::size_t room = MACRO_CUSTOM_LINE_LIMIT - std::strlen(line);
  if (note.size() > room)
    note.resize(room);
  write_header(identity, *entry);
  MACRO_log_printf("%s %d %s ! %s", text::CUSTOM, identity, line, note.c_str());
}

// A custom line met in playback is the sync error "Unexpected Macro Custom
// line": no registered custom dialog takes its lines back.
bool MACRO_play_custom_line(const char *line, const char *) {
  MACRO_sync_error(text::UNEXPECTED, nullptr, text::EXPECT_LINE, line != nullptr ? line : "");
  return false;
}

void kvui::macro::play_custom(MACRO_event_dispatch_s *) {
  std::string line;
  std::string comment;
  if (MACRO__peek_line(&line, &comment) == 0 || !MACRO__read_line(nullptr))
    return;
  MACRO_play_custom_line(line.c_str(), comment.c_str());
}

// Each recording writes every identity's header again before its first line.
void kvui::macro::arm_custom_dialogs(bool) {
  for (entry_s &entry : g.entries)
    entry.header_written = false;
}
