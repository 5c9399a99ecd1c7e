// Object geometry and the pick-space set-up of views: the model file's
// words for them and the display and part libraries' answers from them.
#include "geometry/geometry_internal.h"
#include "modeldoc/model/patterns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "modeldoc/display/temp_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "numerics/mtx.h"
#include "records/reader_words.h"

namespace {

// Hand-written π, so that these angles do not depend on M_PI being defined.
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2 * PI;
// Coordinates, lengths and scales a model file may give: finite and far
// from what squares would overflow.
constexpr double SCALE_MIN = 1e-9;
constexpr double SCALE_MAX = 1e9;
// Upper bound on a spline's order; read_spline rejects orders outside 2 to this.
constexpr int SPLINE_ORDER_MAX = 16;
// Cap on a spline's pole count, which read_spline turns into a limit of four times as many
// numbers.
constexpr std::size_t SPLINE_POLES_MAX = 100000;
// Tolerance passed to model_words::orthonormal for frames and view orientations.
constexpr double FRAME_TOLERANCE = 1e-6;
constexpr int BOX_SAMPLES = 64; // points of a curve used for its box
// Cap on polyline points, which becomes a limit of three times as many numbers (x, y, pen each).
constexpr std::size_t RECORD_POINTS_MAX = 100000;
// Cap on arrows per boundary, checked before each arrow is appended.
constexpr std::size_t ARROWS_MAX = 10000;
constexpr double MARKER_BOX_SIZE = 0.3; // the marker's view size for its box
// A direction shorter than this counts as zero, both for markers and in dd0461's fallback.
constexpr double DIRECTION_MIN = 1e-9;
// The smallest projective weight used; nearer zero it keeps its sign.
constexpr double SEL_W_CLAMP = 1e-19;

// Every coordinate word goes through the model file's own coordinate reader.
bool number(std::string_view text, double *out) { return model_words::coordinate(text, out); }

// Comma-separated finite numbers, exactly n of them (any count up to
// `max` when n is 0).
bool numbers(std::string_view text, std::vector<double> *out, std::size_t n, std::size_t max) {
  // out is cleared first, so a failed parse leaves only the numbers read before the bad piece.
  out->clear();
  while (true) {
    const auto comma = text.find(',');
    double v = 0;
    if (!number(text.substr(0, comma), &v))
      return false;
    out->push_back(v);
    // Fails as soon as the list grows past its limit: n when n is fixed, otherwise max. This stops
    // an overlong list from being read in full.
    if (out->size() > (n != 0 ? n : max))
      return false;
    if (comma == std::string_view::npos)
      break;
    text.remove_prefix(comma + 1);
  }
  // With n fixed, a short list fails here. For example, "1,2" with n = 3 reads two numbers and
  // returns false.
  return n == 0 || out->size() == n;
}

// Reads exactly n numbers into a fixed array. The array is written only when the whole list
// parses.
bool fixed_numbers(std::string_view text, double *out, std::size_t n) {
  std::vector<double> v;
  if (!numbers(text, &v, n, n))
    return false;
  std::copy(v.begin(), v.end(), out);
  return true;
}

// "<order>:<knots>:<poles x,y,z,w,...>[:closed]"
std::string read_spline(std::string_view value, ES_spline_data_s *s) {
  std::string_view part[4];
  int count = 0;
  // Splits on at most four colons into order, knots, poles and an optional closed mark.
  while (count < 4) {
    const auto colon = value.find(':');
    part[count++] = value.substr(0, colon);
    if (colon == std::string_view::npos)
      break;
    value.remove_prefix(colon + 1);
  }
  if (count < 3 || (count == 4 && part[3] != "closed"))
    return "a spline is <order>:<knots>:<poles>[:closed]";
  double order = 0;
  // The order must be a whole number from 2 to SPLINE_ORDER_MAX; a value such as 2.5 fails the
  // floor test.
  if (!number(part[0], &order) || order != std::floor(order) || order < 2 || order > SPLINE_ORDER_MAX)
    return "a spline's order must be 2 to " + std::to_string(SPLINE_ORDER_MAX);
  s->order = static_cast<int>(order);
  s->closed = count == 4;
  // Poles are read before knots, because the knot count depends on the pole count.
  if (!numbers(part[2], &s->poles, 0, 4 * SPLINE_POLES_MAX) || s->poles.size() % 4 != 0)
    return "a spline's poles are x,y,z,w each";
  const std::size_t n = s->poles.size() / 4;
  if (n < static_cast<std::size_t>(s->order))
    return "a spline needs at least as many poles as its order";
  // The !(w > 0) form also rejects a NaN weight.
  for (std::size_t i = 0; i < n; ++i)
    if (!(s->poles[4 * i + 3] > 0))
      return "a spline's weights must be above 0";
  // Exactly poles + order knots are required. For example, order 2 with 3 poles needs 5 knots.
  if (!numbers(part[1], &s->knots, n + s->order, n + s->order))
    return "a spline needs poles + order knots";
  if (!std::is_sorted(s->knots.begin(), s->knots.end()))
    return "a spline's knots must never decrease";
  // The domain runs from knot[order-1] to knot[n]. With order 2, 3 poles and knots 0,0,1,2,2, that
  // is knot[1] = 0 to knot[3] = 2, which has a length, so the spline passes.
  if (!(s->knots[n] > s->knots[s->order - 1]))
    return "a spline's domain must have a length";
  return {};
}

// "<view>:<16 numbers>"
std::string read_transform(std::string_view value, MODEL_object_geometry_s *g) {
  const auto colon = value.find(':');
  double view = 0;
  std::array<double, 16> m{};
  // The view number must be a whole number of at least 1, and it is followed by exactly 16
  // numbers.
  if (colon == std::string_view::npos || !number(value.substr(0, colon), &view) || view < 1 ||
      view != std::floor(view) || !fixed_numbers(value.substr(colon + 1), m.data(), 16))
    return "a transform is <view>:<16 numbers>";
  // emplace does not replace an existing entry, so a second transform for the same view is refused
  // rather than overwriting the first.
  if (!g->transforms.emplace(static_cast<int>(view), m).second)
    return "a view's transform is given twice";
  return {};
}

bool orthonormal(const double m[9]) { return model_words::orthonormal(m, FRAME_TOLERANCE); }

void frame_to_model(const double frame[9], const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = p[0] * frame[i] + p[1] * frame[3 + i] + p[2] * frame[6 + i];
}

// Model to pick space under a view (the view's own entsel).
void view_pick_space(const MODEL_view_geometry_s &v, const double p[3], double out[3]) {
  // Rotates the point by the view's rows and adds the translation. z is left as this depth in
  // every case.
  for (int i = 0; i < 3; ++i)
    out[i] = v.rotation[i][0] * p[0] + v.rotation[i][1] * p[1] + v.rotation[i][2] * p[2] +
             v.translation[i];
  // Under perspective, x and y are drawn toward the look-to point by 1/w, where w = 1 − f·z.
  if (v.perspective) {
    double w = 1 - v.perspective_factor * out[2];
    // w is kept at least SEL_W_CLAMP away from zero on its own side. A w in [0, 1e-19) becomes
    // 1e-19, a w in (−1e-19, 0) becomes −1e-19, and larger negative values are kept.
    if (w < SEL_W_CLAMP)
      w = w >= 0 ? SEL_W_CLAMP : (w > -SEL_W_CLAMP ? -SEL_W_CLAMP : w);
    const double k = 1 / w;
    out[0] = v.look_to[0] + (out[0] - v.look_to[0]) * k;
    out[1] = v.look_to[1] + (out[1] - v.look_to[1]) * k;
  }
}

// Unknown views fall back to one static value-initialised view, so callers always get a reference
// and never have to handle null.
const MODEL_view_geometry_s &view_or_default(std::uint32_t view) {
  static const MODEL_view_geometry_s identity{};
  const MODEL_view_geometry_s *v = MODEL__view_geometry_of(static_cast<int>(view));
  return v != nullptr ? *v : identity;
}

// Points along the object's geometry, in model space.
std::vector<std::array<double, 3>> outline_points(const MODEL_object_geometry_s &g, int subtype) {
  // Gathers model-space points from every geometry kind the object gives. All of them go into one
  // list, which MODEL_geometry_box then bounds.
  std::vector<std::array<double, 3>> out;
  auto add_frame_point = [&](const double p[3]) {
    std::array<double, 3> m{};
    frame_to_model(g.frame, p, m.data());
    out.push_back(m);
  };
  if (g.given & MODEL_GEOM_POINT)
    out.push_back({g.point[0], g.point[1], g.point[2]});
  if (g.given & MODEL_GEOM_LINE)
    for (const auto &end : g.line)
      out.push_back({end[0], end[1], end[2]});
  if (g.given & MODEL_GEOM_ARC) {
    double sweep = g.arc[1] - g.arc[0];
    // A negative sweep wraps by a full turn. The reader already enforces end ≥ start, so the sweep
    // here is never below zero for read geometry.
    if (sweep < 0)
      sweep += TWO_PI;
    // BOX_SAMPLES + 1 points, so that both ends are included: 65 points for an arc.
    for (int i = 0; i <= BOX_SAMPLES; ++i) {
      const double a = g.arc[0] + sweep * i / BOX_SAMPLES;
      const double p[3] = {g.arc[2] + g.arc[5] * std::cos(a), g.arc[3] + g.arc[5] * std::sin(a), g.arc[4]};
      add_frame_point(p);
    }
  }
  if (g.given & MODEL_GEOM_CONIC) {
    double data[ES_CONIC_DATA_COUNT];
    // The conic's data layout comes from MODEL_conic_data. Each sample spreads t evenly from
    // data[0] to data[1] and passes it to h262 with the axes, centre and axis cosine and sine.
    MODEL_conic_data(g, subtype, data);
    for (int i = 0; i <= BOX_SAMPLES; ++i) {
      const double t = data[0] + (data[1] - data[0]) * i / BOX_SAMPLES;
      // For subtype 3 the first parameter is t itself; for other subtypes it is cos t.
      const double param[2] = {subtype == 3 ? t : std::cos(t), std::sin(t)};
      double xy[2];
      h262(subtype, &data[9], param, &data[7], &data[5], xy);
      const double p[3] = {xy[0], xy[1], data[2]};
      add_frame_point(p);
    }
  }
  // Only the control poles are used, with the weight word skipped. The box therefore bounds the
  // pole hull rather than the curve itself.
  if (g.given & MODEL_GEOM_SPLINE)
    for (std::size_t i = 0; i + 3 < g.spline.poles.size(); i += 4)
      out.push_back({g.spline.poles[i], g.spline.poles[i + 1], g.spline.poles[i + 2]});
  if (g.given & MODEL_GEOM_PLANE)
    for (const auto &corner : g.plane)
      out.push_back({corner[0], corner[1], corner[2]});
  // Word 9 of each arrow holds its drawn count, 2 or 3. Only that many of the arrow's three points
  // are added.
  if (g.given & MODEL_GEOM_ARROWS)
    for (std::size_t a = 0; a + MODEL_ARROW_WORDS <= g.arrows.size(); a += MODEL_ARROW_WORDS)
      for (std::size_t i = 0; i < static_cast<std::size_t>(g.arrows[a + 9]); ++i)
        out.push_back({g.arrows[a + 3 * i], g.arrows[a + 3 * i + 1], g.arrows[a + 3 * i + 2]});
  if (g.given & MODEL_GEOM_RECORD) {
    // Polyline points are x, y and a pen flag. The offset is added to x and y, the offset's depth
    // is used as z, and the result is mapped through the frame. Segment points are plain model x,
    // y, z.
    if (g.record_polyline)
      for (std::size_t i = 0; i + 2 < g.record_points.size(); i += 3) {
        const double p[3] = {g.record_points[i] + g.record_offset[0], g.record_points[i + 1] + g.record_offset[1],
                             g.record_offset[2]};
        add_frame_point(p);
      }
    else
      for (std::size_t i = 0; i + 2 < g.record_points.size(); i += 3)
        out.push_back({g.record_points[i], g.record_points[i + 1], g.record_points[i + 2]});
  }
  return out;
}

} // namespace

