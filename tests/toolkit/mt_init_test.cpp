// The toolkit module's start-up as the host runs it: the order in which it
// reaches the windowing layer and the other libraries, what it leaves for
// the first event, and the services beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include "basesvc/session/callback.h"
#include "basesvc/session/clock.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "basesvc/session/sys_ui.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "winlayer/graphics/cgpx.h"
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mt.h>
#include <kvui/sel.h>
#include "session_fixture.h"
#include <kvui/ui_states.h>
#include <kvui/uicom.h>
#include "winlayer/graphics/uip.h"
#include "winlayer/evt_tables.h"
#include "headless/headless.h"
#include "winlayer/dialogs/mt_init_tables.h"
#include "kvui/base/test_hooks.h"

namespace {

// What each start-up step could see of the earlier ones when it ran.
struct Step {
  std::string name;
  bool areas_exist = false;
  bool layout_read = false; // "Save Layout" 0 from the registry is in effect
  bool selection_stacks = false;
  bool reasons_registered = false;
  bool toolbar_store = false;
};

std::vector<Step> g_steps;

Step snapshot(const char *name) {
  Step step;
  step.name = name;
  step.areas_exist = SM_is_valid_area(UICOM_ask_ui_area()) && SM_is_valid_area(UICOM_ask_attr_area());
  step.layout_read = LAYUI_ask_save_layout() == 0;
  step.selection_stacks = SEL__is_stack_started_for_tests();
  step.reasons_registered = CALLBACK_ask_reason_number(MT_SAVE_WINDOW_LAYOUT_REASON) != 0;
  step.toolbar_store = TBR_is_initialized();
  return step;
}

void note(const char *name) { g_steps.push_back(snapshot(name)); }

// Recording tables that forward to the headless ones.
MT_init_table_s g_headless_init{};
MT_init_table_s g_recording_init{};
EVT_loop_table_s g_headless_loop{};
EVT_loop_table_s g_recording_loop{};

int recording_dialog_manager_reset() {
  note("dialog manager reset");
  return DLG_main_init();
}

int failing_dialog_manager_reset() { return 0; }

class MtInitTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The start-up creates the areas itself.
    UICOM__reset_for_tests();
    g_steps.clear();
  }

  void TearDown() override {
    MT__set_dialog_manager_reset_for_tests(nullptr);
    CGPX__set_observer_for_tests(nullptr);
    unsetenv("TIME_USER_EVENTS");
    SessionTest::TearDown();
  }

  // Puts recorders in front of "MTInit", "EVTLoop", the graphics pipeline's
  // hand-over and the dialog manager's reset.
  void record_start_up() {
    g_headless_init = *static_cast<MT_init_table_s *>(UIP_query_interface(MT_INIT_TABLE));
    g_recording_init = g_headless_init;
    g_recording_init.init_module = [] {
      note("MTInit 0");
      g_headless_init.init_module();
    };
    UIP_register_interface(MT_INIT_TABLE, &g_recording_init);

    g_headless_loop = *static_cast<EVT_loop_table_s *>(UIP_query_interface(EVT_LOOP_TABLE));
    g_recording_loop = g_headless_loop;
    g_recording_loop.reset = [] {
      note("EVTLoop 8");
      g_headless_loop.reset();
    };
    UIP_register_interface(EVT_LOOP_TABLE, &g_recording_loop);
    EVT__reset_for_tests(); // the bridge looks the new table up

    CGPX__set_observer_for_tests([](const char *event) { note(event); });
    MT__set_dialog_manager_reset_for_tests(recording_dialog_manager_reset);
  }

  // Starts the user interface as the host does.
  void start_ui() {
    MT_init_module();
    DLG_manager_init(0, 0, 1280, 1024);
  }

  // Runs the top-level loop over the user's next act, `action`, and one
  // loop pass after it.
  void run_top_level_over(std::function<void()> action) {
    HL_queue_call(action, "act");
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }
};

std::vector<std::string> names(const std::vector<Step> &steps) {
  std::vector<std::string> result;
  for (const Step &step : steps)
    result.push_back(step.name);
  return result;
}

TEST_F(MtInitTest, StartUpRunsItsStepsInOrder) {
  ASSERT_EQ(REG_store_int(LAYUI_REGISTRY_KEY, "Save Layout", 0), REG_OK);
  record_start_up();

  MT_init_module();

  ASSERT_EQ(names(g_steps), (std::vector<std::string>{"CGPX_EVT_register_cb", "MTInit 0",
                                                        "EVTLoop 8", "dialog manager reset"}));
  const Step &handover = g_steps[0];
  EXPECT_TRUE(handover.areas_exist);
  EXPECT_FALSE(handover.layout_read);
  EXPECT_FALSE(handover.selection_stacks);

  const Step &module_start = g_steps[1];
  EXPECT_TRUE(module_start.layout_read);
  EXPECT_TRUE(module_start.selection_stacks);
  EXPECT_EQ(AMX__ask_profile_reads_for_tests(), 1);

  const Step &reset = g_steps[3];
  EXPECT_FALSE(reset.reasons_registered);
  EXPECT_FALSE(reset.toolbar_store);

  // What the start-up leaves behind.
  EXPECT_EQ(CGPX_ask_add_timeout_fn(), &EVT_add_timeout);
  EXPECT_EQ(CGPX_ask_add_workproc_fn(), &EVT_add_workproc);
  EXPECT_EQ(HL_ask_mt_init_module().module_starts, 1);
  EXPECT_TRUE(TBR_is_initialized());
  EXPECT_TRUE(SM_is_valid_area(UICOM_ask_ui_area()));
  EXPECT_FALSE(MT_is_in_task_environment());
  EXPECT_FALSE(MT_is_initialized());
}

