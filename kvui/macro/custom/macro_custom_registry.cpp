// The registry of custom dialogs: 27 identities, their callbacks, their
// headers, the global callbacks that follow every recorded line in the
// order they were added, and the reader stack of the components that are
// receiving a played line.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/custom/macro_custom_internal.h"
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_loop.h>
#include "kvui/macro/loop/macro_loop_internal.h"
#include "kvui/macro/macro_internal.h"

using namespace kvui::macro::custom;

namespace {

namespace text {
constexpr const char *NULL_RECORD = "NULL pointer supplied to Macro Registeration routine.";
constexpr const char *OUT_OF_RANGE =
    "Custom dialog with identity %hd is not registered.Have you incremented MACRO_NUM_CUSTOM_DIALOGS ?";
constexpr const char *NO_NAME = "Custom dialog with identity %hd has no name.";
constexpr const char *NO_ACTION = "Custom dialog with identity %hd has notregistered an Action Callback.";
constexpr const char *BAD_VERSION = "Version number should be >= 0";
constexpr const char *ALREADY = "Custom dialog with identity %hd is already registered";
constexpr const char *NOT_REGISTERED = "Custom dialog with identity %hd is not registered";
constexpr const char *NO_UNREGISTER =
    "Custom dialog with identity %hd is not registered. Unregistration is not allowed.";
constexpr const char *NO_SYNC_UNREGISTER = "Custom dialog with identity %hd has not registered a "
                                           "Synchronization callback. Unregistration is not allowed.";
constexpr const char *GLOBAL_TWICE = "Global callback is already registered.\n";
constexpr const char *GLOBAL_MISSING = "Global callback to be removed is not registered.\n";
constexpr const char *IN_DISPATCH =
    "Can not add/remove global callbacks from globacl callback function.";
constexpr const char *INTERNAL = "Macro Custom Support internal error";
// The quotes are passed as %c arguments. For example, identity 4, name "My Dialog" and version 2
// give: CUSTOM HEADER 4 "My Dialog" 2.
constexpr const char *HEADER = "CUSTOM HEADER %hd %c%s%c %d";
constexpr const char *CUSTOM_WORD = "CUSTOM";
} // namespace text

// Identities in range are at least 0, so -1 never collides with a real identity.
constexpr std::int16_t FREE_PLACE = -1;

// store points to a line_store_s in the frame of a running call_callback, so it is valid only
// while that call lasts.
struct reader_s {
  std::int16_t identity;
  line_store_s *store;
};

struct state_s {
  std::array<entry_s, MACRO_NUM_CUSTOM_DIALOGS> entries{};
  // Holds the identities that have a global callback, packed at the front in the order they were
  // added, with FREE_PLACE after them. globals counts them, and transform_globals counts those
  // whose transform_recording is 1.
  std::array<std::int16_t, MACRO_NUM_CUSTOM_DIALOGS> priority{};
  int globals = 0;
  int transform_globals = 0;
  bool dispatching = false;
  bool module_initialised = false;
  std::int32_t transform_state = MACRO_TRANSFORMS_SOME;
  std::vector<reader_s> readers;
  // A value-initialised array would hold 0, which is a valid identity, so the free marker is
  // filled in explicitly.
  state_s() { priority.fill(FREE_PLACE); }
};
state_s s;
// Each new session replaces the whole state: registrations, names, globals and readers.
const kvui::session_registration registration{"macro custom dialogs", [] { s = state_s{}; }};

// The report appears only when checking is on. Callers return afterwards whether or not it was
// shown.
void internal_checking(const std::string &message) {
  if (kvui::checking())
    ERROR_internal(message.c_str());
}

// The global callbacks may not change while they are being called.
bool may_change_globals() {
  if (!s.dispatching)
    return true;
  internal_checking(text::IN_DISPATCH);
  return false;
}

// Whether the first word of the line, without the characters after its
// letters, is a keyword of the played lines.
bool is_played_keyword(std::string_view line) {
  // Trailing non-letters of the first word are dropped before the lookup, so "WINDOW2" is looked
  // up as "WINDOW". The keyword table ends at a row with a null keyword.
  const std::size_t from = line.find_first_not_of(" \t");
  if (from == std::string_view::npos)
    return false;
  std::string_view word = line.substr(from);
  word = word.substr(0, word.find_first_of(" \t"));
  while (!word.empty() && std::isalpha(static_cast<unsigned char>(word.back())) == 0)
    word.remove_suffix(1);
  if (word.empty())
    return false;
  for (const MACRO_keyword_row_s *row = MACRO__ask_keyword_table(); row->keyword != nullptr; ++row)
    if (word == row->keyword)
      return true;
  return false;
}

// The identity a CUSTOM line names, -1 for any other line.
int named_identity(std::string_view line) {
  // No blank is needed after the word. "CUSTOM 3 abc" and "CUSTOM3" both give 3, while "CUSTOM
  // HEADER 3" gives -1 because read_short fails on "HEADER".
  const std::size_t from = line.find_first_not_of(" \t");
  if (from == std::string_view::npos)
    return -1;
  line.remove_prefix(from);
  if (line.substr(0, std::strlen(text::CUSTOM_WORD)) != text::CUSTOM_WORD)
    return -1;
  line.remove_prefix(std::strlen(text::CUSTOM_WORD));
  std::int16_t identity = -1;
  return read_short(line, &identity) ? identity : -1;
}

} // namespace

