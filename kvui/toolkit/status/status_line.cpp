// The prompt and status lines of the main window. The status line keeps the
// last text it showed (a repeat is not shown again), caches it as the
// current dialog's status message unless it is transient, restores that
// cached text shortly after a transient message, and shows timed messages.
#include <optional>
#include <string>
#include <utility>

#include <kvui/git.h>
#include <kvui/amx.h>
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/startup/mt_stubs.h"
#include <kvui/mt_init.h>
#include "kvui/base/session_state.h"
#include "kvui/customize/amx_status_bar_internal.h"

namespace {

using namespace kvui::mt;

// Delay in milliseconds between KVUI_replace_cached_status_message and the restore of the current
// dialog's cached status text.
constexpr unsigned RESTORE_DELAY_MS = 10;

// One pending timed status message: pending says a timeout is registered, immediate equal to 1
// picks the immediate path, and the text is copied so the caller's buffer need not outlive the
// call.
struct status_timer_s {
  EVT_registered_timeout_s *timeout = nullptr;
  bool pending = false;
  int immediate = 0;
  bool transient_once = false;
  std::string text;
};

// The last_status optional starts empty and an empty optional never equals a text, so the very
// first status text, even an empty one, is always shown.
struct status_s {
  std::optional<std::string> last_status;
  bool transient = false;
  bool transient_once = false;
  bool immediate_request = false;
  EVT_registered_timeout_s *restore = nullptr;
  status_timer_s timer;
};
status_s g_status;

bool is_area(int area) { return area == UI_PROMPT_AREA || area == UI_STATUS_AREA; }

void trace(const char *format, const char *text) {
  if (status_trace_on())
    ERROR_trace(format, text);
}

void trace(const char *line) { trace("%s", line); }

// std::exchange clears the field before the timeout is removed, so the state never keeps a pointer
// to a removed timeout.
void remove_restore() {
  if (g_status.restore == nullptr)
    return;
  EVT_remove_timeout(std::exchange(g_status.restore, nullptr));
}

// Whether the status text must be shown; keeps it as the last text and, for
// a lasting message, as the current dialog's.
bool filter_status(const char *text) {
  trace("KVUI_set_message. Incoming msg is >%s<", text);
  // Any new status text cancels a pending restore, so the cached text cannot overwrite this one
  // ten milliseconds later.
  remove_restore();
  // A repeat is dropped before anything is sent: setting "Ready" twice sends it to AMX and the
  // status bar once only.
  if (g_status.last_status == text) {
    trace("  SAME MSG, NO UPDATE  >%s<", text);
    return false;
  }
  g_status.last_status = text;
  // Only lasting messages are cached for the current dialog; transient mode, the one-shot
  // transient flag, an immediate selection or a drag in progress all skip the cache.
  if (!g_status.transient && !g_status.transient_once && !is_immediate_selection() &&
      !GIT_MDYN_ask_dragging()) {
    DLG_set_cache_message(UI_STATUS_AREA, text);
    trace("  Caching >%s<", text);
  } else {
    trace("  Not caching >%s<", text);
  }
  // The one-shot flag is cleared only after a text is actually shown; a dropped repeat leaves it
  // set for the next distinct text.
  g_status.transient_once = false;
  return true;
}

unsigned restore_cached_status(void *) {
  // The timeout has fired, so the field is cleared first; otherwise filter_status, reached through
  // KVUI_set_message, would try to remove this spent timeout.
  g_status.restore = nullptr;
  bool not_cached = true;
  // The returned copy belongs to this function and is freed with SM_free below on both paths; with
  // no cached text the status line is blanked.
  char *cached = DLG_ask_cache_message(UI_STATUS_AREA, &not_cached);
  if (cached != nullptr && !not_cached) {
    trace("status_message_timeout_cb: replacing w/ >%s<", cached);
    KVUI_set_message(UI_STATUS_AREA, cached, false, true);
  } else {
    trace("status_message_timeout_cb: replacing w/ blank");
    KVUI_set_message(UI_STATUS_AREA, "", false, true);
  }
  SM_free(cached);
  return 0;
}

unsigned status_timer_fired(void *) {
  // The timer state is moved out and reset before showing, so MT__status_area's call to
  // MT_remove_status_timer finds pending false and does not remove the timeout that has just
  // fired.
  status_timer_s fired = std::move(g_status.timer);
  g_status.timer = status_timer_s{};
  // Sets the one-shot flag just before the text goes through filter_status, so that text is shown
  // but not cached.
  if (fired.transient_once)
    KVUI_set_transient_status_once();
  if (fired.immediate == 1)
    MT__status_area_immediate(fired.text.c_str());
  else
    MT__status_area(fired.text.c_str());
  return 0;
}

} // namespace

namespace kvui::mt {

bool status_trace_on() { return RDEBUG_ask_flag(MT_STATUS_DEBUG_TOKEN, RDEBUG_FLAG_ON); }
// No immediate selection runs in this session.
bool is_immediate_selection() { return false; }

void reset_status() {
  // The event loop's time-outs are forgotten with the loop's own reset.
  g_status = status_s{};
}

} // namespace kvui::mt