TEST_F(MtInitTest, StartUpRegistersTheSharedReasonsTokensAndComponentTypes) {
  start_ui();

  for (const char *reason :
       {KVUI_BEGIN_FILE_OP_CB_REASON, KVUI_END_FILE_OP_CB_REASON, MT_SAVE_WINDOW_LAYOUT_REASON,
        MT_GWIF_VIS_REASON, MT_PEEK_AND_PUMP_START_REASON, MT_PEEK_AND_PUMP_END_REASON})
    EXPECT_NE(CALLBACK_ask_reason_number(reason), 0) << reason;

  const std::vector<std::string> expected_tokens{
      "kvui_rewind_debug",     "custom_application",        "dialog_manager",
      "evt_update_ui_cb",      "MT_STEPS__debug",           "DESC_STEPS__debug",
      "DESC_MODIFY_VERIFY__debug", "MT_COMPONENT",          "MT_LAYOUT",
      "MT_LAYOUT_ATTACHMENTS", "MT_LAYOUT_SIZING",          "MT_LAYOUT_POSITIONING",
      "MT_LAYOUT_STRETCHING",  "KVUI_status"};
  EXPECT_EQ(DEBUG_ask_registered_tokens(), expected_tokens);

  // The built-in component types come first, in this order.
  EXPECT_EQ(MT_ask_component_type(MT_PREVIEW_GUID), 0x40000000);
  EXPECT_EQ(MT_ask_component_type(MT_FILENAME_GUID), 0x40000001);
  EXPECT_STREQ(MT_ask_component_type_name(0x40000001), "MT_FILENAME");
  EXPECT_EQ(MT_ask_component_type("{00000000-0000-0000-0000-000000000000}"), 0);
}

TEST_F(MtInitTest, FirstEventMarksTheInterfaceUpAndTakesOverWaitingCallbacks) {
  static int waiting_calls;
  waiting_calls = 0;
  // Another library asks for an event callback before the interface is up.
  SYS_register_ui_event_callback(
      [](void *) {
        ++waiting_calls;
        return false;
      },
      nullptr);
  start_ui();
  EXPECT_FALSE(MT_is_initialized());
  EXPECT_EQ(SYS_ask_wake_evt_loop_fn(), nullptr);

  bool up_at_first_action = false;
  run_top_level_over([&] { up_at_first_action = MT_is_initialized(); });

  EXPECT_TRUE(up_at_first_action);
  EXPECT_EQ(SYS_ask_wake_evt_loop_fn(), &EVT_wake_event_loop);
  const int first_loop_calls = waiting_calls;
  EXPECT_GT(first_loop_calls, 0);

  // The first-event work is done once: a second loop neither marks the
  // interface up again nor takes the waiting callback over a second time.
  MT__set_ui_up(false);
  run_top_level_over([] {});
  EXPECT_FALSE(MT_is_initialized());
  EXPECT_EQ(waiting_calls - first_loop_calls, first_loop_calls);
}

TEST_F(MtInitTest, FailedDialogManagerResetEndsTheProcessWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MT__set_dialog_manager_reset_for_tests(failing_dialog_manager_reset);
  EXPECT_EXIT(MT_init_module(), ::testing::ExitedWithCode(MT_INIT_DIALOG_MANAGER_FAILED_STATUS), "");
}

TEST_F(MtInitTest, PeekAndPumpFlagFollowsItsReasons) {
  start_ui();
  ERROR_set_checking_level(1);
  const int start = CALLBACK_ask_reason_number(MT_PEEK_AND_PUMP_START_REASON);
  const int end = CALLBACK_ask_reason_number(MT_PEEK_AND_PUMP_END_REASON);

  CALLBACK_call_list(start, nullptr);
  EXPECT_TRUE(MT_is_in_peek_and_pump());
  EXPECT_FALSE(logged("!is_in_peek_and_pump"));

  CALLBACK_call_list(start, nullptr); // a second start without an end
  EXPECT_TRUE(logged("!is_in_peek_and_pump"));
  EXPECT_TRUE(MT_is_in_peek_and_pump());

  CALLBACK_call_list(end, nullptr);
  EXPECT_FALSE(MT_is_in_peek_and_pump());
  CALLBACK_call_list(end, nullptr);
  EXPECT_TRUE(logged("Assertion failed: is_in_peek_and_pump"));
  EXPECT_FALSE(MT_is_in_peek_and_pump());
}

