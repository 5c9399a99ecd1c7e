// The toolkit module's start-up and the work it leaves for the first event.
#include <array>

#include "basesvc/session/callback.h"
#include "basesvc/session/clock.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/session/sys.h"
#include "basesvc/session/sys_ui.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/mt_internal.h"
#include "winlayer/graphics/cgpx.h"
#include <kvui/mt_persistent.h>
#include <kvui/dlg_run.h>
#include <kvui/evt.h>
#include "kvui/base/release.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/components/mt_component_internal.h"
#include "kvui/toolkit/startup/mt_init_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include <kvui/sel.h>
#include <kvui/ui_states.h>
#include <kvui/uicom.h>
#include "winlayer/dialogs/mt_init_tables.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace kvui::mt_init {
namespace {

// The debug tokens the user-interface layers share.
constexpr std::array SHARED_DEBUG_TOKENS{
    "kvui_rewind_debug",
    "custom_application",
    "dialog_manager",
    "evt_update_ui_cb",
    "MT_STEPS__debug",
    "DESC_STEPS__debug",
};
// The current release's own, after the shared ones.
constexpr std::array ADDED_DEBUG_TOKENS{
    "DESC_MODIFY_VERIFY__debug",
    "MT_COMPONENT",
    "MT_LAYOUT",
    "MT_LAYOUT_ATTACHMENTS",
    "MT_LAYOUT_SIZING",
    "MT_LAYOUT_POSITIONING",
    "MT_LAYOUT_STRETCHING",
};

// The armed flag is true only between the before-dispatch callback and the next within-loop
// callback.
struct EventTiming {
  bool on = false;
  CLOCK_timer_id_t timer = CLOCK_null_timer;
  bool armed = false;
};

// The whole module state, which reset_module replaces with a default-built one.
struct Module {
  bool in_peek_and_pump = false;
  EventTiming timing;
  MT_dialog_manager_reset_fn_t dialog_manager_reset = nullptr; // null: DLG_main_init
};
Module g_module;

// ---- The first event ----

bool first_event_cb(void *) {
  // The callback removes itself first, so it runs at one event only.
  EVT_remove_event_cb(first_event_cb);
  // The interface is marked up before the toggle setup and the callback hand-over that follow.
  MT__set_ui_up(true);
  if constexpr (kvui::earlier_release) {
    earlier_hooks.first_event();
  } else {
    set_up_dialog_visibility_toggle();
    SYS_set_wake_evt_loop_fn(EVT_wake_event_loop);
    // Other libraries asked for event callbacks before the interface was up.
    int count = 0;
    SYS_ui_event_fn_t *fns = nullptr;
    void **client_data = nullptr;
    // The answer is two parallel arrays of count entries. Each function is re-added as a
    // within-loop callback, together with its own client data.
    SYS_ask_ui_event_callbacks(&count, &fns, &client_data);
    for (int i = 0; i < count; ++i) {
      EVT_attribute_t attr;
      EVT_init_attributes(fns[i], client_data[i], EVT_WITHIN_WHILE_LOOP, &attr);
      EVT_add_event_cb(&attr);
    }
  }
  return false;
}

bool deferred_messages_cb(void *) {
  // Runs once, at the first within-loop pass.
  EVT_remove_event_cb(deferred_messages_cb);
  hand_over_deferred_message_dialogs();
  return false;
}

void add_event_cb(EVT_event_proc_t proc, EVT_callback_type_t type) {
  EVT_attribute_t attr;
  EVT_init_attributes(proc, nullptr, type, &attr);
  EVT_add_event_cb(&attr);
}

// ---- Event timing ----

bool timing_before_dispatch(void *) {
  // The timer is reset before it starts, so each reading covers one event alone.
  CLOCK_reset_timer(g_module.timing.timer);
  CLOCK_start_timer(g_module.timing.timer);
  g_module.timing.armed = true;
  return false;
}

bool timing_after_event(void *) {
  if (!g_module.timing.armed)
    return false;
  const CLOCK_reading_s reading = CLOCK_read_timer(g_module.timing.timer, false);
  // Only events whose real time is above the threshold are logged, each with its CPU and real
  // time.
  if (reading.real > MT_EVENT_TIMING_THRESHOLD)
    ERROR_lprintf(MT_EVENT_TIMING_LINE, reading.cpu, reading.real);
  // Disarmed after every event, so the idle time before the next one is
  // never counted as its processing.
  g_module.timing.armed = false;
  return false;
}

void start_event_timing() {
  g_module.timing.on = true;
  // The timer is created once, when timing is switched on, and reset_module deletes it.
  g_module.timing.timer = CLOCK_create_timer(false);
  add_event_cb(timing_before_dispatch, EVT_BEFORE_DISPATCH);
  add_event_cb(timing_after_event, EVT_WITHIN_WHILE_LOOP);
}

// ---- Steps ----

void reset_dialog_manager_or_exit() {
  // With no reset set for tests, DLG_main_init is used.
  MT_dialog_manager_reset_fn_t reset = g_module.dialog_manager_reset != nullptr
                                           ? g_module.dialog_manager_reset
                                           : DLG_main_init;
  // An answer of 0 is logged and ends the process. No event callback has been registered at this
  // point.
  if (reset() == 0) {
    ERROR_lprintf("%s", MT_INIT_DIALOG_MANAGER_FAILED_TEXT);
    SYS_quit(MT_INIT_DIALOG_MANAGER_FAILED_STATUS);
  }
}

void register_shared_reasons_and_tokens() {
  CALLBACK_add_reason(KVUI_BEGIN_FILE_OP_CB_REASON);
  CALLBACK_add_reason(KVUI_END_FILE_OP_CB_REASON);
  CALLBACK_add_reason(MT_SAVE_WINDOW_LAYOUT_REASON);
  // The shared tokens are registered first, then the current release's own.
  for (const char *token : SHARED_DEBUG_TOKENS)
    RDEBUG_register_token(token);
  if constexpr (!kvui::earlier_release)
    for (const char *token : ADDED_DEBUG_TOKENS)
      RDEBUG_register_token(token);
}

} // namespace

