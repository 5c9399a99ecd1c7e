// The services a host registers at start-up, as a benchmark's session
// registers them: every slot of the record filled, so that no path of the
// library that calls up to the host reports an internal error (a line
// written at once, under the signal mask) in the middle of what is timed.
// Each service does what a host with nothing to show does.
#pragma once
#include <cstdint>

#include <kvui/kvui_reg.h>

namespace bench {

namespace host_detail {

inline int g_popup_in_progress = 0;
// The one spreadsheet of the session: what is written to it is dropped.
inline int g_sheet = 0;

inline int set_popup_in_progress(int flag) {
  const int previous = g_popup_in_progress;
  g_popup_in_progress = flag;
  return previous;
}

inline KVUI_REG_data_s quiet_services() {
  KVUI_REG_data_s s{};
  s.rotate_view = [](const KVUI_REG_rotate_spec_s *, int) {};
  s.pan_view = [](int, int) {};
  s.zoom_view = [](int, int) {};
  s.select_layers = [](const char *, const char *, int, std::uint8_t *) { return KVUI_REG_LAYERS_CANCELLED; };
  s.end_macro_run = [](int status) { return status; };
  s.task_environment_changed = [] {};
  s.regenerate_objects = [](KVUI_REG_regen_context_s *, int, const unsigned *) {};
  s.set_help_context = [](const char *) {};
  s.set_application_help = [](const char *) {};
  s.reset_help_context = [] { return 0; };
  s.change_window_focus = [](int, int) {};
  // No settings of its own: the pick radii stay those of the screen, as
  // the benchmarks were sized with.
  s.ask_pick_settings = [](int) -> KVUI_REG_pick_settings_s * { return nullptr; };
  s.ask_object_pick_distance = [] { return 0; };
  s.set_popup_in_progress = set_popup_in_progress;
  s.ask_default_rotate_type = [](void *) { return 0; };
  s.write_number_cell = [](KVUI_REG_sheet_t, int, int, double) {};
#if KVUI_CURRENT_API()
  s.write_text_cell = [](KVUI_REG_sheet_t, int, int, const char *) {};
  s.set_sheet_title = [](KVUI_REG_sheet_t, const char *) {};
  s.open_spreadsheet = [](const char *, int) -> KVUI_REG_sheet_t { return &g_sheet; };
  s.format_spreadsheet = [](KVUI_REG_sheet_t, int, int, int, std::int16_t) {};
  s.show_spreadsheet = [](KVUI_REG_sheet_t) {};
  s.close_spreadsheet = [](KVUI_REG_sheet_t) {};
  s.play_action_event = [](int, int) { return 0; };
#endif
  return s;
}

} // namespace host_detail

// Every service, each doing nothing a benchmark would see.
inline const KVUI_REG_data_s &quiet_host_services() {
  static const KVUI_REG_data_s services = host_detail::quiet_services();
  return services;
}

// Registers the services (those above, or a case's own record) as a host
// does at start-up. A session takes the first record it is given: call it
// after the session reset, before the session's other start-up.
inline void register_host_services(const KVUI_REG_data_s &services = quiet_host_services()) {
  host_detail::g_popup_in_progress = 0;
  KVUI_REG_register(&services);
}

} // namespace bench
