// The windowing layer's "TBRDialog" table: the native toolbar dialogs and
// the navigators and docking dialogs the toolbar module keeps the layout
// of. Member N is slot N; slots the library does not use stay reserved.
#pragma once
#include <cstdint>

inline constexpr const char *TBR_DIALOG_TABLE = "TBRDialog";
inline constexpr int TBR_NAVIGATOR_STATE_VALUES = 10;

struct TBR_dialog_table_s {
  // The application whose toolbars are shown.
  void (*show_application_toolbars)(const char *application); // 0
  // Fills the ten values that describe a navigator's place and state (the
  // layer's own numbers) for its native handle.
  void (*ask_navigator_state)(void *handle, std::int16_t *values); // 1
  // Suspends (1) or resumes (0) the showing of toolbars.
  void (*suspend_toolbars)(int suspend); // 2
};
