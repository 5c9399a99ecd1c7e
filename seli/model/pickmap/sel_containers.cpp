// Selection containers: an application registers, for one object type and
// subtype, its own procedures to collect the objects of that kind that a
// pick walk meets, to decide which collected objects are hits, and to be
// told the hits before they join the candidates. The last container
// registered for a kind is the one that acts.
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/model/pickmap/pick_map_internal.h"
#include "seli/model/sel_internal.h"

namespace {

// One registration: the application's procedures for one kind, plus the objects collected in the
// cell being walked and the hits found among them. It owns both lists and frees them when
// destroyed, so copying is deleted to keep them from being freed twice.
struct container_s {
  int id = 0;
  int type = 0;
  int subtype = 0;
  SEL_CON_collect_fn_t collect = nullptr;
  SEL_CON_test_fn_t test = nullptr;
  SEL_CON_finish_fn_t finish = nullptr;
  SEL_CON_area_test_fn_t area_test = nullptr;
  SEL_list_s collected{};
  SEL_list_s hits{};

  container_s() = default;
  container_s(const container_s &) = delete;
  container_s &operator=(const container_s &) = delete;
  ~container_s() {
    SEL__free_list_items(&collected);
    SEL__free_list_items(&hits);
  }
};

// Type in the high 32 bits, subtype in the low; type 3, subtype 2 gives 0x0000000300000002.
// Casting to 32 bits first keeps a negative subtype from spilling into the type half.
std::uint64_t kind_key(int type, int subtype) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(type)) << 32) |
         static_cast<std::uint32_t>(subtype);
}

// Ids begin at 1, so the 0 that registration returns under the earlier release never names a
// container.
struct state_s {
  int next_id = 1;
  // In registration order by id; per kind the ids that handle it, the last
  // registered at the back.
  std::map<int, std::unique_ptr<container_s>> containers;
  std::unordered_map<std::uint64_t, std::vector<int>> by_kind;
  // Containers that collected something in the current cell.
  std::vector<container_s *> collecting;
};
state_s s;
// A session reset replaces the whole state. The old containers are destroyed, which frees their
// lists.
const kvui::session_registration reg{"selection containers", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The id at the back of the kind's list is the latest registration still present. Unregistering
// removes the id from both maps, so at() finds it.
container_s *container_for(int type, int subtype) {
  if (s.by_kind.empty())
    return nullptr;
  const auto found = s.by_kind.find(kind_key(type, subtype));
  if (found == s.by_kind.end() || found->second.empty())
    return nullptr;
  return s.containers.at(found->second.back()).get();
}

// The empty check skips asking the model for the type when nothing is registered.
container_s *container_of(tag_t object) {
  if (s.by_kind.empty())
    return nullptr;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return container_for(type, subtype);
}

// Frees a list when the scope ends, on every path.
struct list_freer {
  SEL_list_s *list;
  ~list_freer() { SEL__free_list_items(list); }
};

// Every collected object that is set and either marked or accepted by the container's test is
// handled. An area pick lists unmarked ones directly. A point pick measures each against the
// aperture and files the near ones as hits. The collected list is freed however this returns.
void process_container(container_s &c, SEL__pick_s *pick) {
  KVUI_selection_s *context = pick->context;
  const list_freer freer{&c.collected};
  for (int i = 0; i < c.collected.next_slot; ++i) {
    const SEL_selected_object_s object = c.collected.objs[i];
    if (object.eid == NULL_TAG)
      continue;
    const bool marked = (object.flags & SEL_CON_MARKED) != 0;
    // A marked object passes without the test. An unmarked one is dropped when the container has
    // no test.
    if (!marked && (c.test == nullptr || !c.test(object.eid, context)))
      continue;
    if (pick->mode != SEL_PICK_POINT) {
      if (marked)
        continue;
      context->candidate = object;
      pick->list_fn(pick, object.eid, object.eid);
      continue;
    }
    context->candidate = object;
    // Its box in the view's coordinates, for the measurement.
    DSS_IIF_record_s record{};
    // An object missing from the view's display record cannot be measured and is skipped.
    if (!DSS_IIF_lookup_in_iif(pick->vseq, object.eid, &record))
      continue;
    // Even indices are x extents and odd are y, so b % 2 picks the axis to convert.
    for (int b = 0; b < 4; ++b)
      pick->object_box[b] = entsel_device_to_view(record.bounds[b], b % 2);
    double distance = 0;
    std::uint16_t flags = 0;
    if (SEL__check_distance(pick, object.eid, object.eid, &distance, &flags))
      SEL__add_object_by_class(context, &c.hits, object.eid, false);
  }
}

} // namespace

// Several containers may register for one kind. The newest acts until it is unregistered, and then
// the one before it takes over.
int SEL_CON_register_ctx(int type, int subtype, SEL_CON_collect_fn_t collect, SEL_CON_test_fn_t test,
                         SEL_CON_finish_fn_t finish, SEL_CON_area_test_fn_t area_test) {
  if constexpr (kvui::earlier_release)
    return 0; // the earlier release has no selection containers
  auto c = std::make_unique<container_s>();
  c->id = s.next_id++;
  c->type = type;
  c->subtype = subtype;
  c->collect = collect;
  c->test = test;
  c->finish = finish;
  c->area_test = area_test;
  SEL_initialize_selection_list(&c->collected);
  SEL_initialize_selection_list(&c->hits);
  const int id = c->id;
  s.by_kind[kind_key(type, subtype)].push_back(id);
  s.containers.emplace(id, std::move(c));
  return id;
}

