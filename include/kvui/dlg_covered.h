// The parts of a graphics window that dialogs, graphics-window input fields
// and the listing window cover.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct UICOM_geometry_t {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};

// The covered rectangles of the graphics window of `device`, in its own
// coordinates: *areas is a persistent array of *count entries that the
// caller frees with SM_free (null and 0 when nothing is covered); *window
// gets the graphics window's rectangle.
KVUI_EXPORT void DLG_ask_covered_gfx_areas(int device, UICOM_geometry_t **areas, int *count,
                                           UICOM_geometry_t *window);
// The toolkit's name for the same operation.
KVUI_EXPORT void MT_ask_covered_gfx_areas(int device, UICOM_geometry_t **areas, int *count,
                                          UICOM_geometry_t *window);

// ---- What the covered areas ask of their neighbours ----
// Graphics-window input fields: walks the list, giving each field's dialog;
// a true answer stops the walk. The geometry of a managed, visible field in
// screen coordinates (false when it is not shown).
using DLG_gwif_walk_fn_t = bool (*)(int dialog, void *data);
KVUI_EXPORT void DLG_walk_gwif_list(DLG_gwif_walk_fn_t fn, void *data);
KVUI_EXPORT bool DLG_gwif_ask_geometry(int dialog, UICOM_geometry_t *geometry);
// Conversions between graphics-window and screen coordinates of the
// graphics window of `device`, two points (x, y) at a time, in place.
KVUI_EXPORT void LAYUI_gfx_to_screen_coords(int device, int point1[2], int point2[2]);
KVUI_EXPORT void LAYUI_screen_to_gfx_coords(int device, int point1[2], int point2[2]);
