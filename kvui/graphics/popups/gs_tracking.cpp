// Which registered operations apply to the selected objects: each object's
// operation set (through its class's superclass chain, its prototype and
// its dual objects), the sets of the persistent selection's objects kept
// while they are selected and deselected, the set valid for all of them,
// an object's default action and one operation's validity.
//
// Objects whose sets are equal share one entry of a count table, so that a
// deselection costs a count change and the combined set is ANDed again
// only over the distinct sets, when one of them is left by its last object.
// An object whose set is its class's ready set (no filter, no dual object)
// reaches its entry through that ready set, without copying or hashing it.
#include <algorithm>
#include <array>
#include <memory>
#include <memory_resource>
#include <source_location>
#include <utility>

#include "basesvc/errors/error.h"
#include "gs_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/object_classes.h"
#include <kvui/mb.h>
#include <kvui/sel_pscm.h>

namespace gs {
namespace {

// Errors a filter raises from this range make only its operation invalid.
constexpr int FIRST_FILTER_ERROR = 820000;
constexpr int LAST_FILTER_ERROR = 829999;
constexpr int FEATURE_TYPE = 205;
// The order in which default actions of the four types win.
constexpr std::array<int, 4> DEFAULT_RANK = {3, 4, 1, 6};

struct set_hash_s {
  std::size_t operator()(const set_t &set) const noexcept {
    std::size_t h = set.size();
    for (std::uint32_t w : set)
      h = h * 1000003u ^ w;
    return h;
  }
};

using counts_t = std::unordered_map<set_t, int, set_hash_s>; // distinct sets -> objects having them

struct tracked_s {
  // Its entry in the count table, which stays where it is while the table
  // grows: a deselection counts out without hashing the set again.
  counts_t::value_type *entry = nullptr;
};

using objects_t = std::pmr::unordered_map<tag_t, tracked_s>;

// One tracking stays where it is made (a build over a list of its own puts
// the live one aside by its pointer): its objects' entries come from a pool
// of its own, so that a select-all enters thousands without an allocation
// each and ending the tracking returns them at once.
struct tracking_s {
  std::pmr::unsynchronized_pool_resource pool;
  bool active = false; // the combined set exists
  std::uint64_t serial = 0; // tells this tracking's entries from another's
  set_t combined;
  objects_t objects{&pool};
  // Entries stay when their count falls to 0 (the combined set skips them),
  // so that a ready set's shortcut to its entry stays good until tracking
  // ends.
  counts_t counts;
};
std::uint64_t g_serials = 0;
std::unique_ptr<tracking_s> g_tracking = std::make_unique<tracking_s>();
std::vector<std::unique_ptr<tracking_s>> g_aside; // live states put aside by builds over their own lists

// A class's set for one combination of flags, with its entry in the count
// table of the tracking whose serial it holds.
struct ready_set_s {
  set_t set;
  mutable std::uint64_t serial = 0;
  mutable counts_t::value_type *entry = nullptr;
};
// The records that apply to a class's objects, gathered through the
// superclass chain: those without a filter give a ready set per flags.
struct class_entry_s {
  std::array<ready_set_s, 4> base;         // by flags (multiple, in work part)
  std::vector<const record_s *> filtered;  // records with a filter, in chain order
  bool work_part_matters = false;          // a record applies only inside the work part
};
struct class_cache_s {
  std::uint64_t generation = ~0ull;
  std::unordered_map<OM_id_t, class_entry_s> classes;
};
class_cache_s g_cache;

const kvui::session_registration reg{"object pop-up tracking", [] {
                                       g_tracking = std::make_unique<tracking_s>();
                                       g_aside.clear();
                                       g_cache = class_cache_s{};
                                     }};

std::size_t words() { return words_for(registry().operations.size()); }

void set_bit(set_t &set, int index) {
  set[static_cast<std::size_t>(index) / 32] |= 1u << (index % 32);
}

bool record_applies(const record_s *record, bool multiple, bool in_work_part) {
  const GS_button_registration_s *r = record->registration;
  return (!multiple || r->multiple != 0) && (in_work_part || r->outside_work_part != 0);
}

int flags_index(bool multiple, bool in_work_part) { return (multiple ? 2 : 0) + (in_work_part ? 1 : 0); }

const class_entry_s &entry_of(OM_id_t cls) {
  if (g_cache.generation != registry().generation) {
    g_cache.classes.clear();
    g_cache.generation = registry().generation;
  }
  if (const auto found = g_cache.classes.find(cls); found != g_cache.classes.end())
    return found->second;
  class_entry_s entry;
  for (ready_set_s &ready : entry.base)
    ready.set.assign(words(), 0);
  for (OM_id_t c : OM_ask_superclasses(cls)) {
    const auto listed = registry().classes.find(static_cast<std::int32_t>(c));
    if (listed == registry().classes.end())
      continue;
    for (const record_s *record : listed->second) {
      entry.work_part_matters = entry.work_part_matters || record->registration->outside_work_part == 0;
      if (record->registration->filter != nullptr) {
        entry.filtered.push_back(record);
        continue;
      }
      for (int f = 0; f < 4; ++f)
        if (record_applies(record, (f & 2) != 0, (f & 1) != 0))
          set_bit(entry.base[static_cast<std::size_t>(f)].set, record->index);
    }
  }
  return g_cache.classes.emplace(cls, std::move(entry)).first->second;
}

// A filter's answer; errors of the filter range count as "no".
bool filter_accepts(const record_s *record, tag_t object) {
  try {
    return record->registration->filter(object);
  } catch (const ERROR_exception_s &error) {
    if (error.code() < FIRST_FILTER_ERROR || error.code() > LAST_FILTER_ERROR)
      throw;
    kvui::note("Failed trying to determine gs_popup state\n object %u", static_cast<unsigned>(object));
    return false;
  }
}

tag_t prototype_of(tag_t object) {
  if (OCC_is_occurrence(object) && !PMI_is_pmi(object) && !PMI_is_pmi_display(object))
    if (const tag_t prototype = OCC_ask_prototype(object); prototype != NULL_TAG)
      return prototype;
  return object;
}

bool in_work_part(tag_t object) { return PART_ask_part_of_object(object) == PART_ask_work_part(); }

std::vector<tag_t> dual_objects(tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (type == FEATURE_TYPE)
    return MODL_ask_general_prototypes_of_feature(object);
  if (const tag_t feature = MODL_ask_feature_of_general_object(object); feature != NULL_TAG)
    return {feature};
  return {};
}

// An object's set: its class's ready set when nothing was added to it,
// else a set of its own.
struct object_set_s {
  const ready_set_s *ready = nullptr;
  set_t own;
  const set_t &get() const { return ready != nullptr ? ready->set : own; }
  set_t take() && { return ready != nullptr ? ready->set : std::move(own); }
};

// The set of the object's own classes, without its dual objects. The part
// of the object is asked only when a record of its classes depends on it.
object_set_s own_set(tag_t object, bool multiple) {
  const class_entry_s &entry = entry_of(MODEL_ask_object_class(object));
  const bool in_work = !entry.work_part_matters || in_work_part(object);
  object_set_s result;
  result.ready = &entry.base[static_cast<std::size_t>(flags_index(multiple, in_work))];
  for (const record_s *record : entry.filtered)
    if (record_applies(record, multiple, in_work) && filter_accepts(record, object)) {
      if (result.ready != nullptr)
        result.own = std::exchange(result.ready, nullptr)->set;
      set_bit(result.own, record->index);
    }
  return result;
}

void and_into(set_t &into, const set_t &set) {
  for (std::size_t i = 0; i < into.size() && i < set.size(); ++i)
    into[i] &= set[i];
}

// Live availability: a button that is defined and shown now (a dynamic-only
// operation always is).
bool button_available(int button_id) {
  if (button_id == 0)
    return true;
  bool sensitive = false, shown = false;
  return MB_is_button_currently_defined(button_id, &sensitive, &shown) && shown;
}

void refresh_available() {
  for (record_s *head : registry().operations) {
    const bool available = button_available(head->button_id);
    for (record_s *r = head; r != nullptr; r = r->next)
      r->available = available;
  }
}

object_set_s tracked_set(tag_t object, bool multiple) {
  const tag_t prototype = prototype_of(object);
  object_set_s set = own_set(prototype, multiple);
  const std::vector<tag_t> duals = dual_objects(prototype);
  if (duals.empty())
    return set;
  // Its own copy first: the duals' classes are looked up after it.
  set_t combined = std::move(set).take();
  const bool dual_multiple = duals.size() == 1 ? multiple : true;
  set_t common(combined.size(), ~0u);
  for (tag_t dual : duals)
    and_into(common, own_set(dual, dual_multiple).get());
  for (std::size_t i = 0; i < combined.size(); ++i)
    combined[i] |= common[i];
  return {.ready = nullptr, .own = std::move(combined)};
}

// ---- The count table ------------------------------------------------------------

counts_t::value_type *entry_for(object_set_s &&set) {
  if (set.ready == nullptr)
    return &*g_tracking->counts.try_emplace(std::move(set.own), 0).first;
  const ready_set_s &ready = *set.ready;
  if (ready.serial != g_tracking->serial) {
    ready.entry = &*g_tracking->counts.try_emplace(ready.set, 0).first;
    ready.serial = g_tracking->serial;
  }
  return ready.entry;
}

void count_in(tracked_s &tracked, object_set_s &&set) {
  tracked.entry = entry_for(std::move(set));
  ++tracked.entry->second;
}

// True when the set was left by its last object.
bool count_out(tracked_s &tracked) {
  counts_t::value_type *entry = std::exchange(tracked.entry, nullptr);
  return entry != nullptr && --entry->second == 0;
}

void recompute_combined() {
  g_tracking->combined.assign(words(), ~0u);
  for (const auto &[set, count] : g_tracking->counts)
    if (count > 0)
      and_into(g_tracking->combined, set);
}

// The one object left is valid for single-selection operations again (and
// the one first tracked is not, once a second comes).
void reset_single(objects_t::value_type &single, bool multiple) {
  auto &[tag, tracked] = single;
  count_out(tracked);
  count_in(tracked, tracked_set(tag, multiple));
  g_tracking->combined = tracked.entry->first;
}

void end_tracking() { g_tracking = std::make_unique<tracking_s>(); }

// Tracks an object just entered in the table; the caller takes it out again
// when this fails.
int track(objects_t::value_type &entered) {
  const tag_t object = entered.first;
  const std::size_t before = g_tracking->objects.size() - 1; // objects tracked before it
  bool first = false;
  if (!g_tracking->active) {
    if (before != 0) {
      kvui::report(std::source_location::current(), "Some Object are already selected???");
      return GS_ERR_BIT_MASK_CORRUPTED;
    }
    g_tracking->active = true;
    g_tracking->serial = ++g_serials;
    g_tracking->combined.assign(words(), ~0u);
    refresh_available();
    first = true;
  }
  if (before == 1) {
    auto other = g_tracking->objects.begin();
    if (&*other == &entered)
      ++other;
    reset_single(*other, true);
  }
  object_set_s set = tracked_set(object, !first);
  and_into(g_tracking->combined, set.get());
  count_in(entered.second, std::move(set));
  return 0;
}

} // namespace

bool tracking() { return g_tracking->active; }

bool considered(tag_t object) {
  if (object == NULL_TAG || !MODEL_object_exists(object))
    return false;
  return !(SEL_is_nonrm_object(object) && !PSCM_is_object_psc_specific(object));
}

std::vector<tag_t> tracked_objects(std::size_t most) {
  std::vector<tag_t> tags;
  if (g_tracking->objects.size() > most)
    return tags;
  for (const auto &[tag, tracked] : g_tracking->objects)
    tags.push_back(tag);
  return tags;
}

const set_t &combined_set() { return g_tracking->combined; }

void put_tracking_aside() {
  g_aside.push_back(std::move(g_tracking));
  g_tracking = std::make_unique<tracking_s>();
}

void restore_tracking() {
  if (g_aside.empty())
    return;
  g_tracking = std::move(g_aside.back());
  g_aside.pop_back();
}

} // namespace gs

