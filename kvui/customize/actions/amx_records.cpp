// The command model's records and the session tables that own them. The
// tables keep creation order (the order every walk over them sees); beside
// them, indexes by name and by widget answer lookups without a walk, and
// each record's number says where it lies, so that a record leaves its
// table without a search whatever order records go in.
#include "kvui/customize/actions/amx_actions_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "kvui/customize/actions/amx_record_pool.h"

#include <kvui/amx_accel.h>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"

namespace kvui::amx {
namespace {

state_s s;

// What a registered record keeps beside its public fields: its number in
// its table's places and the hash of its name, so that it leaves the name
// index without its name being hashed again.
constexpr std::uint32_t NOT_REGISTERED = UINT32_MAX;
struct registration_s {
  std::uint32_t number = NOT_REGISTERED;
  std::uint32_t name_hash = 0;
};

// An action with room for a name of usual length beside it, so that the
// name costs no block of its own; a longer name is copied apart. The room
// is what fills the record's last cache line.
constexpr std::size_t INLINE_NAME = 32;
struct action_place_s : AMX__action_s {
  registration_s registration;
  // The last of its entries (null when it has none), kept with every
  // change of the entries, so that destroying an action with one entry
  // reads neither the entries array nor waits for it.
  AMX__action_item_s *last_item = nullptr;
  char own_name[INLINE_NAME];
};
// A list keeps its name and its application's name beside it the same way,
// so that making and destroying a bar costs two blocks fewer.
struct list_place_s : AMX__action_list_s {
  registration_s registration;
  char own_name[INLINE_NAME];
  char own_application[INLINE_NAME];
};
registration_s &registration_of(AMX__action_s *action) { return static_cast<action_place_s *>(action)->registration; }
registration_s &registration_of(AMX__action_list_s *list) { return static_cast<list_place_s *>(list)->registration; }
static_assert(sizeof(action_place_s) <= 192, "an action's place fills no more than three cache lines");
// Actions and callbacks records each start a cache line, so that what an
// activation reads of either is one line and never two.
constexpr std::size_t CACHE_LINE = 64;

// A pool is made with the first record of its kind and kept for the
// process. A record being freed came from its pool, so freeing asks no
// question: only making and asking make the pool.
template <class Pool> class lasting_pool {
public:
  Pool &get() {
    if (pool_ == nullptr) [[unlikely]]
      pool_ = new Pool;
    return *pool_;
  }
  Pool &of_made() { return *pool_; }

private:
  Pool *pool_ = nullptr;
};

lasting_pool<record_pool<action_place_s, CACHE_LINE>> action_records;
// An item with the stamp it was made with (see item_ref_t), and the
// entries array of its bar as it was when the item was placed, so that
// destroying its action reads the item's slot there ahead together with the
// bar, not once the bar has arrived. Only a hint: the bar's array may have
// moved since, and a stale hint only reads a line for nothing.
struct item_place_s : AMX__action_item_s {
  std::uint64_t stamp = 0;
  AMX__action_item_s *const *bar_slots = nullptr;
};
static_assert(sizeof(item_place_s) <= 88, "a bar's entries lie side by side: keep an item's place short");
using item_pool_t = record_pool<item_place_s, alignof(item_place_s), true>;
lasting_pool<item_pool_t> item_records;
lasting_pool<record_pool<AMX_callbacks_record_s, CACHE_LINE>> callback_records;
// Bars come and go with their commands' applications: their records are
// pooled too, rather than each being a block of the allocator's.
lasting_pool<record_pool<list_place_s>> list_records;

// In a session that never held this many commands at once, what a destroy
// reads mostly stays in the processor's caches, and reading it ahead would
// only cost instructions.
constexpr std::size_t PREFETCH_FROM = 4096;

// Stamps are never handed out twice in a process, not even across session
// resets, since a remembered item may outlive its session's tables.
std::uint64_t next_item_stamp = 0;

// An array larger than an action's usual few entries goes back to the
// allocator rather than waiting.
constexpr std::size_t SPARE_ITEMS_CAPACITY = 8;

void keep_item_array(AMX__array_t<AMX__action_item_s *> &items) {
  items.clear();
  if (items.capacity() != 0 && items.capacity() <= SPARE_ITEMS_CAPACITY)
    s.spare_item_arrays.push_back(std::move(items));
}

void take_item_array(AMX__array_t<AMX__action_item_s *> &items) {
  if (s.spare_item_arrays.empty())
    return;
  items = std::move(s.spare_item_arrays.back());
  s.spare_item_arrays.pop_back();
}

AMX__action_item_s *new_item_record() {
  item_place_s *item = item_records.get().make();
  item->tag = ITEM_TAG;
  item->stamp = ++next_item_stamp;
  return item;
}

// Most records own no title or image of their own: those cost no call.
void free_text(char *text) {
  if (text != nullptr)
    SM_free(text);
}

// A text short enough for the room a record keeps for it is copied there,
// else into a block of its own (null stays null).
char *copy_text(const char *text, char (&room)[INLINE_NAME]) {
  if (text == nullptr)
    return nullptr;
  const std::size_t length = std::strlen(text);
  if (length >= INLINE_NAME)
    return SM_string_copy(text);
  std::memcpy(room, text, length + 1);
  return room;
}

void free_own_text(char *text, const char (&room)[INLINE_NAME]) {
  if (text != room)
    free_text(text);
}

void free_parameters(AMX__action_s *action) {
  if (action->params == nullptr)
    return;
  if (action->type == AMX_ACTION_USRCMD) {
    auto *params = static_cast<AMX__usrcmd_params_s *>(action->params);
    SM_free(params->command);
    delete params;
  } else if (action->type == AMX_ACTION_SUBSTDROPDOWN) {
    delete static_cast<AMX__dropdown_params_s *>(action->params);
  }
  action->params = nullptr;
}

// The record leaves a short vector (the records of one name, the entries
// of one action); searched from the back, since records mostly go in the
// reverse order of their making.
template <class T, class A> void erase_from(std::vector<T *, A> &entries, T *record) {
  auto found = std::find(entries.rbegin(), entries.rend(), record);
  if (found != entries.rend())
    entries.erase(std::next(found).base());
}

// An item freed while its action still lists it leaves the action's
// entries (destroying an action unlists each entry before freeing it).
[[gnu::noinline]] void leave_action(AMX__action_item_s *item) {
  auto &items = item->action->items;
  erase_from(items, item);
  static_cast<action_place_s *>(item->action)->last_item = items.empty() ? nullptr : items.back();
}

// The table closes up over its gaps, in order; the places follow.
template <class T> void close_gaps(AMX__array_t<T *> &table, table_places_s &places) {
  if (places.gaps == 0)
    return;
  std::size_t to = 0;
  for (std::size_t from = 0; from < table.size(); ++from) {
    if (table[from] == nullptr)
      continue;
    if (to != from) {
      table[to] = table[from];
      places.numbers[to] = places.numbers[from];
      places.slot_of[places.numbers[to]] = static_cast<std::uint32_t>(to);
    }
    ++to;
  }
  table.resize(to);
  places.numbers.resize(to);
  places.gaps = 0;
}

// False when the widget already has a record.
template <class T>
bool enter_table(AMX__array_t<T *> &table, table_places_s &places, widget_index_t<T> &by_widget, T *record) {
  if (!by_widget.try_emplace(record->widget, record).second)
    return false;
  std::uint32_t number = 0;
  if (places.free_count == 0) {
    number = static_cast<std::uint32_t>(places.slot_of.size());
    places.slot_of.push_back(0);
    places.free_numbers.push_back(0);
  } else {
    number = places.free_numbers[--places.free_count];
  }
  places.slot_of[number] = static_cast<std::uint32_t>(table.size());
  places.numbers.push_back(number);
  table.push_back(record);
  registration_of(record).number = number;
  return true;
}

// The record's slot becomes a gap; gaps at the end go at once, and the rest
// once they are three quarters of the table, so that each removal costs
// the same on average in any order, and little: closing up then moves only
// a third of a record for each removal since the last.
template <class T> void leave_table(AMX__array_t<T *> &table, table_places_s &places, std::uint32_t number) {
  table[places.slot_of[number]] = nullptr;
  places.free_numbers[places.free_count++] = number;
  ++places.gaps;
  while (!table.empty() && table.back() == nullptr) {
    table.pop_back();
    places.numbers.pop_back();
    --places.gaps;
  }
  if (places.gaps * 4 > table.size() * 3)
    close_gaps(table, places);
}

template <class T> void index_name(name_index_s<T> &index, T *record, std::size_t name_hash) {
  const auto [at, added] = index.firsts.emplace_at({record->name, record}, name_hash, {});
  if (added)
    return;
  auto &first = index.firsts.stored_at(at);
  first.length |= record_names_s<T>::SHARED;
  index.later.try_emplace(first.first).first->push_back(record);
}

// A record whose name another shares leaves the index of names: as a later
// one of the name, or as the first, whose next takes its place.
template <class T>
[[gnu::noinline]] void unindex_shared_name(name_index_s<T> &index, T *record, std::size_t name_hash,
                                           std::size_t first_at) {
  using names_t = record_names_s<T>;
  if (first_at == index.firsts.NO_PLACE) {
    const std::size_t of_name = index.firsts.place({record->name}, name_hash);
    if (of_name == index.firsts.NO_PLACE)
      return;
    auto &first = index.firsts.stored_at(of_name);
    std::vector<T *> *later = index.later.find(first.first);
    if (later == nullptr)
      return;
    erase_from(*later, record);
    if (later->empty()) {
      index.later.erase(first.first);
      first.length &= ~names_t::SHARED;
    }
    return;
  }
  // The next of the name becomes first; the key is its own copy of the name.
  auto &first = index.firsts.stored_at(first_at);
  std::vector<T *> rest = std::move(*index.later.find(record));
  index.later.erase(record);
  first.first = rest.front();
  rest.erase(rest.begin());
  if (rest.empty())
    first.length &= ~names_t::SHARED;
  else
    index.later.try_emplace(first.first, std::move(rest));
}

// The record leaves the index of names, found by the hash its name had
// when it entered: as the first of its name without reading the name, else
// (a name shared with an older record) by the name.
template <class T> void unindex_name(name_index_s<T> &index, T *record, std::size_t name_hash) {
  using names_t = record_names_s<T>;
  const auto is_first = [record](const typename names_t::stored_s &slot, no_value_s) { return slot.first == record; };
  const std::size_t at = index.firsts.place_where(name_hash, is_first);
  if (at != index.firsts.NO_PLACE && (index.firsts.stored_at(at).length & names_t::SHARED) == 0) [[likely]]
    index.firsts.erase_at(at);
  else
    unindex_shared_name(index, record, name_hash, at);
}

template <class T>
void register_record(AMX__array_t<T *> &table, table_places_s &places, widget_index_t<T> &by_widget,
                     name_index_s<T> &by_name, T *record, const char *what) {
  const std::size_t name_hash = kvui::name_keys_s::hash(record->name);
  if (!ERROR_check(enter_table(table, places, by_widget, record), what))
    return;
  registration_of(record).name_hash = static_cast<std::uint32_t>(name_hash);
  index_name(by_name, record, name_hash);
}

template <class T>
[[gnu::always_inline]] inline void unregister_record(AMX__array_t<T *> &table, table_places_s &places,
                                                     widget_index_t<T> &by_widget, name_index_s<T> &by_name,
                                                     T *record) {
  registration_s &registration = registration_of(record);
  if (registration.number == NOT_REGISTERED)
    return;
  const std::size_t place = by_widget.place(record->widget);
  if (place != widget_index_t<T>::NO_PLACE && by_widget.value_at(place) == record)
    by_widget.erase_at(place);
  unindex_name(by_name, record, registration.name_hash);
  leave_table(table, places, std::exchange(registration.number, NOT_REGISTERED));
}

// The record of the name that entered first, with the later ones (or null).
template <class T> std::pair<T *, const std::vector<T *> *> of_name(const name_index_s<T> &index, std::string_view name) {
  const std::size_t at = index.firsts.place({name});
  if (at == index.firsts.NO_PLACE)
    return {nullptr, nullptr};
  const auto &first = index.firsts.stored_at(at);
  if ((first.length & record_names_s<T>::SHARED) == 0)
    return {first.first, nullptr};
  return {first.first, index.later.find(first.first)};
}

template <class T> bool indexed(const name_index_s<T> &index, const T *record, std::string_view name) {
  if (record == nullptr)
    return false;
  const auto [first, later] = of_name(index, name);
  return first != nullptr &&
         (first == record || (later != nullptr && std::find(later->begin(), later->end(), record) != later->end()));
}

template <class T> T *first_of_type(const name_index_s<T> &index, const char *name, int type) {
  if (name == nullptr)
    return nullptr;
  const auto [first, later] = of_name(index, name);
  if (first == nullptr)
    return nullptr;
  if (type == -1 || first->type == type)
    return first;
  if (later != nullptr)
    for (T *record : *later)
      if (record->type == type)
        return record;
  return nullptr;
}

// The session ends: every record is freed without asking the windowing
// layer, which starts afresh itself.
void reset() {
  free_customization();
  free_all_pending();
  close_gaps(s.manager.lists, s.list_places);
  close_gaps(s.manager.actions, s.action_places);
  for (AMX__action_list_s *list : s.manager.lists) {
    for (AMX__action_item_s *item : list->items)
      item->widget = nullptr;
    list->widget = nullptr;
    AMX__free_action_list(list);
  }
  for (AMX__action_s *action : s.manager.actions) {
    action->widget = nullptr;
    if (action->callbacks != nullptr)
      action->callbacks->action = nullptr;
    AMX__free_action(action);
  }
  s = state_s{};
  cached_table = nullptr;
  reuse_places_at_once = false;
}
const kvui::session_registration reg{"command model", reset, kvui::reset_phase::early};

[[gnu::always_inline]] inline void free_item(AMX__action_item_s *item) {
  ERROR_check(item->widget == nullptr, "item->widget == NULL");
  if (item->action != nullptr) [[unlikely]]
    leave_action(item);
  free_text(item->title);
  free_text(item->image);
  item->tag = 0;
  item_records.of_made().release(static_cast<item_place_s *>(item));
}

// What a plain command has none of: entries that still name it, a
// callbacks record that still names it, parameters, a name too long for
// its place, a title or an image.
[[gnu::noinline]] void free_action_parts(AMX__action_s *action) {
  for (AMX__action_item_s *item : action->items)
    item->action = nullptr;
  // The callbacks record belongs to the windowing layer and may outlive us.
  if (action->callbacks != nullptr && action->callbacks->action == action)
    action->callbacks->action = nullptr;
  free_parameters(action);
  free_own_text(action->name, static_cast<action_place_s *>(action)->own_name);
  free_text(action->title);
  free_text(action->image);
}

[[gnu::always_inline]] inline void free_action_record(AMX__action_s *action) {
  ERROR_check(action->widget == nullptr, "action->widget == NULL");
  auto *place = static_cast<action_place_s *>(action);
  if (!action->items.empty() || action->callbacks != nullptr || action->params != nullptr ||
      action->name != place->own_name || action->title != nullptr || action->image != nullptr)
    free_action_parts(action);
  keep_item_array(action->items);
  action->tag = 0;
  action_records.of_made().release(place);
}

// The items after `slot` up to `last` move up a slot and take their new
// index, in one pass. The array is held in a local, four items a step: a
// bar's later items are renumbered on every removal, and the compiler
// would otherwise read the array's address again after each store.
void move_up_from(AMX__action_item_s **slots, std::size_t slot, std::size_t last) {
  const auto move_up = [slots](std::size_t at) {
    AMX__action_item_s *next = slots[at + 1];
    slots[at] = next;
    next->index = static_cast<int>(at);
  };
  constexpr std::size_t STEP = 4;
  for (; slot + STEP <= last; slot += STEP) {
    move_up(slot);
    move_up(slot + 1);
    move_up(slot + 2);
    move_up(slot + 3);
  }
  if (slot + 2 <= last) {
    move_up(slot);
    move_up(slot + 1);
    slot += 2;
  }
  if (slot < last)
    move_up(slot);
}

[[gnu::noinline]] std::size_t slot_by_search(const AMX__array_t<AMX__action_item_s *> &items,
                                             const AMX__action_item_s *item) {
  return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin());
}

// An item in a list knows its slot there (every change of the list
// renumbers what it shifts), so unlinking needs no search; the search is
// kept only for an index that code outside this file put out of step.
[[gnu::always_inline]] inline void unlink_from_list(AMX__action_item_s *item) {
  auto &items = item->parent->items;
  item->parent = nullptr;
  auto slot = static_cast<std::size_t>(item->index);
  if (item->index < 0 || slot >= items.size() || items[slot] != item) [[unlikely]] {
    slot = slot_by_search(items, item);
    if (slot == items.size())
      return;
  }
  move_up_from(items.data(), slot, items.size() - 1);
  items.pop_back();
}

} // namespace

