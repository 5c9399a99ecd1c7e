// The object confirmation dialog: when a pick leaves several candidates the
// user steps through them in the windowing layer's confirmation dialog and
// accepts one, with the instructions in the prompt line meanwhile.
#include <string>

#include "basesvc/env.h"
#include "basesvc/error.h"
#include <kvui/ui_qp.h>
#include <kvui/evt.h>
#include "kvui/base/guards.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include <kvui/macro.h>

namespace {

using namespace kvui::mt;

struct confirmation_s {
  int count = 0;
  bool up = false;
};
confirmation_s g_conf;

constexpr const char *QUICK_PICK_VARIABLE = "KVII_NEW_QP";
constexpr const char *MACRO_KEYWORD = "CONFIRMATION";

// Quick pick is in use unless the switch says "0".
bool quick_pick_in_use() {
  const char *value = ENV_translate_variable(QUICK_PICK_VARIABLE);
  return value == nullptr || std::string(value) != "0";
}

bool is_valid_answer(int answer, int count) {
  return answer == MT_RESPONSE_CANCEL || (answer >= 0 && answer < count);
}

int run_dialog(int count, const void *candidates, int value1, int value2, int value3,
               MT_CONF_highlight_fn_t highlight, void *data) {
  // The prompt line as it was, put back on every way out of the dialog.
  const char *current = KVUI_ask_message(UI_PROMPT_AREA);
  const kvui::on_exit restore_prompt([saved = std::string(current != nullptr ? current : "")] {
    KVUI_set_message(UI_PROMPT_AREA, saved.c_str(), false, false);
  });
  mtPromptArea(MT_CONF_PROMPT);
  // In playback the dialog's loop takes its answer from the macro.
  g_conf.up = true;
  try {
    const int answer = kvui::call_slot(conf_table(), &MT_conf_table_s::confirm,
                                       int{MT_RESPONSE_CANCEL}, count, candidates, value1, value2,
                                       value3, highlight, data);
    g_conf.up = false;
    return answer;
  } catch (...) {
    g_conf.up = false;
    g_conf.count = 0;
    throw;
  }
}

} // namespace

namespace kvui::mt {
void reset_confirmation() { g_conf = confirmation_s{}; }
} // namespace kvui::mt

int MT_CONF_confirm(int count, const void *candidates, int value1, int value2, int value3,
                    MT_CONF_highlight_fn_t highlight, void *data) {
  g_conf.count = 0;
  if (count < 1) {
    ERROR_lprintf("Confirmation: count is %d\n", count);
    return MT_RESPONSE_CANCEL;
  }
  g_conf.count = count;
  int answer = 0;
  if (count > 1 || MACRO_isPlayback())
    answer = run_dialog(count, candidates, value1, value2, value3, highlight, data);
  if (!is_valid_answer(answer, count)) {
    ERROR_note("Invalid return for confirmation %d, returning CANCEL.", answer);
    answer = MT_RESPONSE_CANCEL;
  }
  MACRO_log_printf("%s %d", MACRO_KEYWORD, answer);
  return answer;
}

bool MT_CONF_is_dialog_up() {
  if (quick_pick_in_use())
    return UI_QP_is_active();
  return g_conf.up;
}

void MT_CONF_handle_event(const void *event) {
  kvui::call_slot_void(conf_table(), &MT_conf_table_s::handle_event, event);
}

int MT_CONF_playback_choice(int index, int *last_index) {
  if (last_index != nullptr)
    *last_index = g_conf.count - 1;
  if (!g_conf.up && !UI_QP_is_active())
    return 2;
  if (!is_valid_answer(index, g_conf.count))
    return 1;
  int *response = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response != nullptr)
    *response = index;
  EVT_loop_set_return_value(1);
  return 0;
}
