// The progress meter of the main window: one at a time, named by a random
// identifier that is valid until the meter is deleted. The command model's
// status bar mirrors it.
#include <cstdlib>

#include <kvui/amx.h>
#include "basesvc/errors/error.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/startup/mt_stubs.h"
#include "kvui/customize/amx_status_bar_internal.h"

namespace {

using namespace kvui::mt;

constexpr int START_MINIMUM = 0;
constexpr int START_MAXIMUM = 100;

struct meter_s {
  int active = KVUI_NO_PROGRESS_BAR;
  bool show = false;
};
meter_s g_meter;

bool is_active(const int *id) {
  return id != nullptr && *id != KVUI_NO_PROGRESS_BAR && *id == g_meter.active;
}

// True for the active meter; another identifier is a caller's fault.
bool check_active(const int *id) { return ERROR_check(is_active(id), "FALSE"); }

void set_range(int minimum, int maximum) {
  AMX__set_progress_range(minimum, maximum);
  kvui::call_slot_void(status_bar_table(), &MT_status_bar_table_s::set_progress_range, minimum,
                       maximum);
}

void set_pos(int position) {
  AMX__set_progress_value(position);
  kvui::call_slot_void(status_bar_table(), &MT_status_bar_table_s::set_progress_pos, position);
}

void set_text(const char *text, bool translate_text) {
  AMX__set_progress_text(text, translate_text);
  kvui::call_slot_void(status_bar_table(), &MT_status_bar_table_s::set_progress_text, text,
                       translate_text);
}

} // namespace

namespace kvui::mt {
void reset_progress() { g_meter = meter_s{}; }
} // namespace kvui::mt

bool KVUI_create_progress_bar(bool show, int *id) {
  if (id == nullptr)
    return false;
  if (g_meter.active != KVUI_NO_PROGRESS_BAR) {
    *id = KVUI_NO_PROGRESS_BAR;
    return false;
  }
  // lrand48 answers 0 to 2^31 - 1, so an identifier is never the null one.
  g_meter.active = static_cast<int>(lrand48());
  g_meter.show = show;
  set_range(START_MINIMUM, START_MAXIMUM);
  set_pos(START_MINIMUM);
  set_text("", false);
  *id = g_meter.active;
  return true;
}

bool KVUI_is_progress_bar_active(int *id) { return is_active(id); }

void KVUI_show_progress_bar(int *id) {
  if (!check_active(id))
    return;
  if (g_meter.show)
    AMX__start_progress(0);
  kvui::call_slot_void(status_bar_table(), &MT_status_bar_table_s::show_progress, g_meter.show);
}

void KVUI_delete_progress_bar(int *id) {
  if (!check_active(id))
    return;
  AMX__end_progress();
  kvui::call_slot_void(status_bar_table(), &MT_status_bar_table_s::delete_progress);
  g_meter = meter_s{};
  *id = KVUI_NO_PROGRESS_BAR;
}

void KVUI_set_progress_range(int *id, int minimum, int maximum) {
  if (check_active(id))
    set_range(minimum, maximum);
}

void KVUI_set_progress_pos(int *id, int position) {
  if (check_active(id))
    set_pos(position);
}

void KVUI_set_progress_text(int *id, const char *text, bool translate_text) {
  if (check_active(id))
    set_text(text != nullptr ? text : "", translate_text);
}

// ---- Handed to the lower libraries ----

int MT__ask_progress_cue_context() { return 0; }

bool MT__create_progress_bar(int kind, bool show, int *id) {
  if (kind != 0) {
    ERROR_check(false, "FALSE");
    return false;
  }
  return KVUI_create_progress_bar(show, id);
}

void MT__show_progress_bar(int *id) {
  mtClearPromptArea();
  KVUI_show_progress_bar(id);
}