// Packs the conic for h262 and its users. data[0..2] are start, end and z; [3..4] are filled by
// h262 at the start parameter; [5..6] are the axis angle's cosine and sine; [7..8] are the centre;
// [9..10] are the axes; [11..12] are zero.
void MODEL_conic_data(const MODEL_object_geometry_s &g, int subtype, double data[ES_CONIC_DATA_COUNT]) {
  // Kept: start, end, z, centre x, y, axis angle, a, b.
  const double *c = g.conic;
  data[0] = c[0];
  data[1] = c[1];
  data[2] = c[2];
  data[5] = std::cos(c[5]);
  data[6] = std::sin(c[5]);
  data[7] = c[3];
  data[8] = c[4];
  data[9] = c[6];
  data[10] = c[7];
  data[11] = data[12] = 0;
  // As in outline_points, subtype 3 passes the start value itself and other subtypes pass its
  // cosine, so data[3..4] hold the start point.
  const double param[2] = {subtype == 3 ? c[0] : std::cos(c[0]), std::sin(c[0])};
  h262(subtype, &data[9], param, &data[7], &data[5], &data[3]);
}

// Returns an empty string when the word is read or ignored and a message when it is rejected. mine
// is false only for keys that are not geometry keys, which lets the caller try other readers.
std::string MODEL_read_geometry_word(std::string_view key, std::string_view value,
                                     MODEL_object_geometry_s *g, bool *mine) {
  *mine = true;
  // Marks the bit before the value is parsed. A second word of the same key is refused even when
  // the first one failed to parse.
  auto once = [&](unsigned bit) -> bool {
    if (g->given & bit)
      return false;
    g->given |= bit;
    return true;
  };
  const std::string bad = "bad value in \"" + std::string(key) + "=" + std::string(value) + "\"";
  if (key == "point")
    return once(MODEL_GEOM_POINT) && fixed_numbers(value, g->point, 3) ? std::string{} : bad;
  if (key == "line")
    return once(MODEL_GEOM_LINE) && fixed_numbers(value, &g->line[0][0], 6) ? std::string{} : bad;
  if (key == "arc")
    return once(MODEL_GEOM_ARC) && fixed_numbers(value, g->arc, 6) && g->arc[5] >= 0 && g->arc[1] >= g->arc[0] &&
                   std::fabs(g->arc[0]) <= 4 * TWO_PI && std::fabs(g->arc[1]) <= 4 * TWO_PI
               ? std::string{}
               : bad;
  if (key == "frame")
    return once(MODEL_GEOM_FRAME) && fixed_numbers(value, g->frame, 9) && orthonormal(g->frame)
               ? std::string{}
               : bad + ": a frame is three orthonormal rows";
  if (key == "conic")
    return once(MODEL_GEOM_CONIC) && fixed_numbers(value, g->conic, 8) && g->conic[6] > 0 &&
                   g->conic[7] >= 0 && g->conic[1] > g->conic[0] &&
                   std::fabs(g->conic[0]) <= 4 * TWO_PI * 1e3 && std::fabs(g->conic[1]) <= 4 * TWO_PI * 1e3
               ? std::string{}
               : bad;
  if (key == "anchor")
    return once(MODEL_GEOM_ANCHOR) && fixed_numbers(value, g->anchor, 3) ? std::string{} : bad;
  if (key == "plane")
    return once(MODEL_GEOM_PLANE) && fixed_numbers(value, &g->plane[0][0], 12) ? std::string{} : bad;
  if (key == "planept")
    return once(MODEL_GEOM_PLANE_POINT) && fixed_numbers(value, g->plane_point, 3) ? std::string{} : bad;
  if (key == "dscale")
    return number(value, &g->display_scale) && g->display_scale > 0 ? std::string{} : bad;
  if (key == "spline") {
    if (!once(MODEL_GEOM_SPLINE))
      return bad;
    std::string why = read_spline(value, &g->spline);
    return why.empty() ? why : bad + ": " + why;
  }
  if (key == "polyline" || key == "segments") {
    // polyline=<offset x>,<offset y>,<depth>:<x,y,pen,...>; segments=<18 numbers>
    if (!once(MODEL_GEOM_RECORD))
      return bad;
    std::string_view points = value;
    if (key == "polyline") {
      // The polyline mark is set before the value is checked, so it stays set even when the rest
      // of the value is rejected.
      g->record_polyline = true;
      const auto colon = value.find(':');
      if (colon == std::string_view::npos || !fixed_numbers(value.substr(0, colon), g->record_offset, 3))
        return bad + ": a polyline is <offset x>,<offset y>,<depth>:<x,y,pen,...>";
      points = value.substr(colon + 1);
      if (!numbers(points, &g->record_points, 0, 3 * RECORD_POINTS_MAX) || g->record_points.size() % 3 != 0)
        return bad + ": a polyline's points are x,y,pen each";
      // Every third number is a pen flag, starting at index 2, and it must be exactly 0 or 1.
      for (std::size_t i = 2; i < g->record_points.size(); i += 3)
        if (g->record_points[i] != 0 && g->record_points[i] != 1)
          return bad + ": a pen flag is 0 or 1";
      return {};
    }
    // A segments value must be exactly 18 numbers, which is six x, y, z points.
    return numbers(points, &g->record_points, 18, 18) ? std::string{} : bad + ": record segments are six points";
  }
  if (key == "arrows") {
    // arrows=<three points, then 2 or 3 drawn>;... per arrow
    if (!once(MODEL_GEOM_ARROWS))
      return bad;
    std::vector<double> one;
    while (!value.empty()) {
      const auto semi = value.find(';');
      // Each arrow must be exactly MODEL_ARROW_WORDS numbers, and its last number, the drawn
      // count, must be 2 or 3. The size cap is checked before each append.
      if (g->arrows.size() >= ARROWS_MAX * MODEL_ARROW_WORDS ||
          !numbers(value.substr(0, semi), &one, MODEL_ARROW_WORDS, MODEL_ARROW_WORDS) ||
          (one.back() != 2 && one.back() != 3))
        return bad + ": an arrow is three points x,y,z and 2 or 3 points drawn";
      g->arrows.insert(g->arrows.end(), one.begin(), one.end());
      // A trailing ';' leaves an empty rest, which ends the loop without reading another arrow.
      value = semi == std::string_view::npos ? std::string_view{} : value.substr(semi + 1);
    }
    // An empty value never enters the loop and is rejected here.
    return g->arrows.empty() ? bad + ": a boundary has at least one arrow" : std::string{};
  }
  if (key == "marker") {
    // marker=<position x,y,z>,<direction x,y,z>
    if (!once(MODEL_GEOM_MARKER) || !fixed_numbers(value, g->marker, 6))
      return bad + ": a marker is a position and a direction";
    double *d = g->marker + 3;
    // The direction is stored as a unit vector. For example, (0, 3, 4) has length 5 and becomes
    // (0, 0.6, 0.8).
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > DIRECTION_MIN))
      return bad + ": a marker's direction is not zero";
    for (int i = 0; i < 3; ++i)
      d[i] /= length;
    return {};
  }
  if (key == "xform") {
    std::string why = read_transform(value, g);
    return why.empty() ? why : bad + ": " + why;
  }
  *mine = false;
  return {};
}

