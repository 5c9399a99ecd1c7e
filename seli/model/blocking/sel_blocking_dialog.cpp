// The selection dialog of the blocking calls: a "Name" field, the caller's
// row of buttons, OK, Back and Cancel, and the caller's context taking
// picks in the graphics window while it is up.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "seli/model/blocking/sel_blocking_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel_blocking.h>
#include <kvui/sel_msg.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace sel::blocking {
namespace {

constexpr int NAME_SIZE = 133;
constexpr std::uint32_t OK_WITHOUT_OBJECTS = 0x4; // options: OK may end with nothing selected
// Responses the dialog's own callbacks end it with.
constexpr int RESPONSE_GESTURE = 1000;
constexpr int RESPONSE_BUTTON = 2000;

struct run_s {
  KVUI_selection_s *context = nullptr;
  DLG_cb_data_s dialog{};
  bool built = false;
  bool in_ok = false; // a name typed before OK is being selected
  char name[NAME_SIZE] = {};
  SEL_gesture_cb_t caller_cb = nullptr;
};

bool has_objects(const KVUI_selection_s *c) { return SEL_ask_num_objects_in_list(&c->selected_list) > 0; }

int button_pressed(DLG_cb_data_s *dialog, void *, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  mtEndEventLoop(dialog, RESPONSE_BUTTON + (value != nullptr ? value->integer_value : 0) + 1);
  return 0;
}

int post_construct(DLG_cb_data_s *dialog, void *data, void *) {
  auto *run = static_cast<run_s *>(data);
  run->dialog = DLG_cb_data_s{dialog->type, dialog->index, nullptr};
  run->built = true;
  return 0;
}

// The run in progress, for the context's gesture callback.
run_s *g_run = nullptr;
const kvui::session_registration reg{"blocking selection dialog", [] { g_run = nullptr; }};

bool ends_selection(int gesture) {
  return gesture == SELECT_SINGLE || gesture == SELECT_RECT || gesture == SELECT_CHAIN ||
         gesture == COMPLETE_CHAIN || gesture == KVUI_ANT_SELECT_MSG || gesture == KVUI_NAME_SELECTION;
}

// A selection gesture that leaves objects selected ends the dialog.
int gesture_cb(DLG_cb_data_s *dialog, void *appl_data, KVUI_DIALOG_PICK_CB_s *pick) {
  run_s *run = g_run;
  if (run == nullptr || pick == nullptr || pick->selection != run->context)
    return 0;
  const int answer = run->caller_cb != nullptr ? run->caller_cb(dialog, appl_data, pick) : 0;
  if (!run->in_ok && run->built && ends_selection(run->context->g) && has_objects(run->context))
    mtEndEventLoop(&run->dialog, RESPONSE_GESTURE);
  return answer;
}

using kvui::mt::build::item;
using kvui::mt::build::on;

int show(const char *cue, const char *title, const std::vector<std::string> &labels, run_s *run) {
  std::vector<char *> texts;
  for (const std::string &l : labels)
    texts.push_back(const_cast<char *>(l.c_str()));
  constexpr int IN_A_ROW = 0;
  UICOM_button_layout_options_t buttons;
  MT_init_button_layout_opt_def(&buttons);
  MT_init_button_layout_options(&buttons, static_cast<int>(texts.size()), texts.data(), IN_A_ROW,
                                static_cast<int>(texts.size()), buttons.text, false);
  int chosen = 0;
  std::vector<MT_item_s> items;
  items.push_back(item(MT_STRING, SEL_BLOCKING_NAME_LABEL, run->name));
  if (!labels.empty()) {
    items.push_back(item(MT_BUTTON_LAYOUT, nullptr, &chosen, &buttons));
    on(&items.back(), KVUI_ACTIVATE_REASON, button_pressed, run);
  }
  items.push_back(item(MT_EXTENDED_CURSOR, nullptr, run->context));
  items.push_back(item(MT_DIALOG_POST_CONSTRUCTOR));
  items.back().proc1 = post_construct;
  items.back().data1 = run;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, SEL_BLOCKING_DIALOG_ID);
  attributes.relaxed = true;
  return mtDialogExtended(cue, title, static_cast<int>(items.size()), items.data(), &attributes);
}

} // namespace

int run_dialog(const char *cue, const char *title, const std::vector<std::string> &labels,
               KVUI_selection_s *context) {
  if (context == nullptr)
    return SEL_STATUS_CANCEL;
  run_s run;
  run.context = context;
  run.caller_cb = context->gesture_cb == gesture_cb ? nullptr : context->gesture_cb;
  const sel::restore<run_s *> current(g_run, &run);
  const sel::restore<SEL_gesture_cb_t> callback(context->gesture_cb, gesture_cb);
  const int buttons = static_cast<int>(labels.size());
  for (;;) {
    run.built = false;
    run.name[0] = '\0';
    const int response = show(cue, title, labels, &run);
    if (response == MT_RESPONSE_BACK)
      return SEL_STATUS_BACK;
    if (response == MT_RESPONSE_CANCEL)
      return SEL_STATUS_CANCEL;
    if (response == MT_RESPONSE_OK && run.name[0] != '\0') {
      // A typed name selects its object; a name that matches nothing
      // leaves the dialog up with the field cleared.
      const sel::restore<bool> in_ok(run.in_ok, true);
      const int before = SEL_ask_num_objects_in_list(&context->selected_list);
      // The name stands for a pick: where the user last pointed still
      // tells, say, the end a chain leaves its start from.
      double pointed[3];
      std::copy(context->point, context->point + 3, pointed);
      const kvui::on_exit put_back([&] { std::copy(pointed, pointed + 3, context->point); });
      const bool finished = GIT_select_by_name(context, run.name, false);
      if (finished || SEL_ask_num_objects_in_list(&context->selected_list) > before) {
        SEL_safe_pop_if_needed();
        return SEL_STATUS_BY_NAME;
      }
      continue;
    }
    if (response == MT_RESPONSE_OK && (has_objects(context) || (context->options_mask & OK_WITHOUT_OBJECTS)))
      return SEL_STATUS_OK;
    if (response == RESPONSE_GESTURE && has_objects(context))
      return context->g == KVUI_NAME_SELECTION ? SEL_STATUS_BY_NAME : SEL_STATUS_PICKED;
    if (response == MT_RESPONSE_OK || response == RESPONSE_GESTURE) {
      // What was to end the step selected nothing: the dialog comes back
      // (and macro playback hears that it lost its step).
      SEL_output_macro_sync_error();
      continue;
    }
    if (response > RESPONSE_BUTTON && response <= RESPONSE_BUTTON + buttons)
      return SEL_STATUS_BUTTON + (response - RESPONSE_BUTTON);
    kvui::note("Selection dialog: response %d is none of its own; the selection is cancelled", response);
    return SEL_STATUS_CANCEL;
  }
}

} // namespace sel::blocking
