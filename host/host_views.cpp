// The host's look at a view as the display shows it, and its View menu:
//   view <n>   prints the view's scale, its centre (the model point shown in
//              the middle of its bounds) and its orientation, rows right, up
//              and out
//   command zoom-view | zoom-in-out | zoom-in-out-off | unzoom
//              the View menu's Zoom..., Zoom In/Out (on and off) and Unzoom
#include <charconv>
#include <cstdio>
#include <string>

#include <kvui/mb.h>
#include <kvui/mzoom.h>

#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/display/view_motion.h"

namespace {

bool view_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  int view = 0;
  const auto [end, ec] = std::from_chars(arguments.data(), arguments.data() + arguments.size(), view);
  if (arguments.empty() || ec != std::errc{} || end != arguments.data() + arguments.size() || view < 1) {
    *error = "view needs a view number";
    return false;
  }
  *action = HL_action_s{"view " + arguments, [view] {
                          double centre[3], m[9], scale = 0;
                          if (!DSS_VIEW_ask_motion(view, centre, m, &scale)) {
                            HL_print("host: no view " + std::to_string(view));
                            return;
                          }
                          // A negative zero reads as 0.
                          for (double &x : centre)
                            x += 0.0;
                          for (double &x : m)
                            x += 0.0;
                          scale += 0.0;
                          char line[512];
                          std::snprintf(line, sizeof line,
                                        "host: view %d scale %g centre %g %g %g matrix %g %g %g %g %g %g %g %g %g",
                                        view, scale, centre[0], centre[1], centre[2], m[0], m[1], m[2], m[3],
                                        m[4], m[5], m[6], m[7], m[8]);
                          HL_print(line);
                        }};
  return true;
}

// The View menu's buttons (Zoom In/Out's toggle is the main menubar's
// 6178; Unzoom is blocked while there is nothing to unzoom).
constexpr int ZOOM_BUTTON = 1210;
constexpr int UNZOOM_BUTTON = 1211;
const int UNZOOM_STATES[] = {BUI_UNZOOM_EMPTY_STATE, 0};

MB_cb_status_t zoom_pressed(int, void *, MB_callback_info_t *) {
  bui_Display_ZoomView();
  return MB_CB_CONTINUE;
}

#if KVUI_CURRENT_API()
MB_cb_status_t zoom_in_out_pressed(int, void *, MB_callback_info_t *) {
  bool on = false;
  MB_ask_toggle_state(MB_ask_main_menubar(), BUI_ZOOM_IN_OUT_BUTTON, &on);
  bui_Display_ZoomInOutView(on);
  return MB_CB_CONTINUE;
}
#endif

MB_cb_status_t unzoom_pressed(int, void *, MB_callback_info_t *) {
  bui_Display_UnZoomView();
  return MB_CB_CONTINUE;
}

void register_button(int id, char type, const char *name, MB_button_cb_t callback, const int *states,
                     unsigned owners = 1) {
  MB_standard_buttons_t record{};
  record.button_id = id;
  record.type = type;
  record.name = name;
  record.source = "host_views.cpp";
  record.required_states = states;
  record.owning_menubars = owners;
  record.callback = callback;
  MB_register_standard_button(&record);
}

} // namespace

void host_register_view_buttons() {
  register_button(ZOOM_BUTTON, MB_TYPE_BUTTON, "KV_VIEW_ZOOM", zoom_pressed, nullptr);
  // In the earlier release the id is the first of the Toolbars toggles.
#if KVUI_CURRENT_API()
  register_button(BUI_ZOOM_IN_OUT_BUTTON, MB_TYPE_TOGGLE, "KV_VIEW_ZOOM_IN_OUT", zoom_in_out_pressed, nullptr);
#endif
  // The View menu and the view pop-up.
  register_button(UNZOOM_BUTTON, MB_TYPE_BUTTON, "KV_VIEW_UNZOOM", unzoom_pressed, UNZOOM_STATES,
                  1u | (1u << MB_VIEW_POPUP));
}

void host_register_view_commands() {
  HL_register_script_command("view", view_command);
  host_add_command("zoom-view", bui_Display_ZoomView);
  host_add_command("zoom-in-out", [] { bui_Display_ZoomInOutView(true); });
  host_add_command("zoom-in-out-off", [] { bui_Display_ZoomInOutView(false); });
  host_add_command("unzoom", bui_Display_UnZoomView);
}
