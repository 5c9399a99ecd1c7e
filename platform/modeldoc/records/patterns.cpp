// Pattern parts and their placed instances, the names displayed with
// objects and the text points of patterns: read from the model file's
// "patternpart", "pattern" and "names" statements and answered from them.
#include <charconv>
#include <cmath>

#include "patterns_internal.h"
#include "reader_words.h"

namespace modeldoc {
namespace {

// As far from the origin as any coordinate of the model may lie.
constexpr double SCALE_LIMIT = 1e6;
// Caps on one part's points and on a part name's length in bytes; FRAME_TOLERANCE bounds each of
// the nine dot products checked for a frame, and VIEW_MAX is the largest name view.
constexpr std::size_t POINTS_MAX = 100000;
constexpr std::size_t NAME_MAX = 128;
constexpr double FRAME_TOLERANCE = 1e-9;
constexpr int VIEW_MAX = 1000000;

// Each number must be finite and within the model's coordinate limit; scale has its own tighter
// bound below.
bool number(std::string_view text, double *out) { return model_words::coordinate(text, out); }

// Exactly n comma-separated finite numbers.
bool numbers(std::string_view text, double *out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const auto comma = text.find(',');
    // Every field but the last must end at a comma and the last must end the text: with n = 3,
    // "1,2" fails at the second field and "1,2,3,4" at the third.
    if ((comma == std::string_view::npos) != (i + 1 == n) || !number(text.substr(0, comma), &out[i]))
      return false;
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
  }
  return true;
}

bool orthonormal(const double m[9]) { return model_words::orthonormal(m, FRAME_TOLERANCE); }

std::string read_part(pattern_table_s &table, const std::vector<std::string_view> &w) {
  // Two words read a part with no points; the name is 1 to NAME_MAX bytes.
  if (w.size() < 2 || w.size() > 3 || w[1].empty() || w[1].size() > NAME_MAX)
    return "a pattern part needs a name and its points x,y,z;x,y,z;... (none for a part without)";
  // The transparent comparison of parts lets a string_view be looked up without building a string.
  if (table.parts.count(w[1]) != 0)
    return "pattern part " + std::string(w[1]) + " is given twice";
  std::vector<std::array<double, 3>> points;
  std::string_view text = w.size() == 3 ? w[2] : std::string_view{};
  // Points are split on ';'. A trailing ';' leaves the text empty and is accepted, while an empty
  // point between two ';' fails in numbers.
  while (!text.empty()) {
    const auto semi = text.find(';');
    std::array<double, 3> p{};
    // The cap is checked before each push, so at most POINTS_MAX points are kept.
    if (points.size() >= POINTS_MAX || !numbers(text.substr(0, semi), p.data(), 3))
      return "bad point in pattern part " + std::string(w[1]) + ": each is x,y,z, at most " +
             std::to_string(POINTS_MAX);
    points.push_back(p);
    text.remove_prefix(semi == std::string_view::npos ? text.size() : semi + 1);
  }
  table.parts.emplace(std::string(w[1]), std::move(points));
  return {};
}

// Fills one instance from one word; a later word with the same key overwrites an earlier one. The
// key ends at the first '=', so a value may contain '='.
std::string read_word(pattern_instance_s &p, std::string_view word, const pattern_table_s &table) {
  const auto eq = word.find('=');
  if (word == "textshown") {
    p.flags |= PATTERN_TEXT_SHOWN;
    return {};
  }
  if (eq == std::string_view::npos)
    return "unknown word \"" + std::string(word) + "\"";
  const std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
  const std::string bad = "bad value in \"" + std::string(word) + "\"";
  if (key == "part") {
    // The part must come from an earlier patternpart statement, so file order matters.
    if (table.parts.count(value) == 0)
      return "pattern part \"" + std::string(value) + "\" is not given before the pattern";
    p.part = value;
    return {};
  }
  if (key == "origin")
    return numbers(value, p.origin, 3) ? std::string{} : bad;
  // The nine numbers are the rows in order; the identity passes, while a row such as 1,1,0 has
  // squared length 2 and fails.
  if (key == "frame")
    return numbers(value, p.rows, 9) && orthonormal(p.rows) ? std::string{}
                                                            : bad + ": a frame is three orthonormal rows";
  if (key == "scale")
    return number(value, &p.scale) && p.scale > 0 && p.scale <= SCALE_LIMIT ? std::string{} : bad;
  if (key == "nameloc")
    return (p.has_name_location = numbers(value, p.name_location, 3)) ? std::string{} : bad;
  if (key == "text")
    return (p.has_text = numbers(value, p.text, 3)) ? std::string{} : bad;
  if (key == "nameview") {
    // The view must be written in full and lie in 1..VIEW_MAX, so 0, which marks no view, cannot
    // be given.
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), p.name_view);
    return ec == std::errc{} && ptr == value.data() + value.size() && p.name_view > 0 && p.name_view <= VIEW_MAX
               ? std::string{}
               : bad + ": a view above 0";
  }
  return "unknown key \"" + std::string(key) + "\"";
}

// Nothing is stored unless every word reads and a part is named.
std::string read_instance(pattern_table_s &table, const std::vector<std::string_view> &w) {
  MODEL_tag_t tag = 0;
  if (w.size() < 2)
    return "a pattern needs a tag above 0";
  auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), tag);
  if (ec != std::errc{} || ptr != w[1].data() + w[1].size() || tag == 0)
    return "a pattern needs a tag above 0";
  if (table.instances.count(tag) != 0)
    return "pattern " + std::to_string(tag) + " is given twice";
  pattern_instance_s p;
  for (std::size_t i = 2; i < w.size(); ++i)
    if (std::string why = read_word(p, w[i], table); !why.empty())
      return why;
  if (p.part.empty())
    return "a pattern names its pattern part (part=<name>)";
  table.instances.emplace(tag, p);
  return {};
}

