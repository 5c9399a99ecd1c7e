// The framework's test command: asks a component class name and launches
// the framework's create command for it, run from the top-level loop.
#include <cstring>

#include "kvui/base/session_state.h"
#include <kvui/app.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/uifw.h>
#include <kvui/ui_states.h>

namespace {

namespace text {
constexpr const char *TITLE = "UIFW test";
constexpr const char *CUE = "Enter UI Component Class Name";
constexpr const char *LABEL = "UI Class Name";
} // namespace text

// A string item's buffer: the longest text an item holds and its end.
constexpr std::size_t CLASS_NAME_SIZE = 133;

struct state_s {
  char class_name[CLASS_NAME_SIZE] = {};
};
state_s s;
const kvui::session_registration reg{"framework test command", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

int ready() { return 1; }
int completed(int) { return 1; }

void ask_and_launch() {
  MT_item_s item;
  MT_initialize_item(&item);
  item.type = MT_STRING;
  item.label = text::LABEL;
  item.data = s.class_name;
  const int response = mtDialog(text::CUE, text::TITLE, 1, &item);
  if (response == MT_RESPONSE_CANCEL || response == MT_RESPONSE_BACK || s.class_name[0] == '\0')
    return;
  UIFW_create_command(s.class_name, nullptr);
}

} // namespace

MB_cb_status_t UIFW_test(int, void *, MB_callback_info_t *) {
  KVUI_enter_global_da2(UI_APP_event_loop, ask_and_launch, ready, completed);
  return MB_CB_CONTINUE;
}
