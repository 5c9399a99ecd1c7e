// The candidates of a pick in the earlier release: "Confirm All Objects",
// the nearest-candidate rule that keeps one candidate when the user does
// not confirm among several, the counters and clean-ups of the nearest-
// object search, and the earlier order of candidates (components and
// views after the others).
#include <unordered_map>
#include <vector>

#include "basesvc/registry/reg.h"
#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"

namespace kvui::earlier_selection {
namespace {

constexpr const char *SELECTION_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Selection\\";
constexpr const char *CONFIRM_ALL_OBJECTS = "Confirm All Objects";
// A sentinel outside the 0 and 1 that a read leaves in confirm_all, so it marks the setting as not
// yet read.
constexpr int CONFIRM_NOT_READ = 99;
constexpr int CONFIRM_DEFAULT = 1;
// A new candidate must be nearer than the listed one by more than this.
constexpr double NEARER_BY = 1e-10;
constexpr std::uint16_t FLAG_NEAREST_CANDIDATE = 4;
constexpr int ABSOLUTE_SPACE = 3;
constexpr int CONTEXT_SPACE = 4;
constexpr int VIEW_SUBTYPE_LAST = 10;

struct state_s {
  int confirm_all = CONFIRM_NOT_READ;
};
state_s s;
// The reset this registers puts confirm_all back to CONFIRM_NOT_READ, so the next ask reads the
// setting again.
const kvui::session_registration reg{"earlier selection candidates", [] { s = state_s{}; }};

// Collects pointers to the occupied slots below next_slot and skips slots whose eid is NULL_TAG; a
// null list or null objs gives an empty vector. num_objs only sizes the reservation, and a
// negative count is taken as 0.
std::vector<SEL_selected_object_s *> records(SEL_list_s *list) {
  std::vector<SEL_selected_object_s *> out;
  if (list == nullptr || list->objs == nullptr)
    return out;
  out.reserve(static_cast<std::size_t>(list->num_objs > 0 ? list->num_objs : 0));
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      out.push_back(&list->objs[i]);
  return out;
}

// Puts the list in the order of `order` (positions into the records as
// they stand), in one pass however many records move.
void put_in_order(SEL_list_s *list, const std::vector<SEL_selected_object_s *> &now,
                  const std::vector<std::size_t> &order) {
  // rank maps each eid to its position in the new order, and the comparator sorts by that
  // position. Every listed record's eid must appear in order, or at() throws std::out_of_range.
  // Example: records A, B, C with order {1, 2, 0} give B rank 0, C rank 1 and A rank 2, so the
  // list becomes B, C, A.
  std::unordered_map<tag_t, int> rank;
  rank.reserve(order.size());
  for (std::size_t at = 0; at < order.size(); ++at)
    rank[now[order[at]]->eid] = static_cast<int>(at);
  SEL_sort_list(
      list,
      [](const SEL_selected_object_s *a, const SEL_selected_object_s *b, void *data) {
        const auto &r = *static_cast<const std::unordered_map<tag_t, int> *>(data);
        const int x = r.at(a->eid), y = r.at(b->eid);
        return x < y ? -1 : x > y ? 1 : 0;
      },
      &rank);
}

int count_where(const SEL_list_s *list, bool (*test)(MODEL_tag_t)) {
  int count = 0;
  for (SEL_selected_object_s *r : records(const_cast<SEL_list_s *>(list)))
    if (test(r->eid))
      ++count;
  return count;
}

} // namespace
} // namespace kvui::earlier_selection

using namespace kvui::earlier_selection;

// Reads the setting from the registry once, with 1 as its default, and caches any non-zero value
// as 1; later calls answer from the cache until the session state is reset.
bool SEL__ask_confirm_all_objects() {
  if (s.confirm_all == CONFIRM_NOT_READ) {
    int value = CONFIRM_DEFAULT;
    REG_ask_int(SELECTION_KEY, CONFIRM_ALL_OBJECTS, CONFIRM_DEFAULT, &value);
    s.confirm_all = value != 0 ? 1 : 0;
  }
  return s.confirm_all != 0;
}

