/*
 * Keeps one process-wide identity record: the current, old and base application ids, the current
 * name, and the two query functions the user interface installs. The setters only overwrite
 * fields. APP_set_base_application copies whatever id is current at that moment, so it must follow
 * APP_set_current_app_id. The current application's full record comes only from the installed
 * query, and the test reset puts every field back to its default.
 */
#include "commonkit/app.h"

#include <cstring>
#include <string>

namespace {

struct identity_s {
  int current = APP_NO_APPLICATION;
  int old = APP_NO_APPLICATION;
  int base = APP_NO_APPLICATION;
  std::string name;
  APP_current_query_fn_t current_query = nullptr;
  APP_id_query_fn_t id_query = nullptr;
};

identity_s &identity() {
  static identity_s the_identity;
  return the_identity;
}

} // namespace

void APP_init_data(APP_application_data_s *data) {
  if (data != nullptr)
    std::memset(data, 0, sizeof *data);
}

void APP_set_app_query_functions(APP_current_query_fn_t current, APP_id_query_fn_t by_id) {
  identity().current_query = current;
  identity().id_query = by_id;
}

void APP_set_current_app_id(int id) { identity().current = id; }

void APP_set_current_app_name(const char *name) { identity().name = name != nullptr ? name : ""; }

void APP_set_base_application() { identity().base = identity().current; }

int APP_ask_base_application() { return identity().base; }

// Overwrites the current id and records the one that was left.
void APP_set_app_mods(int new_id, int old_id) {
  identity().current = new_id;
  identity().old = old_id;
}

int APP_ask_current_app_id() { return identity().current; }

const char *APP_ask_current_app_name() { return identity().name.c_str(); }

int APP_ask_old_app_id() { return identity().old; }

bool APP_ask_current_application(APP_application_data_s *out) {
  return out != nullptr && identity().current_query != nullptr && identity().current_query(out);
}

// The query functions are cleared too, so later APP_ask_current_application calls answer false.
void APP__reset_identity_for_tests() { identity() = identity_s{}; }
