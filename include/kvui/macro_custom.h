// Custom dialogs: components whose state is not made of dialog items
// register under a small identity and record their own CUSTOM lines.
//
//   CUSTOM HEADER <identity> "<name>" <version>     (once per identity)
//   CUSTOM <identity> <line> ! <comment>
#pragma once
#include <cstdint>
#include <kvui/kvui_export.h>

inline constexpr int MACRO_NUM_CUSTOM_DIALOGS = 27;
// The longest line (and line with its comment) a custom dialog writes.
inline constexpr int MACRO_CUSTOM_LINE_LIMIT = 328;

// One line handed to a custom dialog's callback.
struct MACRO_custom_line_t {
  std::int32_t playback_version; // -1: no header read
  char *line;
  char *comment; // may be null
  std::int16_t state; // 1 no line, 3 a line present
};

using MACRO_custom_cb_t = bool (*)(std::int16_t identity, void *client_data,
                                   MACRO_custom_line_t *line);
using MACRO_custom_transform_cb_t = void (*)(std::int16_t identity, void *client_data, int state);

// What a custom dialog registers.
struct MACRO_custom_data_t {
  MACRO_custom_cb_t action;
  MACRO_custom_cb_t initialization;
  MACRO_custom_cb_t synchronization;
  MACRO_custom_transform_cb_t transform;
  void *client_data;
  std::int32_t version;
  const char *name;
  std::int16_t identity;
  std::int32_t transform_state; // 2 when every transform is recorded, else 1
  std::uint8_t transform_recording;
};

KVUI_EXPORT void MACRO_init_custom_data(MACRO_custom_cb_t action, const char *name,
                                        std::int16_t identity, std::int32_t version,
                                        MACRO_custom_data_t *data);
KVUI_EXPORT void MACRO_register_custom_dialog(const MACRO_custom_data_t *data);
KVUI_EXPORT void MACRO_unregister_custom_dialog(std::int16_t identity);
// Writes a line of the identity (its header first, once per recording).
KVUI_EXPORT void MACRO_write_custom_line(std::int16_t identity, const char *line,
                                         const char *comment);
// Plays a CUSTOM line met in the macro; false after a synchronisation error.
KVUI_EXPORT bool MACRO_play_custom_line(const char *line, const char *comment);
