// The host's model and selection: "model <file>" loads a model file into the
// session's model (a relative name is looked up beside the script),
// "selected" prints what the current selection context holds, "mode"
// presses a mode button of the selection toolbar, "pick-dialog" runs a
// command's class selection until "end-pick", "blank selected" blanks
// what is selected with what goes with it and "unblank <tag>" shows an
// object again.
#include <array>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "host_commands.h"
#include "host_intent.h"
#include "basesvc/session/sys.h"
#include "datakeep/lm.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_xcb.h"
#include "rendersvc/stub.h"
#include <kvui/dyn_pop.h>
#include <kvui/dss_attr.h>
#include <kvui/ds9.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_ui.h>

namespace {

std::filesystem::path g_script_dir = ".";

// The blank-list routine's list type for the data manager's current list.
constexpr int CURRENT_LIST = 1;
// The host's graphics window (device) 0.
constexpr int GRAPHICS_WINDOW = 0;
constexpr int GRAPHICS_WIDTH = 1000, GRAPHICS_HEIGHT = 800;

void say(const std::string &line) { HL_print("host: " + line); }

// The application's general objects mode: the standard set-up's options
// and colours, every standard kind of object (components among them) and,
// beside them, the drawn kinds of the example models that the standard
// kinds leave out (weld marks, frames, tolerance features, tool paths and
// cable joints) and the table elements. Being the mode's own set-up, it is
// what the selection toolbar puts back whenever it sets the mode up again,
// and its maximal filter is what "Any" and Reset restore.
void examples_general_mode(KVUI_selection_s *context) {
  SEL_std_general_mode_proc(context);
  SEL_enable_all_std_types(&context->filter);
  const int drawn_kinds[] = {191, 254, 248, 126, 86};
  SEL_enable_rm_types(&context->filter, static_cast<int>(std::size(drawn_kinds)), drawn_kinds);
  host_enable_earlier_selection_kinds(context);
  host_admit_table_elements(context);
  SEL_load_maxFilter(context, &context->filter);
}

void load_model(const std::filesystem::path &path) {
  std::string error;
  if (MODEL_load_file(path.c_str(), &error) != 0) {
    say("the model was not loaded: " + error + " (" + path.string() + ")");
    return;
  }
  say("model " + path.filename().string() + " loaded with " +
      std::to_string(MODEL_ask_object_count()) + " objects");
  // Graphics window 0 shows the part's work view, so that a view named in a
  // macro leads back to this window.
  DSS_DVC__set_work_view(GRAPHICS_WINDOW, static_cast<std::uint32_t>(DSS_VIEW_ask_work_view()));
  // The model's views are laid out in that window: a model of several
  // views shows a layout of several views there.
  if (const int layout = DISPLAY_ask_current_layout_id(); layout != DISPLAY_NO_LAYOUT)
    DISPLAY__set_layout_device(layout, GRAPHICS_WINDOW);
  // The flexible-priority set of the new part and its buttons.
  SEL_update_fp_ui();
}

// The selection toolbar's mode buttons, in mode order.
struct mode_button_s {
  const char *name;
  int id;
};
constexpr std::array<mode_button_s, 3> MODE_BUTTONS{
    {{"general", SEL_BUTTON_GENERAL_OBJECTS},
     {"features", SEL_BUTTON_FEATURE_OBJECTS},
     {"components", SEL_BUTTON_COMPONENTS_OBJECTS}}};

std::string named_tags(SEL_list_s *list) {
  std::string line;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor)) {
    const char *name = ES_read_entity_name(cursor->eid);
    line += (line.empty() ? " " : ", ") + std::to_string(cursor->eid);
    if (name != nullptr)
      line += std::string(" ") + name;
  }
  return line;
}

void print_selected() {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr) {
    say("no selection context");
    return;
  }
  say("selected (" + std::to_string(context->selected_list.num_objs) +
      "):" + named_tags(&context->selected_list));
}

void press_mode(const mode_button_s &button) {
  MB_callback_info_t info{1, nullptr};
  SEL_general_objects_button(button.id, nullptr, &info);
  say(std::string("selection mode ") + button.name);
}

// A command asks for user-defined objects in a dialog of its own; the
// user's selection is put aside meanwhile and comes back afterwards. With
// `inherit` the command first takes what the user selected before, when it
// can use it.
void run_pick_dialog(const std::string &prompt, bool inherit) {
  KVUI_selection_s context{};
  SEL_init_select_class(&context, 0, nullptr, nullptr);
  SEL_disable_all_types(&context.filter);
  const int udo = 191;
  SEL_enable_rm_types(&context.filter, 1, &udo);
  say("pick dialog: " + prompt);
  const int response = select_class(prompt.c_str(), nullptr, &context, 0, inherit, false);
  if (response == 3)
    say("the command took" + named_tags(&context.selected_list));
  else
    say("the command took nothing");
  SEL__free_context_lists(&context);
}

void end_pick() {
  if (host_end_further_picks())
    return;
  int *response = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response == nullptr || EVT_loop_ask_current_index() < 1) {
    say("no pick dialog is open");
    return;
  }
  *response = MT_RESPONSE_OK;
  EVT_loop_set_return_value(1);
}

