// A quick-pick run: the list dialog up in a nested event loop, the mouse
// events the graphics window forwards meanwhile (MB2 browses, an MB1 click
// or MB3 chooses), the keys and keyed-in numbers of the windowing layer's
// dialog, and the choice recorded to and played back from a macro.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <strings.h>

#include <kvui/evt.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_persistent.h>
#include <kvui/ui_qp.h>

#include "basesvc/errors/debug.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/graphics/quick_pick/quick_pick_internal.h"
#include "winlayer/graphics/ui_qp_tables.h"

namespace {

// The variable is read at each run; a value of "0" (compared case-insensitively) hides the pin
// button, and an unset variable or any other value shows it.
constexpr const char *LOCK_VARIABLE = "KVII_QP_LOCK";
constexpr const char *DUMP_TOKEN = "GIT arborlist QP";
// Digits keyed within this many milliseconds of each other build one number, which is taken as an
// item position once the pause passes.
constexpr unsigned KEYED_IN_MS = 250;
// An MB1 press and release closer than this (device units) is a click.
constexpr double CLICK_SLACK = 2.0;

namespace text {
constexpr const char *COUNT = "Quick Pick: count is %d\n";
constexpr const char *INVALID = "Invalid return for selected item %d, returning CANCEL.";
constexpr const char *INTERNAL = "Internal error found in Quick Pick.";
constexpr const char *CREATE = "Cannot create Quick Pick.";
constexpr const char *EVENT_FAILED = "Quick Pick: error %d while handling a graphics event";
} // namespace text

struct state_s {
  // The state runs UI_QP_STARTING, then UI_QP_SHOWN, which swaps with UI_QP_IN_LIST as the prompt
  // changes, and may become UI_QP_CHOSEN_LIST before the cleanup returns it to UI_QP_INACTIVE.
  int state = UI_QP_INACTIVE;
  UI_QP_run_s *run = nullptr;
  // Set by an MB1 drag; the release that follows then clears it instead of choosing.
  bool moved = false;
  double press[2] = {};
  int keyed_number = 0;
  EVT_registered_timeout_s *keyed_timeout = nullptr;
  bool pin_button = true;
  bool lock_position = false;
  // The error decoder is registered on the first run only.
  bool errors_unregistered = true;
  UI_QP_table_s *table = nullptr;
};
state_s s;
const kvui::session_registration reg{"quick pick", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

const char *decode(int code) {
  switch (code) {
  case UI_QP_ERROR_INTERNAL: return text::INTERNAL;
  case UI_QP_ERROR_CREATE: return text::CREATE;
  default: return nullptr;
  }
}

void register_errors() {
  if (!s.errors_unregistered)
    return;
  // The decoder covers every code from UI_QP_ERROR_BASE through UI_QP_ERROR_COUNT - 1 above it,
  // and codes it does not know decode to null.
  ERROR_register_decoder_fn(UI_QP_ERROR_BASE, UI_QP_ERROR_BASE + UI_QP_ERROR_COUNT - 1, decode);
  s.errors_unregistered = false;
}

bool read_pin_button() {
  const char *value = ENV_translate_variable(LOCK_VARIABLE);
  return value == nullptr || strcasecmp(value, "0") != 0;
}

void dump_sectors(const UI_QP_sectors_s &items) {
  // The dump runs only with a positive checking level and the debug flag set.
  if (ERROR_ask_checking_level() <= 0 || !RDEBUG_ask_flag(DUMP_TOKEN, RDEBUG_FLAG_ON))
    return;
  for (int k = 0; k < UI_QP_SECTOR_COUNT; ++k) {
    const UI_QP_sector_s &sector = items.sectors[k];
    ERROR_trace("QuickPick sector %d \"%s\" (%s): %d items\n", k,
                sector.cue != nullptr ? sector.cue : "", sector.icon != nullptr ? sector.icon : "",
                sector.count);
    const UI_QP_item_s *item = sector.first;
    for (int i = 0; i < sector.count; ++i, item = item->next_in_sector)
      ERROR_trace("  %d: value %d \"%s\" %s\n", i + 1, item->value,
                  item->label != nullptr ? item->label : "", item->icon != nullptr ? item->icon : "");
  }
}

int run_dialog(int window, void *dialog) {
  UI_QP_table_s *table = kvui::window_table(s.table, UI_QP_TABLE);
  // UI_QP_CANCEL is the default result handed to call_slot for the window table's run slot.
  return kvui::call_slot(table, &UI_QP_table_s::run, int{UI_QP_CANCEL}, window, dialog);
}

void cancel_keyed_timeout() {
  if (s.keyed_timeout != nullptr)
    EVT_remove_timeout(s.keyed_timeout);
  s.keyed_timeout = nullptr;
}

unsigned keyed_in_timeout(void *) {
  // The timeout is finished, so the handle is forgotten before anything else; a number of 0 moves
  // nothing.
  s.keyed_timeout = nullptr;
  const int number = s.keyed_number;
  s.keyed_number = 0;
  if (number > 0)
    UI_QP_go_to_item_number(number);
  return 0;
}

// Runs `work`; an error ends the run with cancel.
template <typename Fn> void cancelling_on_error(Fn work) {
  try {
    work();
  } catch (const ERROR_exception_s &error) {
    ERROR_note(text::EVENT_FAILED, error.code());
    UI_QP_finish(UI_QP_CANCEL);
  }
}

} // namespace

namespace qp {

UI_QP_run_s *current_run() { return s.run; }
void set_state(int state) { s.state = state; }
int state() { return s.state; }
void set_prompt(const char *text) { mtPromptArea(text); }
bool lock_position() { return s.lock_position; }

} // namespace qp

int UI_QP_run(UI_QP_sectors_s *record, int window, const int position[2],
              UI_QP_preview_fn_t preview, void *client_data, int *final_state) {
  s.pin_button = read_pin_button();
  // A null record counts as zero items.
  const int total = record != nullptr ? record->total : 0;
  // An empty record is logged and cancelled without building a dialog.
  if (total < 1) {
    ERROR_lprintf(text::COUNT, total);
    return UI_QP_CANCEL;
  }
  // The run lives on this stack frame; s.run points at it only until the cleanup clears it.
  UI_QP_run_s run;
  if (position != nullptr) {
    run.position[0] = position[0];
    run.position[1] = position[1];
  }
  run.preview = preview;
  run.client_data = client_data;
  run.items = record;
  s.run = &run;
  s.state = UI_QP_STARTING;
  s.moved = false;
  s.press[0] = s.press[1] = 0;
  s.keyed_number = 0;
  register_errors();
  bool popup_set = false;
  int value = UI_QP_CANCEL;
  {
    // Whatever happens, the dialog goes and the state returns to inactive;
    // an error counts as cancel and goes on to the caller.
    kvui::on_exit cleanup([&] {
      cancel_keyed_timeout();
      s.keyed_number = 0;
      if (run.dialog != nullptr) {
        if (popup_set)
          KVUI_REG_set_popup_in_progress(0);
        void *dialog = run.dialog;
        qp::drop_dialog(run);
        MT_unmanage_persistent_dialog(dialog);
        MT_delete_persistent_dialog(dialog);
      }
      if (final_state != nullptr)
        *final_state = s.state;
      s.run = nullptr;
      s.state = UI_QP_INACTIVE;
    });
    // If the dialog cannot be built, value stays UI_QP_CANCEL and the cleanup still runs.
    UI_QP_build_dialog(&run);
    if (run.dialog != nullptr) {
      dump_sectors(*record);
      s.state = UI_QP_SHOWN;
      KVUI_REG_set_popup_in_progress(1);
      popup_set = true;
      // This blocks in the nested event loop until UI_QP_finish or UI_QP_play_back_choice sets the
      // loop's return value.
      value = run_dialog(window, run.dialog);
    }
  }
  // An item may have left the list while it was up (its candidate was
  // deleted): a value counts only while an item has it.
  if (value != UI_QP_CANCEL && !qp::has_item(*record, value)) {
    ERROR_note(text::INVALID, value);
    value = UI_QP_CANCEL;
  }
  // The final value, cancel included, is recorded for macro playback.
  MACRO_record_confirmation(value);
  return value;
}

bool UI_QP_is_active() { return s.state != UI_QP_INACTIVE; }
bool UI_QP_is_starting() { return s.state == UI_QP_STARTING; }
void UI_QP_set_state(int state) { s.state = state; }
int UI_QP_ask_state() { return s.state; }

void UI_QP_handle_git_event(int, int code, const int position[2], bool shift) {
  // A graphics event while the list has focus moves the prompt and state back to the graphics
  // window.
  if (s.state == UI_QP_IN_LIST) {
    qp::set_prompt(qp::PROMPT_GRAPHICS);
    s.state = UI_QP_SHOWN;
  }
  // Events arriving when no dialog is up are dropped, after the prompt reset above.
  if (s.run == nullptr || s.run->dialog == nullptr)
    return;
  try {
    switch (code) {
    case UI_QP_EVENT_MB1_DOWN:
      if (position != nullptr) {
        s.press[0] = position[0];
        s.press[1] = position[1];
      }
      break;
    case UI_QP_EVENT_MB1_MOTION:
      if (position != nullptr &&
          std::hypot(position[0] - s.press[0], position[1] - s.press[1]) > CLICK_SLACK)
        s.moved = true;
      break;
    case UI_QP_EVENT_MB3_DOWN:
    case UI_QP_EVENT_MB1_UP:
      // MB3 marks the choice as made from the list. Either button then chooses the current item,
      // unless MB1 was dragged, in which case only the drag mark is cleared.
      if (code == UI_QP_EVENT_MB3_DOWN)
        s.state = UI_QP_CHOSEN_LIST;
      if (s.moved)
        s.moved = false;
      else
        UI_QP_finish(UI_QP_CURRENT_ITEM);
      s.press[0] = s.press[1] = 0;
      break;
    // shift browses backwards.
    case UI_QP_EVENT_MB2: UI_QP_browse(shift); break;
    default: break;
    }
  } catch (const ERROR_exception_s &error) {
    ERROR_note(text::EVENT_FAILED, error.code());
    // If no dialog is up there is no loop to end, so the error is passed on to the caller.
    s.state = UI_QP_INACTIVE;
    if (s.run != nullptr && s.run->dialog != nullptr)
      UI_QP_finish(UI_QP_CANCEL);
    else
      throw;
  }
}

void UI_QP_select_keyed_in_item(int key) {
  if (s.run == nullptr)
    return;
  cancelling_on_error([key] {
    switch (key) {
    case UI_QP_KEY_PREVIOUS: UI_QP_browse(true); break;
    case UI_QP_KEY_NEXT: UI_QP_browse(false); break;
    case UI_QP_KEY_FIRST: UI_QP_go_to_end(true); break;
    case UI_QP_KEY_LAST: UI_QP_go_to_end(false); break;
    case UI_QP_KEY_ACCEPT: UI_QP_finish(UI_QP_CURRENT_ITEM); break;
    case UI_QP_KEY_CANCEL: UI_QP_finish(UI_QP_CANCEL); break;
    default: break;
    }
  });
}

void UI_QP_process_keyed_in_id(int digit) {
  if (s.run == nullptr || digit < 0 || digit > 9)
    return;
  // Each digit restarts the timer, so the number is taken only after typing pauses.
  cancel_keyed_timeout();
  // The number stops growing once it names no item of the sector: further
  // digits could only overflow it.
  const int sector = UI_QP_ask_current_sector();
  // With no shown sector the count is 0, so only the first digit is taken.
  const int count = sector >= 0 ? s.run->items->sectors[sector].count : 0;
  // Growth stops once the number exceeds the count. For example, with 12 items, "1" then "3" gives
  // 13, and later digits are ignored; UI_QP_go_to_item_number then rejects 13. The INT_MAX test
  // stops the multiplication from overflowing.
  if (s.keyed_number <= count)
    s.keyed_number = s.keyed_number > (INT_MAX - digit) / 10 ? INT_MAX
                                                              : s.keyed_number * 10 + digit;
  s.keyed_timeout = EVT_add_timeout(keyed_in_timeout, nullptr, KEYED_IN_MS);
}

void UI_QP_terminate() {
  // Ending an active run as cancelled lets the nested loop return; the state is cleared even when
  // no run exists.
  if (s.run != nullptr)
    UI_QP_finish(UI_QP_CANCEL);
  s.state = UI_QP_INACTIVE;
}

void UI_QP_set_prompt_message(bool in_list) {
  // Only the transitions between UI_QP_SHOWN and UI_QP_IN_LIST change the prompt; any other state
  // is left as it is.
  if (in_list && s.state == UI_QP_SHOWN) {
    qp::set_prompt(qp::PROMPT_LIST);
    s.state = UI_QP_IN_LIST;
  } else if (!in_list && s.state == UI_QP_IN_LIST) {
    qp::set_prompt(qp::PROMPT_GRAPHICS);
    s.state = UI_QP_SHOWN;
  }
}

void UI_QP_lock_pos(bool on) { s.lock_position = on; }
bool UI_QP_show_pin_button() { return s.pin_button; }

bool UI_QP_play_back_choice(int value, int *highest) {
  const UI_QP_sectors_s *items = s.run != nullptr ? s.run->items : nullptr;
  // highest receives the largest item value, or -1 when there is no run or no items, and is set
  // even when the choice is refused.
  int top = -1;
  if (items != nullptr) {
    const UI_QP_item_s *item = items->first;
    for (int i = 0; i < items->total; ++i, item = item->next_in_all)
      top = std::max(top, item->value);
  }
  if (highest != nullptr)
    *highest = top;
  // UI_QP_CANCEL is always accepted; any other value must belong to an item still in the record,
  // or false is returned and the loop keeps running.
  if (value != UI_QP_CANCEL && (items == nullptr || !qp::has_item(*items, value)))
    return false;
  // This writes the response the same way UI_QP_finish does, but without saving the dialog
  // geometry.
  int *response = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response != nullptr)
    *response = value;
  // The played-back choice ends the list as the user's would.
  EVT_loop_set_return_value(1);
  return true;
}