// ---- Shared with the line code ----

bool kvui::macro::custom::in_range(int identity) {
  return identity >= 0 && identity < MACRO_NUM_CUSTOM_DIALOGS;
}

entry_s &kvui::macro::custom::entry_at(int identity) {
  // There is no range check here; callers must pass an identity for which in_range holds.
  return s.entries[static_cast<std::size_t>(identity)];
}

entry_s *kvui::macro::custom::registered(int identity) {
  if (!in_range(identity))
    return nullptr;
  entry_s &entry = entry_at(identity);
  // An identity counts as registered only while it has an action callback; unregistering clears
  // that callback.
  return entry.action != nullptr ? &entry : nullptr;
}

bool kvui::macro::custom::module_initialised() { return s.module_initialised; }

void kvui::macro::custom::line_store_s::fill(std::int32_t version, std::string_view text,
                                              std::string_view note) {
  line.assign(text);
  comment.assign(note);
  record.playback_version = version;
  // The record points into the store's own strings, so it stays valid while the store lives and is
  // not filled again. An empty comment is given as a null pointer.
  record.line = line.data();
  record.comment = comment.empty() ? nullptr : comment.data();
  record.state = MACRO_CUSTOM_LINE_PRESENT;
}

void kvui::macro::custom::line_store_s::empty(std::int32_t version) {
  line.clear();
  comment.clear();
  record.playback_version = version;
  record.line = nullptr;
  record.comment = nullptr;
  record.state = MACRO_CUSTOM_NO_LINE;
}

bool kvui::macro::custom::read_short(std::string_view &text, std::int16_t *value) {
  std::int32_t wide = 0;
  std::string_view rest = text;
  // On any failure the text is left as it was. For example, "40000 x" reads as an int but is over
  // INT16_MAX (32767), so it is refused.
  if (!read_int(rest, &wide) || wide < INT16_MIN || wide > INT16_MAX)
    return false;
  *value = static_cast<std::int16_t>(wide);
  text = rest;
  return true;
}

bool kvui::macro::custom::read_int(std::string_view &text, std::int32_t *value) {
  std::string_view rest = text;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
    rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '+')
    return false;
  std::int32_t read = 0;
  // from_chars reports an overflowing value as result_out_of_range and text with no digits as
  // invalid_argument, so both give false and never a wrapped number.
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), read);
  if (error != std::errc{})
    return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  *value = read;
  text = rest;
  return true;
}

void kvui::macro::custom::write_header_if_due(std::int16_t identity) {
  if (!in_range(identity))
    return;
  entry_s &entry = entry_at(identity);
  const bool recording = MACRO_isRecord();
  // The header is skipped once it has been echoed and either no recording is running or it is
  // already in the recorded file.
  if (entry.header_echoed && (!recording || entry.header_written))
    return;
  // The header carries the registration version, not the version read during playback.
  const std::string header =
      kvui::format(text::HEADER, identity, '"', entry.name.c_str(), '"', entry.version);
  if (recording && !entry.header_written) {
    // Into the recorded file, and its echo with it the first time.
    if (entry.header_echoed) {
      // Already echoed earlier, so this time it goes only into the file. The plain write in the
      // other branch reaches both the file and the echo at once.
      MACRO_suspension_guard_s file_only(MACRO_SUSPEND_FILE_ONLY);
      MACRO_log_printf("%s", header.c_str());
    } else {
      MACRO_log_printf("%s", header.c_str());
    }
    entry.header_written = true;
  } else {
    // Outside recording the header is only echoed to the system log, and only once.
    MACRO_suspension_guard_s log_only(MACRO_SUSPEND_LOG_ONLY);
    MACRO_log_printf("%s", header.c_str());
  }
  entry.header_echoed = true;
}