using namespace gs;

int GS_process_selection(int count, const SEL_selected_object_s *objects) {
  for (int i = 0; objects != nullptr && i < count; ++i) {
    const tag_t object = objects[i].eid;
    if (!considered(object))
      continue;
    const auto [entered, added] = g_tracking->objects.try_emplace(object);
    if (!added)
      continue;
    int code = 0;
    try {
      code = track(*entered);
    } catch (...) {
      g_tracking->objects.erase(object);
      throw;
    }
    if (code != 0) {
      g_tracking->objects.erase(object);
      return code;
    }
  }
  return 0;
}

int GS_process_deselection(int count, const SEL_selected_object_s *objects) {
  bool left_set = false;
  for (int i = 0; objects != nullptr && i < count; ++i) {
    const auto found = g_tracking->objects.find(objects[i].eid);
    if (found == g_tracking->objects.end())
      continue;
    left_set = count_out(found->second) || left_set;
    g_tracking->objects.erase(found);
    if (g_tracking->objects.size() == 1) {
      reset_single(*g_tracking->objects.begin(), false);
      left_set = false;
    }
  }
  if (g_tracking->objects.empty()) {
    if (g_tracking->active)
      end_tracking();
  } else if (left_set) {
    recompute_combined();
  }
  return 0;
}

