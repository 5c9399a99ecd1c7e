/*
 * Keeps the display's bookkeeping: counts of refreshes and immediate updates, view sequences
 * assigned to view tags, and a log of temp-data calls in the order made. Each has an accessor, and
 * DSS__reset_for_tests and CGP__reset_for_tests clear the first three and the log separately.
 */
#include <map>

#include "modeldoc/model/model.h"
#include "rendersvc/cgp_temp_data.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_xcb.h"

namespace {

struct display_s {
  int refresh_count = 0;
  int immediate_updates = 0;
  std::map<std::uint32_t, int> active_vseq; // view tag -> view sequence
};

display_s &display() {
  static display_s the_display;
  return the_display;
}

std::vector<CGP_temp_data_call_s> &temp_data_calls() {
  static std::vector<CGP_temp_data_call_s> calls;
  return calls;
}

} // namespace

void DSS__call_refresh_function(); // dss_xcb.cpp

// The refresh function runs first and the timer starts only after it returns.
void DSS_REFRSH_refresh_display() {
  DSS__call_refresh_function();
  DSS_XCB_start_timer();
}

bool DSS_is_display_okay() { return true; }
void CGPRefreshDisplay() { ++display().refresh_count; }
void DSS_update_ws_immediate() { ++display().immediate_updates; }
int DSS__ask_immediate_update_count() { return display().immediate_updates; }

// The view argument is unused; a length of twice DSS_SCREEN_DOTS_PER_INCH gives 2.
double DSS_ask_length_on_screen(int, double length) { return length / DSS_SCREEN_DOTS_PER_INCH; }

// A view of the model shows its own number as its sequence until the
// display gives it another or takes its sequence away (0).
int DSS_VIEW_ask_active_vseq_of_tag(std::uint32_t view_tag) {
  const auto found = display().active_vseq.find(view_tag);
  // An assigned sequence wins even when it is 0.
  if (found != display().active_vseq.end())
    return found->second;
  // A tag above the int range turns negative here and so answers 0, as does a tag whose own view
  // is not active.
  const int own = static_cast<int>(view_tag);
  return own > 0 && DSS_VIEW_is_active(own) ? own : 0;
}

int DSS_REFRSH__ask_refresh_count() { return display().refresh_count; }

void DSS_VIEW__set_active_vseq(std::uint32_t view_tag, int view_sequence) {
  display().active_vseq[view_tag] = view_sequence;
}

void DSS__reset_for_tests() { display() = display_s{}; }

void CGPAppendToTempData(int view_sequence, int mode) {
  temp_data_calls().push_back({CGP_temp_data_call_s::APPEND, view_sequence, mode});
}

void CGPCloseTempData() { temp_data_calls().push_back({CGP_temp_data_call_s::CLOSE, 0, 0}); }

const std::vector<CGP_temp_data_call_s> &CGP__ask_temp_data_calls() { return temp_data_calls(); }

void CGP__reset_for_tests() { temp_data_calls().clear(); }
