// The modelling sets' list procedure: over a candidate list already in
// priority order, wires near the pick go before far ones, and faces right
// under the cursor (with an edge hit exactly) before far wires.
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss.h"
#include "seli/model/priority/sel_fp_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

namespace sel::fp {
namespace {

// Subtype codes that, together with RM_SOLID_TYPE, tell faces and edges apart in is_face and
// is_edge.
constexpr int SUBTYPE_FACE = 2;
constexpr int SUBTYPE_EDGE = 3;
constexpr int TYPE_SKETCH = 134;
// Uncategorized records whose type is not listed here count as near at any distance; only the
// listed types go through the distance test.
constexpr int NEAR_TESTED_TYPES[] = {2, 3, 5, 6, 9, TYPE_SKETCH, 197, 205};
constexpr double MM_PER_INCH = 25.4;
constexpr double NEAR_WIRE = 0.9000000001;
constexpr double NEAR_FACE = 0.6000000001;
// A first edge whose squared distance is below this counts as hit exactly.
constexpr double EXACT_HIT = 1e-10;

// Uncategorized records are laid out in this order: near before far, and within each, those
// outside the active sketch first. GROUPS is the number of groups.
enum group_e : int { NEAR, NEAR_IN_SKETCH, FAR, FAR_IN_SKETCH, GROUPS };

bool near_tested(int type) {
  return std::find(std::begin(NEAR_TESTED_TYPES), std::end(NEAR_TESTED_TYPES), type) !=
         std::end(NEAR_TESTED_TYPES);
}

// True only in the sketcher task environment, for a sketch record that is the active sketch or an
// occurrence whose prototype is the active sketch.
bool in_active_sketch(const SEL_selected_object_s &o) {
  if (!kvUImenuBarInState(KVSTATE_IN_SKETCHER_TASK_ENV) || o.type != TYPE_SKETCH)
    return false;
  const MODEL_tag_t active = SKET_ask_active_sketch();
  return active != 0 && (o.eid == active || OCC_ask_prototype(o.eid) == active);
}

bool is_face(const SEL_selected_object_s &o) { return o.type == RM_SOLID_TYPE && o.subtype == SUBTYPE_FACE; }
bool is_edge(const SEL_selected_object_s &o) { return o.type == RM_SOLID_TYPE && o.subtype == SUBTYPE_EDGE; }

// Moves the element at `from` so that it stands at `to` (to <= from).
void move_back(std::vector<int> &order, std::size_t from, std::size_t to) {
  // Rotating [to, from + 1) puts the element at from first and shifts the rest one place on: order
  // {0,1,2,3} with from 3 and to 1 becomes {0,3,1,2}.
  std::rotate(order.begin() + static_cast<std::ptrdiff_t>(to),
              order.begin() + static_cast<std::ptrdiff_t>(from),
              order.begin() + static_cast<std::ptrdiff_t>(from) + 1);
}

// Returns order.size() when the record is absent; callers only pass records that order holds.
std::size_t position(const std::vector<int> &order, int record) {
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), record) - order.begin());
}

} // namespace

