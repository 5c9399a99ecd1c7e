// The headless status bar ("MTStatusBar": the prompt and status lines and
// the progress meter) and the working indicator of "MTInit". A change of a
// line is printed as the user would notice it.
#include <string>

#include "boxes/headless_boxes_internal.h"

namespace hl::boxes {
namespace {

// Status bar and "MTInit" state, cleared together by reset_status.
struct status_store_s {
  HL_status_bar_state_s bar;
  HL_mt_init_state_s init;
};
status_store_s g_status;

// Area 0 is the prompt line and 1 the status line; any other area is ignored, and ask_message
// answers nullptr for it.
bool is_area(int area) { return area == 0 || area == 1; }

void set_message(int area, const char *text, bool translate, bool immediate) {
  if (!is_area(area))
    return;
  std::string &line = area == 0 ? g_status.bar.prompt : g_status.bar.status;
  const std::string shown = text != nullptr ? text : "";
  // Counts and flags are kept before the unchanged-text check, so repeating the same text is
  // counted each time but printed once.
  ++g_status.bar.set_calls[area];
  g_status.bar.last_translate[area] = translate;
  g_status.bar.last_immediate[area] = immediate;
  if (shown == line)
    return;
  line = shown;
  HL_print((area == 0 ? "prompt: " : "status: ") + line);
}

const char *ask_message(int area) {
  if (!is_area(area))
    return nullptr;
  // The pointer stays good only until that line's text changes or the status is reset.
  return area == 0 ? g_status.bar.prompt.c_str() : g_status.bar.status.c_str();
}

void show_progress(bool show) { g_status.bar.progress_shown = show; }

// Deleting hides the meter too and counts the deletion.
void delete_progress() {
  g_status.bar.progress_exists = false;
  g_status.bar.progress_shown = false;
  ++g_status.bar.progress_deletes;
}

// Any progress setter brings the meter into being, even after a deletion.
void set_progress_range(int minimum, int maximum) {
  g_status.bar.progress_exists = true;
  g_status.bar.progress_min = minimum;
  g_status.bar.progress_max = maximum;
}

void set_progress_pos(int position) {
  g_status.bar.progress_exists = true;
  g_status.bar.progress_pos = position;
}

void set_progress_text(const char *text, bool translate) {
  g_status.bar.progress_exists = true;
  g_status.bar.progress_text = text != nullptr ? text : "";
  g_status.bar.progress_text_translate = translate;
}

int set_working_indicator(bool on) {
  g_status.init.working_indicator = on;
  ++g_status.init.working_indicator_calls;
  // Always reports success.
  return 0;
}

MT_status_bar_table_s g_status_bar_table{
    .set_message = set_message,
    .ask_message = ask_message,
    .show_progress = show_progress,
    .delete_progress = delete_progress,
    .set_progress_range = set_progress_range,
    .set_progress_pos = set_progress_pos,
    .set_progress_text = set_progress_text,
};

} // namespace

int working_indicator(bool on) { return set_working_indicator(on); }
MT_status_bar_table_s *status_bar_table() { return &g_status_bar_table; }

// Read back through HL_ask_mt_init; hidden_by_playback in the boxes checks obey_manage there.
void note_obey_manage(bool flag, int table_size) {
  g_status.init.obey_manage = flag;
  g_status.init.obey_manage_table_size = table_size;
  ++g_status.init.obey_manage_calls;
}

void reset_status() { g_status = status_store_s{}; }

} // namespace hl::boxes

HL_status_bar_state_s HL_ask_status_bar() { return hl::boxes::g_status.bar; }
HL_mt_init_state_s HL_ask_mt_init() { return hl::boxes::g_status.init; }