// Adds object as a nearest candidate and answers whether it was added. It refuses a null list or
// object, an object already listed, and one the test rejects. With no test and Confirm All Objects
// off, only the single nearest candidate stays in the list.
bool SEL__add_nearest_candidate(tag_t object, const double pick_point[3], double distance,
                                const double abs_point[3], std::uint16_t flags, void *appl_data, int view,
                                const SEL_nearest_test_s *test, SEL_list_s *list) {
  if (list == nullptr || object == NULL_TAG)
    return false;
  SEL_selected_object_s *listed = nullptr;
  if (SEL_find_in_list(list, object, &listed))
    return false;
  // A test counts only when both the struct and its function are set; a tested candidate skips the
  // nearest-only rule below, so the list gathers every accepted object.
  const bool tested = test != nullptr && test->test != nullptr;
  if (tested && !test->test(object, test->data))
    return false;
  if (!tested && !SEL__ask_confirm_all_objects()) {
    // One candidate is kept: the nearer one. An empty list takes the new one.
    SEL_selected_object_s *head = nullptr;
    if (SEL_find_head_of_list(list, &head) && head != nullptr) {
      // The listed head is replaced only if it is farther by more than NEARER_BY, so a tie keeps
      // it. Example: a head at 2.0 and a new 1.5 give 2.0 - 1e-10 > 1.5, so the head goes; a head
      // at 2.0 and a new 2.0 fail the test, and the new one is refused.
      if (head->distanceSquared - NEARER_BY > distance)
        SEL_remove_object_from_list(list, head);
      else
        return false;
    }
  }
  // The record starts value-initialised, so abspoint stays zero when abs_point is null, just as
  // the loop below zeroes point when pick_point is null.
  SEL_selected_object_s record{};
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(object, &type, &subtype);
  SEL_initialize_selected_object(&record, object, type, subtype);
  record.int_flag = static_cast<std::uint16_t>(flags | FLAG_NEAREST_CANDIDATE);
  record.distanceSquared = distance;
  record.appl_data = appl_data;
  record.view = static_cast<std::int16_t>(view);
  for (int i = 0; i < 3; ++i)
    record.point[i] = pick_point != nullptr ? pick_point[i] : 0.0;
  if (abs_point != nullptr)
    CONTEXT_adjust_point(ABSOLUTE_SPACE, CONTEXT_SPACE, abs_point, record.abspoint);
  SEL_add_to_list(list, &record);
  return true;
}

int SEL__count_handles(const SEL_list_s *list) { return count_where(list, DISP_OBJ_is_handle); }
int SEL__count_high_priority_points(const SEL_list_s *list) {
  return count_where(list, DISP_OBJ_is_high_priority_point);
}

void SEL__remove_drag_only_objects(SEL_list_s *list) {
  for (SEL_selected_object_s *r : records(list))
    if (SEL_is_drag_only_object(r))
      SEL_remove_object_from_list(list, r);
}

// Orders records by distanceSquared, nearest first, as a sort comparator; equal distances compare
// as 0.
int SEL__compare_distances(const SEL_selected_object_s *a, const SEL_selected_object_s *b) {
  if (a->distanceSquared < b->distanceSquared)
    return -1;
  return a->distanceSquared > b->distanceSquared ? 1 : 0;
}

// Moves the leading run of components to the end and keeps their order; components after that run
// stay where they are. Nothing moves when there are fewer than two records, no leading component,
// or a component last. Example: C1, C2, X, C3, Y gives order {2, 3, 4, 0, 1}, that is X, C3, Y,
// C1, C2.
void SEL__move_occurrences_last(SEL_list_s *list) {
  const std::vector<SEL_selected_object_s *> now = records(list);
  const std::size_t count = now.size();
  if (count < 2 || now.back()->type == TYPE_COMPONENT)
    return;
  std::size_t leading = 0;
  while (leading < count - 1 && now[leading]->type == TYPE_COMPONENT)
    ++leading;
  if (leading == 0)
    return;
  std::vector<std::size_t> order;
  order.reserve(count);
  for (std::size_t i = leading; i < count; ++i)
    order.push_back(i);
  for (std::size_t i = 0; i < leading; ++i)
    order.push_back(i);
  put_in_order(list, now, order);
}

