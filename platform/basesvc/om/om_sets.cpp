// Sets of objects, hashed sets and string maps. Each is an object of its
// built-in class, so that a reference attribute can hold it; its members
// are kept beside it.
#include "basesvc/memory/om.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// A set keeps members in insertion order, with 0 in freed slots. `at` indexes live members only,
// and count is the number of live members. by_hash is filled only when both hash and key are set.
struct OM_set_s {
  OM_tag_t tag = 0;
  OM_object_s *root = nullptr;
  // Set false by OM_delete_set. The record stays in the deque, but OM_ask_set_of_tag stops
  // returning it.
  bool live = true;
  std::vector<OM_tag_t> members;                 // insertion order; 0 where one left
  std::unordered_map<OM_tag_t, std::size_t> at;  // member -> its place in `members`
  std::size_t count = 0;
  OM_set_match_fn_t match = nullptr;
  OM_set_hash_fn_t hash = nullptr;
  OM_set_key_fn_t key = nullptr;
  std::unordered_multimap<std::uint32_t, OM_tag_t> by_hash;
};

struct OM_string_object_map_s {
  OM_tag_t tag = 0;
  std::map<std::string, OM_tag_t> entries;
};

namespace {

// Deques keep records at fixed addresses, so the tag maps and pointers given to callers stay valid
// as records are added.
struct state_s {
  std::deque<OM_set_s> sets; // records never move
  std::deque<OM_string_object_map_s> maps;
  std::unordered_map<OM_tag_t, OM_set_s *> set_of_tag;
  std::unordered_map<OM_tag_t, OM_string_object_map_s *> map_of_tag;
};
state_s s;

// Gaps left by removed members are squeezed out once they pass half.
void compact(OM_set_s *set) {
  // The +16 stops small sets from compacting on every removal. With count 3 and 22 slots, 22 >=
  // 2*3+16, so the 19 holes go and the indexes in `at` are rewritten in order.
  if (set->members.size() < 2 * set->count + 16)
    return;
  std::vector<OM_tag_t> kept;
  kept.reserve(set->count);
  for (OM_tag_t m : set->members)
    if (m != 0) {
      set->at[m] = kept.size();
      kept.push_back(m);
    }
  set->members = std::move(kept);
}

} // namespace

// The argument is ignored. The set also exists as an object of the built-in set class, reached
// through its tag.
OM_set_s *OM_create_set(void *) {
  OM_set_s &set = s.sets.emplace_back();
  set.tag = OM_create_object_of_class(OM_special_lookup_class(OM_SET_CLASS));
  s.set_of_tag[set.tag] = &set;
  return &set;
}

// Lookup by key needs all three functions. Insertion indexes a member only when hash and key are
// both set.
OM_set_s *OM_create_2hash_set(OM_set_match_fn_t match, OM_set_hash_fn_t hash, OM_set_key_fn_t key) {
  OM_set_s *set = OM_create_set(nullptr);
  set->match = match;
  set->hash = hash;
  set->key = key;
  return set;
}

OM_tag_t OM_ask_set_tag(const OM_set_s *set) { return set != nullptr ? set->tag : 0; }

OM_set_s *OM_ask_set_of_tag(OM_tag_t tag) {
  const auto found = s.set_of_tag.find(tag);
  return found != s.set_of_tag.end() && found->second->live ? found->second : nullptr;
}

// The name is ignored. The root is made once, as a methodic object, and later calls return the
// same one.
OM_object_s *OM_create_root_object(OM_set_s *set, const char *) {
  if (set == nullptr)
    return nullptr;
  if (set->root == nullptr)
    set->root = OM_create_object(OM_lookup_class(OM_METHODIC_OBJECT_CLASS));
  return set->root;
}

OM_object_s *OM_ask_root_object(const OM_set_s *set) { return set ? set->root : nullptr; }

// Refuses a deleted set, tag 0 (which marks holes) and duplicates. The hash is taken from the
// member's key as it is at insertion.
bool OM_insert_into_set(OM_set_s *set, OM_tag_t member) {
  if (set == nullptr || !set->live || member == 0 || set->at.count(member) != 0)
    return false;
  set->at[member] = set->members.size();
  set->members.push_back(member);
  ++set->count;
  if (set->hash != nullptr && set->key != nullptr)
    set->by_hash.emplace(set->hash(set->key(member)), member);
  return true;
}

// The freed slot is set to 0 rather than erased, so the other members' indexes stay right until
// compact runs.
bool OM_delete_from_set(OM_set_s *set, OM_tag_t member) {
  if (set == nullptr)
    return false;
  const auto found = set->at.find(member);
  if (found == set->at.end())
    return false;
  set->members[found->second] = 0;
  set->at.erase(found);
  --set->count;
  if (set->hash != nullptr && set->key != nullptr) {
    // Under the member's own hash; its key may have changed since, so the
    // whole table is searched only when it is not found there.
    const auto [first, last] = set->by_hash.equal_range(set->hash(set->key(member)));
    auto it = std::find_if(first, last, [member](const auto &entry) { return entry.second == member; });
    if (it == last)
      it = std::find_if(set->by_hash.begin(), set->by_hash.end(),
                        [member](const auto &entry) { return entry.second == member; });
    if (it != set->by_hash.end())
      set->by_hash.erase(it);
  }
  compact(set);
  return true;
}

