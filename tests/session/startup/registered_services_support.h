// A recording host: every service writes one line naming itself and its
// arguments, and answers a value of its own so that a test can see results
// pass through unchanged.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <kvui/kvui_reg.h>

namespace recording_host {

// One line per service call, in call order; tests clear it before a call so that the line they
// check is calls[0] or calls.back().
inline std::vector<std::string> calls;
// First word of every line, read when each line is written, so changing it after registration
// shows which functions run from then on.
inline std::string prefix = "host";

// Joins prefix, service name and each argument with single spaces through operator<<, so numbers
// print in stream form: 2.25 stays 2.25 and 1 << 30 prints as 1073741824.
template <typename... Args>
void record(const char *service, const Args &...args) {
  std::ostringstream line;
  line << prefix << ' ' << service;
  ((line << ' ' << args), ...);
  calls.push_back(line.str());
}

// Turns any object pointer into const void* so the stream prints an address, never the pointed-to
// text.
inline const void *addr(const void *p) { return p; }

// Fixed answer of ask_pick_settings; the tests compare only its address.
inline KVUI_REG_pick_settings_s pick_settings{1, 2.5};
inline int sheet_object = 0;

// Records the spec's two fields, not its address: rotate_spec {2, 32} with begin 1 gives
// "rotate_view 2 32 1".
inline void rotate_view(const KVUI_REG_rotate_spec_s *spec, int begin) {
  record("rotate_view", spec->rotate_type, spec->flags, begin);
}
inline void pan_view(int zero, int begin) { record("pan_view", zero, begin); }
inline void zoom_view(int zero, int begin) { record("zoom_view", zero, begin); }
// Records byte 1 through int so it prints as a number, not a character, then clears that byte and
// answers -2, so the caller can see both the host's write into its array and its answer.
inline int select_layers(const char *title, const char *cue, int flags, std::uint8_t *layers) {
  record("select_layers", title, cue, flags, int(layers[1]));
  layers[1] = 0;
  return -2;
}
// Answers 40 plus the status: status 1 gives 41 and status 3 gives 43, both distinct from the 0
// answered before registration.
inline int end_macro_run(int status) {
  record("end_macro_run", status);
  return 40 + status;
}
inline void task_environment_changed() { record("task_environment_changed"); }
// Reads tags[0] and tags[count - 1], so count must be at least 1; with {101, 4000000000} and count
// 2 both ends appear in the line.
inline void regenerate_objects(KVUI_REG_regen_context_s *context, int count, const unsigned *tags) {
  record("regenerate_objects", addr(context), count, tags[0], tags[count - 1]);
}
inline void set_help_context(const char *topic) { record("set_help_context", topic); }
inline void set_application_help(const char *topic) { record("set_application_help", topic); }
inline int reset_help_context() {
  record("reset_help_context");
  return 9;
}
inline void change_window_focus(int device, int in) { record("change_window_focus", device, in); }
inline KVUI_REG_pick_settings_s *ask_pick_settings(int part) {
  record("ask_pick_settings", part);
  return &pick_settings;
}
inline int ask_object_pick_distance() {
  record("ask_object_pick_distance");
  return 12;
}
// Answers 1 - flag, so flag 1 answers 0, the same as the neutral answer; for that case only the
// recorded line tells registration apart.
inline int set_popup_in_progress(int flag) {
  record("set_popup_in_progress", flag);
  return 1 - flag;
}
inline int ask_default_rotate_type(void *view) {
  record("ask_default_rotate_type", addr(view));
  return 14;
}
inline void write_number_cell(KVUI_REG_sheet_t sheet, int row, int column, double value) {
  record("write_number_cell", addr(sheet), row, column, value);
}
#ifndef KVUI_EARLIER_RELEASE
inline void write_text_cell(KVUI_REG_sheet_t sheet, int row, int column, const char *text) {
  record("write_text_cell", addr(sheet), row, column, text);
}
inline void set_sheet_title(KVUI_REG_sheet_t sheet, const char *title) {
  record("set_sheet_title", addr(sheet), title);
}
// Quotes the name so an empty name still shows as "" in the line, and answers sheet_object's
// address, which the spreadsheet test passes to every later sheet service.
inline KVUI_REG_sheet_t open_spreadsheet(const char *name, int zero) {
  record("open_spreadsheet", '"' + std::string(name) + '"', zero);
  return &sheet_object;
}
inline void format_spreadsheet(KVUI_REG_sheet_t sheet, int a, int b, int c, std::int16_t d) {
  record("format_spreadsheet", addr(sheet), a, b, c, d);
}
inline void show_spreadsheet(KVUI_REG_sheet_t sheet) { record("show_spreadsheet", addr(sheet)); }
inline void close_spreadsheet(KVUI_REG_sheet_t sheet) { record("close_spreadsheet", addr(sheet)); }
inline int play_action_event(int recorded_id, int four) {
  record("play_action_event", recorded_id, four);
  return 22;
}
#endif

// Value-initializes the record so any slot not assigned stays null, then fills each slot with the
// function of the same name.
inline KVUI_REG_data_s record_of_services() {
  KVUI_REG_data_s data{};
  data.rotate_view = rotate_view;
  data.pan_view = pan_view;
  data.zoom_view = zoom_view;
  data.select_layers = select_layers;
  data.end_macro_run = end_macro_run;
  data.task_environment_changed = task_environment_changed;
  data.regenerate_objects = regenerate_objects;
  data.set_help_context = set_help_context;
  data.set_application_help = set_application_help;
  data.reset_help_context = reset_help_context;
  data.change_window_focus = change_window_focus;
  data.ask_pick_settings = ask_pick_settings;
  data.ask_object_pick_distance = ask_object_pick_distance;
  data.set_popup_in_progress = set_popup_in_progress;
  data.ask_default_rotate_type = ask_default_rotate_type;
  data.write_number_cell = write_number_cell;
#ifndef KVUI_EARLIER_RELEASE
  data.write_text_cell = write_text_cell;
  data.set_sheet_title = set_sheet_title;
  data.open_spreadsheet = open_spreadsheet;
  data.format_spreadsheet = format_spreadsheet;
  data.show_spreadsheet = show_spreadsheet;
  data.close_spreadsheet = close_spreadsheet;
  data.play_action_event = play_action_event;
#endif
  return data;
}

// Stream form of a pointer, matching how record prints addresses; text_of(nullptr) is the neutral
// answer of the two pointer-returning forwarders.
inline std::string text_of(const void *p) {
  std::ostringstream out;
  out << p;
  return out.str();
}

// One call of a forwarder: what it answered ("" for none), as text.
struct forwarder_case_s {
  // Position of the service in the record; the tests single out slot 8 and slots 15 and up by this
  // number.
  int slot;
  // Makes one forwarder call with fixed arguments and returns its answer as text; each is a
  // captureless lambda, so it converts to this plain function pointer and can use only globals.
  std::string (*call)();
  std::string expected_call; // after "host "
  std::string expected_result;
  std::string neutral_result; // the answer before registration
};

inline KVUI_REG_rotate_spec_s rotate_spec{2, 32};
// Byte 1 starts at 1; the select_layers case sets it to 1 again before each call because the host
// clears it.
inline std::uint8_t layers[KVUI_REG_LAYER_MASK_SIZE] = {0, 1};
// 4000000000 fits an unsigned but not a 32-bit int, so it appears unchanged in the line only if
// the value passes through as unsigned.
inline unsigned tags[] = {101u, 4000000000u};
inline int view_object = 0;
// Only the address is used: regenerate_objects records the context pointer, not its contents, so
// the line shows text_of(&view_object).
inline auto *regen_context = reinterpret_cast<KVUI_REG_regen_context_s *>(&view_object);

inline std::vector<forwarder_case_s> forwarder_cases() {
  const std::string sheet = text_of(&sheet_object);
  std::vector<forwarder_case_s> cases = {
      {0, [] { KVUI_REG_rotate_view(&rotate_spec, 1); return std::string(); }, "rotate_view 2 32 1", "", ""},
      {1, [] { KVUI_REG_pan_view(0, 0); return std::string(); }, "pan_view 0 0", "", ""},
      {2, [] { KVUI_REG_zoom_view(0, 1); return std::string(); }, "zoom_view 0 1", "", ""},
      {3, [] { layers[1] = 1; return std::to_string(KVUI_REG_select_layers("Set selectable layers", "Select by Layer", 1 << 30, layers)); },
       "select_layers Set selectable layers Select by Layer 1073741824 1", "-2", "0"},
      {4, [] { return std::to_string(KVUI_REG_end_macro_run(1)); }, "end_macro_run 1", "41", "0"},
      {5, [] { KVUI_REG_task_environment_changed(); return std::string(); }, "task_environment_changed", "", ""},
      {6, [] { KVUI_REG_regenerate_objects(regen_context, 2, tags); return std::string(); },
       "regenerate_objects " + text_of(&view_object) + " 2 101 4000000000", "", ""},
      {7, [] { KVUI_REG_set_help_context("gwy_viewZoom"); return std::string(); }, "set_help_context gwy_viewZoom", "", ""},
      {8, [] { KVUI_REG_set_application_help("DRF_INTRODUCTION"); return std::string(); },
       "set_application_help DRF_INTRODUCTION", "", ""},
      {9, [] { return std::to_string(KVUI_REG_reset_help_context()); }, "reset_help_context", "9", "0"},
      {10, [] { KVUI_REG_change_window_focus(3, 1); return std::string(); }, "change_window_focus 3 1", "", ""},
      {11, [] { return text_of(KVUI_REG_ask_pick_settings(77)); }, "ask_pick_settings 77", text_of(&pick_settings),
       text_of(nullptr)},
      {12, [] { return std::to_string(KVUI_REG_ask_object_pick_distance()); }, "ask_object_pick_distance", "12", "0"},
      {13, [] { return std::to_string(KVUI_REG_set_popup_in_progress(1)); }, "set_popup_in_progress 1", "0", "0"},
      {14, [] { return std::to_string(KVUI_REG_ask_default_rotate_type(&view_object)); },
       "ask_default_rotate_type " + text_of(&view_object), "14", "0"},
      {15, [] { KVUI_REG_write_number_cell(&sheet_object, 1, 0, 2.25); return std::string(); },
       "write_number_cell " + sheet + " 1 0 2.25", "", ""},
#ifndef KVUI_EARLIER_RELEASE
      {16, [] { KVUI_REG_write_text_cell(&sheet_object, 2, 3, "    Body(3)"); return std::string(); },
       "write_text_cell " + sheet + " 2 3     Body(3)", "", ""},
      {17, [] { KVUI_REG_set_sheet_title(&sheet_object, "Part Navigator"); return std::string(); },
       "set_sheet_title " + sheet + " Part Navigator", "", ""},
      {18, [] { return text_of(KVUI_REG_open_spreadsheet("", 0)); }, "open_spreadsheet \"\" 0", sheet, text_of(nullptr)},
      {19, [] { KVUI_REG_format_spreadsheet(&sheet_object, 2, 65537, 0x140000, 0); return std::string(); },
       "format_spreadsheet " + sheet + " 2 65537 1310720 0", "", ""},
      {20, [] { KVUI_REG_show_spreadsheet(&sheet_object); return std::string(); }, "show_spreadsheet " + sheet, "", ""},
      {21, [] { KVUI_REG_close_spreadsheet(&sheet_object); return std::string(); }, "close_spreadsheet " + sheet, "", ""},
      {22, [] { return std::to_string(KVUI_REG_play_action_event(1234, 4)); }, "play_action_event 1234 4", "22", "0"},
#endif
  };
  return cases;
}

} // namespace recording_host