int GS_cleanup() {
  end_tracking();
  return 0;
}

bool GS_is_op_valid_for_obj(int button_id, tag_t object) {
  if (!GS_is_registered(button_id)) {
    kvui::report(std::source_location::current(), "The operation 0 %s (%u) is not registered", "",
                 static_cast<unsigned>(button_id));
    return false;
  }
  if (!considered(object))
    return false;
  return has_bit(tracked_set(object, false).get(), registry().by_button.at(button_id));
}

bool GS_ask_default_action(tag_t object, int *button_id) {
  if (button_id != nullptr)
    *button_id = 0;
  if (!considered(object))
    return false;
  const tag_t prototype = prototype_of(object);
  std::vector<tag_t> examined{prototype};
  for (tag_t dual : dual_objects(prototype))
    examined.push_back(dual);
  std::array<int, GS_OPERATION_TYPES> first_of_type{};
  std::array<bool, GS_OPERATION_TYPES> found{};
  for (tag_t candidate : examined) {
    const bool in_work = in_work_part(candidate);
    for (OM_id_t c : OM_ask_superclasses(MODEL_ask_object_class(candidate))) {
      const auto listed = registry().classes.find(static_cast<std::int32_t>(c));
      if (listed == registry().classes.end())
        continue;
      for (const record_s *record : listed->second) {
        const GS_button_registration_s *r = record->registration;
        if (r->default_action == 0 || (!in_work && r->outside_work_part == 0) ||
            found[static_cast<std::size_t>(r->type)])
          continue;
        if (!button_available(record->button_id))
          continue;
        if (r->filter != nullptr && !filter_accepts(record, candidate))
          continue;
        if (r->dynamic_default_action != nullptr && !r->dynamic_default_action(record->button_id, candidate))
          continue;
        if (!may_be_default(r->type)) {
          kvui::note("Improper default action found ");
          continue;
        }
        found[static_cast<std::size_t>(r->type)] = true;
        first_of_type[static_cast<std::size_t>(r->type)] = record->button_id;
      }
    }
  }
  for (int type : DEFAULT_RANK)
    if (found[static_cast<std::size_t>(type)]) {
      if (button_id != nullptr)
        *button_id = first_of_type[static_cast<std::size_t>(type)];
      return true;
    }
  return false;
}
