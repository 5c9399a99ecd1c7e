// The prompt and status lines and the progress meter. The session keeps the
// texts of both lines and the identity of the one active meter; there is no
// window yet to draw them in.
#include <cstdlib>
#include <string>

#include "basesvc/error.h"
#include "kvui/toolkit/mt_stubs.h"

namespace {

struct lines_s {
  std::string prompt;
  std::string status;
  int active_meter = KVUI_NO_PROGRESS_BAR;
};

lines_s &lines() {
  static lines_s the_lines;
  return the_lines;
}

void set_status(const char *text) { lines().status = text ? text : ""; }

// True for the active meter; another identifier is a caller's fault.
bool is_active_meter(const int *id) {
  const bool active = id && *id != KVUI_NO_PROGRESS_BAR && *id == lines().active_meter;
  ERROR_check(active, "FALSE");
  return active;
}

} // namespace

const char *KVUI_ask_message(UI_MESSAGE_AREA area) {
  switch (area) {
  case UI_PROMPT_AREA:
    return lines().prompt.c_str();
  case UI_STATUS_AREA:
    return lines().status.c_str();
  }
  return nullptr;
}

void MT__status_area(const char *text) { set_status(text); }

void MT__status_area_immediate(const char *text) { set_status(text); }

void MT__clear_status_area() { lines().status.clear(); }

bool KVUI_create_progress_bar(bool, int *id) {
  if (!id)
    return false;
  if (lines().active_meter != KVUI_NO_PROGRESS_BAR) {
    *id = KVUI_NO_PROGRESS_BAR;
    return false;
  }
  // lrand48 answers 0 to 2^31 - 1, so an identifier is never the null one.
  lines().active_meter = static_cast<int>(lrand48());
  *id = lines().active_meter;
  return true;
}

bool KVUI_is_progress_bar_active(int *id) {
  return id && *id != KVUI_NO_PROGRESS_BAR && *id == lines().active_meter;
}

void KVUI_show_progress_bar(int *id) { is_active_meter(id); }

void KVUI_delete_progress_bar(int *id) {
  if (!is_active_meter(id))
    return;
  lines().active_meter = KVUI_NO_PROGRESS_BAR;
  *id = KVUI_NO_PROGRESS_BAR;
}

void KVUI_set_progress_range(int *id, int, int) { is_active_meter(id); }

void KVUI_set_progress_pos(int *id, int) { is_active_meter(id); }

void KVUI_set_progress_text(int *id, const char *, bool) { is_active_meter(id); }

int MT__ask_progress_cue_context() { return 0; }

bool MT__create_progress_bar(int kind, bool show, int *id) {
  if (kind != 0) {
    ERROR_check(false, "FALSE");
    return false;
  }
  return KVUI_create_progress_bar(show, id);
}

void MT__show_progress_bar(int *id) {
  lines().prompt.clear();
  KVUI_show_progress_bar(id);
}

void MT__reset_status_and_progress_for_tests() { lines() = lines_s{}; }