state_s &state() { return s; }

void replace_string(char *&field, const char *value) {
  if (field == value)
    return;
  char *copy = SM_string_copy(value);
  SM_free(field);
  field = copy;
}

bool is_live_action(const AMX__action_s *action, std::string_view name) {
  return indexed(s.actions_by_name, action, name);
}
bool is_live_list(const AMX__action_list_s *list, std::string_view name) {
  return indexed(s.lists_by_name, list, name);
}
bool is_live_item(const AMX__action_item_s *item) { return item_records.get().holds(item); }

item_ref_t remember_item(const AMX__action_item_s *item) {
  if (!item_records.get().holds(item))
    return {};
  return {item, static_cast<const item_place_s *>(item)->stamp};
}

AMX__action_item_s *recall_item(const item_ref_t &ref) {
  if (!item_records.get().holds(ref.item) || static_cast<const item_place_s *>(ref.item)->stamp != ref.stamp)
    return nullptr;
  return const_cast<AMX__action_item_s *>(ref.item);
}

bool same_text(const char *a, const char *b) {
  if (a == nullptr || b == nullptr)
    return a == b;
  return std::strcmp(a, b) == 0;
}

} // namespace kvui::amx

using namespace kvui::amx;

void AMX__reuse_record_places_at_once_for_tests(bool on) { reuse_places_at_once = on; }

