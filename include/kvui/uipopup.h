// The pop-up menus the MB3 gesture asks for: the list or radial pop-up of a
// dynamic pop-up list, the view pop-up menubar when no object menu was
// built, playback of a recorded pop-up choice, and the menu info (the view
// and the point at which the view pop-up was asked for) that the view
// pop-up's commands read. The windowing layer asks the gateway before it
// brings up the view pop-up and the post clean-up after.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct DYN_POP_manager_list_s;
struct MB_menubar_data_s;

// The view pop-up buttons whose sensitivity the gateway sets from the
// layout (expand the work view, and two more layout commands), the centre
// of rotation buttons, "Select from List..." and the studio-only button of
// the main menubar.
inline constexpr int UIPOPUP_EXPAND_VIEW_BUTTON = 16398;
inline constexpr int UIPOPUP_LAYOUT_BUTTON_2 = 16396;
inline constexpr int UIPOPUP_LAYOUT_BUTTON_3 = 16391;
inline constexpr int UIPOPUP_SET_COR_BUTTON = 16432;
inline constexpr int UIPOPUP_CLEAR_COR_BUTTON = 16433;
inline constexpr int UIPOPUP_SELECT_FROM_LIST_BUTTON = 16434;
inline constexpr int UIPOPUP_STUDIO_BUTTON = 16422;
// The menubar id of the view pop-up.
inline constexpr int UIPOPUP_VIEW_MENUBAR_ID = 1;
inline constexpr const char *UIPOPUP_DEBUG_TOKEN = "KVUI_view_popup";

// What the MB3 gesture hands to the pop-up: the window and the position of
// the pop-up, and the view pop-up menubar.
struct UIPOPUP_client_data_s {
  void *window;
  int x;
  int y;
  MB_menubar_data_s *menubar;
};
// Called with (list, clean-up data) once a list pop-up is done.
using UIPOPUP_cleanup_cb_t = void (*)(DYN_POP_manager_list_s *list, void *data);

// ---- Showing -------------------------------------------------------------------------
// Shows the list (or, without one, the view pop-up); without client data a
// list's choice is played back from the macro. True when an item was chosen.
KVUI_EXPORT bool UIPOPUP_show_menu(void *cleanup_data, DYN_POP_manager_list_s *list,
                                   UIPOPUP_cleanup_cb_t cleanup, const UIPOPUP_client_data_s *client,
                                   int flag);
// At the MB3 release: the radial pop-up's answer, or the list (view) pop-up
// when the radial pop-up was never displayed.
KVUI_EXPORT bool UIPOPUP_do_popup(void *cleanup_data, DYN_POP_manager_list_s *list,
                                  UIPOPUP_cleanup_cb_t cleanup, const UIPOPUP_client_data_s *client,
                                  int flag, void *radial, int radial_item);
// The radial pop-up of the list (or of the view pop-up without one), or
// null where there is none.
KVUI_EXPORT void *UIPOPUP_build_radial_popup(DYN_POP_manager_list_s *list, const UIPOPUP_client_data_s *client);
// The radial wrappers of the MB3 gesture.
KVUI_EXPORT void UIPOPUP_display_radial_popup(void *radial);
KVUI_EXPORT bool UIPOPUP_is_radial_popup_displayed(void *radial);
KVUI_EXPORT int UIPOPUP_set_radial_popup_button(void *radial, const UIPOPUP_client_data_s *client);
// Without client data: a handle with cancel is dismissed at (-1, -1) and
// answers -1, otherwise 8.
KVUI_EXPORT int UIPOPUP_dismiss_radial_popup(void *radial, const UIPOPUP_client_data_s *client, bool cancel);

// ---- Menu info -------------------------------------------------------------------------
KVUI_EXPORT void UIPOPUP_set_menu_info(int view_sequence, const double view_point[3]);
KVUI_EXPORT void UIPOPUP_reset_view_sequence_number();
// The view and point of the pop-up; before any, the work view. True.
KVUI_EXPORT bool UIPOPUP_get_menu_info(int *view_sequence, double view_point[3]);

// ---- Called by the windowing layer -----------------------------------------------------
// With C linkage: the windowing layer finds them by name.
// Validates the position and makes its view the menu view; false while the
// display is closed.
KVUI_ENTRY bool UIPOPUP_view_menu_validate(void *window, int x, int y);
// Validates, then sets the view pop-up's layout and centre-of-rotation
// buttons for the position; false when validation fails.
KVUI_ENTRY bool UIPOPUP_should_set_gateway(void *window, int x, int y);
// Puts back the layout buttons' sensitivities the gateway saved (once).
KVUI_ENTRY void UIPOPUP_post_clean_up();
