// Patterns: instances of a pattern part placed in the model. A pattern part
// holds the points it is drawn with; an instance places them (origin,
// orientation, scale) and may carry a displayed name at a location of its
// own and a text point. Read from the model file:
//   patternpart <name> [<x,y,z>;<x,y,z>;...]
//   pattern <tag> part=<name> [origin=x,y,z] [frame=<9 numbers>] [scale=s]
//           [nameloc=x,y,z] [nameview=<view>] [text=x,y,z] [textshown]
//   names off|views|work     where objects' names are displayed
#pragma once
#include <cstdint>

#include "modeldoc/model/model.h"

// The pattern part of an instance, null when the tag is no pattern.
const char *ES_read_pattern_part_name(MODEL_tag_t pattern);
// The number of points of a pattern part (0 for an unknown name), and its
// point i (1 to the number); false outside.
int pat120(const char *part_name);
bool pat121(const char *part_name, int i, double point[3]);
// The instance's origin (es1018) and orientation rows and scale (es1016);
// pat013 makes them one placement matrix (row-major 4 x 4, column points)
// and h956 places a point of the part with it.
bool es1018(MODEL_tag_t pattern, double origin[3]);
bool es1016(MODEL_tag_t pattern, double rows[9], double *scale);
void pat013(const double origin[3], const double rows[9], double scale, double placement[16]);
void h956(const double placement[16], const double point[3], double out[3]);
// The instance's flags: bit value 2 shows its text point.
inline constexpr int PATTERN_TEXT_SHOWN = 2;
bool es1012(MODEL_tag_t pattern, int *flags);
// The text point of an object in a view (kind 1), false when it has none.
bool ATP_ask_atp(MODEL_tag_t object, std::uint32_t view, int kind, double point[3]);
// Where an object's displayed name stands and whether that location is used,
// and the view sequence that shows the name (false: none).
bool ES_read_att_display_location(MODEL_tag_t object, double location[3], bool *used);
bool ES_read_att_display_view(MODEL_tag_t object, int *vseq);
// Whether objects' names are displayed, and whether in the work view.
bool DSS_NAME_is_display_enabled();
bool DSS_NAME_is_display_in_work_view();