const AMX__action_manager_s *AMX__get_action_manager() {
  close_gaps(s.manager.actions, s.action_places);
  close_gaps(s.manager.lists, s.list_places);
  return &s.manager;
}

bool AMX__is_action(const void *record) {
  return record != nullptr && static_cast<const AMX__action_s *>(record)->tag == ACTION_TAG;
}
bool AMX__is_action_list(const void *record) {
  return record != nullptr && static_cast<const AMX__action_list_s *>(record)->tag == LIST_TAG;
}
bool AMX__is_action_item(const void *record) {
  return record != nullptr && static_cast<const AMX__action_item_s *>(record)->tag == ITEM_TAG;
}

AMX__action_s *AMX__new_action(const char *name) {
  if (!ERROR_check(name != nullptr, "name != NULL") || name == nullptr)
    return nullptr;
  action_place_s *place = action_records.get().make();
  place->tag = ACTION_TAG;
  take_item_array(place->items);
  place->name = copy_text(name, place->own_name);
  return place;
}

AMX__action_list_s *AMX__new_action_list(const char *name) {
  if (!ERROR_check(name != nullptr, "name != NULL") || name == nullptr)
    return nullptr;
  list_place_s *list = list_records.get().make();
  list->tag = LIST_TAG;
  list->name = copy_text(name, list->own_name);
  list->application = copy_text(top_application(), list->own_application);
  return list;
}