bool &in_peek_and_pump() { return g_module.in_peek_and_pump; }

void reset_module() {
  // The timer is deleted before the state is replaced, because replacing the state would otherwise
  // drop the last handle to it.
  if (g_module.timing.timer != CLOCK_null_timer)
    CLOCK_delete_timer(g_module.timing.timer);
  g_module = Module{};
}

} // namespace kvui::mt_init

using namespace kvui::mt_init;

void MT_init_module() {
  UICOM_create_areas();
  if constexpr (!kvui::earlier_release)
    UICOM_init_dialog_timing();
  clear_task_environment_flag();
  CGPX_EVT_register_cb(EVT_add_timeout, EVT_add_workproc);
  LAYUI_read_registry();
  SEL_stack_init_module();
  kvui::call_slot_void(init_table(), &MT_init_table_s::init_module);
  EVT_loop_reset();
  // The dialog manager must be reset before any event callback is added, because a failure quits
  // at this point.
  reset_dialog_manager_or_exit();
  add_event_cb(first_event_cb, EVT_PRIOR_WHILE_LOOP);
  register_shared_reasons_and_tokens();
  TBR_init_module();
  if constexpr (!kvui::earlier_release)
    kvui::mtc::register_builtin_component_types();
  if (KVUI_is_display_debug())
    set_part_utilities_debug(true);
  RDEBUG_register_token(MT_STATUS_DEBUG_TOKEN);
  if constexpr (!kvui::earlier_release)
    add_added_reasons();
  // Event timing starts only when the environment variable is set.
  if (ENV_is_set(MT_TIME_USER_EVENTS_VARIABLE))
    start_event_timing();
  // Added last, after the first-event callback.
  add_event_cb(deferred_messages_cb, EVT_WITHIN_WHILE_LOOP);
}

void MT__set_dialog_manager_reset_for_tests(MT_dialog_manager_reset_fn_t fn) {
  g_module.dialog_manager_reset = fn;
}

// The module state goes first, so its timer is deleted before the cached table and flags are
// forgotten.
void MT_INIT__reset_for_tests() {
  reset_module();
  reset_services();
  reset_layout_registry();
  forget_window_tables();
}

namespace {
// Each session reset runs MT_INIT__reset_for_tests.
const kvui::session_registration session_registration{"toolkit start-up", MT_INIT__reset_for_tests};
} // namespace
