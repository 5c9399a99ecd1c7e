/*
 * Supplies the user interface library with the host's service callbacks as one static record. Most
 * of the callbacks report their call on the transcript through say. View, layer and regeneration
 * services forward to other host functions or to the display. The help and popup calls keep their
 * state in the single g_host record. The spreadsheet calls build an in-memory Sheet that
 * show_spreadsheet prints and close_spreadsheet deletes, and they exist, with play_action_event,
 * only when KVUI_CURRENT_API() holds.
 */
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/geometry/body_facets.h"
#include "host_services.h"

#include <cstdio>
#include <map>
#include <string>

#include "basesvc/memory/sm.h"
#include "basesvc/session/sys.h"
#include <kvui/macro_control.h>
#include "headless/headless.h"

namespace {

// Session-wide state shared by the help, popup and spreadsheet services through g_host.
struct HostState {
  std::string help_topic;
  std::string application_help;
  int popup_in_progress = 0;
  // Sheet ids start at 1 and grow by one with each sheet opened.
  int next_sheet = 1;
};
HostState g_host;

void say(const std::string &line) { HL_print("host: " + line); }
// Maps a null C string to an empty one, so no std::string is built from null.
const char *text(const char *s) { return s ? s : ""; }

struct Sheet {
  int id;
  std::string title;
  // Keyed by (row, column) in a std::map, so cells print in row then column order and a rewritten
  // cell keeps only its last value.
  std::map<std::pair<int, int>, std::string> cells;
};

void rotate_view(const KVUI_REG_rotate_spec_s *spec, int begin) { host_rotate_view(spec, begin); }
void pan_view(int zero, int begin) { host_pan_view(zero, begin); }
void zoom_view(int zero, int begin) { host_zoom_view(zero, begin); }

int select_layers(const char *title, const char *cue, int flags, std::uint8_t *layers) {
  return host_select_layers(title, cue, flags, layers);
}
// A batch run is over when the host is told how it ended.
int end_macro_run(int status) {
  say("macro run ended with status " + std::to_string(status));
  // In a batch run (bnmark.batch nonzero) the session quits with the macro's status; otherwise the
  // status is just returned.
  if (bnmark.batch != 0)
    SYS_quit(status);
  return status;
}
void task_environment_changed() { say("task environment changed"); }
void regenerate_objects(KVUI_REG_regen_context_s *context, int count, const unsigned *tags) {
  say("regenerate " + std::to_string(count) + " objects");
  // The display draws the bodies again at full detail within the context.
  auto *regeneration = reinterpret_cast<DSS_REGEN_context_s *>(context);
  DSS_REGEN_regenerate_objects(regeneration, count, tags);
  // What the user now sees of each body: its edges or its facets.
  for (int i = 0; i < count && tags != nullptr; ++i) {
    // Only bodies that have faces get a report line.
    if (FACET_ask_faces_of_body(tags[i]).empty())
      continue;
    int edges = 0, facets = 0;
    const int view = DSS_REGEN_ask_view_sequence(regeneration);
    // Lines count as edges, triangles and polygons as facets; e.g. 12 triangles report "12
    // facets", and only when there are no facets is the edge count printed.
    for (const DSS_PRIM_record_s &p : DSS_PRIM_ask_primitives(DSS_IIF_ask_cgp_address(view, tags[i]))) {
      edges += p.kind == DSS_PRIM_LINE ? 1 : 0;
      facets += p.kind == DSS_PRIM_TRIANGLE || p.kind == DSS_PRIM_POLYGON ? 1 : 0;
    }
    say("body " + std::to_string(tags[i]) + " drawn in full: " +
        (facets > 0 ? std::to_string(facets) + " facets" : std::to_string(edges) + " edges"));
  }
}
void set_help_context(const char *topic) { g_host.help_topic = text(topic); }
void set_application_help(const char *topic) { g_host.application_help = text(topic); }
int reset_help_context() {
  g_host.help_topic.clear();
  return 0;
}
void change_window_focus(int device, int in) {
  say("graphics window " + std::to_string(device) + (in ? " gains" : " loses") + " focus");
}
KVUI_REG_pick_settings_s *ask_pick_settings(int) {
  // Each call returns a newly allocated persistent record; only selector and divisor are set here.
  auto *settings = static_cast<KVUI_REG_pick_settings_s *>(
      SM_alloc_persistent(sizeof(KVUI_REG_pick_settings_s)));
  settings->selector = 1;
  settings->divisor = 100.0;
  return settings;
}
int ask_object_pick_distance() { return 0; }
int set_popup_in_progress(int flag) {
  // The previous flag is returned so a caller can put it back.
  int previous = g_host.popup_in_progress;
  g_host.popup_in_progress = flag;
  return previous;
}
// Every view turns about its centre of rotation when it has one.
int ask_default_rotate_type(void *) { return HOST_DEFAULT_ROTATE_TYPE; }

void write_number_cell(KVUI_REG_sheet_t sheet, int row, int column, double value) {
  char text[32];
  // %.15g keeps up to 15 significant digits; e.g. 0.1 prints as "0.1" and 1e20 as "1e+20".
  std::snprintf(text, sizeof text, "%.15g", value);
  static_cast<Sheet *>(sheet)->cells[{row, column}] = text;
}
#if KVUI_CURRENT_API()
void write_text_cell(KVUI_REG_sheet_t sheet, int row, int column, const char *value) {
  static_cast<Sheet *>(sheet)->cells[{row, column}] = text(value);
}
void set_sheet_title(KVUI_REG_sheet_t sheet, const char *title) {
  static_cast<Sheet *>(sheet)->title = text(title);
}
KVUI_REG_sheet_t open_spreadsheet(const char *name, int) {
  // Allocated with new and deleted only by close_spreadsheet.
  auto *sheet = new Sheet{g_host.next_sheet++, text(name), {}};
  return sheet;
}
// Formatting requests are accepted and ignored.
void format_spreadsheet(KVUI_REG_sheet_t, int, int, int, std::int16_t) {}
void show_spreadsheet(KVUI_REG_sheet_t sheet) {
  auto *s = static_cast<Sheet *>(sheet);
  say("spreadsheet \"" + s->title + "\"");
  for (const auto &[place, value] : s->cells)
    say("  [" + std::to_string(place.first) + "," + std::to_string(place.second) + "] " + value);
}
void close_spreadsheet(KVUI_REG_sheet_t sheet) { delete static_cast<Sheet *>(sheet); }
int play_action_event(int recorded_id, int) {
  say("play action " + std::to_string(recorded_id));
  return 0;
}

#endif

} // namespace

const KVUI_REG_data_s &host_services() {
  // Built once, on the first call; entries are listed positionally, and the last seven exist only
  // under KVUI_CURRENT_API().
  static const KVUI_REG_data_s services = {
      rotate_view,         pan_view,
      zoom_view,           select_layers,
      end_macro_run,       task_environment_changed,
      regenerate_objects,  set_help_context,
      set_application_help, reset_help_context,
      change_window_focus, ask_pick_settings,
      ask_object_pick_distance, set_popup_in_progress,
      ask_default_rotate_type, write_number_cell,
#if KVUI_CURRENT_API()
      write_text_cell,     set_sheet_title,
      open_spreadsheet,    format_spreadsheet,
      show_spreadsheet,    close_spreadsheet,
      play_action_event,
#endif
  };
  return services;
}
