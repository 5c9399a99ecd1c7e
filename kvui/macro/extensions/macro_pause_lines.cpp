// Pauses: the "Pause" button writes a PAUSE line with the default length;
// played, it counts down on the event loop's clock under "Macro Paused",
// or waits for the user's "Resume" when it has no length.
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/macro_internal.h"
#include <kvui/evt.h>
#include <kvui/layui.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_settings.h>
#include <kvui/mt_boxes.h>

using namespace kvui::macro::extensions;

namespace {

namespace text {
constexpr const char *PAUSE = "PAUSE";
constexpr const char *PAUSED = "Macro Paused";
constexpr const char *REMAINING = "Seconds remaining";
constexpr const char *TITLE = "Macro Playback";
constexpr const char *RESUME = "Resume";
constexpr const char *INDICATOR = "pause.ubm";
constexpr const char *UNATTENDED = "(unattended run: not waiting for Resume)";
} // namespace text

constexpr unsigned STEP_MS = 1000;
constexpr int COUNTDOWN_ENDED = 1;

struct state_s {
  int default_length = 0;
  int seconds_left = 0;
  bool running = false;
  EVT_registered_timeout_s *timeout = nullptr;
};
state_s s;
const kvui::session_registration registration{"macro pauses", [] { s = state_s{}; }};

void show_status(const std::string &text) { kvUIupdateMessage(UI_STATUS_AREA, text.c_str()); }

unsigned count_down(void *) {
  if (s.seconds_left > 0) {
    show_status(kvui::format("%s. %s = %d", text::PAUSED, text::REMAINING, s.seconds_left));
    --s.seconds_left;
    return STEP_MS;
  }
  show_status("");
  s.timeout = nullptr; // ends with this call
  EVT_loop_set_return_value(COUNTDOWN_ENDED);
  return 0;
}

} // namespace

void MACRO_set_pause_length(int seconds) { s.default_length = seconds; }
int MACRO_ask_pause_length() { return s.default_length; }
bool MACRO_is_pause_running() { return s.running; }

void MACRO__pause_button() { MACRO_print_line("%s %d", text::PAUSE, s.default_length); }

void kvui::macro::extensions::play_pause(const std::string &line) {
  if (MACRO_isStep())
    return;
  const char *at = line.c_str();
  MACRO__skip_word(&at);
  int seconds = 0;
  if (!read_number(at, &seconds) || seconds == 0)
    seconds = s.default_length;
  if (seconds <= 0) {
    // Nobody is there to press Resume in an unattended run.
    if (kvui::macro::is_unattended()) {
      ERROR_lprintf("%s %s\n", text::PAUSED, text::UNATTENDED);
      return;
    }
    show_status(text::PAUSED);
  } else {
    s.seconds_left = seconds;
    s.timeout = EVT_add_timeout(count_down, nullptr, STEP_MS);
  }
  LAYUI_show_macro_record(text::INDICATOR);
  s.running = true;
  // However the box ends (an error passing through too), the countdown
  // and the indicator go with it.
  struct stop_s {
    ~stop_s() { stop_pause(); }
  } stop;
  {
    MT_BUTTONS_t buttons{};
    buttons.present[0] = 1;
    buttons.label[0] = text::RESUME;
    buttons.response[0] = MT_RESPONSE_OK;
    const char *lines[] = {text::PAUSED};
    // The user (or the countdown) ends the box, never the macro's lines.
    MACRO_pause_guard_s paused;
    kvui::macro::show_box(text::TITLE, lines, 1, INFORMATION_MB, &buttons);
  }
}

void kvui::macro::extensions::stop_pause() {
  // The status line is the pause's only while it counts down: a shutdown
  // with no pause leaves whatever another piece shows there.
  const bool pausing = s.running || s.timeout != nullptr || s.seconds_left > 0;
  if (s.timeout != nullptr) {
    EVT_remove_timeout(s.timeout);
    s.timeout = nullptr;
  }
  if (s.running)
    LAYUI_hide_macro_record();
  s.running = false;
  s.seconds_left = 0;
  if (pausing)
    show_status("");
}
