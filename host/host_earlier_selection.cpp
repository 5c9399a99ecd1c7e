// The earlier release's selection toolbar on the host's transcript:
//   selection-toolbar   runs the toolbar's update pass, then prints the
//                       state of its table in force and the toolbar's
//                       buttons and filter boxes that are unavailable
#include <string>

#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "host_commands.h"
#include <kvui/kvui_export.h>
#include <kvui/mb.h>
#include <kvui/sel_ui.h>
#if KVUI_EARLIER_API()
#include <kvui/sel_earlier.h>
#endif

namespace {

#if KVUI_EARLIER_API()
void say(const std::string &line) { HL_print("host: " + line); }

struct item_s {
  int id; // a main-menubar button, or 0 for a box
  const char *name;
};
constexpr item_s ITEMS[] = {
    {SEL_BUTTON_GENERAL_OBJECTS, "General"},  {SEL_BUTTON_FEATURE_OBJECTS, "Features"},
    {SEL_BUTTON_COMPONENTS_OBJECTS, "Components"}, {SEL_BUTTON_RESTORE_GLOBAL, "Restore"},
    {SEL_BUTTON_FIT_VIEW, "Fit"},              {SEL_BUTTON_FIND_IN_NAV, "Find"},
    {SEL_BUTTON_SELECT_ALL, "Select All"},     {SEL_BUTTON_RESET, "Reset"},
    {0, "KV_SEL_TYPE_FILTER"},                 {0, "KV_SEL_LAYER_FILTER"},
    {0, "KV_SEL_NAME_SELECTION"},
};

bool unavailable(const item_s &item) {
  if (item.id != 0)
    return !MB_is_button_available(MB_ask_main_menubar(), item.id);
  HL_command_s command;
  return HL_ask_command(item.name, &command) && !command.sensitive;
}

void print_toolbar() {
  type_update_cb();
  const int state = SEL__ask_toolbar_state();
  say("selection toolbar: " + std::string(state < 0 ? "no state yet" : SEL__ask_toolbar_state_name(state)));
  std::string off;
  for (const item_s &item : ITEMS)
    if (unavailable(item))
      off += std::string(off.empty() ? " " : ", ") + item.name;
  say("unavailable:" + (off.empty() ? std::string(" none") : off));
}

bool selection_toolbar_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "selection-toolbar takes no arguments";
    return false;
  }
  *action = HL_action_s{"selection-toolbar", print_toolbar};
  return true;
}
#endif

} // namespace

void host_enable_earlier_selection_kinds([[maybe_unused]] KVUI_selection_s *global) {
#if KVUI_EARLIER_API()
  // Finite-element polylines, loads, boundary conditions and meshes (with
  // the subtype a mesh is tested by) and the other analysis kinds.
  SEL_enable_sfem_types(&global->filter);
  const int polyline = 36;
  SEL_enable_rm_types(&global->filter, 1, &polyline);
#endif
}

void host_register_earlier_selection_commands() {
#if KVUI_EARLIER_API()
  HL_register_script_command("selection-toolbar", selection_toolbar_command);
#endif
}