// The assignments yield true, so each known flag sets its field and returns true. An unknown word
// returns false and changes nothing.
bool MODEL_read_geometry_flag(std::string_view word, MODEL_object_geometry_s *g) {
  if (word == "fixed")
    return g->fixed = true;
  if (word == "csysmember")
    return g->csys_member = true;
  if (word == "polesshown")
    return g->poles_shown = true;
  return false;
}

// Works like MODEL_read_geometry_word: an empty string means read or ignored, and mine is false
// for keys that are not view keys. Unlike geometry words, view words may repeat, and a later one
// overwrites an earlier one.
std::string MODEL_read_view_word(std::string_view key, std::string_view value,
                                 MODEL_view_geometry_s *v, bool *mine) {
  *mine = true;
  const std::string bad = "bad value in \"" + std::string(key) + "=" + std::string(value) + "\"";
  if (key == "scale")
    return number(value, &v->scale) && v->scale >= SCALE_MIN && v->scale <= SCALE_MAX ? std::string{} : bad;
  if (key == "orient")
    return fixed_numbers(value, &v->rotation[0][0], 9) && orthonormal(&v->rotation[0][0])
               ? std::string{}
               : bad + ": an orientation is three orthonormal rows";
  if (key == "trans")
    return fixed_numbers(value, v->translation, 3) ? std::string{} : bad;
  if (key == "persp")
    return number(value, &v->perspective_factor) && (v->perspective = true) ? std::string{} : bad;
  if (key == "look")
    return fixed_numbers(value, v->look_to, 3) ? std::string{} : bad;
  if (key == "front")
    return number(value, &v->front_limit) && (v->front_status = 1) ? std::string{} : bad;
  if (key == "back")
    return number(value, &v->back_limit) && (v->back_status = 1) ? std::string{} : bad;
  if (key == "kind") {
    constexpr std::pair<std::string_view, int> KINDS[] = {{"drawing", MODEL_VIEW_DRAWING},
                                                          {"member", MODEL_VIEW_MEMBER},
                                                          {"section", MODEL_VIEW_SECTION},
                                                          {"breakline", MODEL_VIEW_BREAKLINE}};
    for (const auto &[word, kind] : KINDS)
      if (value == word) {
        v->drafting_kind = kind;
        return {};
      }
    return bad + ": a view is a drawing, member, section or breakline view";
  }
  if (key == "section") {
    // At most three section bounds are kept. A fourth section word is refused without changing the
    // three already stored.
    if (v->section_count >= 3)
      return bad + ": at most three section bounds";
    double b[6];
    // Each bound is a point followed by a normal, and an all-zero normal is refused.
    if (!fixed_numbers(value, b, 6) || (b[3] == 0 && b[4] == 0 && b[5] == 0))
      return bad + ": a section bound is a point and a normal";
    std::copy(b, b + 3, v->sections[v->section_count][0]);
    std::copy(b + 3, b + 6, v->sections[v->section_count][1]);
    ++v->section_count;
    return {};
  }
  *mine = false;
  return {};
}