void modeling_list_proc(SEL_list_s *list) {
  std::vector<SEL_selected_object_s *> slots;
  SEL_selected_object_s *cursor = nullptr;
  // Only the leading run of classified records is reordered. The first unclassified record ends
  // the run, and it and all records after it stay where they are.
  while (SEL_find_next_in_list(list, &cursor)) {
    if ((cursor->fp_word & SEL_FP_CLASSIFIED) == 0)
      break;
    slots.push_back(cursor);
  }
  if (slots.empty())
    return;

  std::vector<int> groups[GROUPS];
  int uncategorized = 0;
  int first_face = -1, first_near_face = -1, last_near_face = -1, first_far_face = -1;
  int exact_edge = -1;
  bool edge_met = false;
  // Indices are slot positions. The code relies on uncategorized records leading the run, because
  // the indices from uncategorized on are later taken as the categorized ones.
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    SEL_selected_object_s &o = *slots[static_cast<std::size_t>(i)];
    if (SEL_fp_category_of(&o) == SEL_FP_NO_CATEGORY) {
      ++uncategorized;
      const bool near = !near_tested(o.type) || o.distanceSquared * MM_PER_INCH < NEAR_WIRE;
      if (near)
        o.fp_word |= SEL_FP_NEAR;
      const bool sketch = in_active_sketch(o);
      groups[near ? (sketch ? NEAR_IN_SKETCH : NEAR) : (sketch ? FAR_IN_SKETCH : FAR)].push_back(i);
      continue;
    }
    if (is_face(o)) {
      if (first_face < 0)
        first_face = i;
      if (!edge_met && SEL_fp_category_of(&o) == SEL_FP_CAT_EDGESFACES)
        o.fp_word |= SEL_FP_FACE_BEFORE_EDGE;
      // For faces, the pick distance is turned into a length on screen before the near test; the
      // wire test uses distanceSquared directly.
      const double on_screen = DSS_ask_length_on_screen(o.view, std::sqrt(o.distanceSquared));
      if (on_screen * MM_PER_INCH < NEAR_FACE) {
        o.fp_word |= SEL_FP_NEAR;
        if (first_near_face < 0)
          first_near_face = i;
        last_near_face = i;
      } else if (first_far_face < 0) {
        first_far_face = i;
      }
    } else if (is_edge(o) && !edge_met) {
      // Only the first edge counts; later edges are never candidates for the exact hit.
      edge_met = true;
      if (o.distanceSquared < EXACT_HIT)
        exact_edge = i;
    }
  }

  // The uncategorized slots take the four groups in order.
  std::vector<int> order;
  for (const std::vector<int> &g : groups)
    order.insert(order.end(), g.begin(), g.end());
  // far_start is where the far groups begin in order; far_groups is true when at least one
  // uncategorized record is far.
  const std::size_t far_start = groups[NEAR].size() + groups[NEAR_IN_SKETCH].size();
  const bool far_groups = far_start < static_cast<std::size_t>(uncategorized);
  for (int i = uncategorized; i < static_cast<int>(slots.size()); ++i)
    order.push_back(i);

  // The moves below apply only when the first categorized record is in EDGESFACES or EDGES.
  const bool faces_and_edges =
      uncategorized < static_cast<int>(slots.size()) &&
      (SEL_fp_category_of(slots[static_cast<std::size_t>(uncategorized)]) == SEL_FP_CAT_EDGESFACES ||
       SEL_fp_category_of(slots[static_cast<std::size_t>(uncategorized)]) == SEL_FP_CAT_EDGES);
  if (faces_and_edges) {
    // An exact edge that comes after the first far face is moved to stand just before it.
    if (exact_edge >= 0 && first_far_face >= 0 && exact_edge > first_far_face)
      move_back(order, position(order, exact_edge), position(order, first_far_face));
    // The block from the first to the last near face, widened to take in the exact edge, moves to
    // far_start ahead of the far wires. For example, order {0,1,2,3,4,5} with far_start 1 and near
    // face 4 alone becomes {0,4,1,2,3,5}.
    if (first_near_face >= 0 && far_groups) {
      std::size_t from = position(order, first_near_face);
      std::size_t to = position(order, last_near_face);
      if (exact_edge >= 0) {
        from = std::min(from, position(order, exact_edge));
        to = std::max(to, position(order, exact_edge));
      }
      std::rotate(order.begin() + static_cast<std::ptrdiff_t>(far_start),
                  order.begin() + static_cast<std::ptrdiff_t>(from),
                  order.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    }
  }

  // Records that keep their places keep the list's index good as well.
  bool moved = order.size() != slots.size();
  for (std::size_t i = 0; i < order.size() && !moved; ++i)
    moved = order[i] != static_cast<int>(i);
  if (!moved)
    return;
  // Records are copied out first because slots point into the list: writing in place would
  // overwrite records not yet read.
  std::vector<SEL_selected_object_s> records;
  records.reserve(slots.size());
  for (int i : order)
    records.push_back(*slots[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < slots.size(); ++i)
    *slots[i] = records[i];
  // Once records change slots, the list's index no longer matches, so it is dropped.
  sel::drop_index(list);
}

} // namespace sel::fp
