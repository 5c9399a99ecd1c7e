// The display's update sets and priority lists.
#include "modeldoc/display/display_sets.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "modeldoc/model/model.h"

namespace {

// An update set in the order its objects were added, with an index so that
// adding, asking and removing one object does not walk the set: idle
// regeneration marks every boxed object of a large part one by one.
struct update_set_s {
  // Both fields always hold the same objects: order keeps them in insertion order and where maps
  // each one to its node in order. List iterators stay valid when other nodes are added or erased,
  // which is why where can store them.
  std::list<std::uint32_t> order;
  std::unordered_map<std::uint32_t, std::list<std::uint32_t>::iterator> where;
};

struct state_s {
  // Sets are keyed by the pair (view, view_sequence). A set is created by its first add and
  // dropped whole by DISPLAY_remove_all_from_lod_update_set.
  std::map<std::pair<std::uint32_t, int>, update_set_s> update_sets;
  // Local overrides of the model's ff priority flag. Set and unset each erase the object from the
  // other set, so an object is never in both.
  std::set<std::uint32_t> ff_set, ff_unset; // changes made at run time
};
// All functions in this file share this one state; DISPLAY__reset_sets_for_tests replaces it
// whole.
state_s s;

// Uses find rather than operator[], so asking about an unknown pair never creates an empty set.
update_set_s *set_of(std::uint32_t view, int view_sequence) {
  const auto found = s.update_sets.find({view, view_sequence});
  return found == s.update_sets.end() ? nullptr : &found->second;
}

} // namespace

// Adding an object that is already present keeps its first position. For example, adding 5, 7, 5
// leaves the order 5, 7.
void DISPLAY_add_to_lod_update_set(std::uint32_t view, int view_sequence, std::uint32_t object) {
  update_set_s &set = s.update_sets[{view, view_sequence}];
  if (set.where.contains(object))
    return;
  set.order.push_back(object);
  // std::prev(end) is the node that push_back has just appended.
  set.where.emplace(object, std::prev(set.order.end()));
}

bool DISPLAY_is_member_of_lod_update_set(std::uint32_t view, int view_sequence, std::uint32_t object) {
  const update_set_s *set = set_of(view, view_sequence);
  return set != nullptr && set->where.contains(object);
}

// Returns false when the pair has no set or the object is not in it. The list node is erased
// first, because its iterator is read from the map entry that the second erase destroys.
bool DISPLAY_remove_from_lod_update_set(std::uint32_t view, int view_sequence, std::uint32_t object) {
  update_set_s *set = set_of(view, view_sequence);
  if (set == nullptr)
    return false;
  const auto at = set->where.find(object);
  if (at == set->where.end())
    return false;
  set->order.erase(at->second);
  set->where.erase(at);
  return true;
}

void DISPLAY_remove_all_from_lod_update_set(std::uint32_t view, int view_sequence) {
  // A later size query on this pair returns 0, and a later add starts a fresh, empty set.
  s.update_sets.erase({view, view_sequence});
}

int DISPLAY_sizeof_lod_update_set(std::uint32_t view, int view_sequence) {
  const update_set_s *set = set_of(view, view_sequence);
  return set == nullptr ? 0 : static_cast<int>(set->order.size());
}

std::vector<std::uint32_t> DISPLAY_flatten_lod_update_set(std::uint32_t view, int view_sequence) {
  const update_set_s *set = set_of(view, view_sequence);
  // A copy in insertion order; later changes to the set do not affect it.
  return set == nullptr ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>(set->order.begin(), set->order.end());
}

bool DISPLAY_has_ff_priority(std::uint32_t object, bool full_detail_link) {
  // Full-detail priority is checked only when full_detail_link is true, and it wins even over a
  // local unset.
  if (full_detail_link && MODEL_has_full_detail_priority(object))
    return true;
  // A local unset hides both a local set and the model's own flag.
  if (s.ff_unset.count(object) != 0)
    return false;
  return s.ff_set.count(object) != 0 || MODEL_has_ff_priority(object);
}

void DISPLAY_set_ff_priority(std::uint32_t object) {
  s.ff_unset.erase(object);
  s.ff_set.insert(object);
}

void DISPLAY_unset_ff_priority(std::uint32_t object) {
  s.ff_set.erase(object);
  s.ff_unset.insert(object);
}

// The model's non-full-detail priority objects, minus the locally unset ones, plus the locally set
// ones that the model still has. Sorting and std::unique drop the duplicates that arise when an
// object comes from both sources.
std::vector<std::uint32_t> DISPLAY_ask_ff_priority_list() {
  std::vector<std::uint32_t> list;
  for (std::uint32_t object : MODEL_ask_priority_objects(false))
    if (s.ff_unset.count(object) == 0)
      list.push_back(object);
  for (std::uint32_t object : s.ff_set)
    if (MODEL_object_exists(object))
      list.push_back(object);
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

std::vector<std::uint32_t> DISPLAY_ask_full_detail_priority_list() { return MODEL_ask_priority_objects(true); }

void DISPLAY__reset_sets_for_tests() { s = state_s{}; }