std::string MODEL_check_geometry(const MODEL_object_geometry_s &g) {
  // An object may give an arc or a conic, but never both.
  if ((g.given & MODEL_GEOM_ARC) && (g.given & MODEL_GEOM_CONIC))
    return "an object is an arc or a conic, not both";
  return {};
}

// Bounds the object in the view's screen space: each point goes through pick space, then has the
// view's translation removed, is scaled and is panned. The result is false when the object has no
// points or when any bound is not finite.
bool MODEL_geometry_box(const MODEL_object_geometry_s &g, const MODEL_view_geometry_s &view, int subtype,
                        double box[4]) {
  auto points = outline_points(g, subtype);
  if (g.given & MODEL_GEOM_MARKER) {
    // A marker keeps its size on the screen whatever the view's scale.
    double outline[3][3];
    // The marker's size is divided by the view scale, so its on-screen size stays MARKER_BOX_SIZE.
    // For example, at scale 2 the model size is 0.15.
    dd0461(g.marker, g.marker + 3, MARKER_BOX_SIZE / view.scale, outline);
    for (const auto &p : outline)
      points.push_back({p[0], p[1], p[2]});
  }
  if (points.empty())
    return false;
  // Start values outside any real coordinate, so the first point sets all four bounds.
  box[0] = box[1] = 1e300;
  box[2] = box[3] = -1e300;
  for (const auto &p : points) {
    double q[3];
    view_pick_space(view, p.data(), q);
    const double x = (q[0] - view.translation[0]) * view.scale + view.pan[0];
    const double y = (q[1] - view.translation[1]) * view.scale + view.pan[1];
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
  }
  return std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]) && std::isfinite(box[3]);
}

