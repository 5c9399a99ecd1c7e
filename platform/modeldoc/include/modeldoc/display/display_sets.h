// The display's sets of objects: per view and view sequence, the objects
// waiting to come back to full detail (the level-of-detail update set);
// the objects kept at full detail while a view moves (frame-rate
// priority, "ffpriority" in a model file or set at run time) and those
// drawn at full detail whatever their level ("fullpriority").
#pragma once
#include <cstdint>
#include <vector>

void DISPLAY_add_to_lod_update_set(std::uint32_t view, int view_sequence, std::uint32_t object);
bool DISPLAY_is_member_of_lod_update_set(std::uint32_t view, int view_sequence, std::uint32_t object);
// False when the object was not in the set.
bool DISPLAY_remove_from_lod_update_set(std::uint32_t view, int view_sequence, std::uint32_t object);
void DISPLAY_remove_all_from_lod_update_set(std::uint32_t view, int view_sequence);
int DISPLAY_sizeof_lod_update_set(std::uint32_t view, int view_sequence);
// The set's objects in the order they were added.
std::vector<std::uint32_t> DISPLAY_flatten_lod_update_set(std::uint32_t view, int view_sequence);

// Frame-rate priority; with the full-detail link, an object with
// full-detail priority has it too.
bool DISPLAY_has_ff_priority(std::uint32_t object, bool full_detail_link);
void DISPLAY_set_ff_priority(std::uint32_t object);
void DISPLAY_unset_ff_priority(std::uint32_t object);
// The objects with frame-rate priority, and with full-detail priority, in tag order.
std::vector<std::uint32_t> DISPLAY_ask_ff_priority_list();
std::vector<std::uint32_t> DISPLAY_ask_full_detail_priority_list();
void DISPLAY__reset_sets_for_tests();
