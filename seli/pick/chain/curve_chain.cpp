// A chain of curves: from the start curve's end nearest the pick, member
// after member, to the end object, round to the start, or as far as the
// curves connect.
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/curves.h"
#include "seli/model/sel_internal.h"
#include "modeldoc/model/entity_types.h"
#include "seli/pick/chain/chain_index.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git_context.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

constexpr double SMALLEST_TOLERANCE = 0.01;
constexpr int SPLINE = 9;
constexpr int SOLID_EDGE_CODE = 73;
constexpr int WIRE_TYPES[] = {3, 5, 6, 9};
constexpr std::uint32_t SEARCH_GESTURE_MASK = 4;

// The context whose filter searches an edge-like-curve chain: wires only
// when the caller takes splines and not edges, edges only the other way
// round, both otherwise.
void set_up_search_context(const KVUI_selection_s *caller, KVUI_selection_s *search) {
  GIT_init_context(search, nullptr);
  SEL_set_defaults(search, SEARCH_GESTURE_MASK, 0, nullptr, nullptr, nullptr);
  search->view = caller->view;
  search->objView = caller->objView;
  SEL_clear_filter(&search->filter);
  const bool splines = SEL__filter_type_bit(&caller->filter, SPLINE);
  const bool edges = SEL__filter_type_bit(&caller->filter, RM_SOLID_TYPE) &&
                     SEL__filter_subtype_bit(&caller->filter, SOLID_EDGE_CODE);
  if (!(edges && !splines))
    SEL_enable_rm_types(&search->filter, static_cast<int>(std::size(WIRE_TYPES)), WIRE_TYPES);
  if (!(splines && !edges))
    SEL_enable_all_edges(&search->filter, false);
}

void add_member(KVUI_selection_s *context, SEL_selected_object_s record) {
  record.tool_data = nullptr;
  SEL_set_selected_object_as_single(&record, 0, true);
  SEL_add_to_list(&context->selected_list, &record);
  SEL_highlight_single(&record);
}

} // namespace

int SEL__chain_curves(int method, double tolerance, const SEL_selected_object_s *start, tag_t start_tag,
                      const SEL_selected_object_s *end, KVUI_selection_s *context, int *count) {
  if (count != nullptr)
    *count = 0;
  if (context == nullptr || start == nullptr)
    return SEL_CHAIN_NONE_CHAINED;
  if (context->objView <= 0) {
    kvui::report_checking(std::source_location::current(), "s->objView > 0");
    return SEL_CHAIN_NONE_CHAINED;
  }
  const int view = context->objView;

  SEL__chain_step_s step{};
  double ends[2][3], tangents[2][3], parameters[2];
  if (!e7009(start_tag, ends[0], ends[1], parameters) || !em23(start_tag, tangents[0], tangents[1]))
    return SEL_CHAIN_NONE_CHAINED;
  const int nearest = EM_find_closest_end_given_mtx(start_tag, view, context->point);
  const bool from_start = nearest == 0;
  const double sign = from_start ? -1 : 1;
  const double *from = ends[from_start ? 0 : 1], *tangent = tangents[from_start ? 0 : 1];
  const double along[3] = {sign * tangent[0], sign * tangent[1], sign * tangent[2]};
  std::copy(from, from + 3, step.end_point);
  map11(along, step.end_direction);
  step.previous = start_tag;
  step.view = view;
  step.method = method;
  step.kind_preference = start->type == RM_SOLID_TYPE ? 2 : 1;

  KVUI_selection_s search_context;
  const bool edge_like = SEL_ask_chain_edge_like_curve(context);
  if (edge_like)
    set_up_search_context(context, &search_context);
  const kvui::on_exit free_search{[&] {
    if (edge_like)
      SEL__free_context_lists(&search_context);
  }};
  step.context = edge_like ? &search_context : context;
  step.tolerance = std::max(tolerance, SMALLEST_TOLERANCE);
  const tag_t target = end != nullptr ? end->eid : start_tag;

  // A chain searched in the view's pick map reads it through an index
  // made once for the whole walk.
  std::optional<chain_index::scope> index;
  if (!edge_like)
    index.emplace(view);
  SEL__create_sel_test_data(context);
  const kvui::on_exit close_cache{[context] { SEL__delete_sel_test_data(context); }};
  // Every member once: a loop that does not hold the target ends where it
  // closes.
  std::unordered_set<tag_t> taken{start_tag};
  int added = 0;
  while (SEL__next_in_chain(context, &step, target)) {
    tag_t member = step.found.eid;
    SEL_adjust_for_context_scope(context, step.found.eid, &member);
    if (member == target) {
      if (end != nullptr && taken.insert(member).second) {
        add_member(context, *end);
        ++added;
      }
      break;
    }
    if (!taken.insert(member).second)
      break;
    SEL_selected_object_s record = step.found;
    record.eid = member;
    add_member(context, record);
    ++added;
    step.previous = member;
    std::copy(step.far_point, step.far_point + 3, step.end_point);
    std::copy(step.far_direction, step.far_direction + 3, step.end_direction);
  }
  if (count != nullptr)
    *count = added;
  return added > 0 ? SEL_CHAIN_CHAINED : SEL_CHAIN_NONE_CHAINED;
}
