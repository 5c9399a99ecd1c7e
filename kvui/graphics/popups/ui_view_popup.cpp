// The view pop-up's menu info (the view and the point at which it was asked
// for) and what the windowing layer asks around it: the validation of the
// position, the gateway that sets the layout and centre-of-rotation buttons
// for it, and the clean-up that puts the layout buttons back.
#include <array>

#include "basesvc/errors/debug.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/display/display_space.h"
#include "modeldoc/display/drawing_selection.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/window_sys.h"
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/mb.h>
#include <kvui/sel_hilite.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_view.h>
#include <kvui/uipopup.h>
#include <kvui/uipos.h>

namespace {

// The layout buttons, in the order the clean-up restores them.
constexpr std::array<int, 3> LAYOUT_BUTTONS = {UIPOPUP_EXPAND_VIEW_BUTTON, UIPOPUP_LAYOUT_BUTTON_3,
                                               UIPOPUP_LAYOUT_BUTTON_2};

// One layout button's sensitivity as it was before the gateway changed it; saved stays false when
// MB_ask_sensitivity does not return 0, and then neither the gateway nor the clean-up touches that
// button.
struct saved_s {
  bool saved = false;
  bool sensitive = false;
};

// vseq and point are the menu info that validation stores; saved_on and layout hold what
// set_layout_buttons read, for UIPOPUP_post_clean_up to put back; the session registration resets
// all of it.
struct state_s {
  // Zero or below means no view was under the click, and UIPOPUP_get_menu_info then answers the
  // work view's sequence.
  int vseq = 0;
  double point[3] = {0, 0, 0};
  MB_menubar_data_s *saved_on = nullptr; // the menubar whose buttons were saved
  std::array<saved_s, LAYOUT_BUTTONS.size()> layout{};
};
state_s s;
const kvui::session_registration reg{"view pop-up", [] { s = state_s{}; }};

// Prints only while checking is on and the pop-up debug flag is set.
void trace(const char *text) {
  if (kvui::checking() && RDEBUG_ask_flag(UIPOPUP_DEBUG_TOKEN, RDEBUG_FLAG_ON))
    kvui::note("%s", text);
}

// Keeps a state left for the time of a few queries.
class state_left_s {
public:
  // The state is left only when leave is set and the menubar is in it now, so the destructor
  // re-enters exactly the state it left and no other.
  state_left_s(MB_menubar_data_s *menubar, int state, bool leave)
      : menubar_(menubar), state_(state), left_(leave && smUIinState(menubar, state)) {
    if (left_)
      smUIexitState(menubar_, state_);
  }
  ~state_left_s() {
    if (left_)
      smUIenterState(menubar_, state_);
  }
  state_left_s(const state_left_s &) = delete;
  state_left_s &operator=(const state_left_s &) = delete;

private:
  MB_menubar_data_s *menubar_;
  int state_;
  bool left_;
};

void set_layout_buttons(MB_menubar_data_s *menubar, int device) {
  const int layout = DSS_DVC_ask_layout_for_device(device);
  const bool several_views = DSS_LYT_ask_number_of_views(layout) > 1;
  bool expanded = false;
  {
    // With more than one view, the single-view layout state is left while the expansion and the
    // buttons' sensitivities are read; it is entered again at the closing brace, before any
    // sensitivity is set.
    state_left_s single_view(menubar, KVSTATE_SINGLE_VIEW_LAYOUT, several_views);
    if (several_views)
      expanded = DISPLAY_ask_work_view_expanded_in_layout(layout);
    s.saved_on = menubar;
    for (std::size_t i = 0; i < LAYOUT_BUTTONS.size(); ++i) {
      bool sensitive = false;
      // A button whose sensitivity cannot be asked is marked not saved and is skipped below.
      s.layout[i].saved = MB_ask_sensitivity(menubar, LAYOUT_BUTTONS[i], &sensitive) == 0;
      s.layout[i].sensitive = sensitive;
    }
  }
  // Only buttons found sensitive are changed, and they stay sensitive only when the layout has
  // several views: a one-view layout turns every saved sensitive button off.
  for (std::size_t i = 0; i < LAYOUT_BUTTONS.size(); ++i)
    if (s.layout[i].saved && s.layout[i].sensitive)
      MB_set_sensitivity(menubar, LAYOUT_BUTTONS[i], several_views);
  // Element 0 is the expand-view button; its toggle shows whether the work view is expanded, which
  // stays false for a one-view layout.
  if (s.layout[0].saved && s.layout[0].sensitive)
    MB_set_toggle_state(menubar, UIPOPUP_EXPAND_VIEW_BUTTON, expanded);
}

// Set COR needs a view whose dynamics allow COR mode. Clear COR also needs a non-drawing view, a
// main menubar not in the no-part state, and a centre already set; the && chain asks for that
// centre only after the other checks pass.
void set_cor_buttons(MB_menubar_data_s *menubar, std::uint32_t view) {
  double centre[3];
  MB_set_sensitivity(menubar, UIPOPUP_SET_COR_BUTTON, view != 0 && GIT_MDYN_allow_cor_mode(view, true, nullptr));
  MB_set_sensitivity(menubar, UIPOPUP_CLEAR_COR_BUTTON,
                     view != 0 && VIEW_ask_type(view) != VIEW_TYPE_DRAWING &&
                         !smUIinState(MB_ask_main_menubar(), KVSTATE_NO_PART) &&
                         GIT_MDYN_ask_cor_of_view(view, centre));
}

// The drawing's selection mode, on for the time of one lookup.
class drawing_selection_s {
public:
  drawing_selection_s() { DWG_set_selection_mode(); }
  ~drawing_selection_s() { DWG_reset_selection_mode(); }
  drawing_selection_s(const drawing_selection_s &) = delete;
  drawing_selection_s &operator=(const drawing_selection_s &) = delete;
};

// The view under a screen position. Over a drawing, while every position
// belongs to the work view, the drawing's own selection mode looks it up.
int view_under(const double position[2]) {
  // Both branches ask the same lookup; over a drawing in work-view-only mode the guard sets the
  // drawing selection mode around it and resets it after the view is returned.
  if (DWG_ask_current_drawing() != 0 && (ACOM_ask_record()->options & ACOM_WORK_VIEW_ONLY) != 0) {
    drawing_selection_s in_drawing;
    return UIPOS_ask_view(position);
  }
  return UIPOS_ask_view(position);
}

} // namespace