// A clock the test moves: each user action takes the time it is given.
double g_real_seconds;
double g_cpu_seconds;
double fake_real() { return g_real_seconds; }
double fake_cpu() { return g_cpu_seconds; }

TEST_F(MtInitTest, EventTimingLogsOnlyEventsLongerThanAMillisecond) {
  struct Case {
    bool variable_set;
    double event_seconds;
    bool logged;
  };
  for (const Case c : {Case{true, 0.25, true}, Case{true, 0.0005, false}, Case{false, 0.25, false}}) {
    kvui_test_reset_session();
    UICOM__reset_for_tests();
    ERROR_take_captured_log();
    g_real_seconds = 100.0;
    g_cpu_seconds = 10.0;
    CLOCK__set_sources_for_tests(fake_real, fake_cpu);
    if (c.variable_set)
      setenv("TIME_USER_EVENTS", "1", 1);
    else
      unsetenv("TIME_USER_EVENTS");
    start_ui();

    const double took = c.event_seconds;
    run_top_level_over([took] {
      g_real_seconds += took;
      g_cpu_seconds += took / 2;
    });
    const std::string log = ERROR_take_captured_log();
    EXPECT_EQ(log.find("Event processed") != std::string::npos, c.logged)
        << c.variable_set << " " << c.event_seconds << "\n" << log;
    if (c.logged) {
      EXPECT_NE(log.find("  Event processed   0.125 CPU   0.250 real"), std::string::npos) << log;
    }
  }
  CLOCK__set_sources_for_tests(nullptr, nullptr);
}

TEST_F(MtInitTest, TaskEnvironmentSwitchReachesDialogManagerAndEventLoop) {
  start_ui();
  MT_enter_task_environment();
  EXPECT_TRUE(MT_is_in_task_environment());
  EXPECT_EQ(HL_task_environment_depth(), 1);

  MT_exit_task_environment();
  EXPECT_FALSE(MT_is_in_task_environment());
  EXPECT_EQ(HL_task_environment_depth(), 0);

  // Leaving without entering still clears the flag and leaves both.
  MT_exit_task_environment();
  EXPECT_FALSE(MT_is_in_task_environment());
  EXPECT_EQ(HL_task_environment_depth(), 0);
}

TEST_F(MtInitTest, WindowingSystemStartIsMTInitSlotFive) {
  start_ui();
  MT_init_windowing_system();
  EXPECT_EQ(HL_ask_mt_init_module().windowing_system_starts, 1);
  EXPECT_EQ(HL_ask_mt_init_module().module_starts, 1);
}

TEST_F(MtInitTest, ResetOfAllDialogsReachesTheDialogBarManagerAndTheBitmapErrors) {
  // Stand-ins for the two tables, with the slots the reset uses.
  static int dbar_resets;
  static int bitmap_error_reports;
  dbar_resets = 0;
  bitmap_error_reports = 0;
  struct {
    void (*show_items)();
    void (*reset)();
  } dbar{nullptr, [] { ++dbar_resets; }};
  struct {
    void (*reserved0)();
    void (*reserved1)();
    bool (*show_errors)(bool);
  } bitmap{nullptr, nullptr, [](bool on) {
             bitmap_error_reports += on ? 1 : 0;
             return false;
           }};
  UIP_register_interface("DBARManager", &dbar);
  UIP_register_interface("MTBitmap", &bitmap);
  start_ui();

  MT_reset_dialogs();
  EXPECT_EQ(dbar_resets, 1);
  EXPECT_EQ(bitmap_error_reports, 1);
  EXPECT_TRUE(DLG_is_stack_empty());
  unsigned last_id = 99;
  EXPECT_EQ(DLG_ask_last_top_dialog(&last_id), DLG_NULL_DIALOG);
  EXPECT_EQ(last_id, 0u);
  UIP_register_interface("DBARManager", nullptr);
  UIP_register_interface("MTBitmap", nullptr);
}

TEST_F(MtInitTest, GraphicsPipelineSchedulesItsUpdatesThroughTheHandedOverLoop) {
  // Before the hand-over the pipeline has no loop and updates at once.
  CGPX_request_update();
  EXPECT_EQ(CGPX_ask_update_count(), 1);

  start_ui();
  CGPX_request_update();
  CGPX_request_update(); // joins the pending one
  EXPECT_TRUE(CGPX_is_update_pending());
  EXPECT_EQ(CGPX_ask_update_count(), 1);

  // The loop runs the update when it is idle; a later work procedure of the
  // test then ends the loop.
  EVT_add_workproc(
      [](void *) {
        EVT_loop_set_return_value(1);
        return true;
      },
      nullptr);
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  EXPECT_EQ(CGPX_ask_update_count(), 2);
  EXPECT_FALSE(CGPX_is_update_pending());

  CGPX_request_update_after(200);
  HL_queue_wait(199);
  HL_run_pending();
  EXPECT_EQ(CGPX_ask_update_count(), 2);
  HL_queue_wait(1);
  HL_run_pending();
  EXPECT_EQ(CGPX_ask_update_count(), 3);
  EXPECT_FALSE(CGPX_is_update_pending());
}

} // namespace