AMX__action_item_s *AMX__new_separator_item() {
  AMX__action_item_s *item = new_item_record();
  item->separator = true;
  return item;
}

AMX__action_item_s *AMX__new_action_item(AMX__action_s *action) {
  if (action == nullptr)
    return nullptr;
  if (registration_of(action).number == NOT_REGISTERED)
    return nullptr;
  AMX__action_item_s *item = new_item_record();
  item->action = action;
  item->listed = true;
  action->items.push_back(item);
  static_cast<action_place_s *>(action)->last_item = item;
  return item;
}

namespace kvui::amx {

namespace {

// Starts reading, together, what destroying the action will read: its
// record's lines, its callbacks record, its last entry and its slots in the
// indexes, so that their misses overlap rather than follow one another.
void prefetch_for_destroy(AMX__action_s *action) {
  auto *place = static_cast<action_place_s *>(action);
  const auto *at = reinterpret_cast<const char *>(place);
  for (std::size_t line = CACHE_LINE; line < sizeof(action_place_s); line += CACHE_LINE)
    __builtin_prefetch(at + line, 1);
  if (action->callbacks != nullptr)
    __builtin_prefetch(action->callbacks, 1);
  if (action->widget != nullptr)
    s.actions_by_widget.prefetch(widget_index_t<AMX__action_s>::hash_of(action->widget));
  const registration_s &registration = place->registration;
  const bool registered = registration.number != NOT_REGISTERED;
  if (registered) {
    s.actions_by_name.firsts.prefetch(registration.name_hash);
    __builtin_prefetch(&s.action_places.slot_of[registration.number]);
  }
  if (action->items.size() > 1)
    __builtin_prefetch(&action->items.back());
  if (place->last_item != nullptr) {
    const auto *item = reinterpret_cast<const char *>(place->last_item);
    __builtin_prefetch(item, 1);
    __builtin_prefetch(item + sizeof(item_place_s) - 1, 1);
  }
  // The place number most likely arrived with the record's other lines.
  if (registered)
    __builtin_prefetch(&s.manager.actions[s.action_places.slot_of[registration.number]], 1);
  // Once the last entry arrives, its bar and its slot in the bar's array
  // are read ahead together.
  if (place->last_item != nullptr) {
    const auto *item = static_cast<const item_place_s *>(place->last_item);
    if (item->parent != nullptr) {
      __builtin_prefetch(&item->parent->items, 1);
      // In integers: the array the hint names may be gone.
      const auto slot = reinterpret_cast<std::uintptr_t>(item->bar_slots) +
                        static_cast<std::uintptr_t>(item->index) * sizeof(*item->bar_slots);
      __builtin_prefetch(reinterpret_cast<const void *>(slot), 1);
    }
  }
}

} // namespace

void remove_item_record(AMX__action_item_s *item) {
  item->client = nullptr;
  if (item->parent != nullptr)
    unlink_from_list(item);
  if (item->widget != nullptr) {
    native_void(&AMX_manager_table_s::remove_item, item->widget);
    item->widget = nullptr;
  }
  free_item(item);
}

void destroy_action_record(AMX__action_s *action) {
  // The most commands the session held at once says how far its records
  // spread: they stay spread while the session drops commands.
  if (s.action_places.slot_of.size() >= PREFETCH_FROM)
    prefetch_for_destroy(action);
  auto *place = static_cast<action_place_s *>(action);
  auto &items = action->items;
  while (!items.empty()) {
    AMX__action_item_s *item = place->last_item;
    items.pop_back();
    place->last_item = items.empty() ? nullptr : items.back();
    item->action = nullptr;
    remove_item_record(item);
  }
  // The key table must not keep a command that is gone.
  AMX__unbind_all_accelerators(action);
  unregister_record(s.manager.actions, s.action_places, s.actions_by_widget, s.actions_by_name, action);
  if (action->widget != nullptr) {
    native_void(&AMX_manager_table_s::destroy_action, action->widget);
    action->widget = nullptr;
  }
  free_action_record(action);
}

} // namespace kvui::amx

