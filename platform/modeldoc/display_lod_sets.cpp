// The level-of-detail update sets of the views and the regeneration that
// draws objects again at full detail.
#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

#include "modeldoc/display_index.h"
#include "modeldoc/hilite.h"
#include "modeldoc/lod_display.h"
#include "modeldoc/lod_update_sets.h"
#include "modeldoc/model.h"
#include "winlayer/cgpx.h"

// Keeps, for each view and view sequence, an ordered set of objects awaiting a level-of-detail
// update, and redraws objects at full detail through a regeneration context. A set's order vector
// records additions, while its members set decides membership. Removal touches only the members,
// and DISPLAY_flatten_lod_update_set drops the stale entries from the order. A context from
// DSS_REGEN_begin must be passed to DSS_REGEN_end, which deletes it. DSS_REGEN_draw_full_detail
// clears bits in the object's display record and flags that the workstation needs an update.
struct DSS_REGEN_context_s {
  DISPLAY_lod_tag_t view;
  int view_sequence;
  int code;
};

namespace {

// Flag bits that a full-detail redraw clears from an object's display record.
constexpr std::uint32_t REDRAWN_BITS = 0x1000 | 0x2000 | 0x4000 | DSS_IIF_LEVEL_MASK;

// Members in the order added, with a set to answer membership at once.
struct update_set_s {
  std::vector<DISPLAY_lod_tag_t> order;
  std::unordered_set<DISPLAY_lod_tag_t> members;
};

struct state_s {
  std::map<std::pair<DISPLAY_lod_tag_t, int>, update_set_s> sets;
  int redrawn = 0;
};
state_s &st() {
  static auto *s = new state_s;
  return *s;
}

update_set_s *find_set(DISPLAY_lod_tag_t view, int view_sequence) {
  const auto found = st().sets.find({view, view_sequence});
  return found == st().sets.end() ? nullptr : &found->second;
}

} // namespace

bool DISPLAY_add_to_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence, DISPLAY_lod_tag_t object) {
  // Creates the set on first use. A duplicate is refused, and the object keeps its earlier place
  // in the order.
  update_set_s &set = st().sets[{view, view_sequence}];
  if (!set.members.insert(object).second)
    return false;
  set.order.push_back(object);
  return true;
}

bool DISPLAY_is_member_of_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence, DISPLAY_lod_tag_t object) {
  const update_set_s *set = find_set(view, view_sequence);
  return set != nullptr && set->members.contains(object);
}

void DISPLAY_remove_from_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence, DISPLAY_lod_tag_t object) {
  update_set_s *set = find_set(view, view_sequence);
  if (set == nullptr || set->members.erase(object) == 0)
    return;
  // Members leave lazily from the order: flattening skips them.
  if (set->members.empty())
    set->order.clear();
}

void DISPLAY_remove_all_from_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence) {
  st().sets.erase({view, view_sequence});
}

int DISPLAY_sizeof_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence) {
  // Counts members rather than the order, which may still hold removed objects.
  const update_set_s *set = find_set(view, view_sequence);
  return set == nullptr ? 0 : static_cast<int>(set->members.size());
}

// Keeps each member at its first place and writes the compacted order back. Adding A and B,
// removing A and adding A again leaves the order A, B, A, which flattens to A, B.
std::vector<DISPLAY_lod_tag_t> DISPLAY_flatten_lod_update_set(DISPLAY_lod_tag_t view, int view_sequence) {
  update_set_s *set = find_set(view, view_sequence);
  if (set == nullptr)
    return {};
  std::vector<DISPLAY_lod_tag_t> out;
  std::unordered_set<DISPLAY_lod_tag_t> seen;
  for (DISPLAY_lod_tag_t object : set->order)
    if (set->members.contains(object) && seen.insert(object).second)
      out.push_back(object);
  set->order = out;
  return out;
}

std::vector<DISPLAY_lod_tag_t> DISPLAY_ask_full_detail_priority_list() {
  // Collects the tags of every display record with full-detail priority across the listed views,
  // sorted ascending without duplicates.
  std::vector<DISPLAY_lod_tag_t> out;
  for (int view : DSS_VIEW_ask_list_of_views(1))
    DSS_IIF_cycle_records(
        view,
        [](const DSS_IIF_record_s *r, void *data) {
          if (MODEL_has_full_detail_priority(r->tag))
            static_cast<std::vector<DISPLAY_lod_tag_t> *>(data)->push_back(r->tag);
          return false;
        },
        &out);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

DSS_REGEN_context_s *DSS_REGEN_begin(DISPLAY_lod_tag_t view, int view_sequence, int code) {
  return new DSS_REGEN_context_s{view, view_sequence, code};
}

void DSS_REGEN_begin_in_view(DSS_REGEN_context_s *) {}
void DSS_REGEN_end_in_view(DSS_REGEN_context_s *) {}
void DSS_REGEN_end(DSS_REGEN_context_s *context) { delete context; }

void DSS_REGEN_draw_full_detail(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object) {
  // Does nothing for a null context, or for an object without a record in the context's view
  // sequence.
  if (context == nullptr)
    return;
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(context->view_sequence, object, &r))
    return;
  r.flags &= ~REDRAWN_BITS;
  DSS_IIF_update_record(context->view_sequence, &r);
  ++st().redrawn;
  DSS_set_update_ws_needed();
}

void DSS_REGEN_process_facet_topo(DSS_REGEN_context_s *context, DISPLAY_lod_tag_t object) {
  DSS_REGEN_draw_full_detail(context, object);
}

// Requests an update every time, whatever the needed flag says.
void DSS_update_ws_if_needed() { CGPX_request_update(); }

int DSS_REGEN__ask_redrawn_count() { return st().redrawn; }

void DISPLAY__reset_lod_sets_for_tests() { st() = state_s{}; }
