// A graphics window's eleven boolean options (bits 1 to 1024): which the
// graphics system supports and their values, found once and applied to
// each new window; the session's suppress-auto-refresh flag; and the
// stereo-display hooks a stereo-capable component may register.
#pragma once
#include <kvui/kvui_export.h>

// Applies every option to a new graphics window (called by the host for
// each window); the first call finds the supported options and their values.
KVUI_EXPORT void ds9_init_window_options(int window);
// Whether the graphics system supports an option and whether it is on
// (both 0 for an unsupported option). Bits 64 to 1024 are always supported.
KVUI_EXPORT void ds9_ask_boolean_window_option(int window, int bit, int *supported, int *on);
// Turns a supported option on (1) or off and applies it to the window;
// nothing for an unsupported option or no change.
KVUI_EXPORT void ds9_set_boolean_window_option(int window, int bit, int on);
KVUI_EXPORT int ds9_ask_suppress_auto_refresh();
KVUI_EXPORT void ds9_set_suppress_auto_refresh(int suppress);

struct STEREO_hooks_s {
  int (*ask_supported)();
  void (*disable_stereo)();
  void (*set_view_for_stereo)(int view);
};
// Keeps the hooks (a null record forgets them).
KVUI_EXPORT void STEREO_register_hooks(const STEREO_hooks_s *hooks);
// The hook's answer, 0 without one.
KVUI_EXPORT int STEREO_ask_supported();
// Call their hooks when registered, else nothing.
KVUI_EXPORT void STEREO_disable_stereo();
KVUI_EXPORT void STEREO_set_view_for_stereo(int view);