bool kvui::macro::custom::call_callback(std::int16_t identity, MACRO_custom_cb_t callback,
                                        line_store_s &store) {
  entry_s *entry = registered(identity);
  if (entry == nullptr || callback == nullptr) {
    internal_checking(text::INTERNAL);
    return false;
  }
  // Outside playback nothing can read further lines, so no reader is pushed.
  if (!MACRO__is_playback_running())
    return callback(identity, entry->client_data, &store.record);
  s.readers.push_back(reader_s{identity, &store});
  // The destructor pops the reader when the call ends, even by an exception. Nested callbacks of
  // other identities stack on top, and ERROR_check confirms they unwind in order.
  struct pop_s {
    std::int16_t identity;
    ~pop_s() {
      ERROR_check(!s.readers.empty() && s.readers.back().identity == identity,
                  "top of the custom reader stack is the caller");
      if (!s.readers.empty())
        s.readers.pop_back();
    }
  } pop{identity};
  return callback(identity, entry->client_data, &store.record);
}

line_store_s *kvui::macro::custom::reading_store(std::int16_t identity,
                                                 const MACRO_custom_line_t *record) {
  // Only the innermost reader may read, so a callback deeper in the stack cannot take lines while
  // a nested one runs.
  if (s.readers.empty() || s.readers.back().identity != identity ||
      &s.readers.back().store->record != record)
    return nullptr;
  return s.readers.back().store;
}

bool kvui::macro::custom::is_reading(std::int16_t identity) {
  return std::any_of(s.readers.begin(), s.readers.end(),
                     [identity](const reader_s &r) { return r.identity == identity; });
}

// ---- Registration ----

void MACRO_init_custom_data(MACRO_custom_cb_t action, const char *name, std::int16_t identity,
                            std::int32_t version, MACRO_custom_data_t *data) {
  if (data == nullptr)
    return;
  *data = MACRO_custom_data_t{};
  data->action = action;
  data->name = name;
  data->identity = identity;
  data->version = version;
  // The record starts with the registry's current transform state.
  data->transform_state = s.transform_state;
}

void MACRO_register_custom_dialog(const MACRO_custom_data_t *data) {
  // An identity outside the registry is refused in every run: it would
  // index past the table.
  if (data == nullptr) {
    internal_checking(text::NULL_RECORD);
    return;
  }
  if (!in_range(data->identity)) {
    ERROR_internal(kvui::format(text::OUT_OF_RANGE, data->identity).c_str());
    return;
  }
  // These checks only report; registration goes ahead. With a null action the entry is stored, but
  // registered() still treats the identity as unregistered.
  if (kvui::checking()) {
    if (data->name == nullptr)
      ERROR_internal(kvui::format(text::NO_NAME, data->identity).c_str());
    if (data->action == nullptr)
      ERROR_internal(kvui::format(text::NO_ACTION, data->identity).c_str());
    if (data->version < 0)
      ERROR_internal(text::BAD_VERSION);
    if (registered(data->identity) != nullptr)
      ERROR_note(text::ALREADY, data->identity);
  }
  // Registering again overwrites every callback and the version, but keeps the first name.
  entry_s &entry = entry_at(data->identity);
  entry.action = data->action;
  entry.initialization = data->initialization;
  entry.synchronization = data->synchronization;
  entry.transform = data->transform;
  entry.client_data = data->client_data;
  entry.version = data->version;
  entry.transform_recording = data->transform_recording;
  // has_name stays set through unregistering, until the session is reset.
  if (!entry.has_name && data->name != nullptr) {
    entry.name = data->name;
    entry.has_name = true;
  }
}

bool MACRO_is_custom_dialog_registered(std::int16_t identity) { return registered(identity) != nullptr; }

void MACRO_unregister_custom_dialog(std::int16_t identity) {
  entry_s *entry = registered(identity);
  if (entry == nullptr) {
    internal_checking(kvui::format(text::NO_UNREGISTER, identity));
    return;
  }
  if (entry->synchronization == nullptr)
    internal_checking(kvui::format(text::NO_SYNC_UNREGISTER, identity));
  // Only the action and synchronisation callbacks are cleared; initialisation, transform and
  // client_data stay in the entry.
  entry->action = nullptr;
  entry->synchronization = nullptr;
  if (entry->global != nullptr)
    MACRO_remove_global_cb(identity);
  // Removal was refused while the globals are dispatched: the callback
  // stays off all the same, since the identity is no longer registered.
}

// ---- Global callbacks ----

