// The next member of a chain: the candidates around the chain's free end,
// those whose one end meets it, and the one the chain method chooses.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "seli/pick/pick_earlier_hooks.h"
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "seli/pick/chain/chain_index.h"
#include "modeldoc/geometry/curves.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/entity_types.h"
#include "numerics/points.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git_context.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_pickmap.h>

namespace {

// Set on the search context's options only for the length of one SEL__next_in_chain call.
constexpr std::uint32_t CHAINING_MARK = 1u << 3; // the search context is chaining
// Small enough only to break near-ties in the simple method. For example, a preferred candidate
// scoring 0.99999995 becomes 1.00000005 and beats an unpreferred 1.0.
constexpr double PREFERRED_KIND_BONUS = 1e-7;
constexpr std::uint32_t FTN_GESTURE_MASK = 4;
// This bit is cleared from the caller's selection mask before the defaults are set.
constexpr std::uint32_t FTN_DROPPED_OPTION = 1u << 8;
constexpr int FTN_GESTURE = 7;

using vec = std::array<double, 3>;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec cross(const double a[3], const double b[3]) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// When the length is not above the length tolerance (including NaN), v is returned unscaled rather
// than divided.
vec unit(const double v[3]) {
  const double tolerance = EQ_ask_length_tolerance();
  const double n = std::sqrt(dot(v, v));
  if (!(n > tolerance))
    return {v[0], v[1], v[2]};
  return {v[0] / n, v[1] / n, v[2] / n};
}

// A candidate that meets the chain's free end, oriented along the chain.
struct connection_s {
  double near_point[3], far_point[3];
  double near_tangent[3], far_tangent[3];
  double near_parameter, far_parameter;
};

// Tests the curve's start against the chain end first, so when both ends meet it, the curve is
// taken forward. When the curve is taken backward, both tangents are negated so they point along
// the chain's travel.
bool connects(tag_t curve, const double end_point[3], connection_s *c) {
  double start[3], end[3], parameters[2], start_tangent[3], end_tangent[3];
  if (!e7009(curve, start, end, parameters) || !em23(curve, start_tangent, end_tangent))
    return false;
  bool forward = true;
  if (h306(start, end_point))
    forward = true;
  else if (h306(end, end_point))
    forward = false;
  else
    return false;
  const double *near = forward ? start : end, *far = forward ? end : start;
  const double *near_t = forward ? start_tangent : end_tangent, *far_t = forward ? end_tangent : start_tangent;
  const double sign = forward ? 1 : -1;
  double near_wcs[3], far_wcs[3];
  const double n[3] = {sign * near_t[0], sign * near_t[1], sign * near_t[2]};
  const double f[3] = {sign * far_t[0], sign * far_t[1], sign * far_t[2]};
  map11(n, near_wcs);
  map11(f, far_wcs);
  // Only the near tangent is scaled to unit length. The far tangent is stored as map11 returned
  // it.
  const vec near_unit = unit(near_wcs);
  for (int i = 0; i < 3; ++i) {
    c->near_point[i] = near[i];
    c->far_point[i] = far[i];
    c->near_tangent[i] = near_unit[i];
    c->far_tangent[i] = far_wcs[i];
  }
  c->near_parameter = forward ? parameters[0] : parameters[1];
  c->far_parameter = forward ? parameters[1] : parameters[0];
  return true;
}

// The signed turn from direction a to direction b about the work Z axis,
// between -pi/2 and +pi/2.
double turn_angle(const double a[3], const double b[3]) {
  // atan(|a x b| / |a . b|) lies in [0, pi/2], and the sign comes from the cross product's Z. For
  // example, a = (1,0,0) and b = (1,1,0)/sqrt 2 give +pi/4, while a perpendicular b gives +/- pi/2
  // directly.
  const vec c = cross(a, b);
  const double d = dot(a, b);
  if (std::fabs(d) <= EQ_ask_length_tolerance())
    return c[2] < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
  const double angle = std::atan(std::sqrt(dot(c.data(), c.data())) / std::fabs(d));
  return c[2] < 0 ? -angle : angle;
}

// Boxes are {xmin, ymin, xmax, ymax}, and boxes that only touch count as overlapping. For example,
// {0,0,1,1} and {1,0,2,1} overlap.
bool box_overlap(const double a[4], const double b[4]) {
  return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// The objects whose boxes touch `search` in the view's pick map (or, with
// no map made yet, in the display's index of the view).
void collect_cell(const SEL_idmap_cell_s *cell, int view, const double search[4], std::vector<tag_t> *out) {
  // Children are entered only when their bounds meet the search box. At each level, the children
  // are visited before the cell's own entries.
  for (int i = 0; i < cell->n_children; ++i)
    if (box_overlap(search, cell->children[i].bounds))
      collect_cell(&cell->children[i], view, search, out);
  for (int i = 0; i < cell->n_entries; ++i) {
    DSS_IIF_record_s record{};
    // An entry the display's index cannot find is skipped. Its box comes from the index record,
    // not from the cell.
    if (!DSS_IIF_lookup_in_iif(view, cell->entries[i], &record))
      continue;
    const double box[4] = {record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]};
    if (box_overlap(search, box))
      out->push_back(cell->entries[i]);
  }
}

struct index_walk_s {
  const double *search;
  std::vector<tag_t> *out;
};

// The objects of the view whose boxes touch `search`, in the order a walk
// of the view's pick map meets them.
void walk_view(int view, const double search[4], std::vector<tag_t> *tags) {
  // The pick map of view n is asked for as n - 1.
  if (const SEL_idmap_cell_s *root = SEL_ask_top_cell_of_map(view - 1); root != nullptr) {
    collect_cell(root, view, search, tags);
    return;
  }
  index_walk_s walk{search, tags};
  DSS_IIF_cycle_records(
      view,
      [](const DSS_IIF_record_s *record, void *data) {
        auto *w = static_cast<index_walk_s *>(data);
        const double box[4] = {record->bounds[0], record->bounds[1], record->bounds[2], record->bounds[3]};
        if (box_overlap(w->search, box))
          w->out->push_back(record->tag);
        return false;
      },
      &walk);
}

} // namespace

