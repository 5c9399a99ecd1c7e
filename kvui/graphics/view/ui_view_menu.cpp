// Small services around the graphics window: the view pop-up's navigation
// buttons that mirror the current dialog's, the main menubar's
// view-information button, and the graphics window's geometry through the
// window layout.
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/git_context.h>
#include <kvui/layui.h>
#include <kvui/mb.h>
#include <kvui/ui_view.h>

#include "kvui/base/session_state.h"

namespace {

constexpr int INFO_BUTTON = 6200;
// The view pop-up's mirrors of the dialog's navigation buttons 0 to 3.
constexpr int FIRST_NAV_MIRROR = 16385;
constexpr int NAV_BUTTONS = 4;
constexpr int BACK_MIRROR = 16387;
constexpr int NAV_STYLE_CANCEL = 4;
constexpr int GRAPHICS_WINDOW_KIND = 2;

struct state_s {
  bool info_available = false;
};
state_s s;

const kvui::session_registration reg{"view menu", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

void UI_VIEW_set_info_availability(bool available) {
  s.info_available = available;
  MB_set_availability(MB_ask_main_menubar(), INFO_BUTTON, available);
}

bool UI_VIEW_ask_info_availability() { return s.info_available; }

void UI_VIEW_setup_nav() {
  if (GIT_is_qp_active() || DLG_ask_persistent_modal_dialog() != DLG_NULL_DIALOG)
    return;
  MB_menubar_data_s *popup = MB_ask_menubar_by_id(MB_VIEW_POPUP);
  for (int i = 0; i < NAV_BUTTONS; ++i)
    MB_set_sensitivity(popup, FIRST_NAV_MIRROR + i, DLG_is_current_dialog_nav_sens(i));
  const int dialog = DLG_ask_current();
  const bool cancel = dialog != DLG_NULL_DIALOG && DLG_ask_header_nav_btn_style(dialog) == NAV_STYLE_CANCEL;
  MB_set_label(popup, BACK_MIRROR, cancel ? "&Cancel" : "&Back", true);
}

void KVUI_get_graphics_geometry(WSU_geom_t *geometry) {
  if (geometry == nullptr)
    return;
  LAYUI_window_geometry_t layout{};
  LAYUI_ask_current_window_layout(GRAPHICS_WINDOW_KIND, &layout);
  geometry->x = layout.x1;
  geometry->y = layout.y1;
  geometry->width = static_cast<std::uint16_t>(layout.width1);
  geometry->height = static_cast<std::uint16_t>(layout.height1);
  geometry->value = layout.leading;
}

void KVUI_load_graphics_geometry(const WSU_geom_t *geometry) {
  // A window of no size is no layout: the one in force stays.
  if (geometry == nullptr || geometry->width == 0 || geometry->height == 0)
    return;
  // The layout's other fields stay as they are now.
  LAYUI_window_geometry_t layout{};
  LAYUI_ask_current_window_layout(GRAPHICS_WINDOW_KIND, &layout);
  layout.x1 = geometry->x;
  layout.y1 = geometry->y;
  layout.width1 = static_cast<std::int16_t>(geometry->width);
  layout.height1 = static_cast<std::int16_t>(geometry->height);
  layout.leading = geometry->value;
  LAYUI_set_current_window_layout(GRAPHICS_WINDOW_KIND, &layout);
}