// A null view_point stores the origin.
void UIPOPUP_set_menu_info(int view_sequence, const double view_point[3]) {
  s.vseq = view_sequence;
  for (int i = 0; i < 3; ++i)
    s.point[i] = view_point != nullptr ? view_point[i] : 0;
}

void UIPOPUP_reset_view_sequence_number() { UIPOPUP_set_menu_info(0, nullptr); }

// Always returns true; when no view was stored, the info is cleared (point to origin) and the work
// view's sequence is answered, again on every later call until a view is set.
bool UIPOPUP_get_menu_info(int *view_sequence, double view_point[3]) {
  int vseq = s.vseq;
  if (vseq <= 0) {
    UIPOPUP_reset_view_sequence_number();
    vseq = DSS_VIEW_ask_work_vseq();
  }
  if (view_sequence != nullptr)
    *view_sequence = vseq;
  if (view_point != nullptr)
    for (int i = 0; i < 3; ++i)
      view_point[i] = s.point[i];
  return true;
}

// Returns false only when no display is open. Timers and preselection feedback are cleared, the
// click's device point is mapped to VDC, and the view under it with the point in that view become
// the menu info; with no view the point stays at the origin.
bool UIPOPUP_view_menu_validate(void *window, int x, int y) {
  if (!DSS_is_display_open())
    return false;
  GIT_kill_timers();
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
  const double device[3] = {static_cast<double>(x), static_cast<double>(y), 0};
  double vdc[3] = {device[0], device[1], 0};
  DSS_DVC_map_device_point(WINDOW_SYS_ask_graphics_device(window), DSS_DVC_DEVICE_TO_VDC, device, vdc);
  const double position[2] = {vdc[0], vdc[1]};
  const int vseq = view_under(position);
  double point[3] = {0, 0, 0};
  if (vseq > 0)
    UIPOS_in_view(position, vseq, point);
  UIPOPUP_set_menu_info(vseq, point);
  return true;
}

// Validation stores the menu info first, so the sequence read back below is the view under the
// click or, failing that, the work view.
bool UIPOPUP_should_set_gateway(void *window, int x, int y) {
  if (!UIPOPUP_view_menu_validate(window, x, y))
    return false;
  MB_menubar_data_s *menubar = MB_ask_menubar_by_id(UIPOPUP_VIEW_MENUBAR_ID);
  if (menubar != nullptr) {
    smUImanage(menubar);
    if (!DSS_DVC_is_studio())
      MB_main_set_availability(UIPOPUP_STUDIO_BUTTON, false);
    set_layout_buttons(menubar, WINDOW_SYS_ask_graphics_device(window));
    UI_VIEW_setup_nav();
    int vseq = 0;
    UIPOPUP_get_menu_info(&vseq, nullptr);
    set_cor_buttons(menubar, DISPLAY_ask_tag_of_active_vseq(vseq));
  }
  // Reached even when the view menubar is not found; the pop-up is still allowed.
  trace("It is ok to bring up the popup");
  return true;
}

// Does nothing unless the gateway saved buttons; each saved button's sensitivity is restored on
// the menubar it was read from, then the record is cleared so a second call does nothing. The
// expand toggle's state is not put back.
void UIPOPUP_post_clean_up() {
  if (s.saved_on == nullptr)
    return;
  for (std::size_t i = 0; i < LAYOUT_BUTTONS.size(); ++i)
    if (s.layout[i].saved)
      MB_set_sensitivity(s.saved_on, LAYOUT_BUTTONS[i], s.layout[i].sensitive);
  s.saved_on = nullptr;
  s.layout = {};
}
