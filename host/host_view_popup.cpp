// The view pop-up's own buttons, which its menu files place: expand the work
// view (a toggle), make the view under the pointer the work view, fit all
// views (the three a single-view layout leaves insensitive while the pop-up
// is up), and the mirrors of the current dialog's navigation buttons. Each
// tells on the transcript what it does and where the pop-up was asked for;
// the first two change the layout of the window the pop-up is over, the
// third fits every view of that layout (an expanded work view is shown
// among the others again first) at the display's fit percentage.
// "Select from List...", which MB3 puts at the head of an ambiguous pick's
// menu, starts QuickPick through the library's own callback. "Fit" fits the
// menu's view alone: the view the pop-up was asked over, else the work view.
#include <cstdio>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include "modeldoc/display/display_space.h"
#include "modeldoc/display/view_fit.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modelview/fit.h"
#include <kvui/git.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/uipopup.h>

namespace {

// "Select from List..." is blocked while QuickPick is not offered.
const int QUICK_PICK_BLOCKED[] = {KVSTATE_NO_QUICK_PICK, KVSTATE_NULL_STATE};

// The mirrors of the dialog's navigation buttons 0 to 3.
constexpr int FIRST_NAV_MIRROR = 16385;

struct popup_button_s {
  int id;
  char type;
  const char *name;
  const char *says;
};
constexpr popup_button_s BUTTONS[] = {
    {UIPOPUP_EXPAND_VIEW_BUTTON, MB_TYPE_TOGGLE, "KV_VIEW_POPUP_EXPAND_WORK", "expand the work view"},
    {UIPOPUP_LAYOUT_BUTTON_2, MB_TYPE_BUTTON, "KV_VIEW_POPUP_SELECT_WORK", "make it the work view"},
    {UIPOPUP_LAYOUT_BUTTON_3, MB_TYPE_BUTTON, "KV_VIEW_POPUP_FIT_ALL", "fit all views"},
    {FIRST_NAV_MIRROR, MB_TYPE_BUTTON, "KV_VIEW_POPUP_OK", "dialog OK"},
    {FIRST_NAV_MIRROR + 1, MB_TYPE_BUTTON, "KV_VIEW_POPUP_APPLY", "dialog Apply"},
    {FIRST_NAV_MIRROR + 2, MB_TYPE_BUTTON, "KV_VIEW_POPUP_BACK", "dialog Back"},
    {FIRST_NAV_MIRROR + 3, MB_TYPE_BUTTON, "KV_VIEW_POPUP_CANCEL", "dialog Cancel"},
};

// The host's graphics window, which the view pop-up comes up over.
constexpr int GRAPHICS_WINDOW = 0;

// Fits every view of the layout; which were fitted and which not.
std::string fit_all_views(int layout) {
  DISPLAY__set_work_view_expanded(layout, false);
  struct fits_s {
    std::string fitted, refused;
  } fits;
  DISPLAY_for_all_views_in_layout(
      layout,
      [](int view, void *data) {
        auto *f = static_cast<fits_s *>(data);
        std::string &to = JA_VIEW_fit(static_cast<std::uint32_t>(view), base_Display_GetFitPercent()) == 0
                              ? f->fitted
                              : f->refused;
        to += (to.empty() ? "" : ", ") + std::to_string(view);
        return false;
      },
      &fits);
  std::string said = fits.fitted.empty() ? ": no view fitted" : ": views fitted " + fits.fitted;
  if (!fits.refused.empty())
    said += "; nothing to fit in " + fits.refused;
  return said;
}

// What a layout button changes in the window's layout, and how it went.
std::string change_layout(int id, int vseq, const MB_callback_info_t *info) {
  const int layout = DSS_DVC_ask_layout_for_device(GRAPHICS_WINDOW);
  if (layout == 0)
    return "";
  if (id == UIPOPUP_EXPAND_VIEW_BUTTON) {
    const bool expand = info != nullptr && info->toggle_state != 0;
    DISPLAY__set_work_view_expanded(layout, expand);
    return expand ? ": work view " + std::to_string(LAYOUT_ask_current_work_view(layout)) + " expanded"
                  : ": the layout shows all its views";
  }
  if (id == UIPOPUP_LAYOUT_BUTTON_2)
    return DISPLAY__set_layout_work_view(layout, vseq) ? ": view " + std::to_string(vseq) + " is the work view"
                                                       : ": no view of the layout there";
  if (id == UIPOPUP_LAYOUT_BUTTON_3)
    return fit_all_views(layout);
  return "";
}

// What a button says it does and where the pop-up was asked for; the
// menu's view.
std::string said_at(const char *says, int *vseq) {
  double point[3] = {0, 0, 0};
  UIPOPUP_get_menu_info(vseq, point);
  char line[256];
  std::snprintf(line, sizeof line, "host: %s (view %d at %g, %g)", says, *vseq, point[0] + 0.0, point[1] + 0.0);
  return line;
}

MB_cb_status_t pressed(int id, void *client_data, MB_callback_info_t *info) {
  const auto *button = static_cast<const popup_button_s *>(client_data);
  int vseq = 0;
  const std::string line = said_at(button->says, &vseq);
  HL_print(line + change_layout(id, vseq, info));
  return MB_CB_CONTINUE;
}

} // namespace

void host_fit_menu_view() {
  int vseq = 0;
  const std::string line = said_at("fit the view", &vseq);
  const std::string view = std::to_string(vseq);
  switch (JA_VIEW_fit(static_cast<std::uint32_t>(vseq), base_Display_GetFitPercent())) {
  case 0:
    HL_print(line + ": view " + view + " fitted");
    break;
  case JA_VIEW_ERR_EMPTY:
    HL_print(line + ": nothing to fit in view " + view);
    break;
  case JA_VIEW_ERR_NO_VIEW:
    HL_print(line + ": no view to fit");
    break;
  default:
    HL_print(line + ": view " + view + " cannot be fitted");
    break;
  }
}

void host_register_view_popup_buttons() {
  constexpr unsigned VIEW_POPUP_MENUBAR = 1u << MB_VIEW_POPUP;
  for (const popup_button_s &button : BUTTONS) {
    MB_standard_buttons_t record{};
    record.button_id = button.id;
    record.type = button.type;
    record.name = button.name;
    record.source = "host_view_popup.cpp";
    record.owning_menubars = VIEW_POPUP_MENUBAR;
    record.callback = pressed;
    record.client_data = const_cast<popup_button_s *>(&button);
    MB_register_standard_button(&record);
  }
  MB_standard_buttons_t quick_pick{};
  quick_pick.button_id = UIPOPUP_SELECT_FROM_LIST_BUTTON;
  quick_pick.type = MB_TYPE_BUTTON;
  quick_pick.name = "KV_VIEW_POPUP_QUICK_PICK";
  quick_pick.source = "host_view_popup.cpp";
  quick_pick.required_states = QUICK_PICK_BLOCKED;
  quick_pick.owning_menubars = VIEW_POPUP_MENUBAR;
  quick_pick.callback = GIT_quick_pick_button_cb;
  MB_register_standard_button(&quick_pick);
}
