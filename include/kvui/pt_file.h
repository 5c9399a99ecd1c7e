// Point files: text files of points that commands building curves through
// points read. The user chooses the file and its coordinate system ("WCS"
// or "Absolute") in a file box; the readers append what they read to the
// caller's working array, tell the user of bad or suspicious data in boxes
// and remember the file's name, which can be put on an object as its
// "POINT_FILE" attribute.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Answers of the readers.
inline constexpr int PT_FILE_READ = -2;          // the file was read
inline constexpr int PT_FILE_NOT_READ = -4;      // cancelled, or the file was bad

// Kinds of a point of PT_FILE_get_pt_slp_rad.
enum PT_FILE_point_kind_t : int {
  PT_FILE_POINT = 0,
  PT_FILE_POINT_SLOPE = 1,
  PT_FILE_POINT_RADIUS = 2,
  PT_FILE_POINT_SLOPE_RADIUS = 3,
};

// A list of points ("X Y Z" lines). With `append` each point is appended
// as three doubles; otherwise point i (from 1) is stored as point i of the
// array. Unless `keep_duplicates`, a point equal to the previous one is dropped.
KVUI_EXPORT int PT_FILE_get_pts(bool keep_duplicates, int array, bool append, int *count);
// Rows of points ("X Y Z" lines; a line starting with "ROW" starts the next
// row). Per row the array gets its number of points (an integer) and each
// point as X, Y, Z, 1.0. `closed[0]` set drops the last point of a row of
// three or more that ends where it starts. `fewest` and `most` are the
// smallest and largest rows (0 when no row was read).
KVUI_EXPORT int PT_FILE_get_pt_row(const int *closed, int array, int *rows, int *fewest, int *most);
// Points with an optional slope and radius (3, 4, 6 or 7 values a line).
// Per point the array gets its kind (an integer, PT_FILE_point_kind_t),
// the point, the slope vector when present and the radius when present.
// `with_extra` counts the points that have a slope or a radius.
KVUI_EXPORT int PT_FILE_get_pt_slp_rad(int array, int *points, int *with_extra);

// The name of the last chosen point file on an object as its "POINT_FILE"
// attribute (a face of a solid body: on the object that holds its
// attributes). Nothing for a null object or when no file was chosen.
KVUI_EXPORT void PT_FILE_add_fname_obj_attr(std::uint32_t object);
// The object's "POINT_FILE" attribute as a new text the caller frees with
// free(); null when it has none.
KVUI_EXPORT char *PT_FILE_ask_fname_obj_attr(std::uint32_t object);

// Whether a text holds white space only (a null text does).
KVUI_EXPORT bool PT_FILE_is_blank(const char *text);
