// Event-loop callbacks: procedures the windowing layer calls before its loop
// starts, on each turn of it, and before it dispatches an event. They live
// in four parallel arrays indexed by slot; a slot is free when its proc is
// null and slots are never compacted, so a dispatch walking the arrays sees
// removals (null) and growth (re-read bounds) made by the callbacks it runs.
// A new callback takes the lowest free slot. Beside the arrays, an index of
// free slots and of the slots of each proc (and proc and data) answers the
// searches of registration and removal without walking the slots.
#include "kvui/session/events/event_bridge.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

#include "kvui/base/slot_bitmap.h"

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/release.h"

namespace kvui::evt {
namespace {

// Slots come two at a time, so the last slot number a 16-bit count allows
// is the largest even one. The arrays themselves grow by doubling.
inline constexpr std::uint16_t GROWTH = 2;
inline constexpr std::uint16_t MAX_SLOTS =
    std::numeric_limits<std::uint16_t>::max() / GROWTH * GROWTH;

struct EVT_event_list_s {
  EVT_event_proc_t *procs = nullptr;
  void **client_data = nullptr;
  EVT_callback_type_t *call_types = nullptr;
  std::uint8_t *macro_flags = nullptr;
  std::uint16_t space = 0;
  std::uint16_t used = 0;
  std::uint16_t prior_event_cbs = 0;
  std::uint16_t deferred_event_cbs = 0;
  std::uint16_t dispatch_event_cbs = 0;
};
EVT_event_list_s event_list;

struct pair_hash {
  std::size_t operator()(const std::pair<EVT_event_proc_t, const void *> &key) const {
    const std::size_t a = std::hash<const void *>{}(reinterpret_cast<const void *>(key.first));
    const std::size_t b = std::hash<const void *>{}(key.second);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  }
};

using pair_t = std::pair<EVT_event_proc_t, const void *>;

// A proc and data are registered once in all but faulty programs, so each
// pair has one entry holding its lowest slot; the further slots of a pair
// registered more than once wait aside.
struct slot_index_s {
  std::uint16_t slots = 0; // slots in use or free, below the arrays' space
  kvui::slot_bitmap free;
  std::unordered_map<EVT_event_proc_t, kvui::slot_bitmap> by_proc;
  std::unordered_map<pair_t, std::uint16_t, pair_hash> by_pair;
  std::unordered_multimap<pair_t, std::uint16_t, pair_hash> repeated;
};
slot_index_s slot_index;

// The pair's entry, made for `slot` when the pair is new; a slot of a pair
// already held goes in as its lowest or aside. False when it was held.
bool index_add(int slot, EVT_event_proc_t proc, const void *client_data) {
  const auto at = static_cast<std::uint16_t>(slot);
  slot_index.free.reset(at);
  slot_index.by_proc[proc].set(at);
  auto [entry, fresh] = slot_index.by_pair.try_emplace(pair_t{proc, client_data}, at);
  if (fresh)
    return true;
  slot_index.repeated.emplace(entry->first, std::max(entry->second, at));
  entry->second = std::min(entry->second, at);
  return false;
}

void index_remove(int slot, EVT_event_proc_t proc, const void *client_data) {
  slot_index.free.set(static_cast<std::size_t>(slot));
  if (const auto found = slot_index.by_proc.find(proc); found != slot_index.by_proc.end()) {
    found->second.reset(static_cast<std::size_t>(slot));
    if (found->second.empty())
      slot_index.by_proc.erase(found);
  }
  const pair_t key{proc, client_data};
  const auto entry = slot_index.by_pair.find(key);
  if (entry == slot_index.by_pair.end())
    return;
  if (slot_index.repeated.empty()) {
    slot_index.by_pair.erase(entry);
    return;
  }
  auto [from, to] = slot_index.repeated.equal_range(key);
  if (entry->second != slot) {
    for (; from != to; ++from)
      if (from->second == slot) {
        slot_index.repeated.erase(from);
        break;
      }
    return;
  }
  if (from == to) {
    slot_index.by_pair.erase(entry);
    return;
  }
  // The lowest of the slots aside takes the entry.
  auto lowest = std::min_element(from, to, [](const auto &a, const auto &b) { return a.second < b.second; });
  entry->second = lowest->second;
  slot_index.repeated.erase(lowest);
}

bool valid_call_type(EVT_callback_type_t type) {
  return type == EVT_PRIOR_WHILE_LOOP || type == EVT_WITHIN_WHILE_LOOP || type == EVT_BEFORE_DISPATCH;
}

std::uint16_t &count_of(EVT_callback_type_t type) {
  switch (type) {
  case EVT_PRIOR_WHILE_LOOP:
    return event_list.prior_event_cbs;
  case EVT_WITHIN_WHILE_LOOP:
    return event_list.deferred_event_cbs;
  default:
    return event_list.dispatch_event_cbs;
  }
}

void check_invariant() {
  ERROR_check(event_list.used == event_list.prior_event_cbs + event_list.deferred_event_cbs +
                                     event_list.dispatch_event_cbs,
              "event_list.used == prior_event_cbs + deferred_event_cbs + dispatch_event_cbs");
}

template <typename T> void grow_array(T *&array, std::uint16_t old_space, std::uint16_t new_space) {
  array = static_cast<T *>(SM_realloc_persistent(array, sizeof(T) * new_space));
  for (std::uint16_t i = old_space; i < new_space; ++i)
    array[i] = T{};
}

// Two more slots, zeroed; the arrays double when they are full. False when
// the 16-bit slot numbers are used up.
bool grow() {
  const std::uint16_t old_slots = slot_index.slots;
  if (old_slots > MAX_SLOTS - GROWTH) {
    ERROR_internal(text::LIST_FULL);
    return false;
  }
  if (old_slots + GROWTH > event_list.space) {
    const std::uint16_t old_space = event_list.space;
    const auto new_space = static_cast<std::uint16_t>(
        std::min<int>(MAX_SLOTS, std::max<int>(old_space * 2, old_space + GROWTH)));
    grow_array(event_list.procs, old_space, new_space);
    grow_array(event_list.client_data, old_space, new_space);
    grow_array(event_list.call_types, old_space, new_space);
    grow_array(event_list.macro_flags, old_space, new_space);
    event_list.space = new_space;
  }
  slot_index.slots = static_cast<std::uint16_t>(old_slots + GROWTH);
  for (std::uint16_t i = old_slots; i < slot_index.slots; ++i)
    slot_index.free.set(i);
  return true;
}

} // namespace

// The lowest slot holding `proc` and `client_data`, or -1.
int find_slot(EVT_event_proc_t proc, const void *client_data) {
  const auto entry = slot_index.by_pair.find(pair_t{proc, client_data});
  return entry == slot_index.by_pair.end() ? -1 : entry->second;
}

int find_proc(EVT_event_proc_t proc) {
  const auto found = slot_index.by_proc.find(proc);
  if (found == slot_index.by_proc.end())
    return -1;
  return static_cast<int>(found->second.first());
}

namespace {

int find_free() {
  const std::size_t slot = slot_index.free.first();
  return slot == kvui::slot_bitmap::none ? -1 : static_cast<int>(slot);
}

void notify(EVT_callback_type_t type, int on) {
  if (type == EVT_PRIOR_WHILE_LOOP)
    call_slot_void(loop_table(), &EVT_loop_table_s::enable_prior_cbs, on);
  else if (type == EVT_WITHIN_WHILE_LOOP)
    call_slot_void(loop_table(), &EVT_loop_table_s::enable_within_cbs, on);
}

} // namespace

void remove_slot(int slot) {
  const EVT_callback_type_t type = event_list.call_types[slot];
  index_remove(slot, event_list.procs[slot], event_list.client_data[slot]);
  event_list.procs[slot] = nullptr;
  event_list.client_data[slot] = nullptr;
  event_list.call_types[slot] = EVT_PRIOR_WHILE_LOOP;
  event_list.macro_flags[slot] = 0;
  --event_list.used;
  if (--count_of(type) == 0)
    notify(type, 0);
  check_invariant();
}

namespace {

void remove_by_proc(EVT_event_proc_t proc, bool report_missing) {
  const int slot = find_proc(proc);
  if (slot < 0) {
    if (report_missing && ERROR_ask_checking_level() > 0)
      ERROR_lprintf("%s", text::NOT_REGISTERED);
    return;
  }
  remove_slot(slot);
  // Any slot left with the proc stands after the removed one.
  if (report_missing && ERROR_ask_checking_level() > 0 && find_proc(proc) >= 0)
    ERROR_lprintf("%s", text::REMOVED_BY_FUNCTION);
}

} // namespace

void reset_event_callbacks() {
  SM_free(event_list.procs);
  SM_free(event_list.client_data);
  SM_free(event_list.call_types);
  SM_free(event_list.macro_flags);
  event_list = {};
  slot_index = {};
}

} // namespace kvui::evt

