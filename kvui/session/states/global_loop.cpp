// The top-level command loop. The host enters it once; it runs the current
// global function again and again, at module top before each call. A
// command that must replace the running function raises the escape
// KVUI_GLOBAL_FUNCTION_ESCAPE, which unwinds every nested dialog up to here,
// and the loop starts over with the new function. It also runs DA2
// functions (secondary functions run from the top-level event loop outside
// module top) on behalf of commands.
#include <cstdint>

#include "basesvc/errors/error.h"
#include "basesvc/session/sys.h"
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/mt.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "kvui/base/session_state.h"

namespace {

struct da2_request_s {
  KVUI_da2_check_fn_t check = nullptr;
  KVUI_da2_fn_t da2 = nullptr;
  KVUI_da2_completion_fn_t completion = nullptr;
};

struct da2_state_s {
  da2_request_s request;
  std::uint8_t registered = 0;
  std::uint8_t in_da2 = 0;
};

struct global_loop_s {
  KVUI_global_fn_t function = nullptr;
  int value = 0;
  KVUI_init_global_fn_t initial = nullptr;
  std::uint8_t in_loop = 0;
  KVUI_global_cb_t global_cb = nullptr;
  da2_state_s da2;
  da2_state_s saved_da2;
};
global_loop_s g_loop;

// The system services' errors above this code are marked handled when a DA2
// function's error is consumed.
inline constexpr int DA2_HANDLED_MARK_ABOVE = 67;
// Value and flag of the panic callbacks run when the loop changes function.
inline constexpr int GLOBAL_PANIC_VALUE = 0;
inline constexpr int GLOBAL_PANIC_FLAG = 0;

bool is_global_escape(const ERROR_exception_s &error) {
  return error.code() == KVUI_GLOBAL_FUNCTION_ESCAPE;
}

bool da2_event_cb(void *client_data);

void drop_da2_request() {
  if (g_loop.da2.registered)
    EVT_remove_if_event_cb(da2_event_cb);
  g_loop.da2.registered = 0;
  g_loop.da2.request = da2_request_s{};
}

void clear_after_da2_error() {
  g_loop.da2.in_da2 = 0;
  DLG_dismiss_if_dead_da2();
  kvUIsetModuleTopStates();
  smUIexitState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL);
  smUIexitState(MB_ask_main_menubar(), KVSTATE_SPECIAL_OFF);
  g_loop.da2.registered = 0;
  g_loop.da2.request = da2_request_s{};
}

// Runs the request once. An error from the DA2 function or the completion
// is consumed here unless the completion, told of the failure, answers 0;
// then it goes on to the caller, which consumes it too.
void run_da2_request(const da2_request_s &request) {
  bool started = false;
  try {
    const bool run = request.check == nullptr || request.check() != 0;
    if (run) {
      kvUIunsetModuleTop();
      g_loop.da2.in_da2 = 1;
      started = true;
      request.da2();
      DLG_dismiss_if_dead_da2();
      kvUIsetModuleTopStates();
      DLG_set_current_to_top();
      if (request.completion != nullptr)
        request.completion(KVUI_DA2_RAN);
    }
  } catch (ERROR_exception_s &error) {
    g_loop.da2.in_da2 = 0;
    int answer = 1;
    if (started && request.completion != nullptr)
      answer = request.completion(KVUI_DA2_FAILED);
    clear_after_da2_error();
    if (answer == 0)
      throw;
    if (error.code() > DA2_HANDLED_MARK_ABOVE)
      error.set_handled(true);
    ERROR_lprintf("DA2 function ended by error %d\n", error.code());
    return;
  }
  g_loop.da2.in_da2 = 0;
  g_loop.da2.registered = 0;
  g_loop.da2.request = da2_request_s{};
}

// Runs on each turn of an event loop, but acts only in the top-level
// command loop; it never ends the loop.
bool da2_event_cb(void *client_data) {
  if (EVT_loop_ask_current_context() != EVT_EVENT_TOP_LEVEL)
    return false;
  EVT_remove_if_event_cb(da2_event_cb);
  g_loop.da2.registered = 0;
  const auto *request = static_cast<const da2_request_s *>(client_data);
  if (request == nullptr || request->da2 == nullptr)
    return false;
  const da2_request_s copy = *request;
  try {
    run_da2_request(copy);
  } catch (const ERROR_exception_s &error) {
    clear_after_da2_error();
    ERROR_lprintf("DA2 function ended by error %d\n", error.code());
  } catch (...) {
    clear_after_da2_error();
    ERROR_lprintf("DA2 function ended by an error\n");
  }
  return false;
}