std::string read_names(pattern_table_s &table, const std::vector<std::string_view> &w) {
  // A later names statement replaces an earlier one without error.
  if (w.size() == 2 && w[1] == "off")
    table.names = names_shown_e::off;
  else if (w.size() == 2 && w[1] == "views")
    table.names = names_shown_e::views;
  else if (w.size() == 2 && w[1] == "work")
    table.names = names_shown_e::work;
  else
    return "\"names\" is off, views or work";
  return {};
}

// The pointer is into a std::map node of the model in place, which stays put while the entry
// remains in the map.
const pattern_instance_s *instance(MODEL_tag_t tag) {
  const auto &instances = model_patterns().instances;
  const auto found = instances.find(tag);
  return found == instances.end() ? nullptr : &found->second;
}

const std::vector<std::array<double, 3>> *part_points(const char *name) {
  if (name == nullptr)
    return nullptr;
  const auto &parts = model_patterns().parts;
  const auto found = parts.find(std::string_view(name));
  return found == parts.end() ? nullptr : &found->second;
}

} // namespace

bool read_pattern_statement(pattern_table_s &table, const std::vector<std::string_view> &w,
                            std::string *why) {
  // false means the statement is not one of these three and *why is untouched.
  if (w.empty())
    return false;
  if (w[0] == "patternpart")
    *why = read_part(table, w);
  else if (w[0] == "pattern")
    *why = read_instance(table, w);
  else if (w[0] == "names")
    *why = read_names(table, w);
  else
    return false;
  return true;
}

} // namespace modeldoc

using namespace modeldoc;

// The name points into the stored string; null for an unknown pattern.
const char *ES_read_pattern_part_name(MODEL_tag_t pattern) {
  const pattern_instance_s *p = instance(pattern);
  return p != nullptr ? p->part.c_str() : nullptr;
}

int pat120(const char *part_name) {
  const auto *points = part_points(part_name);
  // 0 both for an unknown part and for a part without points.
  return points != nullptr ? static_cast<int>(points->size()) : 0;
}

bool pat121(const char *part_name, int i, double point[3]) {
  const auto *points = part_points(part_name);
  // Points are numbered from 1: for a part of 3 points only i = 1, 2 and 3 succeed.
  if (points == nullptr || i < 1 || static_cast<std::size_t>(i) > points->size())
    return false;
  const auto &p = (*points)[static_cast<std::size_t>(i - 1)];
  std::copy(p.begin(), p.end(), point);
  return true;
}

bool es1018(MODEL_tag_t pattern, double origin[3]) {
  const pattern_instance_s *p = instance(pattern);
  if (p == nullptr)
    return false;
  std::copy(p->origin, p->origin + 3, origin);
  return true;
}

bool es1016(MODEL_tag_t pattern, double rows[9], double *scale) {
  const pattern_instance_s *p = instance(pattern);
  if (p == nullptr)
    return false;
  std::copy(p->rows, p->rows + 9, rows);
  *scale = p->scale;
  return true;
}

// A point of the part goes along the rows, scaled, from the origin.
void pat013(const double origin[3], const double rows[9], double scale, double placement[16]) {
  // Column j of the 3 x 3 part is row j of the frame times scale, with the origin as the
  // translation column. For identity rows, scale 2 and origin 1,0,0, the part point 1,1,0 lands at
  // 3,2,0.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      placement[4 * i + j] = scale * rows[3 * j + i];
    placement[4 * i + 3] = origin[i];
  }
  placement[12] = placement[13] = placement[14] = 0;
  placement[15] = 1;
}

// Applies the top three rows of the row-major placement as an affine map; the last row is not
// read.
void h956(const double placement[16], const double point[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = placement[4 * i] * point[0] + placement[4 * i + 1] * point[1] + placement[4 * i + 2] * point[2] +
             placement[4 * i + 3];
}

bool es1012(MODEL_tag_t pattern, int *flags) {
  const pattern_instance_s *p = instance(pattern);
  *flags = p != nullptr ? p->flags : 0;
  return p != nullptr;
}

// Only kind 1 is answered, and only for a pattern with a text point; the second argument is not
// read.
bool ATP_ask_atp(MODEL_tag_t object, std::uint32_t, int kind, double point[3]) {
  const pattern_instance_s *p = instance(object);
  if (p == nullptr || !p->has_text || kind != 1)
    return false;
  std::copy(p->text, p->text + 3, point);
  return true;
}

bool ES_read_att_display_location(MODEL_tag_t object, double location[3], bool *used) {
  const pattern_instance_s *p = instance(object);
  *used = p != nullptr && p->has_name_location;
  if (*used)
    std::copy(p->name_location, p->name_location + 3, location);
  return p != nullptr;
}

bool ES_read_att_display_view(MODEL_tag_t object, int *vseq) {
  const pattern_instance_s *p = instance(object);
  *vseq = p != nullptr ? p->name_view : 0;
  // Succeeds only for a pattern whose nameview was given, since the reader keeps every given view
  // above 0.
  return *vseq > 0;
}

// views and work both count as shown, while only work answers true for the work view.
bool DSS_NAME_is_display_enabled() { return model_patterns().names != names_shown_e::off; }
bool DSS_NAME_is_display_in_work_view() { return model_patterns().names == names_shown_e::work; }
