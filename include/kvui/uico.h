// The colour picker: a quick face with the 30 favourite colours and a full
// face with the 216-colour cube beside the favourites; the owner starts it
// with start colours and a callback, it runs its own nested loop and
// reports the colours the user chose. Beside it: the faces of colour items
// and the windowing layer's own colour chooser.
#pragma once
#include <kvui/kvui_export.h>

struct AW2D__context_s;

// Reasons of the picker's callback.
inline constexpr int UICO_CHOSEN_REASON = 254;
inline constexpr int UICO_CANCEL_REASON = -3;
inline constexpr const char *UICO_ALLOW_N_COLORS_VARIABLE = "ALLOW_N_COLORS";

// Called as (colours, count, reason, false, data, true); the colour array
// is a persistent block handed over to the callback (SM_free); null with a
// count of 0 on cancel.
using UICO_color_cb_t = void (*)(int *colours, int count, int reason, bool flag, void *data, bool last);

// Runs the picker until it closes; returns 0. A maximum of 0 counts as 1;
// 1 means single selection.
KVUI_EXPORT int UICO_create_color_cube_dialog(int maximum, const int *start_colours, int start_count,
                                              bool background_selectable, bool full, UICO_color_cb_t callback,
                                              void *data);
KVUI_EXPORT bool UICO_is_color_picker_up();

// Paints the face of a colour item (width and height in device units):
// one colour, none (-1), several as stripes, or a packed RGB value.
KVUI_EXPORT void UICO_draw_mt_color_item(AW2D__context_s *context, int width, int height, int count,
                                         const int *colours, bool is_rgb);

// The windowing layer's colour chooser ("Color" slot 0); -2 on OK.
using UICO_select_color_cb_t = void (*)(int response, const double rgb[3], void *data);
KVUI_EXPORT int UICO_select_color_dialog(const char *title, const char *text, double *rgb_in, double *rgb_out,
                                         UICO_select_color_cb_t callback, void *data);

// ---- Entry point the windowing layer calls ----
// A click at device point (x, y) of one of the picker's drawing areas
// (0 cube, 1 favourites strip, 2 quick palette); modifiers 1 Shift, 2 Ctrl.
KVUI_ENTRY void UICO__area_click_cb(int area, int x, int y, unsigned modifiers);

// =============================================================================
// The colour palette page of the visual-preferences dialog
// =============================================================================
// The dialog is defined by the display library; it calls these callbacks
// with the dialog's handle and the page's record. The page edits a working
// copy of the part's palette (or of an alternate palette handed in through
// the record) and writes it back on apply.
struct COLOR_clr_data_t;
struct DLG_cb_data_s;

// A palette other than the part's that the page edits (a customer default
// palette); while it is set, apply writes to it and marks it changed.
struct UICO_alternate_palette_s {
  COLOR_clr_data_t *customer_default_palette;
  const char *name;
  bool changed;
};
struct VISPREF__data_ui_t;