// The selection becomes the data manager's current list, which the display
// library's blank-list routine (list type 1) blanks.
void blank_selected() {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (context == nullptr) {
    say("no selection context");
    return;
  }
  SEL_list_s *list = &context->selected_list;
  SEL_preprocess_blank_unblank(list);
  const std::string blanked = named_tags(list);
  LM_clear_entities_selected();
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor))
    LM_add_entity_selected(cursor->eid, 0);
  SEL_free_list(list, true);
  int list_type = CURRENT_LIST;
  if (STUB_gt314l_fn_t blank_list = STUB_ask_gt314l_fp())
    blank_list(&list_type);
  LM_clear_entities_selected();
  say("blanked:" + blanked);
}

void unblank(MODEL_tag_t tag) {
  MODEL_display_attributes_s attrs{};
  if (!ES_ask_display_attributes(tag, &attrs)) {
    say("no object " + std::to_string(tag));
    return;
  }
  int visibility_data[2] = {0, 0};
  DSS_ATTR__unblank_object(tag, visibility_data);
  const char *name = ES_read_entity_name(tag);
  say("unblanked: " + std::to_string(tag) + (name != nullptr ? std::string(" ") + name : std::string()));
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

bool mode_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  for (const mode_button_s &button : MODE_BUTTONS)
    if (arguments == button.name) {
      *action = HL_action_s{"mode " + arguments, [&button] { press_mode(button); }};
      return true;
    }
  *error = "mode needs general, features or components";
  return false;
}

bool pick_dialog_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "pick-dialog needs a prompt";
    return false;
  }
  const std::string inherit_word = "inherit ";
  const bool inherit = arguments.rfind(inherit_word, 0) == 0;
  const std::string prompt = inherit ? arguments.substr(inherit_word.size()) : arguments;
  if (prompt.empty()) {
    *error = "pick-dialog needs a prompt";
    return false;
  }
  *action = HL_action_s{"pick-dialog " + arguments,
                        [prompt, inherit] { run_pick_dialog(prompt, inherit); }};
  return true;
}

bool end_pick_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "end-pick takes no arguments";
    return false;
  }
  *action = HL_action_s{"end-pick", end_pick};
  return true;
}

bool blank_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments != "selected") {
    *error = "blank needs \"selected\"";
    return false;
  }
  *action = HL_action_s{"blank selected", blank_selected};
  return true;
}

bool unblank_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  int tag = 0;
  if (!host_whole_number(arguments, &tag) || tag <= 0) {
    *error = "unblank needs an object tag";
    return false;
  }
  *action = HL_action_s{"unblank " + arguments, [tag] { unblank(static_cast<MODEL_tag_t>(tag)); }};
  return true;
}

void close_graphics_window() {
  GIT_kill_device(GRAPHICS_WINDOW);
  HL_close_graphics_window(GRAPHICS_WINDOW);
}

} // namespace

void host_register_selection_commands(const char *script) {
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("model", model_command);
  HL_register_script_command("selected", selected_command);
  HL_register_script_command("mode", mode_command);
  HL_register_script_command("pick-dialog", pick_dialog_command);
  HL_register_script_command("end-pick", end_pick_command);
  HL_register_script_command("blank", blank_command);
  HL_register_script_command("unblank", unblank_command);
}

void host_on_graphics_window(const std::function<void()> &fn) {
  const int current = DSS_DVC_ask_current_device();
  DSS_DVC_set_current_device(GRAPHICS_WINDOW);
  struct back_s {
    int to;
    ~back_s() { DSS_DVC_set_current_device(to); }
  } back{current};
  fn();
}

void host_start_selection() {
  SEL_init_module();
  GIT_init_module();
  // The object pop-up's operations and their error texts.
  GS_init_module();
  // The snap methods' toggles and their toolbar (shown when the menu
  // directory holds its file).
  INFER_PT_init_module();
  // The dynamic pop-up menus' debug token.
  DYN_POP_init_module();
  // The Selection Intent toolbar, unavailable until a context is equipped.
  UI_SC_init_module();
  host_start_tabnotes();
  HL_open_graphics_window(GRAPHICS_WINDOW);
  // The window comes up 1000 by 800 pixels, as the model's views are laid
  // out; the display hears of its size, and of every resize after.
  HL_resize_graphics_window(GRAPHICS_WINDOW, GRAPHICS_WIDTH, GRAPHICS_HEIGHT);
  // The engine starts the window (the first one sizes the selection ball
  // from the pick radius of the preferences), hears of every event loop
  // that ends and lets go of the window when it closes with the session.
  GIT_init_device(GRAPHICS_WINDOW);
  HL_set_loop_exit_observer(GIT_event_loop_exit);
  SYS_register_termination_fn(close_graphics_window);
  ds9_init_window_options(0);
  host_start_input_devices();
  // The selection toolbar shows its first level, general objects pressed.
  host_start_selection_toolbar();
  SEL_set_sel_mode_procs(examples_general_mode, nullptr, nullptr, nullptr);
  SEL_set_mode_button(MODE_BUTTONS[0].id);
  // The user's selection comes back after a command that took it over.
  if (KVUI_selection_s *global = SEL_ask_persistent_context())
    SEL_set_restore_global(global, true);
}