// Gives screen-space points for a line or an arc only. A line yields its two ends and an arc
// yields BOX_SAMPLES + 1 samples, mapped the same way as in MODEL_geometry_box.
bool MODEL_curve_polyline(const MODEL_object_geometry_s &g, const MODEL_view_geometry_s &view,
                          std::vector<std::array<double, 2>> *points) {
  const bool line = (g.given & MODEL_GEOM_LINE) != 0;
  if (points == nullptr || (!line && (g.given & MODEL_GEOM_ARC) == 0))
    return false;
  // A line's ends; an arc's samples, as its box takes them.
  MODEL_object_geometry_s curve;
  // Only one kind bit is copied, so outline_points sees just the line, or just the arc. The line
  // wins when both are given.
  curve.given = line ? MODEL_GEOM_LINE : MODEL_GEOM_ARC;
  std::copy(&g.line[0][0], &g.line[0][0] + 6, &curve.line[0][0]);
  std::copy(g.arc, g.arc + 6, curve.arc);
  std::copy(g.frame, g.frame + 9, curve.frame);
  const auto model = outline_points(curve, 0);
  points->clear();
  for (const auto &p : model) {
    double q[3];
    view_pick_space(view, p.data(), q);
    points->push_back({(q[0] - view.translation[0]) * view.scale + view.pan[0],
                       (q[1] - view.translation[1]) * view.scale + view.pan[1]});
  }
  return true;
}

// ---- Views --------------------------------------------------------------------------

bool DSS_VIEW_load_entsel(int view) {
  const MODEL_view_geometry_s *v = MODEL__view_geometry_of(view);
  if (v == nullptr)
    return false;
  entsel.s = v->scale;
  entsel.f = v->perspective_factor;
  std::copy(v->translation, v->translation + 3, entsel.T);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      entsel.R[i][j] = v->rotation[i][j];
  entsel.vseq = static_cast<std::uint32_t>(view);
  entsel.view = static_cast<std::uint32_t>(view);
  entsel.perspective = v->perspective ? 1 : 0;
  entsel.pan[0] = v->pan[0];
  entsel.pan[1] = v->pan[1];
  return true;
}

double DSS_ask_length_in_view(std::uint32_t view, double length) {
  return length / view_or_default(view).scale;
}
double DSS_ask_length_on_screen(std::uint32_t view, double length) {
  return length * view_or_default(view).scale;
}
double DSS_VIEW_ask_scale(std::uint32_t view) { return view_or_default(view).scale; }
// The zoomed scale is the stored view scale.
double DSS_VIEW_ask_scale_with_zoom(std::uint32_t vseq) { return view_or_default(vseq).scale; }

void DSS_VIEW_ask_3x3(std::uint32_t vseq, double out[9]) {
  const MODEL_view_geometry_s &v = view_or_default(vseq);
  std::copy(&v.rotation[0][0], &v.rotation[0][0] + 9, out);
}

void DSS_VIEW_ask_4x4(std::uint32_t vseq, double out[16]) {
  // Builds one matrix that DSS_MAP_xform_f uses, through the homogeneous divide, to reproduce
  // view_pick_space's x and y. When perspective is off, f = 0, the bottom row becomes (0, 0, 0, 1)
  // and w is 1.
  const MODEL_view_geometry_s &v = view_or_default(vseq);
  // Rows of R p + T; under perspective x and y are drawn to the look-to
  // point by w = 1 - f z: x' = (x - L f z) / w, and likewise y.
  const double f = v.perspective ? v.perspective_factor : 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      out[4 * i + j] = v.rotation[i][j];
    out[4 * i + 3] = v.translation[i];
  }
  // Subtracting L·f·z from the x and y rows gives (x − L·f·z)/w after the divide. That equals L +
  // (x − L)/w, matching view_pick_space.
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 3; ++j)
      out[4 * i + j] -= v.look_to[i] * f * v.rotation[2][j];
    out[4 * i + 3] -= v.look_to[i] * f * v.translation[2];
  }
  for (int j = 0; j < 3; ++j)
    out[12 + j] = -f * v.rotation[2][j];
  // The bottom row is w = 1 − f·(R₂·p + T₂), where R₂ and T₂ are the view's third rotation row and
  // third translation value.
  out[15] = 1 - f * v.translation[2];
}

void DSS_VIEW_ask_perspective_look_to_pt(std::uint32_t vseq, int, double out[3]) {
  const MODEL_view_geometry_s &v = view_or_default(vseq);
  std::copy(v.look_to, v.look_to + 3, out);
}
int DSS_VIEW_ask_front_clip_stat(std::uint32_t vseq) { return view_or_default(vseq).front_status; }
int DSS_VIEW_ask_back_clip_stat(std::uint32_t vseq) { return view_or_default(vseq).back_status; }
double DSS_VIEW_ask_front_clip(std::uint32_t vseq) { return view_or_default(vseq).front_limit; }
double DSS_VIEW_ask_back_clip(std::uint32_t vseq) { return view_or_default(vseq).back_limit; }