void MACRO_add_global_cb(std::int16_t identity, MACRO_custom_global_cb_t callback) {
  if (!ERROR_check(callback != nullptr, "proc != NULL") || !may_change_globals())
    return;
  entry_s *entry = registered(identity);
  if (entry == nullptr) {
    internal_checking(kvui::format(text::NOT_REGISTERED, identity));
    return;
  }
  if (entry->global != nullptr) {
    internal_checking(text::GLOBAL_TWICE);
    return;
  }
  entry->global = callback;
  // A second add for the same identity is refused above, so each identity holds at most one place
  // and one of the MACRO_NUM_CUSTOM_DIALOGS places is always free.
  const auto free_place = std::find(s.priority.begin(), s.priority.end(), FREE_PLACE);
  if (free_place != s.priority.end())
    *free_place = identity;
  ++s.globals;
  if (entry->transform_recording == 1)
    ++s.transform_globals;
}

void MACRO_remove_global_cb(std::int16_t identity) {
  if (!may_change_globals())
    return;
  if (!in_range(identity)) {
    internal_checking(kvui::format(text::NOT_REGISTERED, identity));
    return;
  }
  entry_s &entry = entry_at(identity);
  if (entry.global == nullptr) {
    internal_checking(text::GLOBAL_MISSING);
    return;
  }
  entry.global = nullptr;
  const auto at = std::find(s.priority.begin(), s.priority.end(), identity);
  if (at != s.priority.end()) {
    // Later identities shift forward to keep the order and the packing. For example, removing 5
    // from [2,5,7,-1,…] gives [2,7,-1,…].
    std::move(at + 1, s.priority.end(), at);
    s.priority.back() = FREE_PLACE;
  }
  --s.globals;
  if (entry.transform_recording == 1)
    --s.transform_globals;
}

void MACRO_custom_global_dispatch(const char *line, int suspend_type) {
  // A global callback that writes a line while dispatch is running does not start a second
  // dispatch, and played lines are never offered.
  if (s.globals == 0 || s.dispatching || line == nullptr || MACRO__is_playback_running())
    return;
  // Lines written under any other suspension type are not offered to the globals.
  if (suspend_type != MACRO_SUSPEND_NONE && suspend_type != MACRO_SUSPEND_USER_ENTRY_END &&
      suspend_type != MACRO_SUSPEND_LOG_ONLY)
    return;
  if (!is_played_keyword(line))
    return;
  const int named = named_identity(line);
  const bool all_transforms = s.transform_state == MACRO_TRANSFORMS_ALL;
  s.dispatching = true;
  struct clear_s {
    // The flag is cleared when the dispatch leaves, even by an exception, so later lines are
    // offered again.
    ~clear_s() { s.dispatching = false; }
  } clear;
  for (const std::int16_t identity : s.priority) {
    // The places are packed, so the first free one ends the list.
    if (identity == FREE_PLACE)
      break;
    // A component is not told about a line that names its own identity.
    if (identity == named)
      continue;
    const entry_s &entry = entry_at(identity);
    // Under MACRO_TRANSFORMS_ALL only entries whose transform_recording is 1 are called.
    if (all_transforms && entry.transform_recording != 1)
      continue;
    if (entry.global != nullptr)
      entry.global(identity, entry.client_data, nullptr);
  }
}

// ---- The engine's calls ----

void MACRO_custom_init_registry(bool initialised) { s.module_initialised = initialised; }

void MACRO_custom_reset_playback() {
  // Every identity then needs a HEADER line again before its lines can play, and any leftover
  // readers are dropped.
  for (entry_s &entry : s.entries)
    entry.playback_version = -1;
  s.readers.clear();
}

void MACRO_custom_reset_recording(bool starting) {
  for (entry_s &entry : s.entries) {
    // Each recording's part of the system log names its identities again.
    entry.header_written = false;
    entry.header_echoed = false;
    // When a recording starts, only identities with both an action and a synchronisation callback
    // owe a block. When it stops, no identity does.
    entry.sync_needed = starting && entry.action != nullptr && entry.synchronization != nullptr;
  }
}

void MACRO_custom_set_transform_state(std::int32_t state) {
  s.transform_state = state;
  // Each registered entry with a transform callback is told the new state, with its index in the
  // table as the identity.
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const entry_s &entry = s.entries[i];
    if (entry.action != nullptr && entry.transform != nullptr)
      entry.transform(static_cast<std::int16_t>(i), entry.client_data, state);
  }
}

// The engine's own names for these calls.
void kvui::macro::offer_custom_line(const char *line) {
  // Passes the suspension type now on top of the stack, which decides whether the line reaches the
  // globals.
  MACRO_custom_global_dispatch(line, MACRO__ask_suspend_type());
}
void kvui::macro::arm_custom_dialogs(bool on) { MACRO_custom_reset_recording(on); }
void kvui::macro::reset_custom_dialogs() { MACRO_custom_reset_playback(); }