using namespace kvui::evt;

void EVT_init_attributes(EVT_event_proc_t proc, void *client_data, EVT_callback_type_t call_type,
                         EVT_attribute_t *attr) {
  ERROR_check(proc != nullptr, "proc != NULL");
  ERROR_check(valid_call_type(call_type), "call_type is a valid EVT_callback_type_t");
  if (!ERROR_check(attr != nullptr, "attr != NULL"))
    return;
  *attr = EVT_attribute_t{proc, client_data, ATTRIBUTES_INIT, call_type, 0};
}

void EVT_add_event_cb(const EVT_attribute_t *attr) {
  if (!ERROR_check(attr != nullptr, "attr != NULL"))
    return;
  ERROR_check(attr->init_check == ATTRIBUTES_INIT, "attr->init_check == ATTRIBUTES_INIT");
  const bool proc_ok = ERROR_check(attr->proc != nullptr, "attr->proc != NULL");
  const bool type_ok = ERROR_check(valid_call_type(attr->call_type), "attr->call_type is valid");
  // A null proc would look like a free slot while being counted; an unknown
  // type has no count. Either would corrupt the list, so neither is kept.
  if (!proc_ok || !type_ok)
    return;

  warn_of_repeated_proc(*attr);
  int slot = find_free();
  if (slot < 0) {
    slot = slot_index.slots;
    if (!grow())
      return;
  }
  event_list.procs[slot] = attr->proc;
  event_list.client_data[slot] = attr->client_data;
  event_list.call_types[slot] = attr->call_type;
  event_list.macro_flags[slot] = attr->dispatch_in_macro_event;
  if (!index_add(slot, attr->proc, attr->client_data) && !kvui::earlier_release)
    ERROR_internal(text::DUPLICATE_REGISTRATION);
  ++event_list.used;
  if (++count_of(attr->call_type) == 1)
    notify(attr->call_type, 1);
  check_invariant();
}

void EVT_remove_event_cb(EVT_event_proc_t proc) {
  if (proc != nullptr)
    remove_by_proc(proc, true);
}

void EVT_remove_if_event_cb(EVT_event_proc_t proc) {
  if (proc != nullptr)
    remove_by_proc(proc, false);
}

bool EVT__dispatch_event_cbs(EVT_callback_type_t call_type, bool macro_only) {
  ERROR_check(event_list.used > 0, "event_list.used > 0");
  // Bounds and arrays are re-read at every step: a callback may add (and so
  // reallocate) or remove entries.
  for (int i = 0; i < event_list.space; ++i) {
    const EVT_event_proc_t proc = event_list.procs[i];
    if (proc == nullptr || event_list.call_types[i] != call_type)
      continue;
    if (macro_only && event_list.macro_flags[i] == 0)
      continue;
    if (proc(event_list.client_data[i]))
      return true;
  }
  return false;
}

bool EVT_dispatch_event_within_macro_event() {
  return EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, true);
}