void AMX__free_action(AMX__action_s *action) {
  if (action != nullptr)
    free_action_record(action);
}

void AMX__free_action_list(AMX__action_list_s *list) {
  if (list == nullptr)
    return;
  ERROR_check(list->widget == nullptr, "action_list->widget == NULL");
  auto *place = static_cast<list_place_s *>(list);
  free_own_text(list->name, place->own_name);
  free_text(list->title);
  free_own_text(list->application, place->own_application);
  // Items are owned by their list.
  auto items = std::move(list->items);
  for (AMX__action_item_s *item : items) {
    item->widget = nullptr;
    item->parent = nullptr;
    AMX__free_action_item(item);
  }
  list->tag = 0;
  list_records.of_made().release(place);
}

void AMX__free_action_item(AMX__action_item_s *item) {
  if (item != nullptr)
    free_item(item);
}

void AMX__register_action(AMX__action_s *action) {
  if (action == nullptr || action->type == AMX_ACTION_NONE || action->widget == nullptr)
    return;
  register_record(s.manager.actions, s.action_places, s.actions_by_widget, s.actions_by_name, action,
                  "action registered once");
}

void AMX__register_action_list(AMX__action_list_s *list) {
  if (list == nullptr || list->type == AMX_LIST_NONE || list->widget == nullptr)
    return;
  register_record(s.manager.lists, s.list_places, s.lists_by_widget, s.lists_by_name, list,
                  "action list registered once");
}