void SEL__move_type60_last(SEL_list_s *list) {
  const std::vector<SEL_selected_object_s *> now = records(list);
  const long count = static_cast<long>(now.size());
  // One scan notes the first view, the last non-view, the first view of subtype VIEW_SUBTYPE_LAST
  // and the first view of any other subtype.
  long first60 = -1, last_other = -1, subtype10 = -1, first60_other = -1;
  for (long i = 0; i < count; ++i) {
    const SEL_selected_object_s &r = *now[static_cast<std::size_t>(i)];
    if (r.type != TYPE_VIEW) {
      last_other = i;
      continue;
    }
    if (first60 < 0)
      first60 = i;
    if (r.subtype == VIEW_SUBTYPE_LAST) {
      if (subtype10 < 0)
        subtype10 = i;
    } else if (first60_other < 0) {
      first60_other = i;
    }
  }
  if (first60 < 0)
    return;
  std::vector<bool> moved(static_cast<std::size_t>(count), false);
  std::vector<std::size_t> tail;
  // Other views move only when a view comes before some non-view. Each view in the window of
  // last_other - first60 positions starting at first60_other moves, except the first subtype-10
  // view. Example: V5, A, V10, B gives the window 0 to 2, so V5 moves; V10 then goes last, giving
  // A, B, V5, V10.
  if (first60 < last_other && first60_other >= 0) {
    const long steps = last_other - first60;
    for (long i = first60_other; i < first60_other + steps && i < count; ++i) {
      const SEL_selected_object_s &r = *now[static_cast<std::size_t>(i)];
      if (r.type == TYPE_VIEW && i != subtype10) {
        moved[static_cast<std::size_t>(i)] = true;
        tail.push_back(static_cast<std::size_t>(i));
      }
    }
  }
  // The first subtype-10 view always ends the list, even when no other view moves.
  if (subtype10 >= 0) {
    moved[static_cast<std::size_t>(subtype10)] = true;
    tail.push_back(static_cast<std::size_t>(subtype10));
  }
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i)
    if (!moved[static_cast<std::size_t>(i)])
      order.push_back(static_cast<std::size_t>(i));
  order.insert(order.end(), tail.begin(), tail.end());
  put_in_order(list, now, order);
}

// Components move first, then views, so views end up after the moved components. Example: C, V, X
// becomes V, X, C and then X, C, V.
void kvui::earlier_selection::order_candidates(SEL_list_s *list) {
  SEL__move_occurrences_last(list);
  SEL__move_type60_last(list);
}

// Adds a candidate for the context's pick point, with point as the absolute point; a null context
// refuses it. When tested, SEL__test_candidate decides acceptance, only a return of 1 counts, and
// its result tag is discarded.
bool kvui::earlier_selection::add_nearest_candidate(KVUI_selection_s *context, tag_t object, double distance,
                                                    const double point[3], std::uint16_t flags, void *appl_data,
                                                    int view, bool tested, SEL_list_s *list) {
  if (context == nullptr)
    return false;
  const SEL_nearest_test_s candidate_test{[](tag_t candidate, void *data) {
                                            tag_t result = candidate;
                                            return SEL__test_candidate(candidate, static_cast<KVUI_selection_s *>(data),
                                                                       0, &result, nullptr) == 1;
                                          },
                                          context};
  if (!SEL__add_nearest_candidate(object, context->point, distance, point, flags, appl_data, view,
                                  tested ? &candidate_test : nullptr, list))
    return false;
  // A solid's candidate carries its form, as the later filter tests expect.
  SEL_selected_object_s *added = nullptr;
  if (SEL_find_in_list(list, object, &added) && added->type == RM_SOLID_TYPE)
    added->omtype = static_cast<std::int16_t>(ES_solid_read_entity_form(object));
  return true;
}
