// What the pieces of the custom-dialog support share: the registry of the
// 27 identities, the line records handed to the components, and the reader
// stack of the components receiving a played line.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <kvui/macro_custom.h>

namespace kvui::macro::custom {

// A line record and the texts it points into, kept together so that the
// record stays valid for the whole call of a callback.
struct line_store_s {
  MACRO_custom_line_t record{-1, nullptr, nullptr, MACRO_CUSTOM_NO_LINE};
  std::string line;
  std::string comment;

  line_store_s() = default;
  line_store_s(const line_store_s &) = delete;
  line_store_s &operator=(const line_store_s &) = delete;
  void fill(std::int32_t version, std::string_view text, std::string_view note);
  void empty(std::int32_t version);
};

struct entry_s {
  MACRO_custom_cb_t action = nullptr;
  MACRO_custom_cb_t initialization = nullptr;
  MACRO_custom_cb_t synchronization = nullptr;
  MACRO_custom_transform_cb_t transform = nullptr;
  MACRO_custom_global_cb_t global = nullptr;
  void *client_data = nullptr;
  std::int32_t version = -1;
  std::int32_t playback_version = -1;
  std::string name; // kept when the dialog is registered again
  bool has_name = false;
  bool header_echoed = false;
  bool header_written = false;
  bool sync_needed = false;
  std::uint8_t transform_recording = 0;
};

// The entry of a registered identity (one with an action callback); null
// for any other number, whatever the checking level.
entry_s *registered(int identity);
bool in_range(int identity);
// The entry of an identity in range, registered or not.
entry_s &entry_at(int identity);
bool module_initialised();

// Writes the identity's header line when it is due: echoed to the system
// log once, written into the recorded file once per recording.
void write_header_if_due(std::int16_t identity);

// Calls one of the identity's callbacks with the record; in playback the
// identity and its record are on the reader stack for the time of the call.
bool call_callback(std::int16_t identity, MACRO_custom_cb_t callback, line_store_s &store);
// The store of the record a callback of the identity received, when that
// callback is running now; null otherwise.
line_store_s *reading_store(std::int16_t identity, const MACRO_custom_line_t *record);
bool is_reading(std::int16_t identity);

// An integer read strictly after any blanks: an optional minus sign and digits
// that fit the type; false for anything else (never a wrapped value).
bool read_short(std::string_view &text, std::int16_t *value);
bool read_int(std::string_view &text, std::int32_t *value);

} // namespace kvui::macro::custom