// match returning 0 means equal. The first match in the hash bucket wins. Members inserted without
// hash and key are never found.
OM_tag_t OM_lookup_in_set(const OM_set_s *set, const void *key) {
  if (set == nullptr || set->hash == nullptr || set->match == nullptr)
    return 0;
  const auto [first, last] = set->by_hash.equal_range(set->hash(key));
  for (auto it = first; it != last; ++it)
    if (set->match(key, it->second) == 0)
      return it->second;
  return 0;
}

bool OM_is_in_set(const OM_set_s *set, OM_tag_t member) {
  return set != nullptr && set->at.count(member) != 0;
}

int OM_sizeof_set(const OM_set_s *set) { return set != nullptr ? static_cast<int>(set->count) : 0; }

// The visit stops early when fn returns false.
void OM_for_all_in_set(const OM_set_s *set, OM_set_visit_fn_t fn, void *data) {
  if (set == nullptr || fn == nullptr)
    return;
  // A copy: the visit may change the set.
  for (OM_tag_t m : OM_flatten_set(set))
    if (!fn(m, data))
      return;
}

// Passing 0 starts the iteration. For slots [7, 0, 9], the members come back as 7, then 9, then 0
// for the end. A member not in the set also gives 0.
OM_tag_t OM_next_member_of_set_obj(const OM_set_s *set, OM_tag_t member) {
  if (set == nullptr)
    return 0;
  std::size_t from = 0;
  if (member != 0) {
    const auto found = set->at.find(member);
    if (found == set->at.end())
      return 0;
    from = found->second + 1;
  }
  for (std::size_t i = from; i < set->members.size(); ++i)
    if (set->members[i] != 0)
      return set->members[i];
  return 0;
}

std::vector<OM_tag_t> OM_flatten_set(const OM_set_s *set) {
  std::vector<OM_tag_t> out;
  if (set == nullptr)
    return out;
  out.reserve(set->count);
  for (OM_tag_t m : set->members)
    if (m != 0)
      out.push_back(m);
  return out;
}

// A second call does nothing. The record stays, emptied, while the object behind its tag is
// deleted.
void OM_delete_set(OM_set_s *set) {
  if (set == nullptr || !set->live)
    return;
  set->live = false;
  set->members.clear();
  set->at.clear();
  set->by_hash.clear();
  set->count = 0;
  OM_delete_instance(set->tag);
}

OM_string_object_map_s *OM_create_string_object_map() {
  OM_string_object_map_s &map = s.maps.emplace_back();
  map.tag = OM_create_object_of_class(OM_special_lookup_class(OM_STRING_OBJECT_MAP_CLASS));
  s.map_of_tag[map.tag] = &map;
  return &map;
}

OM_tag_t OM_ask_map_tag(const OM_string_object_map_s *map) { return map != nullptr ? map->tag : 0; }

OM_string_object_map_s *OM_ask_map_of_tag(OM_tag_t tag) {
  const auto found = s.map_of_tag.find(tag);
  return found != s.map_of_tag.end() ? found->second : nullptr;
}

// Setting 0 removes the entry, so 0 is never stored and a 0 from lookup always means absent.
void OM_map_set(OM_string_object_map_s *map, const char *name, OM_tag_t object) {
  if (map == nullptr || name == nullptr)
    return;
  if (object == 0)
    map->entries.erase(name);
  else
    map->entries[name] = object;
}

OM_tag_t OM_map_lookup(const OM_string_object_map_s *map, const char *name) {
  if (map == nullptr || name == nullptr)
    return 0;
  const auto found = map->entries.find(name);
  return found != map->entries.end() ? found->second : 0;
}

int OM_map_size(const OM_string_object_map_s *map) {
  return map != nullptr ? static_cast<int>(map->entries.size()) : 0;
}

// Shifts and XORs, multiplies, and mixes again, then keeps the low 32 bits. A negative value is
// hashed by its two's-complement bits.
std::uint32_t OM_hash_int(std::int64_t value) {
  auto v = static_cast<std::uint64_t>(value);
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  return static_cast<std::uint32_t>(v);
}

// 32-bit FNV-1a. A null pointer is hashed as if it had no characters.
std::uint32_t OM_hash_string(const char *text) {
  std::uint32_t h = 2166136261u;
  for (const char *c = text; c != nullptr && *c != '\0'; ++c)
    h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
  return h;
}

// The schema is made once, at version 0. Later calls return the same id.
OM_id_t OM_maps_boot_schema() {
  constexpr const char *MAPS_SCHEMA = "OM_MAPS";
  if (const OM_id_t schema = OM_ask_schema(MAPS_SCHEMA); schema != OM_NULL_ID)
    return schema;
  return OM_create_schema(MAPS_SCHEMA, 0);
}

// Drops every set and map record, which leaves earlier pointers invalid. The objects behind their
// tags are not deleted here.
void OM__reset_sets_for_tests() { s = state_s{}; }