// ---- The index of a chain's view ------------------------------------------------

namespace chain_index {

// Grid cells are as wide as a typical object's box; an object spanning
// more cells than this, or lying beyond the grid's reach, is kept apart
// and met by every search.
constexpr long long MOST_CELLS_PER_OBJECT = 64;
// Cell numbers beyond +/- 1e9 make span() fail, so such boxes go to `apart`. Within that reach, x
// and y each fit in 32 bits.
constexpr double GRID_REACH = 1e9; // cell numbers stay well within 64 bits

struct index_s {
  int view = 0;
  double cell = 1;
  // `tags` and `boxes` share positions, and the grid and `apart` store those positions. An object
  // spanning several cells is listed in each of them.
  std::vector<tag_t> tags;                 // in the walk's order
  std::vector<std::array<double, 4>> boxes;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid; // cell -> positions
  std::vector<std::uint32_t> apart;        // positions of wide objects
};

namespace {

// The innermost live scope's index. Scopes save and restore it, so nested scopes stack.
index_s *g_active = nullptr;

std::uint64_t key(long long x, long long y) {
  // x fills the high 32 bits and the low 32 bits of y fill the rest. For example, x = 1 and y = -1
  // give 0x1ffffffff. Within the grid's reach, every cell has its own key.
  return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(y & 0xffffffffLL);
}

// The span of grid cells a box covers; false when it lies beyond the grid.
bool span(const index_s &index, const double box[4], long long out[4]) {
  for (int i = 0; i < 4; ++i) {
    // Cell numbers come from flooring. With cell 2, the box {-1, 0.5, 3, 4.9} spans x -1..1 and y
    // 0..2, which is 9 cells.
    const double c = std::floor(box[i] / index.cell);
    if (!(std::fabs(c) <= GRID_REACH))
      return false;
    out[i] = static_cast<long long>(c);
  }
  return true;
}

void build(index_s *index, int view) {
  index->view = view;
  const double everywhere[4] = {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
  // The unbounded search box gathers every object of the view, in the walk's order.
  walk_view(view, everywhere, &index->tags);
  std::vector<double> sizes;
  index->boxes.reserve(index->tags.size());
  for (tag_t tag : index->tags) {
    DSS_IIF_record_s record{};
    DSS_IIF_lookup_in_iif(view, tag, &record);
    const double box[4] = {record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]};
    index->boxes.push_back({box[0], box[1], box[2], box[3]});
    // Only positive, finite sizes vote on the cell width, so zero-size and unbounded boxes do not
    // shrink or blow it up.
    const double size = std::max(box[2] - box[0], box[3] - box[1]);
    if (size > 0 && std::isfinite(size))
      sizes.push_back(size);
  }
  if (!sizes.empty()) {
    // The cell becomes the middle size after partial ordering (the upper median). For example,
    // sizes {1, 4, 2} give 2. With no usable size, the cell stays 1.
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    index->cell = sizes[sizes.size() / 2];
  }
  for (std::uint32_t i = 0; i < index->boxes.size(); ++i) {
    long long s[4];
    // Boxes beyond the grid's reach, and boxes covering more than 64 cells, go to `apart`, which
    // every read includes.
    if (!span(*index, index->boxes[i].data(), s) ||
        (s[2] - s[0] + 1) * (s[3] - s[1] + 1) > MOST_CELLS_PER_OBJECT) {
      index->apart.push_back(i);
      continue;
    }
    for (long long x = s[0]; x <= s[2]; ++x)
      for (long long y = s[1]; y <= s[3]; ++y)
        index->grid[key(x, y)].push_back(i);
  }
}

// What the walk would give for `search`, read from the index; false when
// the search box is too wide for the index to help.
bool read(const index_s &index, const double search[4], std::vector<tag_t> *tags) {
  long long s[4];
  if (!span(index, search, s) || (s[2] - s[0] + 1) * (s[3] - s[1] + 1) > MOST_CELLS_PER_OBJECT)
    return false;
  // The same too-wide test as in build makes read return false, and the caller then walks the
  // view.
  std::vector<std::uint32_t> found = index.apart;
  for (long long x = s[0]; x <= s[2]; ++x)
    for (long long y = s[1]; y <= s[3]; ++y)
      if (const auto at = index.grid.find(key(x, y)); at != index.grid.end())
        found.insert(found.end(), at->second.begin(), at->second.end());
  // Sorting by position removes the duplicates left by objects listed in several cells and
  // restores the walk's order. The exact box test then keeps what the walk would have kept.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (std::uint32_t i : found)
    if (box_overlap(search, index.boxes[i].data()))
      tags->push_back(index.tags[i]);
  return true;
}

} // namespace

// The index is built over the whole view before it becomes active. The previously active index is
// kept for the destructor.
scope::scope(int view) : index_(std::make_unique<index_s>()), previous_(g_active) {
  build(index_.get(), view);
  g_active = index_.get();
}

// Puts back the index that was active before, so an outer scope's index serves again after an
// inner scope ends.
scope::~scope() { g_active = previous_; }

} // namespace chain_index

