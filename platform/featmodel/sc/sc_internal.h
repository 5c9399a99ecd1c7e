// What the rule, sorting, section and collector files of the
// feature-modelling stand-in share: rule records that own their input,
// the model's topology in model tags, curve geometry, and the journal of
// changes that the undo journal rolls back.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "featmodel/sc/rules.h"
#include "featmodel/sc/sorting.h"
#include "modeldoc/model/entity_types.h"

namespace scm {

// A rule with an owned deep copy of its input.
struct rule_s {
  int kind = 0;
  QJ_SC_input_data_s input{};
  rule_s() { SC_init_input_data(0, &input); }
  rule_s(int k, const QJ_SC_input_data_s *in) : kind(k) { SC_copy_input_data(k, in, &input); }
  rule_s(const rule_s &o) : kind(o.kind) { SC_copy_input_data(o.kind, &o.input, &input); }
  rule_s &operator=(const rule_s &o) {
    if (this != &o) {
      SC_free_input_data(kind, &input);
      kind = o.kind;
      SC_copy_input_data(o.kind, &o.input, &input);
    }
    return *this;
  }
  ~rule_s() { SC_free_input_data(kind, &input); }
};

// What a rule collects now, whatever its class.
int collect(int kind, const QJ_SC_input_data_s *input, bool flag, std::vector<SC_tag_t> *out);

// ---- The model's topology in model tags (prototypes for occurrences) ----
constexpr int BODY_SUBTYPE = 0, FACE_SUBTYPE = 2, EDGE_SUBTYPE = 3;
constexpr int POINT_TYPE = 2, FEATURE_TYPE = 205;
bool is_face(SC_tag_t tag);
bool is_edge(SC_tag_t tag);
bool is_body(SC_tag_t tag);
bool is_curve(SC_tag_t tag); // a line, arc, conic or spline
bool is_point(SC_tag_t tag);
std::vector<SC_tag_t> faces_of_edge(SC_tag_t edge);
std::vector<SC_tag_t> edges_of_face(SC_tag_t face);
std::vector<SC_tag_t> faces_of_body(SC_tag_t body);
std::vector<SC_tag_t> edges_of_body(SC_tag_t body);
SC_tag_t body_of(SC_tag_t face_or_edge);
bool is_laminar(SC_tag_t edge);
// The edges at an edge's start (0) or end (1) vertex, the edge among them.
std::vector<SC_tag_t> edges_at_end(SC_tag_t edge, int end);
// Whether two edges share a vertex, and which of each one's ends it is.
bool shared_vertex(SC_tag_t a, SC_tag_t b, int *end_of_a, int *end_of_b);
// The unit normal of a face at a point (model units).
bool face_normal_at(SC_tag_t face, const double point[3], double normal[3]);

// ---- Geometry ----
// Points along a curve or edge, start to end (model units); a line gives
// its two ends. Empty for no curve.
std::vector<std::array<double, 3>> polyline(SC_tag_t curve);
// The curve's tangents (along it, not unit) at its start and end, from the
// curve evaluator; false for a point or no curve.
bool end_derivatives(SC_tag_t curve, double start[3], double end[3]);
double distance(const double a[3], const double b[3]);
double angle_between(const double a[3], const double b[3]); // degrees, 0..180
// The direction of travel of a curve at its start (0) or end (1), leaving
// the curve there or arriving at it; false for no curve.
bool travel_direction(SC_tag_t curve, int end, bool leaving, double out[3]);
constexpr double SLACK = 1e-10;
// The squared distance between segments p0-p1 and q0-q1, with the point of
// the first nearest the second.
double segments_distance_sq(const std::array<double, 3> &p0, const std::array<double, 3> &p1,
                            const std::array<double, 3> &q0, const std::array<double, 3> &q1,
                            std::array<double, 3> *on_p);

// ---- The features behind curves and faces, from the model file ----
std::vector<SC_tag_t> faces_of_feature(SC_tag_t feature);
SC_tag_t feature_of_curve(SC_tag_t curve);

// ---- Chains among candidates ----
// Grows a chain from the seed over `next` (the candidates meeting an end),
// keeping those `accept` takes; the chain's members in breadth order.
std::vector<SC_tag_t> grow(SC_tag_t seed, const std::function<void(SC_tag_t, std::vector<SC_tag_t> *)> &next);

// ---- The journal ----
// Records how to take back a change; rolling back the undo journal to a
// mark set before it runs it (newest first). Nothing is recorded while no
// mark exists or while the journal rolls back.
void log_change(std::function<void()> take_back);

// A sorted collector made for rules a section took (its tag).
SC_tag_t make_sorted_collector(SC_tag_t part, const std::vector<rule_s> &rules, double chaining_tolerance);

// Tags of the library's objects (sections, collectors, uses, references).
SC_tag_t next_tag();
void reset_objects();
void reset_sections();
void reset_collectors();
void reset_references();

} // namespace scm
