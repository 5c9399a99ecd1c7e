// Following the presence of a part: the base application with and without
// a part, the states and controls that depend on it, and entering the
// part's last application again once the base application has a part.
#include <optional>

#include <string_view>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "sitedefaults/cd.h"
#include <kvui/app.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace kvui::app {
namespace {

// When the site default reads exactly "Advanced Simulation", APP_SIMULATION_ID is chosen.
constexpr const char *kSimulationDefault = "CAE_DefaultApplication";
constexpr const char *kAdvancedSimulation = "Advanced Simulation";
constexpr const char *kNoPartTitle = "";

// part_present stays empty until the first UI_APP_update_part_state call. part_cb and
// leave_part_cb hold the registered update callbacks, so each is added at most once. reenter holds
// kNoApplicationToReenter when there is nothing to re-enter.
struct state_s {
  int reenter = kNoApplicationToReenter;
  std::optional<bool> part_present;
  int loaded_parts = 0;
  bool reentry_switch = true;
  bool pending_change = false;
  EVT_registered_update_ui_s *part_cb = nullptr;
  EVT_registered_update_ui_s *leave_part_cb = nullptr;
  UI_WCS_callback_t wcs = nullptr;
};
state_s s;
const kvui::session_registration reg{"application part state", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

bool enter_state(int state) { return smUIenterState(MB_ask_main_menubar(), state); }
bool exit_state(int state) { return smUIexitState(MB_ask_main_menubar(), state); }

// A callback already held is returned unchanged, so a second registration is avoided; the caller
// stores the result back into its field.
EVT_registered_update_ui_s *add_update_ui(EVT_update_ui_proc_t proc, EVT_registered_update_ui_s *held) {
  if (held != nullptr)
    return held;
  EVT_update_ui_attribute_t attr;
  EVT_init_update_ui_attributes(proc, nullptr, false, &attr);
  return EVT_add_update_ui_cb(&attr);
}

// A failed read (a result of 0) gives APP_SIMULATION_ID. "Advanced Simulation" also gives
// APP_SIMULATION_ID. Any other value, even an empty one, gives APP_SIMULATION_ALT_ID.
int simulation_application() {
  char value[257] = "";
  if (cdUIgetDefault(kSimulationDefault, value, sizeof value) == 0)
    return APP_SIMULATION_ID;
  return std::string_view(value) == kAdvancedSimulation ? APP_SIMULATION_ID : APP_SIMULATION_ALT_ID;
}

// Runs in the top-level loop once a root and a work part exist.
void part_state_cb(void *) {
  // Until the loop is top level and both parts exist, the callback stays registered and is tried
  // again on later updates.
  if (EVT_loop_ask_current_context() != EVT_EVENT_TOP_LEVEL || !root_part_exists() ||
      !work_part_exists())
    return;
  // The callback is removed and its pointer cleared before any change, so a later add_update_ui
  // registers it afresh.
  EVT_remove_update_ui(s.part_cb);
  s.part_cb = nullptr;
  const int current = APP_ask_current_app_id();
  // The cases are taken in priority order: leaving the base application without a part, then a
  // pending simulation change, then a re-entry.
  if (current == APP_BASE_APPLICATION_WITHOUT_PART_ID) {
    APP_set_gateway_application_change(false);
    UI_APP__change_application(APP_BASE_APPLICATION_ID, view_label("Gateway").c_str(), false);
    return;
  }
  if (s.pending_change) {
    s.pending_change = false;
    UI_APP__change_application(simulation_application(), "", false);
    return;
  }
  if (current == APP_BASE_APPLICATION_ID && s.reenter != kNoApplicationToReenter) {
    APP_application_data_s record{};
    const int id = s.reenter;
    // The re-entry id is cleared before the lookup, so it is used at most once, even when no
    // record is found for it.
    s.reenter = kNoApplicationToReenter;
    if (APP_ask_application_by_id(id, &record))
      UI_APP__change_application(id, menubar_button_label(menubar_button_id(record.name)).c_str(),
                                 false);
  }
}

// After the last part closed outside the base application without a part.
void leave_part_cb(void *) {
  if (EVT_loop_ask_current_context() != EVT_EVENT_TOP_LEVEL)
    return;
  EVT_remove_update_ui(s.leave_part_cb);
  s.leave_part_cb = nullptr;
  // The change happens only if both parts are still absent when the top-level loop is reached.
  if (!root_part_exists() && !work_part_exists())
    UI_APP__change_application(APP_BASE_APPLICATION_WITHOUT_PART_ID, kNoPartTitle, false);
}

void change_to_base_without_escape() {
  UI_APP__change_application(root_part_exists() ? APP_BASE_APPLICATION_ID
                                                : APP_BASE_APPLICATION_WITHOUT_PART_ID,
                             root_part_exists() ? view_label("Gateway").c_str() : " ", false);
}

void part_appeared() {
  exit_state(KVSTATE_NO_PART);
  enter_state(KVSTATE_IN_DRAWING_APP);
  sensitise_work_layer_controls(true);
  display_graphics_window(true);
  // Only a background variable of exactly "0" tells the layout about the part state.
  const char *background = ENV_translate_variable(UI_APP_BACKGROUND_NOPART_VARIABLE);
  if (background != nullptr && std::string_view(background) == "0")
    tell_layout_part_state();
  if (APP_ask_current_app_id() == APP_NO_APPLICATION)
    change_to_base_without_escape();
  // The current id is asked again after the possible change above, so a change to the base
  // application without a part here also schedules part_state_cb.
  if (APP_ask_current_app_id() == APP_BASE_APPLICATION_WITHOUT_PART_ID)
    s.part_cb = add_update_ui(part_state_cb, s.part_cb);
  if (s.wcs != nullptr)
    s.wcs(UI_WCS_DRAW_ON_OPEN);
}

void part_went(bool was_present) {
  enter_state(KVSTATE_NO_PART);
  exit_state(KVSTATE_IN_DRAWING_APP);
  sensitise_work_layer_controls(false);
  display_graphics_window(false);
  if (APP_ask_current_app_id() == APP_NO_APPLICATION)
    change_to_base_without_escape();
  // The leave callback is added only when a part was present before and the base application
  // without a part is not already current.
  if (was_present && APP_ask_current_app_id() != APP_BASE_APPLICATION_WITHOUT_PART_ID)
    s.leave_part_cb = add_update_ui(leave_part_cb, s.leave_part_cb);
}

} // namespace

bool reentry_switch_on() { return s.reentry_switch && product_allows_reentry(); }
void set_application_to_reenter(int id) { s.reenter = id; }

} // namespace kvui::app