// Items of the page, by toolkit item number.
inline constexpr int UICO_PAGE_CUBE_AREA = 101;
inline constexpr int UICO_PAGE_QUICK_AREA = 102;
inline constexpr int UICO_PAGE_CDF_LABEL = 103;
#if KVUI_EARLIER_API()
inline constexpr int UICO_PAGE_BUTTONS = 95; // ten buttons 0 to 9
#elif KVUI_CURRENT_API()
inline constexpr int UICO_PAGE_BUTTONS = 104; // nine buttons, UICO_PAGE_NEW_CDF ..
#endif
inline constexpr int UICO_PAGE_QUICK_EDIT = 105;
inline constexpr int UICO_PAGE_OVERRIDE = 107;
inline constexpr int UICO_PAGE_OVERRIDE_LABEL = 108;
inline constexpr int UICO_PAGE_RGB_LABEL = 113;
inline constexpr int UICO_PAGE_NUMBER = 114;
inline constexpr int UICO_PAGE_NAME = 115;
// The buttons of UICO_PAGE_BUTTONS.
#if KVUI_EARLIER_API()
// Buttons 4 to 6 replace the palette without a warning; undo makes the
// restored palette the session's. Button 3 has no operation.
enum UICO_page_button_t : int {
  UICO_PAGE_NEW_CDF = 0,
  UICO_PAGE_SAVE_CDF = 1,
  UICO_PAGE_SAVE_CDF_AS = 2,
  UICO_PAGE_OPEN_CDF = 4,
  UICO_PAGE_SYSTEM_PALETTE = 5,
  UICO_PAGE_CUSTOMER_PALETTE = 6,
  UICO_PAGE_UNDO = 7,
  UICO_PAGE_MAKE_SESSION = 8,
  UICO_PAGE_LIST = 9,
};
#elif KVUI_CURRENT_API()
enum UICO_page_button_t : int {
  UICO_PAGE_NEW_CDF = 0,
  UICO_PAGE_OPEN_CDF = 1,
  UICO_PAGE_SAVE_CDF = 2,
  UICO_PAGE_SAVE_CDF_AS = 3,
  UICO_PAGE_SYSTEM_PALETTE = 4,
  UICO_PAGE_CUSTOMER_PALETTE = 5,
  UICO_PAGE_UNDO = 6,
  UICO_PAGE_MAKE_SESSION = 7,
  UICO_PAGE_LIST = 8,
};
#endif
// The entries of the page's edit group.
enum UICO_page_edit_t : int { UICO_PAGE_EDIT_SELECTED = 0, UICO_PAGE_EDIT_BACKGROUND = 1 };
// Items of the page's "Edit Background" dialog: for shaded and for
// wireframe views the type ("Plain" / "Graduated") and the graduated top
// and bottom colours, the plain colour, and the display's default
// graduated colours. Each colour item is a button that opens the colour
// chooser and a face showing the colour.
enum UICO_background_item_t : int {
  UICO_BG_SHADED_LABEL,
  UICO_BG_SHADED_TYPE,
  UICO_BG_SHADED_TOP,
  UICO_BG_SHADED_TOP_FACE,
  UICO_BG_SHADED_BOTTOM,
  UICO_BG_SHADED_BOTTOM_FACE,
  UICO_BG_WIRE_LABEL,
  UICO_BG_WIRE_TYPE,
  UICO_BG_WIRE_TOP,
  UICO_BG_WIRE_TOP_FACE,
  UICO_BG_WIRE_BOTTOM,
  UICO_BG_WIRE_BOTTOM_FACE,
  UICO_BG_PLAIN,
  UICO_BG_PLAIN_FACE,
  UICO_BG_DEFAULTS,
  UICO_BG_ITEM_COUNT
};
// The visualisation option that keeps "OK Always" of the palette warning.
inline constexpr int UICO_PALETTE_WARNING_OPTION = 22;

KVUI_EXPORT void UICO_post_constructor_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
KVUI_EXPORT void UICO_destructor_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
KVUI_EXPORT void UICO_create_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
KVUI_EXPORT void UICO_apply_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
KVUI_EXPORT void UICO_exit_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
KVUI_EXPORT void UICO_palette_expose_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
// A click at device point (x, y) of the cube's drawing area.
KVUI_EXPORT void UICO_palette_act_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page, int x, int y);
KVUI_EXPORT void UICO_quick_palette_expose(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
// A click at device point (x, y) of the quick palette's drawing area.
KVUI_EXPORT void UICO_quick_palette_act_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page, int x, int y);
// The override toggle changed (its value is read from the dialog).
KVUI_EXPORT void UICO_vispref_color_override_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
// The number and name fields were activated (their values are read from the dialog).
KVUI_EXPORT void UICO_color_id_activate_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
KVUI_EXPORT void UICO_color_label_activate_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
KVUI_EXPORT void UICO_blo_4grp_act_cb(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page, int button);
// Answers whether the display library ends the page's loop to run
// UICO_show_edit_color: for the background, or with a colour selected.
KVUI_EXPORT bool UICO_edit_color_blo_activate(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page, int button);
// Edits the selected colour or the background: the "Edit Background"
// dialog when a part is displayed in a model view and the page edits the
// part's palette, else the palette's background colour. -2 when something
// was changed and kept, else -3.
KVUI_EXPORT int UICO_show_edit_color(DLG_cb_data_s *dialog, VISPREF__data_ui_t *page);
