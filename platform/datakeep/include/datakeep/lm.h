// The data manager's list of selected entities: what a command hands over
// for the data manager to work on, each with the mode it was handed with.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Adds an entity (a second add of the same entity keeps the first mode).
void LM_add_entity_selected(std::uint32_t entity, int mode);
// The entities handed over, in order, with their modes.
const std::vector<std::pair<std::uint32_t, int>> &LM_ask_entities_selected();
void LM_clear_entities_selected();
// The current list's entities (those handed over and not taken back), in order.
std::vector<std::uint32_t> LM_get_undeleted_contents();