namespace {

std::vector<SEL_selected_object_s> map_candidates(int view, const double end_point[3], double tolerance) {
  double at[3];
  // The chain end is mapped into the coordinates of the pick map's boxes, and the tolerance is
  // turned into a reach in those coordinates. The search is a square of half-width `reach` around
  // the mapped point.
  map501(view, end_point, at);
  const double reach = DSS_ask_length_on_screen(static_cast<std::uint32_t>(view), tolerance);
  const double search[4] = {at[0] - reach, at[1] - reach, at[0] + reach, at[1] + reach};
  std::vector<tag_t> tags;
  const chain_index::index_s *index = chain_index::g_active;
  // The index is used only if it was built for this view and the search box is narrow enough.
  // Otherwise the view is walked directly.
  if (index == nullptr || index->view != view || !chain_index::read(*index, search, &tags))
    walk_view(view, search, &tags);
  std::vector<SEL_selected_object_s> out(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i)
    SEL_initialize_selected_object_full(&out[i], tags[i]);
  return out;
}

std::vector<SEL_selected_object_s> search_candidates(KVUI_selection_s *context, const double end_point[3],
                                                     int view) {
  double at[3];
  map501(view, end_point, at);
  // The candidate search runs at the mapped end point with Z set to 0, which overwrites the
  // context's pick point.
  context->point[0] = at[0];
  context->point[1] = at[1];
  context->point[2] = 0;
  SEL_list_s *list = nullptr;
  std::vector<SEL_selected_object_s> out;
  if (SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, context, &list) && list != nullptr)
    for (int i = 0; list->objs != nullptr && i < list->next_slot; ++i)
      // A candidate with tool data never chains; the list keeps the data
      // of the others.
      if (list->objs[i].eid != NULL_TAG && list->objs[i].tool_data == nullptr)
        out.push_back(list->objs[i]);
  return out;
}

