// Host line for metafiles:
//   metafile <file>   reads a metafile (a relative name is looked up beside
//                     the script) and prints the record read: its
//                     descriptor, fonts, and each picture's extent and
//                     elements
#include <cstdio>
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/kvcgm.h>

namespace fs = std::filesystem;

namespace {

// Directory that relative metafile names are joined to. It stays "." until registration sets it
// from the script's path.
std::filesystem::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

// Quotes a string from the metafile record, or gives the word none for a null pointer, so absent
// names and descriptions still print.
std::string text(const char *s) { return s != nullptr ? "\"" + std::string(s) + "\"" : "none"; }

// Prints one coordinate slot by the metafile's VDC type: with type 0 the slot's integer member is
// printed, and with any other type its real member is printed through %g (for example 2.5 as
// "2.5", 1e+06 for a million).
std::string value(const KVCGM_metafile_s &m, const KVCGM_slot_t &v) {
  if (m.vdc_type == 0)
    return std::to_string(v.integer);
  char out[32];
  std::snprintf(out, sizeof out, "%g", v.real);
  return out;
}

// Joins count slots with single spaces, each printed by value, so the 4-slot extent {0, 0, 100,
// 50} reads "0 0 100 50".
std::string values(const KVCGM_metafile_s &m, const KVCGM_slot_t *v, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += (i > 0 ? " " : "") + value(m, v[i]);
  return out;
}

// Turns one picture element into a line by its type. Shape elements whose data is a bare slot
// array print a fixed count of slots per shape. Element types not listed print only their type
// number.
std::string element_line(const KVCGM_metafile_s &m, const KVCGM_element_s &e) {
  const auto slots = [&](const char *name, int count) {
    return std::string(name) + " " + values(m, static_cast<const KVCGM_slot_t *>(e.data), count);
  };
  switch (e.type) {
  case KVCGM_POLYLINE:
  // For polylines and polygons the data is a counted list of point pointers, and each point prints
  // as "(x, y)".
  case KVCGM_POLYGON: {
    const auto *list = static_cast<const KVCGM_point_list_s *>(e.data);
    std::string out = e.type == KVCGM_POLYLINE ? "polyline" : "polygon";
    out += " of " + std::to_string(list->count) + " points:";
    for (std::int32_t i = 0; i < list->count; ++i)
      out += " (" + value(m, list->points[i]->x) + ", " + value(m, list->points[i]->y) + ")";
    return out;
  }
  case KVCGM_RECTANGLE: return slots("rectangle", 4);
  case KVCGM_CIRCLE: return slots("circle", 3);
  case KVCGM_ELLIPSE: return slots("ellipse", 6);
  case KVCGM_CIRCULAR_ARC_CENTRE: return slots("circular arc", 7);
  case KVCGM_ELLIPTICAL_ARC: return slots("elliptical arc", 10);
  // Closed arcs keep their slots in a values array followed by a close type, so they cannot go
  // through slots().
  case KVCGM_CIRCULAR_ARC_CENTRE_CLOSE: {
    const auto *arc = static_cast<const KVCGM_circular_arc_close_s *>(e.data);
    return "closed circular arc " + values(m, arc->values, 7) + " close " + std::to_string(arc->close_type);
  }
  case KVCGM_ELLIPTICAL_ARC_CLOSE: {
    const auto *arc = static_cast<const KVCGM_elliptical_arc_close_s *>(e.data);
    return "closed elliptical arc " + values(m, arc->values, 10) + " close " + std::to_string(arc->close_type);
  }
  // Line type and width are read as one 16-bit integer from the element's data.
  case KVCGM_LINE_TYPE: return "line type " + std::to_string(*static_cast<const std::int16_t *>(e.data));
  case KVCGM_LINE_WIDTH: return "line width " + std::to_string(*static_cast<const std::int16_t *>(e.data));
  case KVCGM_LINE_COLOUR: {
    // The colour's data is read as three bytes taken as red, green and blue, printed as numbers
    // from 0 to 255.
    const auto *rgb = static_cast<const unsigned char *>(e.data);
    return "line colour " + std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
  }
  default: return "element " + std::to_string(e.type);
  }
}

// Reads the file, prints the descriptor, the font names and every picture with its elements, then
// hands the record back through KVCGM_free_metafile. A failed read prints a line and frees
// nothing.
void show(const std::string &file) {
  fs::path path(file);
  if (path.is_relative())
    path = g_script_dir / path;
  KVCGM_metafile_s *m = KVCGM_get_metafile_from_file(path.c_str());
  const std::string leaf = path.filename().string();
  if (m == nullptr) {
    say("metafile " + leaf + ": no metafile read");
    return;
  }
  say("metafile " + leaf + ": name " + text(m->name) + ", version " + std::to_string(m->version) + ", description " +
      text(m->description));
  say("  VDC type " + std::to_string(m->vdc_type) + ", integer precision " + std::to_string(m->integer_precision) +
      ", index precision " + std::to_string(m->index_precision) + ", colour precision " +
      std::to_string(m->colour_precision) + ", colour index precision " + std::to_string(m->colour_index_precision) +
      ", maximum colour index " + std::to_string(m->maximum_colour_index));
  std::string fonts = "  " + std::to_string(m->font_count) + " fonts:";
  for (std::int32_t i = 0; i < m->font_count; ++i)
    fonts += " " + text(m->font_names[i]);
  say(fonts);
  for (std::int32_t i = 0; i < m->picture_count; ++i) {
    const KVCGM_picture_s &p = *m->pictures[i];
    say("  picture " + text(p.name) + ", extent " + values(*m, p.vdc_extent, 4) + ", " +
        std::to_string(p.elements->count) + " elements");
    for (std::int32_t k = 0; k < p.elements->count; ++k)
      say("    " + element_line(*m, *p.elements->elements[k]));
  }
  // Freed only after the last element line, since every line above reads from the record.
  KVCGM_free_metafile(m);
}

// Only checks that a name was given. The path is resolved and the file is read when the action
// runs, so a missing file is reported then and not as a script error.
bool metafile_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "metafile needs a file name";
    return false;
  }
  *action = HL_action_s{"metafile " + arguments, [arguments] { show(arguments); }};
  return true;
}

} // namespace

void host_register_metafile_commands(const char *script) {
  // A null script is treated as an empty path. A script name with no directory part gives an empty
  // parent, which falls back to "."; for "tests/a.hl" the files are looked for in "tests".
  g_script_dir = fs::path(script != nullptr ? script : "").parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("metafile", metafile_command);
}
