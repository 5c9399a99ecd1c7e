// The host's model and selection: "model <file>" loads a model file into the
// session's model (a relative name is looked up beside the script), and
// "selected" prints what the current selection context holds.
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "host_commands.h"
#include "modeldoc/model.h"
#include <kvui/sel.h>

namespace {

std::filesystem::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

void load_model(const std::filesystem::path &path) {
  std::string error;
  if (MODEL_load_file(path.c_str(), &error) != 0) {
    say("the model was not loaded: " + error);
    return;
  }
  say("model " + path.filename().string() + " loaded with " +
      std::to_string(MODEL_ask_object_count()) + " objects");
  // The application's global selection takes every standard kind of object.
  if (KVUI_selection_s *global = SEL_ask_persistent_context())
    SEL_enable_all_std_types(&global->filter);
}

void print_selected() {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr) {
    say("no selection context");
    return;
  }
  std::string line = "selected (" + std::to_string(context->selected_list.num_objs) + "):";
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(&context->selected_list, &cursor)) {
    const char *name = ES_read_entity_name(cursor->eid);
    line += " " + std::to_string(cursor->eid);
    if (name != nullptr)
      line += std::string(" ") + name;
    line += ",";
  }
  if (line.back() == ',')
    line.pop_back();
  say(line);
}

bool model_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "model needs a file name";
    return false;
  }
  std::filesystem::path path = arguments;
  if (path.is_relative())
    path = g_script_dir / path;
  *action = HL_action_s{"model " + arguments, [path] { load_model(path); }};
  return true;
}

bool selected_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "selected takes no arguments";
    return false;
  }
  *action = HL_action_s{"selected", print_selected};
  return true;
}

} // namespace

void host_register_selection_commands(const char *script) {
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("model", model_command);
  HL_register_script_command("selected", selected_command);
}

void host_start_selection() {
  SEL_init_module();
  HL_open_graphics_window(0);
}