void AMX__unregister_action(AMX__action_s *action) {
  if (action != nullptr)
    unregister_record(s.manager.actions, s.action_places, s.actions_by_widget, s.actions_by_name, action);
}

void AMX__unregister_action_list(AMX__action_list_s *list) {
  if (list != nullptr)
    unregister_record(s.manager.lists, s.list_places, s.lists_by_widget, s.lists_by_name, list);
}

int AMX__insert_item(AMX__action_list_s *list, AMX__action_item_s *item, int index) {
  if (list == nullptr || item == nullptr)
    return -1;
  if (!ERROR_check(item->parent == nullptr, "item->parent == NULL"))
    return -1;
  if (item->parent != nullptr)
    return -1;
  auto &items = list->items;
  if (index < 0 || static_cast<std::size_t>(index) > items.size())
    index = static_cast<int>(items.size());
  const auto *slots_before = items.data();
  items.insert(items.begin() + index, item);
  item->parent = list;
  // When the array moved, every item learns where it lies now.
  const std::size_t renumber_from = items.data() == slots_before ? static_cast<std::size_t>(index) : 0;
  for (std::size_t i = renumber_from; i < items.size(); ++i) {
    items[i]->index = static_cast<int>(i);
    static_cast<item_place_s *>(items[i])->bar_slots = items.data();
  }
  return index;
}

