// A sample command that listens to the graphics window's gestures and prints
// each report its context receives:
//   gesture-command [double-click]   the command takes the window's gestures
//                                    (double clicks too when asked)
//   gesture-command snap [options <n>]
//                                    the command takes snapped positions only,
//                                    the snap records' option bits <n>, and
//                                    prints each report's snap points
//   gesture-command handle           the command drags the model's handles:
//                                    over one the cursor shows the handle
//                                    cursor, and a drag moves it
//   gesture-command drag-path        the command follows a drag's path and
//                                    prints the objects each stretch crosses
//   end-gesture-command              the window goes back to the selection
//                                    it served before
//   freeze                           motion in the graphics window is
//                                    ignored for a while, as after the host
//                                    changed the view under the cursor
// The command also hears when the cursor has left the graphics window.
#include <cstdio>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_vocabulary.h>
#include <kvui/infer_pt.h>
#include <kvui/sel.h>

namespace {

constexpr int GRAPHICS_WINDOW = 0;
constexpr std::size_t GESTURE_TEXT_SIZE = 32;
// What the sample command wants to hear of: picks and deselections one by
// one or in a rectangle, and positions where nothing was picked.
constexpr std::uint32_t SAMPLE_GESTURES = GIT_GCB_SINGLE_POSITION | GIT_GCB_SINGLE_SELECTION |
                                          GIT_GCB_SINGLE_DESELECTION | GIT_GCB_RECTANGLE_SELECTION;

constexpr std::uint32_t SNAP_GESTURES = GIT_GCB_SINGLE_POSITION | GIT_GCB_SNAP;

// Handles are display objects: the command takes display objects besides
// the model's own, and tells the cursor that a handle under it moves freely.
constexpr int OBJECTS_AND_DISPLAY_OBJECTS = 2;
constexpr GIT_presel_csr_hint_t MOVE_HANDLE_HINT = 2;

struct options_s {
  bool double_clicks = false;
  bool snap = false;
  std::int32_t snap_options = 0;
  bool handles = false;
  bool drag_path = false;
};

struct state_s {
  KVUI_selection_s context{};
  bool listening = false;
  bool double_clicks = false;
  bool snap = false;
  bool handles = false;
  bool drag_path = false;
  int previous_type = 0;
  KVUI_selection_s *previous = nullptr;
};
state_s s;

void say(const std::string &line) { HL_print("host: " + line); }

// Only the model's handles may be dragged.
bool drag_handles_only(SEL_selected_object_s *object, KVUI_selection_s *, void *, GIT_presel_csr_hint_t *hint) {
  if (object == nullptr || !DISP_OBJ_is_handle(object->eid))
    return false;
  if (hint != nullptr)
    *hint = MOVE_HANDLE_HINT;
  return true;
}

// The end of a handle's drag moves it by the drag, from the press to the
// release.
void move_dragged_handle(const KVUI_selection_s *c) {
  const tag_t handle = c->drag_obj.eid;
  if (c->g != KVUI_END_DRAG || handle == NULL_TAG || !DISP_OBJ_is_handle(handle))
    return;
  // The report's first point is the press, its second the release.
  const double dx = c->point2[0] - c->point[0], dy = c->point2[1] - c->point[1];
  char moved[96];
  std::snprintf(moved, sizeof moved, "handle %u moved by (%g, %g)", static_cast<unsigned>(handle), dx, dy);
  say(DSS_move_object(handle, dx, dy) ? moved : "the handle could not be moved");
}

// The tags a stretch of the drag path crossed.
void print_drag_path(const KVUI_selection_s *c) {
  const GIT_drag_path_data_s *crossed = GIT_ask_drag_path_data(c);
  if (c->g != KVUI_DRAG_POSITION || crossed == nullptr || crossed->count <= 0)
    return;
  std::string tags;
  for (int i = 0; i < crossed->count; ++i)
    tags += " " + std::to_string(crossed->ids[i]);
  say("the drag path crosses" + tags);
}

int print_report(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *c = pick->selection;
  char gesture[GESTURE_TEXT_SIZE];
  GIT_ask_gesture_str(c->g, gesture, sizeof gesture);
  char point[64];
  std::snprintf(point, sizeof point, "(%g, %g)", c->point[0], c->point[1]);
  say(std::string("gesture ") + gesture + " at " + point + " in view " + std::to_string(c->view) +
      ", selected " + std::to_string(SEL_ask_num_objects_in_list(&c->selected_list)) + ", deselected " +
      std::to_string(SEL_ask_num_objects_in_list(&c->deselected_list)));
  if (s.snap)
    host_print_snaps(c);
  if (s.handles)
    move_dragged_handle(c);
  if (s.drag_path)
    print_drag_path(c);
  // A command that takes double clicks offers the object it just picked.
  if (s.double_clicks && c->g == KVUI_SELECT_SINGLE && c->candidate.eid != 0)
    GIT_set_dbclick_candidate(c, c->candidate.eid);
  return 0;
}

void cursor_left(KVUI_selection_s *) { say("the cursor left the graphics window"); }

void start_listening(const options_s &options) {
  const bool double_clicks = options.double_clicks;
  // A new session has the window's selection of its own again.
  if (s.listening && SEL_stack_ask_selection_on_device(GRAPHICS_WINDOW) != &s.context)
    s = state_s{};
  if (s.listening) {
    say("the gesture command is already running");
    return;
  }
  s.previous_type = SEL_stack_ask_selection_type_on_device(GRAPHICS_WINDOW);
  s.previous = SEL_stack_ask_selection_on_device(GRAPHICS_WINDOW);
  s.context = KVUI_selection_s{};
  GIT_init_context(&s.context, nullptr);
  GIT_debug_string(&s.context, "host gesture command");
  SEL_enable_all_std_types(&s.context.filter);
  GIT_register_gesture_cb(&s.context, print_report);
  GIT_register_exit_gw_cb(&s.context, cursor_left);
  if (options.snap) {
    GIT_set_gesture_mask(&s.context, SNAP_GESTURES);
    GIT_set_default_infer_pt_options(&s.context, static_cast<std::uint32_t>(options.snap_options));
    // The sample command offers tangents besides the toolbar's usual methods.
    GIT_add_snap_tb_methods(&s.context, INFER_PT_METHOD_TANG, true);
    host_listen_to_snaps(&s.context);
  } else if (options.drag_path) {
    GIT_set_gesture_mask(&s.context, GIT_GCB_DRAG_PATH);
  } else if (options.handles) {
    GIT_set_gesture_mask(&s.context, GIT_GCB_HANDLE_DRAG);
    GIT_register_drag_filter_cb(&s.context, drag_handles_only, nullptr);
    SEL_set_object_selection(&s.context, OBJECTS_AND_DISPLAY_OBJECTS);
  } else {
    GIT_set_gesture_mask(&s.context, SAMPLE_GESTURES | (double_clicks ? GIT_GCB_DBCLICK : 0));
  }
  if (!SEL_stack_set_selection_on_device(GRAPHICS_WINDOW, 1, &s.context)) {
    say("the graphics window takes no gestures");
    SEL__free_context_lists(&s.context);
    return;
  }
  s.listening = true;
  s.double_clicks = double_clicks;
  s.snap = options.snap;
  s.handles = options.handles;
  s.drag_path = options.drag_path;
  say(std::string("the gesture command listens") + (double_clicks ? ", double clicks too" : "") +
      (options.snap ? ", snapped positions only" : "") + (options.handles ? ", to handle drags" : "") +
      (options.drag_path ? ", to drag paths" : ""));
}

void stop_listening() {
  if (!s.listening) {
    say("no gesture command is running");
    return;
  }
  SEL_stack_set_selection_on_device(GRAPHICS_WINDOW, s.previous != nullptr ? s.previous_type : 0,
                                    s.previous);
  // Tracking made the command's selection the current one; it ends with it.
  if (SEL_ask_current_selection_context() == &s.context)
    SEL_set_override_selection(nullptr);
  SEL__free_context_lists(&s.context);
  s.listening = false;
  say("the gesture command ended");
}

// "snap" or "snap options <n>" with n from 0 to 255.
bool read_snap_options(const std::string &arguments, options_s *options) {
  constexpr const char *SNAP = "snap";
  constexpr const char *SNAP_OPTIONS = "snap options ";
  constexpr long MAX_OPTIONS = 0xff;
  if (arguments == SNAP) {
    options->snap = true;
    return true;
  }
  if (arguments.rfind(SNAP_OPTIONS, 0) != 0)
    return false;
  const std::string number = arguments.substr(std::string(SNAP_OPTIONS).size());
  if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long value = std::stol(number);
  if (value > MAX_OPTIONS)
    return false;
  options->snap = true;
  options->snap_options = static_cast<std::int32_t>(value);
  return true;
}

bool gesture_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  options_s options;
  if (arguments == "double-click")
    options.double_clicks = true;
  else if (arguments == "handle")
    options.handles = true;
  else if (arguments == "drag-path")
    options.drag_path = true;
  else if (!arguments.empty() && !read_snap_options(arguments, &options)) {
    *error = "gesture-command takes nothing, \"double-click\", \"handle\", \"drag-path\" or \"snap [options <0-255>]\"";
    return false;
  }
  *action = HL_action_s{"gesture-command " + arguments, [options] { start_listening(options); }};
  return true;
}

bool end_gesture_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "end-gesture-command takes no arguments";
    return false;
  }
  *action = HL_action_s{"end-gesture-command", stop_listening};
  return true;
}

bool freeze_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "freeze takes no arguments";
    return false;
  }
  *action = HL_action_s{"freeze", GIT_do_freeze_timeout};
  return true;
}

} // namespace

KVUI_selection_s *host_gesture_context() { return s.listening ? &s.context : nullptr; }

void host_register_gesture_commands() {
  HL_register_script_command("gesture-command", gesture_command);
  HL_register_script_command("end-gesture-command", end_gesture_command);
  HL_register_script_command("freeze", freeze_command);
}