using namespace kvui::app;

void UI_APP_register_wcs_callbacks(UI_WCS_callback_t callback) { s.wcs = callback; }

void UI_APP_update_part_state() {
  // A part counts as present only when both a root part and a work part exist.
  const bool present = root_part_exists() && work_part_exists();
  record_legacy_part_present(present);
  kvUIsetSpecial(present);
  const bool first = !s.part_present.has_value();
  const bool was_present = s.part_present.value_or(false);
  // The handlers run on the first call, on any change, and on every call while no part is present.
  // For example, absent then absent again calls part_went(false) both times.
  if (first || present != was_present || !present) {
    if (present)
      part_appeared();
    else
      part_went(was_present);
  }
  s.part_present = present;

  const int current = APP_ask_current_app_id();
  // A re-entry waiting in the base application is served later by part_state_cb in the top-level
  // loop.
  if (current == APP_BASE_APPLICATION_ID && s.reenter != kNoApplicationToReenter)
    s.part_cb = add_update_ui(part_state_cb, s.part_cb);
  // pending_change makes part_state_cb switch to the simulation application chosen from the site
  // default.
  if (current != APP_NO_APPLICATION && current != APP_SIMULATION_ID &&
      current != APP_SIMULATION_ALT_ID && present && work_part_is_drawing_or_simulation()) {
    s.pending_change = true;
    s.part_cb = add_update_ui(part_state_cb, s.part_cb);
  }

  const int loaded = loaded_part_count();
  // Only a move from 0 loaded parts to more exits the state, and every count of 0 enters it. For
  // example, 0 to 2 exits, 2 to 3 does nothing, and 3 to 0 enters.
  if (s.loaded_parts == 0 && loaded > 0) {
    ERROR_check(current != APP_NO_APPLICATION, "an application is current");
    exit_state(KVSTATE_NO_LOADED_PART);
  } else if (loaded == 0) {
    enter_state(KVSTATE_NO_LOADED_PART);
  }
  s.loaded_parts = loaded;
}
