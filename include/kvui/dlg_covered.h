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
