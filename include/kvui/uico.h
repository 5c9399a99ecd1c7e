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
