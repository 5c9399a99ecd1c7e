// The identity of the current application. The common utilities keep which
// application is current; what an application is (its record) is answered
// by query functions that the user interface installs.
#pragma once
#include <cstdint>

// Ids of applications run 1..APP_LAST_APPLICATION_ID; 0 is no application.
inline constexpr int APP_NO_APPLICATION = 0;
inline constexpr int APP_LAST_APPLICATION_ID = 2047;
// The base application with and without a part.
inline constexpr int APP_BASE_APPLICATION_ID = 48;
inline constexpr int APP_BASE_APPLICATION_WITHOUT_PART_ID = 80;
// Characters of an application's name, without the terminator.
inline constexpr int APP_NAME_LENGTH = 36;

// Option bits read when an application is entered.
inline constexpr int APP_OPTION_UNDO_STATE = 2;
inline constexpr int APP_OPTION_KEEP_DRAFTING = 4;
inline constexpr int APP_OPTION_KEEP_WORK_PART = 8;

using APP_entry_fn_t = void (*)();
using APP_leave_status_fn_t = void (*)(int status);

// An application as it registers (APP_init_data zeroes it). The first eight
// words are the id and the words the application change calls.
struct APP_application_data_s {
  int id;
  APP_entry_fn_t entry;
  APP_entry_fn_t leave_done;
  APP_entry_fn_t initialise;
  APP_entry_fn_t leave;
  void *loop;  // must be set for the application to be entered
  APP_leave_status_fn_t leave_with_status;
  void *task_word;  // used by task environments only
  char name[APP_NAME_LENGTH + 1];
  int task_data;  // not used by the user interface; task environments only
  int options;    // APP_OPTION_* bits
  std::uint8_t built_in;
  std::uint8_t task_environment;
  std::uint8_t task_marker;  // set in the table's copy of a task environment
  const char *cue;
  std::uint8_t radial_popup;  // the application offers the radial pop-up
};

void APP_init_data(APP_application_data_s *data);

// Query functions the user interface installs: a copy of the current
// application's record, and of the record registered under an id. Each
// answers false (and leaves *out) when there is no such application.
using APP_current_query_fn_t = bool (*)(APP_application_data_s *out);
using APP_id_query_fn_t = bool (*)(int id, APP_application_data_s *out);
void APP_set_app_query_functions(APP_current_query_fn_t current, APP_id_query_fn_t by_id);

void APP_set_current_app_id(int id);
void APP_set_current_app_name(const char *name);
// Records the current application as the base application, the one a task
// environment runs inside.
void APP_set_base_application();
int APP_ask_base_application();
// Told after every application change: the application now current and the
// one left.
void APP_set_app_mods(int new_id, int old_id);

int APP_ask_current_app_id();
// The current application's name; "" when none was set.
const char *APP_ask_current_app_name();
// The application left by the last change; APP_NO_APPLICATION before any.
int APP_ask_old_app_id();
// Through the installed query function; false without one.
bool APP_ask_current_application(APP_application_data_s *out);

// Test support: no application current, no query functions.
void APP__reset_identity_for_tests();
