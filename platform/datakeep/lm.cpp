/*
 * Keeps the selected entities in the order they were handed over, with a set beside the vector so
 * that a repeated add is dropped and the first mode stays. Entity 0 is never added, and a clear
 * empties both containers.
 */
#include "datakeep/lm.h"

#include <unordered_set>

namespace {
struct state_s {
  std::vector<std::pair<std::uint32_t, int>> entities;
  std::unordered_set<std::uint32_t> held;
};
state_s s;
} // namespace

void LM_add_entity_selected(std::uint32_t entity, int mode) {
  if (entity != 0 && s.held.insert(entity).second)
    s.entities.emplace_back(entity, mode);
}

const std::vector<std::pair<std::uint32_t, int>> &LM_ask_entities_selected() { return s.entities; }

void LM_clear_entities_selected() { s = state_s{}; }

std::vector<std::uint32_t> LM_get_undeleted_contents() {
  std::vector<std::uint32_t> contents;
  contents.reserve(s.entities.size());
  for (const auto &[entity, mode] : s.entities)
    contents.push_back(entity);
  return contents;
}