void SEL_CON_unregister_container_ctx(int id) {
  const auto found = s.containers.find(id);
  if (found == s.containers.end())
    return;
  const std::uint64_t key = kind_key(found->second->type, found->second->subtype);
  std::vector<int> &ids = s.by_kind[key];
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  if (ids.empty())
    s.by_kind.erase(key);
  container_s *gone = found->second.get();
  // The collecting list holds raw pointers, so it must drop the container before the container is
  // destroyed.
  s.collecting.erase(std::remove(s.collecting.begin(), s.collecting.end(), gone), s.collecting.end());
  s.containers.erase(found);
}

void SEL_CON_collect_object(tag_t object, KVUI_selection_s *context) {
  container_s *c = container_of(object);
  if (c == nullptr || (c->collect != nullptr && !c->collect(object, context)))
    return;
  SEL_selected_object_s record{};
  SEL_initialize_selected_object(&record, object, c->type, c->subtype);
  // A container joins the collecting list only while its collected list is empty, so it is
  // enrolled once however many objects it collects.
  if (c->collected.num_objs == 0)
    s.collecting.push_back(c);
  SEL_add_to_list(&c->collected, &record);
}

void SEL_CON_process_cell(SEL__pick_s *pick) {
  if (pick == nullptr || pick->context == nullptr || s.collecting.empty())
    return;
  // In registration order, as the containers stand.
  std::vector<container_s *> cell;
  // The swap empties the collecting list before any test runs. Objects collected during processing
  // start a new set instead of being walked again.
  cell.swap(s.collecting);
  std::sort(cell.begin(), cell.end(),
            [](const container_s *a, const container_s *b) { return a->id < b->id; });
  for (std::size_t i = 0; i < cell.size(); ++i) {
    try {
      process_container(*cell[i], pick);
    } catch (...) {
      // The containers already processed freed their own lists. The rest are freed here before
      // rethrowing, so no collection carries over to the next cell.
      for (std::size_t j = i + 1; j < cell.size(); ++j)
        SEL__free_list_items(&cell[j]->collected);
      throw;
    }
  }
}

// Takes the kind as given rather than asking the model, and looks only in that kind's acting
// container.
bool SEL_CON_is_collected(tag_t object, int type, int subtype) {
  container_s *c = container_for(type, subtype);
  SEL_selected_object_s *found = nullptr;
  return c != nullptr && SEL_find_in_list(&c->collected, object, &found);
}

// True whenever a container acts for the object's kind, even if the object was not collected. A
// marked object skips the test and is listed only by a point pick.
bool SEL_CON_mark_collected(tag_t object) {
  container_s *c = container_of(object);
  if (c == nullptr)
    return false;
  SEL_selected_object_s *found = nullptr;
  if (SEL_find_in_list(&c->collected, object, &found))
    found->flags |= SEL_CON_MARKED;
  return true;
}

// False when there is no pick, container, area procedure or context, when the container's test
// refuses the object, or when the view's record lacks it. The box passed is the record's bounds
// unconverted.
bool SEL_CON_area_test(tag_t object, SEL__pick_s *pick, SEL_CON_report_fn_t report) {
  container_s *c = pick != nullptr ? container_of(object) : nullptr;
  if (c == nullptr || c->area_test == nullptr || pick->context == nullptr)
    return false;
  if (c->test != nullptr && !c->test(object, pick->context))
    return false;
  SEL__area_test_context_s area{object, pick->vseq, {}};
  DSS_IIF_record_s record{};
  if (!DSS_IIF_lookup_in_iif(pick->vseq, object, &record))
    return false; // no area-test context: the view does not show it
  for (int i = 0; i < 4; ++i)
    area.box[i] = record.bounds[i];
  return c->area_test(object, pick, &pick->context->filter, &area, report);
}

void SEL_CON_report_hits(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  for (auto &[id, c] : s.containers) {
    if (c->hits.num_objs == 0)
      continue;
    const list_freer freer{&c->hits};
    // Pointers into the hits list stay valid only until the freer empties it at the end of this
    // iteration.
    std::vector<SEL_selected_object_s *> hits;
    for (int i = 0; i < c->hits.next_slot; ++i)
      if (c->hits.objs[i].eid != NULL_TAG)
        hits.push_back(&c->hits.objs[i]);
    // The finish procedure sees the hits before they join the candidates. Containers report in id
    // order, which is registration order.
    if (c->finish != nullptr)
      c->finish(static_cast<int>(hits.size()), hits.data());
    for (SEL_selected_object_s *hit : hits)
      SEL_add_to_list(&context->q_cand_list, hit);
  }
}

// Empties every container's lists and the collecting list, keeping the registrations.
void SEL_CON_clear() {
  s.collecting.clear();
  for (auto &[id, c] : s.containers) {
    SEL__free_list_items(&c->collected);
    SEL__free_list_items(&c->hits);
  }
}