void AMX__unlink_item(AMX__action_item_s *item) {
  if (item != nullptr && item->parent != nullptr)
    unlink_from_list(item);
}

AMX__action_s *AMX__find_action(const char *name, int type) {
  return first_of_type(s.actions_by_name, name, type);
}
AMX__action_s *AMX__find_action_by_name(const char *name) { return AMX__find_action(name, -1); }
AMX__action_list_s *AMX__find_action_list(const char *name, int type) {
  return first_of_type(s.lists_by_name, name, type);
}
AMX__action_list_s *AMX__find_action_list_by_name(const char *name) {
  return AMX__find_action_list(name, -1);
}

AMX__action_list_s *AMX__find_action_list_by_widget(void *widget) {
  if (widget == nullptr)
    return nullptr;
  AMX__action_list_s *const *found = s.lists_by_widget.find(widget);
  return found == nullptr ? nullptr : *found;
}

AMX__action_s *AMX__find_action_by_widget(void *widget) {
  if (widget == nullptr)
    return nullptr;
  AMX__action_s *const *found = s.actions_by_widget.find(widget);
  return found == nullptr ? nullptr : *found;
}

AMX__action_item_s *AMX__find_item_by_widget(AMX__action_list_s *list, void *widget) {
  if (list == nullptr || widget == nullptr)
    return nullptr;
  for (AMX__action_item_s *item : list->items)
    if (item->widget == widget)
      return item;
  return nullptr;
}

AMX__action_item_s *AMX__find_item_of_action(AMX__action_list_s *list, AMX__action_s *action,
                                             bool hidden_only) {
  if (list == nullptr || action == nullptr)
    return nullptr;
  for (AMX__action_item_s *item : list->items)
    if (item->action == action && !(hidden_only && item->visible))
      return item;
  return nullptr;
}

AMX_callbacks_record_s *AMX__create_callback_record(void *widget) {
  AMX_callbacks_record_s *record = callback_records.get().make();
  record->widget = widget;
  return record;
}

void AMX__delete_callback_record(AMX_callbacks_record_s *record) {
  if (record == nullptr)
    return;
  // The action no longer has callbacks once the windowing layer frees them.
  if (record->action != nullptr && AMX__is_action(record->action) &&
      record->action->callbacks == record)
    record->action->callbacks = nullptr;
  callback_records.of_made().release(record);
}
