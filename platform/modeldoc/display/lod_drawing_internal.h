// The primitive store's drawing state, shared by the files that draw into it.
#pragma once
#include "modeldoc/display/lod_drawing.h"

namespace lod_drawing {

// A primitive of a kind with the current label and attributes, and adding
// it to the object open for drawing (nothing when none is open).
DSS_PRIM_record_s primitive(int kind);
void add(DSS_PRIM_record_s p);
// Opens an object's primitives in a view under a partition display, giving
// its record an address when it has none; false when the view does not
// show the object.
bool open_object(int view, LOD_DRAW_tag_t object, std::uint32_t partition);
// The object open for drawing: its address (DSS_NO_PRIMITIVES for none),
// view and tag; the mode label of the partition in force.
std::int32_t open_address();
int open_view();
LOD_DRAW_tag_t open_tag();
int current_mode_label();
void close();

} // namespace lod_drawing
