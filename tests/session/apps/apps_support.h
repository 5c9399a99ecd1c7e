// A started user interface with applications to switch between: each
// application's words write what ran into one list, the host's help and
// task-environment services are recorded.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include <kvui/app.h>
#include <kvui/dlg_stack.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include <kvui/sm_ui.h>
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"

namespace apps_test {

inline std::vector<std::string> g_calls;
inline std::vector<std::string> g_help;
inline int g_task_changes = 0;

inline void note(const std::string &call) { g_calls.push_back(call); }

template <int Id> void entry_word() { note(std::to_string(Id) + " entry"); }
template <int Id> void leave_done_word() { note(std::to_string(Id) + " leave done"); }
template <int Id> void initialise_word() { note(std::to_string(Id) + " initialise"); }
template <int Id> void leave_word() { note(std::to_string(Id) + " leave"); }
template <int Id> void leave_status_word(int status) {
  note(std::to_string(Id) + " leave " + std::to_string(status));
}
template <int Id> void loop_word() { note(std::to_string(Id) + " loop"); }

// A record whose words note their calls under the id.
template <int Id> APP_application_data_s application(const char *name, bool built_in = true) {
  APP_application_data_s data;
  APP_init_data(&data);
  std::strncpy(data.name, name, APP_NAME_LENGTH);
  data.id = Id;
  data.built_in = built_in ? 1 : 0;
  data.entry = entry_word<Id>;
  data.leave_done = leave_done_word<Id>;
  data.initialise = initialise_word<Id>;
  data.leave = leave_word<Id>;
  data.leave_with_status = leave_status_word<Id>;
  data.loop = reinterpret_cast<void *>(&loop_word<Id>);
  return data;
}

// The code of the system's error the call raised, 0 when it returned.
template <typename Fn> int raised(Fn &&call) {
  try {
    call();
  } catch (const ERROR_exception_s &error) {
    return error.code();
  }
  return 0;
}

inline bool in_state(int state) { return smUIinState(MB_ask_main_menubar(), state); }

class AppsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_calls.clear();
    g_help.clear();
    g_task_changes = 0;
    HL_set_quit_ends_session(false);
    KVUI_REG_data_s services{};
    services.set_application_help = [](const char *topic) { g_help.emplace_back(topic); };
    services.task_environment_changed = [] { ++g_task_changes; };
    KVUI_REG_register(&services);
    STUB_register_kvui();
    STUB_register_kvui_non_batch();
    MT_init_module();
    smUImanage(MB_ask_main_menubar());
    DLG_manager_init(10, 20, 400, 600);
    MT__set_ui_up(true);
    APP_init_interactive();
  }

  // Registers the base applications and the modelling and drafting ones,
  // and starts in the base application without a part.
  void register_standard() {
    const APP_application_data_s records[] = {
        application<APP_BASE_APPLICATION_ID>("GATEWAY"),
        application<APP_BASE_APPLICATION_WITHOUT_PART_ID>("NOPART"),
        application<APP_MODELING_ID>("MODELING"), application<APP_DRAFTING_ID>("DRAFTING")};
    for (const APP_application_data_s &record : records)
      APP_register_application(&record);
    UI_APP__change_application(APP_BASE_APPLICATION_WITHOUT_PART_ID, " ", false);
    g_calls.clear();
    g_help.clear();
  }
};

} // namespace apps_test