// Fills only the first section_count entries of bounds, each as point then normal, and returns
// that count, which ranges from 0 to 3.
int VIEW_ask_SectionViewActiveBounds(std::uint32_t view, double bounds[3][2][3]) {
  const MODEL_view_geometry_s &v = view_or_default(view);
  for (int i = 0; i < v.section_count; ++i)
    for (int k = 0; k < 2; ++k)
      std::copy(v.sections[i][k], v.sections[i][k] + 3, bounds[i][k]);
  return v.section_count;
}

// Forwards to the three-argument form, with the point as both its input and its output.
void MAP_view_to_abs(std::uint32_t vseq, double point[3]) { MAP_view_to_abs(static_cast<unsigned>(vseq), point, point); }

const double *DISP_OBJ_is_transformed_in_view(MODEL_tag_t object, std::uint32_t vseq) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(object);
  if (g == nullptr)
    return nullptr;
  const auto found = g->transforms.find(static_cast<int>(vseq));
  // The pointer refers to the object's stored 16 numbers, not to a copy.
  return found == g->transforms.end() ? nullptr : found->second.data();
}

bool DSS_ATTR_ask_exempt_from_sectioning(MODEL_tag_t object) {
  return DSS_is_exempt_from_sectioning(object);
}

// Measures from the pick to the object's point or line segment in pick space. The distance is
// squared, and nearest is the closest spot on the segment.
bool DISP_OBJ_ask_distance_squared(MODEL_tag_t object, std::uint32_t view, const double pick[2],
                                   double *distance, double nearest[2]) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(object);
  if (g == nullptr || (g->given & (MODEL_GEOM_POINT | MODEL_GEOM_LINE)) == 0)
    return false;
  const MODEL_view_geometry_s &v = view_or_default(view);
  double a[3], b[3];
  view_pick_space(v, (g->given & MODEL_GEOM_LINE) ? g->line[0] : g->point, a);
  view_pick_space(v, (g->given & MODEL_GEOM_LINE) ? g->line[1] : g->point, b);
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  // The pick is projected onto the segment, and t is clamped to its ends. For example, with a =
  // (0, 0), b = (10, 0) and pick (15, 3), t = 1.5 is clamped to 1, nearest is (10, 0) and the
  // distance is 34. A point gives len2 = 0, so t = 0 and nearest is the point itself.
  double t = len2 > 0 ? ((pick[0] - a[0]) * dx + (pick[1] - a[1]) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  nearest[0] = a[0] + t * dx;
  nearest[1] = a[1] + t * dy;
  *distance = (pick[0] - nearest[0]) * (pick[0] - nearest[0]) + (pick[1] - nearest[1]) * (pick[1] - nearest[1]);
  return std::isfinite(*distance);
}

// ---- Pick space ---------------------------------------------------------------------

void b705(const double model[3], double out[3]) {
  double q[3];
  for (int i = 0; i < 3; ++i)
    q[i] = entsel.R[i][0] * model[0] + entsel.R[i][1] * model[1] + entsel.R[i][2] * model[2] + entsel.T[i];
  if (entsel.perspective == 1) {
    const MODEL_view_geometry_s &v = view_or_default(entsel.vseq);
    double w = 1 - entsel.f * q[2];
    if (w < SEL_W_CLAMP)
      w = w >= 0 ? SEL_W_CLAMP : (w > -SEL_W_CLAMP ? -SEL_W_CLAMP : w);
    q[0] = v.look_to[0] + (q[0] - v.look_to[0]) / w;
    q[1] = v.look_to[1] + (q[1] - v.look_to[1]) / w;
  }
  std::copy(q, q + 3, out);
}

// Composes the object's frame into entsel.R, so that b705 then takes frame-local points. Each call
// composes onto whatever entsel.R already holds, so DSS_VIEW_load_entsel must run before it to
// start from the view's own rotation.
bool b703(MODEL_tag_t object) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(object);
  if (g == nullptr)
    return false;
  // R' = R F^T: a point q of the frame is the model point F^T q.
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = entsel.R[i][0] * g->frame[3 * j] + entsel.R[i][1] * g->frame[3 * j + 1] +
                entsel.R[i][2] * g->frame[3 * j + 2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      entsel.R[i][j] = r[i][j];
  return true;
}

// ---- Object geometry ----------------------------------------------------------------

namespace {
// Returns the object's geometry only when it gives the requested kind bit; otherwise null.
const MODEL_object_geometry_s *with(MODEL_tag_t object, unsigned bit) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(object);
  return g != nullptr && (g->given & bit) ? g : nullptr;
}
} // namespace