// Preference 1 favours objects that are not solids, and 2 favours solids. Any other value favours
// neither.
bool prefers(const SEL_selected_object_s &candidate, int preference) {
  const bool edge = candidate.type == RM_SOLID_TYPE;
  return (preference == 1 && !edge) || (preference == 2 && edge);
}

} // namespace

bool SEL__next_in_chain(KVUI_selection_s *caller, SEL__chain_step_s *step, tag_t target) {
  if (step == nullptr || step->context == nullptr)
    return false;
  KVUI_selection_s *context = step->context;
  // The chaining bit is added for this call, and the old mask is restored on every return.
  const kvui::restore_on_exit<std::uint32_t> mark(context->options_mask,
                                                  context->options_mask | CHAINING_MARK);
  context->view = step->view;
  // The caller's context, when given, decides whether candidates come from the selection search or
  // from the map.
  const bool by_candidates = SEL_ask_chain_edge_like_curve(caller != nullptr ? caller : context);
  const std::vector<SEL_selected_object_s> candidates =
      by_candidates ? search_candidates(context, step->end_point, step->view)
                    : map_candidates(step->view, step->end_point, step->tolerance);

  const vec direction = unit(step->end_direction);
  const SEL_selected_object_s *best = nullptr;
  connection_s best_connection{};
  double best_score = -HUGE_VAL;
  // LEFT starts at -pi and RIGHT at +pi, so the first qualifying turn in [-pi/2, pi/2] is always
  // taken.
  double best_angle = step->method == SEL_CHAIN_WCS_RIGHT ? std::numbers::pi : -std::numbers::pi;
  for (const SEL_selected_object_s &candidate : candidates) {
    if (candidate.tool_data != nullptr || !SEL_is_rm_object(candidate.eid) || !SEL__is_chainable_curve(&candidate))
      continue;
    tag_t adjusted = candidate.eid;
    SEL_adjust_for_context_scope(context, candidate.eid, &adjusted);
    // The member just added is skipped even when it meets the end, so the walk does not turn back
    // on itself.
    if (adjusted == step->previous)
      continue;
    connection_s c;
    if (!connects(candidate.eid, step->end_point, &c))
      continue;
    bool take = false;
    if (step->method == SEL_CHAIN_SIMPLE) {
      // With the simple method, a candidate that is the target ends the search at once, whatever
      // its direction.
      if (adjusted == target && target != NULL_TAG) {
        best = &candidate;
        best_connection = c;
        break;
      }
      // The simple method scores by alignment with the chain's direction. For example, direction
      // (1,0,0) scores a tangent (0.6,0.8,0) at 0.6 and (1,0,0) at 1. A strict greater-than keeps
      // the earlier candidate on an exact tie.
      double score = dot(direction.data(), c.near_tangent);
      if (prefers(candidate, step->kind_preference))
        score += PREFERRED_KIND_BONUS;
      take = score > best_score;
      if (take)
        best_score = score;
    } else {
      // Every method but the simple one considers only curves for which em19 holds.
      if (!em19(candidate.eid))
        continue;
      // The WCS method takes the first such curve that connects.
      if (step->method == SEL_CHAIN_WCS) {
        best = &candidate;
        best_connection = c;
        break;
      }
      const double angle = turn_angle(direction.data(), c.near_tangent);
      // LEFT keeps the largest turn and RIGHT the smallest. With >= and <=, a later candidate wins
      // an exact tie.
      take = step->method == SEL_CHAIN_WCS_LEFT ? angle >= best_angle : angle <= best_angle;
      if (take)
        best_angle = angle;
    }
    if (take) {
      best = &candidate;
      best_connection = c;
    }
  }
  if (best == nullptr)
    return false;
  // `best` points into `candidates`, which lives until the return, so the copy is made from live
  // data.
  step->found = *best;
  for (int i = 0; i < 3; ++i) {
    step->far_point[i] = best_connection.far_point[i];
    step->far_direction[i] = best_connection.far_tangent[i];
  }
  step->near_parameter = best_connection.near_parameter;
  step->far_parameter = best_connection.far_parameter;
  // Records whether h302 holds between the chain end and the chosen curve's near end.
  step->end_coincident = h302(step->end_point, best_connection.near_point) ? 1 : 0;
  if constexpr (kvui::earlier_release) {
    // The earlier release hands the chosen curve on as its chaining
    // candidate record: the object, its far end and direction, and whether
    // it meets the chain's end exactly.
    SEL__chain_candidate_s chosen{};
    // The far point and far direction are passed as the two rows, with every hit flag zero.
    const double ends[2][3] = {{step->far_point[0], step->far_point[1], step->far_point[2]},
                               {step->far_direction[0], step->far_direction[1], step->far_direction[2]}};
    const int hit[4] = {0, 0, 0, 0};
    kvui::earlier_pick::hooks.init_chain_candidate(&chosen, ends, hit, best, step->end_coincident);
    // The hook's record replaces the found object, the far end and the coincidence flag.
    step->found = chosen.object;
    std::copy_n(chosen.ends[0], 3, step->far_point);
    std::copy_n(chosen.ends[1], 3, step->far_direction);
    step->end_coincident = chosen.end;
  }
  return true;
}

