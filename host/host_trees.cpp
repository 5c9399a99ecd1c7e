// Tree lists in the host: the object-manager schemas registered at start,
// as the application registers them, and "navigators", which lists the
// navigator windows.
#include "host_commands.h"
#include "host_startup.h"

#include <string>

#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>

namespace {

bool navigators_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "navigators takes no arguments";
    return false;
  }
  *action = HL_action_s{"navigators", [] {
                          for (const HL_navigator_window_s &w : HL_navigator_windows())
                            HL_print("navigator " + w.title + (w.shown ? " shown" : " hidden"));
                        }};
  return true;
}

} // namespace

void host_start_tree_lists() {
  Arborschema_initialize();
  KVTL_init_schema();
  KVTL_MULTIWAY_init_schema();
  EASYTL_register_schema();
  TOOLTL_register_schema();
  WIZNAV_init_schema();
  KVTL_undo_log_module();
}

void host_register_tree_commands() { HL_register_script_command("navigators", navigators_command); }
