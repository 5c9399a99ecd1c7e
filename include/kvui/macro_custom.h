// Custom dialogs: components whose state is not made of dialog items
// register under a small identity and record their own CUSTOM lines.
//
//   CUSTOM HEADER <identity> "<name>" <version>     (once per identity)
//   CUSTOM <identity> <line> ! <comment>
//   CUSTOM SYNC_BEG <identity> ... CUSTOM SYNC_END  (state after recording starts)
//   CUSTOM INIT_BEG <identity> ... CUSTOM INIT_END  (state when the component opens)
#pragma once
#include <cstdint>
#include <kvui/kvui_export.h>

inline constexpr int MACRO_NUM_CUSTOM_DIALOGS = 27;
// The longest line (and line with its comment) a custom dialog writes.
inline constexpr int MACRO_CUSTOM_LINE_LIMIT = 328;
// The state of a line record: no line, a line present.
inline constexpr std::int16_t MACRO_CUSTOM_NO_LINE = 1;
inline constexpr std::int16_t MACRO_CUSTOM_LINE_PRESENT = 3;
// Transform states: only some transforms recorded, all recorded.
inline constexpr std::int32_t MACRO_TRANSFORMS_SOME = 1;
inline constexpr std::int32_t MACRO_TRANSFORMS_ALL = 2;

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
// Whether the identity has an action callback registered.
KVUI_EXPORT bool MACRO_is_custom_dialog_registered(std::int16_t identity);
// Writes a line of the identity (its header first, once per recording).
KVUI_EXPORT void MACRO_write_custom_line(std::int16_t identity, const char *line,
                                         const char *comment);
// Plays a CUSTOM line met in the macro; false after a synchronisation error.
KVUI_EXPORT bool MACRO_play_custom_line(const char *line, const char *comment);
// From inside the identity's own callback in playback: the next line, which
// must be a CUSTOM line of the identity, into the record the callback got.
KVUI_EXPORT bool MACRO_read_custom_line(std::int16_t identity, MACRO_custom_line_t *line);
// The initialisation block of a component that opens.
KVUI_EXPORT void MACRO_init_custom_dialog(std::int16_t identity);
// A playback error found by a custom dialog in a line it received.
KVUI_EXPORT void MACRO_display_custom_error(std::int16_t identity, const char *what,
                                            const char *hint, const char *expected,
                                            const char *found);
// The user is about to work in a component without macro support: true to
// go on, false when the recording or playback was stopped.
KVUI_EXPORT bool MACRO_support_not_available(const char *message);

// Global callbacks: told of every line recorded for other identities.
using MACRO_custom_global_cb_t = void (*)(std::int16_t identity, void *client_data, void *unused);
KVUI_EXPORT void MACRO_add_global_cb(std::int16_t identity, MACRO_custom_global_cb_t callback);
KVUI_EXPORT void MACRO_remove_global_cb(std::int16_t identity);

// ---- For the macro engine ----
KVUI_EXPORT void MACRO_custom_reset_playback();
KVUI_EXPORT void MACRO_custom_reset_recording(bool starting);
KVUI_EXPORT void MACRO_custom_global_dispatch(const char *line, int suspend_type);
// Changes every registration's transform state and tells each component.
KVUI_EXPORT void MACRO_custom_set_transform_state(std::int32_t state);