tag_t sel_ftn_next_in_chain(const int *view, const int *selection_mask, const int *method,
                            const double *tolerance, const tag_t *previous, const double end[6],
                            int *end_coincident, tag_t *next, double far_end[6], double parameters[2]) {
  // The outputs are cleared first, so every early return leaves them empty.
  if (end_coincident != nullptr)
    *end_coincident = 0;
  if (next != nullptr)
    *next = NULL_TAG;
  if (view == nullptr || selection_mask == nullptr || method == nullptr || tolerance == nullptr ||
      previous == nullptr || end == nullptr)
    return NULL_TAG;
  KVUI_selection_s context;
  GIT_init_context(&context, nullptr);
  // A fresh context, with this selection mask minus the dropped option and the filter loaded from
  // the common filter, runs the step. Its lists are freed on every return.
  SEL_set_defaults(&context, FTN_GESTURE_MASK, static_cast<std::uint32_t>(*selection_mask) & ~FTN_DROPPED_OPTION,
                   nullptr, nullptr, nullptr);
  SEL_load_filter_from_common(&context.filter);
  context.g = FTN_GESTURE;
  const kvui::on_exit free_lists{[&context] { SEL__free_context_lists(&context); }};
  SEL__chain_step_s step{};
  for (int i = 0; i < 3; ++i) {
    // `end` holds the point in elements 0 to 2 and the direction in 3 to 5. `far_end` is filled in
    // the same layout.
    step.end_point[i] = end[i];
    step.end_direction[i] = end[3 + i];
  }
  step.tolerance = *tolerance;
  step.context = &context;
  step.previous = *previous;
  step.view = *view;
  step.method = *method;
  // No target is given, so the simple method never stops early at one.
  if (!SEL__next_in_chain(&context, &step, NULL_TAG))
    return NULL_TAG;
  tag_t found = step.found.eid;
  // The returned tag is the found object after the context's scope adjustment.
  SEL_adjust_for_context_scope(&context, step.found.eid, &found);
  if (next != nullptr)
    *next = found;
  if (far_end != nullptr)
    for (int i = 0; i < 3; ++i) {
      far_end[i] = step.far_point[i];
      far_end[3 + i] = step.far_direction[i];
    }
  if (parameters != nullptr) {
    parameters[0] = step.near_parameter;
    parameters[1] = step.far_parameter;
  }
  if (end_coincident != nullptr)
    *end_coincident = step.end_coincident;
  return found;
}