// The loop proper: the initial function at every start and restart, then
// the current function at module top, forever. An escape restarts it; any
// other error leaves it.
[[noreturn]] void run_loop() {
  g_loop.in_loop = 1;
  for (;;) {
    try {
      if (g_loop.initial != nullptr)
        g_loop.initial();
      for (;;) {
        kvUIsetModuleTop();
        g_loop.function(g_loop.value);
      }
    } catch (const ERROR_exception_s &error) {
      if (is_global_escape(error))
        continue;
      g_loop.in_loop = 0;
      throw;
    } catch (...) {
      g_loop.in_loop = 0;
      throw;
    }
  }
}

} // namespace

void kvUIenterGlobalFunction(KVUI_global_fn_t function, int value) {
  // The loop would have nothing to run and nothing to wait in.
  if (function == nullptr) {
    ERROR_internal("kvUIenterGlobalFunction was given no function; nothing changes");
    return;
  }
  if (ERROR_ask_checking_level() > 0 && !DLG_ask_longjump_safe()) {
    drop_da2_request();
    ERROR_check(false, "This is a severe error. Please write a PR for the current command.");
  }
  DLG_dispatch_panic_cbs(GLOBAL_PANIC_VALUE, GLOBAL_PANIC_FLAG);
  DLG_panic_cb_t menubar_panic = nullptr;
  void *menubar_panic_data = nullptr;
  if (MT_ask_menubar_panic(&menubar_panic, &menubar_panic_data))
    DLG_set_menubar_panic(menubar_panic, menubar_panic_data);
  g_loop.function = function;
  g_loop.value = value;
  if (g_loop.in_loop)
    ERROR_escape(KVUI_GLOBAL_FUNCTION_ESCAPE);
  run_loop();
}

void kvUIbranchToGlobal(int id, KVUI_global_fn_t *function, MB_callback_info_t *) {
  if (function == nullptr)
    return;
  if (g_loop.global_cb != nullptr)
    g_loop.global_cb();
  if (*function != nullptr)
    kvUIenterGlobalFunction(*function, id);
}

void kvUIinitGlobalFunction(KVUI_init_global_fn_t function) { g_loop.initial = function; }

void kvUIclearGlobalFunction() { g_loop.in_loop = 0; }

void kvUIregisterGlobalCB(KVUI_global_cb_t callback) {
  if (g_loop.global_cb != nullptr)
    ERROR_note("Error in global callback registration");
  g_loop.global_cb = callback;
}

void kvUIremoveGlobalCB() { g_loop.global_cb = nullptr; }

void kvUIenter_task_function(KVUI_global_fn_t function, int value) {
  if (function == nullptr) {
    ERROR_internal("kvUIenter_task_function was given no function; nothing changes");
    return;
  }
  if (!g_loop.in_loop)
    ERROR_internal("Must be in a global function to enter a task");
  g_loop.function = function;
  g_loop.value = value;
  for (;;) {
    try {
      g_loop.function(g_loop.value);
      return;
    } catch (const ERROR_exception_s &error) {
      if (!is_global_escape(error))
        throw;
    }
  }
}

void KVUI_enter_global_da2(KVUI_init_global_fn_t global_func, KVUI_da2_fn_t da2_func,
                           KVUI_da2_check_fn_t check, KVUI_da2_completion_fn_t completion) {
  ERROR_check(global_func != nullptr, "global_func != NULL");
  ERROR_check(da2_func != nullptr, "da2_func != NULL");
  g_loop.da2.request = da2_request_s{check, da2_func, completion};
  if (!g_loop.da2.registered) {
    EVT_attribute_t attributes;
    EVT_init_attributes(da2_event_cb, &g_loop.da2.request, EVT_WITHIN_WHILE_LOOP, &attributes);
    EVT_add_event_cb(&attributes);
    g_loop.da2.registered = 1;
  }
  if (global_func != nullptr)
    global_func();
}

bool kvUIinGlobalDa2() { return g_loop.da2.in_da2 != 0; }

void kvUIsaveDa2State() {
  g_loop.saved_da2 = g_loop.da2;
  g_loop.da2.in_da2 = 0;
}

void kvUIrestoreDa2State() {
  g_loop.da2 = g_loop.saved_da2;
  g_loop.saved_da2 = da2_state_s{};
  if (g_loop.da2.in_da2)
    kvUIunsetModuleTop();
}

void GLOBAL_LOOP__reset_for_tests() {
  if (g_loop.da2.registered)
    EVT_remove_if_event_cb(da2_event_cb);
  g_loop = global_loop_s{};
}

namespace {
const kvui::session_registration session_registration{"global function loop", GLOBAL_LOOP__reset_for_tests};
} // namespace