bool ES_ask_coordinates_of_point(MODEL_tag_t object, double out[3]) {
  const auto *g = with(object, MODEL_GEOM_POINT);
  return g != nullptr && (std::copy(g->point, g->point + 3, out), true);
}
bool ES_ask_coordinates_of_line(MODEL_tag_t object, double start[3], double end[3]) {
  const auto *g = with(object, MODEL_GEOM_LINE);
  if (g == nullptr)
    return false;
  std::copy(g->line[0], g->line[0] + 3, start);
  std::copy(g->line[1], g->line[1] + 3, end);
  return true;
}
bool ES_ask_data_of_arc(MODEL_tag_t object, double data[6]) {
  const auto *g = with(object, MODEL_GEOM_ARC);
  return g != nullptr && (std::copy(g->arc, g->arc + 6, data), true);
}
// An object with no geometry gets the identity matrix and a false result.
bool ES_ask_matrix_values_of_entity(MODEL_tag_t object, double out[9]) {
  static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const MODEL_object_geometry_s *g = MODEL__geometry_of(object);
  const double *m = g != nullptr ? g->frame : identity;
  std::copy(m, m + 9, out);
  return g != nullptr;
}
bool es0619(MODEL_tag_t object, double data[ES_CONIC_DATA_COUNT]) {
  const auto *g = with(object, MODEL_GEOM_CONIC);
  if (g == nullptr)
    return false;
  int type = 0, subtype = 0;
  // The conic packing depends on the entity's subtype, which is read here.
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  MODEL_conic_data(*g, subtype, data);
  return true;
}
bool ES_is_object_conic(MODEL_tag_t object) { return with(object, MODEL_GEOM_CONIC) != nullptr; }
bool CRV_ask_conic_anchor(MODEL_tag_t object, double out[3]) {
  const auto *g = with(object, MODEL_GEOM_ANCHOR);
  return g != nullptr && (std::copy(g->anchor, g->anchor + 3, out), true);
}
bool ES_ask_csys_origin(MODEL_tag_t object, double out[3]) {
  return ES_ask_coordinates_of_point(object, out);
}
bool DAXIS_ask_end_points(MODEL_tag_t axis, double a[3], double b[3]) {
  return ES_ask_coordinates_of_line(axis, a, b);
}
bool DAXIS_ask_fixed_flag(MODEL_tag_t axis) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(axis);
  return g != nullptr && g->fixed;
}
bool DAXIS_is_datum_csys_axis(MODEL_tag_t axis) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(axis);
  return g != nullptr && g->csys_member;
}
double DAXIS_ask_display_scale_factor(MODEL_tag_t axis) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(axis);
  return g != nullptr ? g->display_scale : 1;
}
bool DPLANE_ask_matrix(MODEL_tag_t plane, double out[9]) {
  return ES_ask_matrix_values_of_entity(plane, out);
}
bool DPLANE_ask_end_points(MODEL_tag_t plane, double corners[4][3]) {
  const auto *g = with(plane, MODEL_GEOM_PLANE);
  return g != nullptr && (std::copy(&g->plane[0][0], &g->plane[0][0] + 12, &corners[0][0]), true);
}
bool DPLANE_ask_point(MODEL_tag_t plane, double out[3]) {
  const auto *g = with(plane, MODEL_GEOM_PLANE_POINT);
  return g != nullptr && (std::copy(g->plane_point, g->plane_point + 3, out), true);
}
bool DPLANE_ask_fixed_flag(MODEL_tag_t plane) { return DAXIS_ask_fixed_flag(plane); }
bool DPLANE_is_datum_csys_plane(MODEL_tag_t plane) { return DAXIS_is_datum_csys_axis(plane); }
double DPLANE_ask_display_scale_factor(MODEL_tag_t plane) { return DAXIS_ask_display_scale_factor(plane); }

DISP_OBJ_view_context_s DISP_OBJ_ask_view_context(std::uint32_t vseq, int) {
  return DISP_OBJ_view_context_s{vseq};
}

void DISP_OBJ_compute_offset_point(const DISP_OBJ_offset_s *offset,
                                   const DISP_OBJ_view_context_s *context, double out[3]) {
  // A fixed screen length, in model length for the view's scale.
  const double length = DISP_OBJ_FIXED_LENGTH * offset->factor / view_or_default(context->vseq).scale;
  for (int i = 0; i < 3; ++i)
    out[i] = offset->base[i] + offset->direction[i] * length;
}

bool ES_ask_spline_data(MODEL_tag_t object, ES_spline_data_s *out) {
  const auto *g = with(object, MODEL_GEOM_SPLINE);
  return g != nullptr && (*out = g->spline, true);
}
int BC_count_SAPRecord(MODEL_tag_t object) {
  const auto *g = with(object, MODEL_GEOM_SPLINE);
  return g != nullptr && g->poles_shown ? 1 : 0;
}
int CRVANL_read_CARecord(MODEL_tag_t object, double *first) {
  const auto *g = with(object, MODEL_GEOM_SPLINE);
  if (g == nullptr)
    return 0;
  *first = g->poles_shown ? 1 : 0;
  return 1;
}
// A frame or an anchor alone is not drawable geometry.
bool MODEL_has_geometry(MODEL_tag_t object) {
  const MODEL_object_geometry_s *g = MODEL__geometry_of(object);
  return (g != nullptr && (g->given & ~(MODEL_GEOM_FRAME | MODEL_GEOM_ANCHOR)) != 0) ||
         ES_read_pattern_part_name(object) != nullptr; // a pattern is drawn by its part's points
}

// ---- Boundary arrows and size-independent markers ------------------------------------

bool es1402(MODEL_tag_t boundary, ES_boundary_data_s *out) {
  const auto *g = with(boundary, MODEL_GEOM_ARROWS);
  if (g == nullptr || out == nullptr)
    return false;
  *out = ES_boundary_data_s{boundary, static_cast<int>(g->arrows.size() / MODEL_ARROW_WORDS)};
  return true;
}

int es1420(const ES_boundary_data_s *boundary) { return boundary != nullptr ? boundary->arrow_count : 0; }

// Arrow indices run from 1 to arrow_count. The stored arrows are checked again, in case the
// boundary data is out of date.
bool es1412(const ES_boundary_data_s *boundary, int i, ES_arrow_data_s *out) {
  if (boundary == nullptr || out == nullptr || i < 1 || i > boundary->arrow_count)
    return false;
  const auto *g = with(boundary->boundary, MODEL_GEOM_ARROWS);
  if (g == nullptr || static_cast<std::size_t>(i) * MODEL_ARROW_WORDS > g->arrows.size())
    return false;
  // Word 9 of the arrow holds its drawn count. Only a count of 2 sets the flag.
  const double drawn = g->arrows[static_cast<std::size_t>(i - 1) * MODEL_ARROW_WORDS + 9];
  *out = ES_arrow_data_s{boundary->boundary, i, drawn == 2};
  return true;
}

