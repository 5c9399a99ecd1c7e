// The placements of occurrences and of facet bodies' positioning objects:
// read from the model file's "occtransform" and "positioning" statements
// and answered from them; a body occurrence the solids' "placement" places
// is answered from that.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "modeldoc/geometry/solid_bodies.h"
#include "occurrence_placement_internal.h"

namespace modeldoc {
namespace {

// As far from the origin as any number of the model may lie.
constexpr double NUMBER_LIMIT = 1e12;
// A placement of 12 numbers gives the three rows of an affine map, and 16 give all four rows;
// either way they go row by row into a 4 x 4 array, so the translation sits at places 3, 7 and 11.
constexpr std::size_t AFFINE_WORDS = 12;
constexpr std::size_t MATRIX_WORDS = 16;

// Succeeds only when from_chars reads all of text and the tag is not 0, so "12x", "" and "0" all
// fail.
bool tag_of(std::string_view text, MODEL_tag_t *out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc{} && ptr == text.data() + text.size() && *out != 0;
}

// 12 or 16 comma-separated finite numbers.
bool matrix(std::string_view text, std::array<double, 16> *out) {
  *out = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The identity preset means a 12-number matrix leaves the last row 0,0,0,1; n counts the numbers
  // stored so far.
  std::size_t n = 0;
  while (true) {
    const auto comma = text.find(',');
    const std::string_view word = text.substr(0, comma);
    double v = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // Rejects an empty field (as in "1,,2" or a trailing comma), a partial parse, infinity, NaN, a
    // number beyond the limit, and a 17th number before it is stored.
    if (word.empty() || ec != std::errc{} || ptr != word.data() + word.size() || !std::isfinite(v) ||
        std::fabs(v) > NUMBER_LIMIT || n >= MATRIX_WORDS)
      return false;
    (*out)[n++] = v;
    if (comma == std::string_view::npos)
      break;
    text.remove_prefix(comma + 1);
  }
  // Exactly 12 or 16 numbers pass; 13 to 15 leave a partly filled matrix and fail.
  return n == AFFINE_WORDS || n == MATRIX_WORDS;
}

std::string read_placement(placement_table_s &table, const std::vector<std::string_view> &w) {
  MODEL_tag_t tag = 0;
  std::array<double, 16> m{};
  if (w.size() != 3 || !tag_of(w[1], &tag))
    return "an occurrence transform needs a tag above 0 and its matrix";
  if (!matrix(w[2], &m))
    return "bad matrix in occurrence transform " + std::to_string(tag) +
           ": 12 or 16 finite numbers, row by row";
  // emplace keeps the first matrix for a tag, so a second occtransform for the same tag is an
  // error rather than an overwrite.
  if (!table.matrices.emplace(tag, m).second)
    return "occurrence transform " + std::to_string(tag) + " is given twice";
  return {};
}

std::string read_positioning(placement_table_s &table, const std::vector<std::string_view> &w) {
  MODEL_tag_t body = 0, object = 0;
  if (w.size() != 3 || !tag_of(w[1], &body) || !tag_of(w[2], &object))
    return "a positioning needs a facet body's tag and its positioning object's, both above 0";
  if (body == object)
    return "a facet body is not its own positioning object";
  if (!table.positioning.emplace(body, object).second)
    return "positioning of " + std::to_string(body) + " is given twice";
  return {};
}

} // namespace

bool read_placement_statement(placement_table_s &table, const std::vector<std::string_view> &w,
                              std::string *why) {
  // Returns false for a statement that is not one of these two, leaving *why untouched; true means
  // *why carries the answer, empty on success.
  if (w.empty())
    return false;
  if (w[0] == "occtransform")
    *why = read_placement(table, w);
  else if (w[0] == "positioning")
    *why = read_positioning(table, w);
  else
    return false;
  return true;
}

} // namespace modeldoc

// Starting from the identity means a false answer leaves out as the identity. A matrix read from
// occtransform wins over a solids' placement for the same tag.
bool OCC_ask_mx_transform_of_occ(MODEL_tag_t occurrence, MTX4_s *out) {
  for (int i = 0; i < 16; ++i)
    out->m[i] = i % 5 == 0 ? 1 : 0;
  const auto &matrices = modeldoc::model_placements().matrices;
  if (const auto found = matrices.find(occurrence); found != matrices.end()) {
    std::copy(found->second.begin(), found->second.end(), out->m);
    return true;
  }
  const auto &bodies = MODEL_ask_solid_bodies().placements;
  if (const auto found = bodies.find(occurrence); found != bodies.end()) {
    std::copy(found->second.begin(), found->second.end(), out->m); // three rows; the last stays 0,0,0,1
    return true;
  }
  return false;
}

void OCC_compose_transforms(const MTX4_s *outer, const MTX4_s *inner, MTX4_s *out) {
  MTX4_multiply(inner, outer, out); // inner first, then outer
}

// 0 when the body has no positioning statement; tag_of rejects 0, so no stored object is 0.
MODEL_tag_t FACET_ask_positioning(MODEL_tag_t body) {
  const auto &positioning = modeldoc::model_placements().positioning;
  const auto found = positioning.find(body);
  return found != positioning.end() ? found->second : 0;
}

// On any false answer out still holds the unchanged point. Only the top three rows of the
// placement are used.
bool OCC_untransform_point(MODEL_tag_t occurrence, const double point[3], double out[3]) {
  constexpr double SINGULAR = 1e-300;
  for (int i = 0; i < 3; ++i)
    out[i] = point[i];
  MTX4_s m{};
  if (!OCC_ask_mx_transform_of_occ(occurrence, &m))
    return false;
  // Solve A x = p - t for the 3 x 3 part A of the affine placement.
  const double *a = m.m;
  // Subtracts the translation column: for A the identity and t = (1,2,3), the point (4,4,4) gives
  // b = (3,2,1), which is then the answer.
  const double b[3] = {point[0] - a[3], point[1] - a[7], point[2] - a[11]};
  auto det3 = [](double a0, double a1, double a2, double b0, double b1, double b2, double c0, double c1, double c2) {
    return a0 * (b1 * c2 - b2 * c1) - a1 * (b0 * c2 - b2 * c0) + a2 * (b0 * c1 - b1 * c0);
  };
  const double det = det3(a[0], a[1], a[2], a[4], a[5], a[6], a[8], a[9], a[10]);
  // Written as a negated greater-than so that a NaN determinant also counts as singular.
  if (!(std::fabs(det) > SINGULAR))
    return false;
  // Cramer's rule: each coordinate replaces one column of A with b and divides by det.
  out[0] = det3(b[0], a[1], a[2], b[1], a[5], a[6], b[2], a[9], a[10]) / det;
  out[1] = det3(a[0], b[0], a[2], a[4], b[1], a[6], a[8], b[2], a[10]) / det;
  out[2] = det3(a[0], a[1], b[0], a[4], a[5], b[1], a[8], a[9], b[2]) / det;
  return true;
}
