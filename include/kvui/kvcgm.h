// Metafiles in the binary encoding read into memory: the descriptor's
// values, the font names, and per picture its name, its VDC extent and its
// drawing elements (polylines, polygons, rectangles, circles, arcs,
// ellipses, and line type, width and colour). Every other element is
// skipped. All memory of a result is the system allocator's persistent
// memory, released with KVCGM_free_metafile.
#pragma once
#include <cstddef>
#include <cstdint>

#include <kvui/kvui_export.h>

// A coordinate or length: a double in a metafile of real VDC, a signed
// 32-bit integer (in the first four bytes) in one of integer VDC.
union KVCGM_slot_t {
  double real;
  std::int32_t integer;
};
static_assert(sizeof(KVCGM_slot_t) == 8);

struct KVCGM_point_s {
  KVCGM_slot_t x;
  KVCGM_slot_t y;
};
struct KVCGM_point_list_s {
  KVCGM_point_s **points;
  std::int32_t count;
};

// Element types and their data.
inline constexpr std::int32_t KVCGM_POLYGON = 11;            // KVCGM_point_list_s
inline constexpr std::int32_t KVCGM_ELLIPSE = 12;            // 6 slots
inline constexpr std::int32_t KVCGM_ELLIPTICAL_ARC_CLOSE = 13; // KVCGM_elliptical_arc_close_s
inline constexpr std::int32_t KVCGM_RECTANGLE = 14;          // 4 slots
inline constexpr std::int32_t KVCGM_CIRCLE = 15;             // 3 slots
inline constexpr std::int32_t KVCGM_CIRCULAR_ARC_CENTRE_CLOSE = 16; // KVCGM_circular_arc_close_s
inline constexpr std::int32_t KVCGM_LINE_WIDTH = 17;         // std::int16_t
inline constexpr std::int32_t KVCGM_LINE_TYPE = 18;          // std::int16_t
inline constexpr std::int32_t KVCGM_LINE_COLOUR = 19;        // 3 bytes: red, green, blue
inline constexpr std::int32_t KVCGM_POLYLINE = 20;           // KVCGM_point_list_s
inline constexpr std::int32_t KVCGM_ELLIPTICAL_ARC = 21;     // 10 slots
inline constexpr std::int32_t KVCGM_CIRCULAR_ARC_CENTRE = 22; // 7 slots

struct KVCGM_circular_arc_close_s {
  KVCGM_slot_t values[7]; // centre x, y; start vector x, y; end vector x, y; radius
  std::int16_t close_type;
};
struct KVCGM_elliptical_arc_close_s {
  KVCGM_slot_t values[10]; // centre, two conjugate diameter ends, start and end vectors
  std::int16_t close_type;
};

struct KVCGM_element_s {
  std::int32_t type;
  void *data;
};
struct KVCGM_element_list_s {
  KVCGM_element_s **elements;
  std::int32_t count;
};

struct KVCGM_picture_s {
  char *name;
  KVCGM_slot_t vdc_extent[4]; // first corner x, y; second corner x, y
  KVCGM_element_list_s *elements;
};

struct KVCGM_metafile_s {
  char *name;
  std::int16_t version; // -1 when absent
  char *description;
  std::int16_t vdc_type; // 0 integer; anything else (the default -1) real
  std::int16_t integer_precision;
  std::int16_t index_precision;
  std::int16_t colour_precision;
  std::int16_t colour_index_precision;
  std::int16_t maximum_colour_index;
  char **font_names;
  std::int32_t font_count;
  KVCGM_picture_s **pictures;
  std::int32_t picture_count;
};

// The largest metafile read from a file, in bytes.
inline constexpr std::size_t KVCGM_FILE_SIZE_MAX = std::size_t{256} << 20;

// Reads a metafile file whole (a regular file of at most
// KVCGM_FILE_SIZE_MAX bytes); null when it cannot be read or is no
// metafile.
KVUI_EXPORT KVCGM_metafile_s *KVCGM_get_metafile_from_file(const char *path);
// Parses a block that starts with BEGIN METAFILE; null otherwise. A
// truncated block yields what was complete. The block stays the caller's.
KVUI_EXPORT KVCGM_metafile_s *KVCGM_get_metafile_from_stream(const unsigned char *bytes, std::size_t size);
// Frees a metafile and everything it owns; null is ignored.
KVUI_EXPORT void KVCGM_free_metafile(KVCGM_metafile_s *metafile);
