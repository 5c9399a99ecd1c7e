// The pick under the pointer while something is dragged over a graphics
// window.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel.h>

// Maps a pointer position of a graphics device to a point of the current
// view, finds the nearest object there with the context (SEL__nearest) and
// copies the first candidate to *object; when there is none, *object is an
// empty selected object that carries the point. Returns whether an object
// was found.
KVUI_EXPORT bool SEL__pick_for_drop(KVUI_selection_s *context, int device, int x, int y,
                                    SEL_selected_object_s *object);
// The same from a point already in the current view (a recorded drop point).
KVUI_EXPORT bool SEL__pick_for_drop_at(KVUI_selection_s *context, const double point[3],
                                       SEL_selected_object_s *object);
// The view point of a pointer position of a graphics device.
KVUI_EXPORT void SEL__map_drop_pointer(int device, int x, int y, double point[3]);
