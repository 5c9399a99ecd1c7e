// Tag sets: members in the order they went in, found through a map from tag
// to place, so that taking one out or asking for one costs the same however
// large the set grows.
#include "modeldoc/model/tag_sets.h"
#include "basesvc/memory/om.h"

#include <cstdint>
#include <unordered_map>

#include "modeldoc/model/model.h"
#include "model/tag_index_internal.h"

namespace {

struct tag_set_s {
  std::vector<MODEL_tag_t> order; // 0 where a member was taken out
  modeldoc::tag_map_s<std::uint32_t> place; // place in `order`

  // Closes the gaps once they are as many as the members, keeping the order.
  void compact() {
    if (order.size() < 2 * place.size() + 16)
      return;
    std::size_t to = 0;
    for (MODEL_tag_t tag : order)
      if (tag != 0) {
        *place.find(tag) = static_cast<std::uint32_t>(to);
        order[to++] = tag;
      }
    order.resize(to);
  }
};

constexpr MODEL_tag_t FIRST_SET_TAG = 0xFFFFFFFEu;

struct state_s {
  std::unordered_map<MODEL_tag_t, tag_set_s> sets;
  MODEL_tag_t next = FIRST_SET_TAG;
};
state_s g;

tag_set_s *find(MODEL_tag_t tag) {
  auto it = g.sets.find(tag);
  return it == g.sets.end() ? nullptr : &it->second;
}

} // namespace

MODEL_tag_t OM_create_tag_set() {
  while (g.next == 0 || OM_is_object_alive(g.next))
    --g.next; // wraps past the null tag only after 2^32 sets
  const MODEL_tag_t tag = g.next--;
  g.sets.emplace(tag, tag_set_s{});
  return tag;
}

bool OM_is_tag_set(MODEL_tag_t tag) { return tag != 0 && find(tag) != nullptr; }

bool OM_insert_into_tag_set(MODEL_tag_t set, MODEL_tag_t tag) {
  tag_set_s *s = find(set);
  if (s == nullptr || tag == 0 || !s->place.insert(tag, static_cast<std::uint32_t>(s->order.size())))
    return false;
  s->order.push_back(tag);
  return true;
}

bool OM_remove_from_tag_set(MODEL_tag_t set, MODEL_tag_t tag) {
  tag_set_s *s = find(set);
  if (s == nullptr)
    return false;
  const std::uint32_t *at = s->place.find(tag);
  if (at == nullptr)
    return false;
  s->order[*at] = 0;
  s->place.erase(tag);
  s->compact();
  return true;
}

bool OM_is_in_tag_set(MODEL_tag_t set, MODEL_tag_t tag) {
  const tag_set_s *s = find(set);
  return s != nullptr && s->place.count(tag) != 0;
}

int OM_ask_tag_set_count(MODEL_tag_t set) {
  const tag_set_s *s = find(set);
  return s == nullptr ? 0 : static_cast<int>(s->place.size());
}

std::vector<MODEL_tag_t> OM_ask_tag_set_members(MODEL_tag_t set) {
  std::vector<MODEL_tag_t> members;
  if (const tag_set_s *s = find(set)) {
    members.reserve(s->place.size());
    for (MODEL_tag_t tag : s->order)
      if (tag != 0)
        members.push_back(tag);
  }
  return members;
}

void OM_empty_tag_set(MODEL_tag_t set) {
  if (tag_set_s *s = find(set))
    *s = tag_set_s{};
}

bool OM_delete_object(MODEL_tag_t tag) { return g.sets.erase(tag) != 0 || OM_delete_instance(tag); }

void OM__reset_tag_sets_for_tests() { g = state_s{}; }