void KVUI_set_message(UI_MESSAGE_AREA area, const char *text, bool translate_text,
                      bool immediate) {
  // Only the prompt and status areas are accepted; any other area is reported and ignored.
  if (!ERROR_check(is_area(area),
                   "message_area == UI_PROMPT_AREA || message_area == UI_STATUS_AREA"))
    return;
  if (area == UI_STATUS_AREA) {
    // A null status text becomes a single blank and still passes through the repeat filter; a null
    // prompt text becomes empty, and prompt texts are never filtered or cached.
    if (text == nullptr)
      text = " ";
    if (!filter_status(text))
      return;
  } else if (text == nullptr) {
    text = "";
  }
  // Both the command model's status bar and the status-bar window table get the same text and
  // flags.
  AMX__set_status_message(area, text, translate_text, nullptr);
  kvui::call_slot_void(status_bar_table(), &MT_status_bar_table_s::set_message, int{area}, text,
                       translate_text, immediate);
}

void kvUIupdateMessage(UI_MESSAGE_AREA area, const char *text) {
  if (!is_area(area))
    return;
  // std::exchange consumes the request: after kvUIrequestImmediateUpdate, only the next update
  // through either kvUIupdate function is immediate.
  const bool immediate = std::exchange(g_status.immediate_request, false);
  KVUI_set_message(area, text, true, immediate);
}

void kvUIupdateMessageVerbatim(UI_MESSAGE_AREA area, const char *text) {
  if (!is_area(area))
    return;
  const bool immediate = std::exchange(g_status.immediate_request, false);
  // Passes the text untranslated; null becomes empty here, so a null status text reaches
  // KVUI_set_message as "" and not as a single blank.
  KVUI_set_message(area, text != nullptr ? text : "", false, immediate);
}

void kvUIrequestImmediateUpdate() { g_status.immediate_request = true; }

void mtPromptArea(const char *text) { KVUI_set_message(UI_PROMPT_AREA, text, true, false); }

void mtClearPromptArea() { KVUI_set_message(UI_PROMPT_AREA, "", true, false); }

const char *KVUI_ask_message(UI_MESSAGE_AREA area) {
  if (!is_area(area))
    return nullptr;
  // A null answer from the status-bar table becomes an empty string; only an unknown area yields
  // null.
  const char *text = kvui::call_slot(status_bar_table(), &MT_status_bar_table_s::ask_message,
                                     static_cast<const char *>(nullptr), int{area});
  return text != nullptr ? text : "";
}

void KVUI_begin_transient_status() {
  trace("KVUI_begin_transient_status");
  g_status.transient = true;
}

void KVUI_end_transient_status() {
  trace("KVUI_end_transient_status");
  g_status.transient = false;
}

void KVUI_set_transient_status_once() {
  trace("KVUI_set_transient_status_once");
  g_status.transient_once = true;
}

void KVUI_replace_cached_status_message() {
  // At most one restore is scheduled; a second request while one is pending changes nothing.
  if (g_status.restore != nullptr)
    return;
  if (is_immediate_selection() || GIT_MDYN_ask_dragging()) {
    trace("  Rejected, no replace.");
    return;
  }
  trace("  Flags are OK.Setting the timer.");
  // The restore runs restore_cached_status after RESTORE_DELAY_MS, unless a new status text
  // cancels it first.
  g_status.restore = EVT_add_timeout(restore_cached_status, nullptr, RESTORE_DELAY_MS);
}

void MT_display_status_area_timer(const char *text, int milliseconds, int immediate,
                                  bool transient_once) {
  if (!ERROR_check(text != nullptr, "status_message"))
    return;
  // A delay below the minimum is refused with a note, and any already pending timed message is
  // left in place.
  if (milliseconds < MT_STATUS_TIMER_MIN_MS) {
    ERROR_note("milliseconds must be >= 25 ");
    return;
  }
  // Only one timed message exists at a time: a new one replaces the pending one.
  MT_remove_status_timer();
  g_status.timer.pending = true;
  g_status.timer.immediate = immediate;
  g_status.timer.transient_once = transient_once;
  g_status.timer.text = text;
  g_status.timer.timeout =
      EVT_add_timeout(status_timer_fired, nullptr, static_cast<unsigned>(milliseconds));
}

void MT_remove_status_timer() {
  if (!g_status.timer.pending)
    return;
  EVT_registered_timeout_s *timeout = g_status.timer.timeout;
  // The state is reset before the timeout is removed, so a nested call sees nothing pending.
  g_status.timer = status_timer_s{};
  if (timeout != nullptr)
    EVT_remove_timeout(timeout);
}

// ---- Handed to the lower libraries ----

void MT__status_area(const char *text) {
  // A direct status text cancels any pending timed message so it cannot overwrite this text later.
  MT_remove_status_timer();
  kvUIupdateMessage(UI_STATUS_AREA, text);
}

void MT__status_area_immediate(const char *text) {
  MT_remove_status_timer();
  kvUIrequestImmediateUpdate();
  kvUIupdateMessage(UI_STATUS_AREA, text);
}

void MT__clear_status_area() {
  // In a batch program the status line is left as it is, and a pending timed message stays
  // scheduled.
  if (run_environment() == RTENV_BATCH_PROGRAM)
    return;
  MT_remove_status_timer();
  kvUIupdateMessage(UI_STATUS_AREA, "");
}

void MT__reset_status_and_progress_for_tests() {
  kvui::mt::reset_status();
  kvui::mt::reset_progress();
}

namespace {
// Registers the reset of both the status line and the progress meter under one session
// registration.
const kvui::session_registration session_registration{"status line and progress meter", MT__reset_status_and_progress_for_tests};
} // namespace
