// The selection ball: the pick aperture around the pointer, its diameter
// kept in inches and in millimetres at once; and the selection
// diagnostics: the trace file and the printers of selection records.
#pragma once

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

inline constexpr int SEL_BALL_MM = 1;
inline constexpr int SEL_BALL_INCHES = 2;

// Type 2 takes the size as inches, any other type as millimetres; the type
// is kept as given.
KVUI_EXPORT void SEL_set_ball(int type, double size);
// The same, answering the type.
KVUI_EXPORT int SEL_set_ball_and_type(int type, double size);
// The type, and the size in inches (in millimetres for type 1), rescaled
// while a view macro with display parameters plays back.
KVUI_EXPORT void SEL_ask_ball(int *type, double *size);
// The same without the playback rescaling.
KVUI_EXPORT void SEL_ask_ball_unscaled(int *type, double *size);
// Unscaled; with `inches` the inch size whatever the type.
KVUI_EXPORT void SEL_ask_ball_unscaled_in(int *type, double *size, bool inches);
// The view in which the ball is measured (only views above 0 are taken).
KVUI_EXPORT void SEL_set_ball_view(int view);
// The inch size (rescaled in playback); with a ball view, that size as a
// length in the view.
KVUI_EXPORT double SEL_ask_ball_in_work_part();