bool DSS_BNDRY_ask_arrow_data(std::uint32_t, bool, const ES_boundary_data_s *boundary,
                              const ES_arrow_data_s *arrow, double points[3][3]) {
  // The arrow must belong to the same boundary it is asked with.
  if (boundary == nullptr || arrow == nullptr || arrow->boundary != boundary->boundary)
    return false;
  const auto *g = with(arrow->boundary, MODEL_GEOM_ARROWS);
  if (g == nullptr || arrow->index < 1 ||
      static_cast<std::size_t>(arrow->index) * MODEL_ARROW_WORDS > g->arrows.size())
    return false;
  // The first nine words of each arrow are its three points.
  const double *a = &g->arrows[static_cast<std::size_t>(arrow->index - 1) * MODEL_ARROW_WORDS];
  std::copy(a, a + 9, &points[0][0]);
  return true;
}

// The direction comes back as a unit vector, because the marker reader normalises it.
bool v6071(MODEL_tag_t marker, double direction[3], double position[3]) {
  const auto *g = with(marker, MODEL_GEOM_MARKER);
  if (g == nullptr)
    return false;
  std::copy(g->marker, g->marker + 3, position);
  std::copy(g->marker + 3, g->marker + 6, direction);
  return true;
}

double DSS_SIND_ask_size_saved_scale(std::uint32_t view, double size) {
  return size / view_or_default(view).scale;
}

// Makes a triangle with its tip at q, pointing along d. The base centre lies size back along d,
// and the base is size wide.
void dd0461(const double q[3], const double d[3], double size, double outline[3][3]) {
  // The base is across the direction in the plane it makes with z (with x
  // for a direction along z).
  double across[3] = {-d[1], d[0], 0};
  double length = std::sqrt(across[0] * across[0] + across[1] * across[1]);
  if (length < DIRECTION_MIN) {
    across[0] = 0;
    across[1] = -d[2];
    across[2] = d[1];
    length = std::sqrt(across[1] * across[1] + across[2] * across[2]);
  }
  // A zero d leaves across zero. Length 1 then avoids a division by zero, and all three outline
  // points fall on q.
  if (length < DIRECTION_MIN)
    length = 1;
  for (int i = 0; i < 3; ++i) {
    const double back = q[i] - size * d[i];
    const double side = 0.5 * size * across[i] / length;
    outline[0][i] = q[i];
    outline[1][i] = back + side;
    outline[2][i] = back - side;
  }
}

// ---- Record polylines and segments -------------------------------------------------

bool rm403(MODEL_tag_t object, double offset[2], double *depth) {
  const auto *g = with(object, MODEL_GEOM_RECORD);
  if (g == nullptr)
    return false;
  offset[0] = g->record_offset[0];
  offset[1] = g->record_offset[1];
  *depth = g->record_offset[2];
  return true;
}

// Returns the number of stored points, each being three numbers; an object with no record gives 0.
int rm503(MODEL_tag_t object) {
  const auto *g = with(object, MODEL_GEOM_RECORD);
  return g != nullptr ? static_cast<int>(g->record_points.size() / 3) : 0;
}

// Points are numbered from 1. A polyline point's z is the shared depth, while a segment point
// keeps its own z. A polyline's x and y are returned without the offset.
bool rm423(MODEL_tag_t object, int i, double out[3]) {
  const auto *g = with(object, MODEL_GEOM_RECORD);
  if (g == nullptr || i < 1 || i > rm503(object))
    return false;
  const double *p = &g->record_points[3 * static_cast<std::size_t>(i - 1)];
  out[0] = p[0];
  out[1] = p[1];
  out[2] = g->record_polyline ? g->record_offset[2] : p[2];
  return true;
}

// Returns the point's pen flag. It is false for segments, which carry no pen words.
bool rm422(MODEL_tag_t object, int i) {
  const auto *g = with(object, MODEL_GEOM_RECORD);
  if (g == nullptr || i < 1 || i > rm503(object) || !g->record_polyline)
    return false;
  return g->record_points[3 * static_cast<std::size_t>(i - 1) + 2] != 0;
}

// The columns of A are the frame's X, Y and Z rows, so out takes frame coordinates straight to the
// view's homogeneous coordinates.
void map50(std::uint32_t view, const double frame[9], double out[16]) {
  double v[16];
  DSS_VIEW_ask_4x4(view, v);
  // out = V A, A taking frame coordinates to model space (columns X, Y, Z).
  double a[16] = {frame[0], frame[3], frame[6], 0, frame[1], frame[4], frame[7], 0,
                  frame[2], frame[5], frame[8], 0, 0, 0, 0, 1};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += v[4 * i + k] * a[4 * k + j];
      out[4 * i + j] = sum;
    }
}

// Applies a 4×4 matrix with a homogeneous divide. w is clamped as in view_pick_space, and all
// three coordinates, depth included, are divided by it.
void DSS_MAP_xform_f(const double m[16], const double in[3], double out[3]) {
  double w = m[12] * in[0] + m[13] * in[1] + m[14] * in[2] + m[15];
  if (w < SEL_W_CLAMP)
    w = w >= 0 ? SEL_W_CLAMP : (w > -SEL_W_CLAMP ? -SEL_W_CLAMP : w);
  double r[3];
  for (int i = 0; i < 3; ++i)
    r[i] = (m[4 * i] * in[0] + m[4 * i + 1] * in[1] + m[4 * i + 2] * in[2] + m[4 * i + 3]) / w;
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}
