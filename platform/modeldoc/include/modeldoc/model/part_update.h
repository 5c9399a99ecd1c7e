// A part's transient modification, the part navigator's update freeze and
// the temporary objects logged for deletion: what lets a command make
// objects for a moment without the part counting as changed.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

// While a part is in transient modification, changes to it do not mark it
// modified. False for the null part.
bool PART_ask_transient_mod(MODEL_tag_t part);
bool PART_set_transient_mod(MODEL_tag_t part, bool on);

// While frozen the part navigator shows no changes.
bool PN_is_update_frozen();
void PN_freeze_update();
void PN_unfreeze_update();

// Objects logged for deletion go together, without a display update; an
// object that is already gone is passed over. Returns how many were deleted.
void UPDATE_log_entity_to_delete(MODEL_tag_t object);
int UPDATE_do_delete_no_update();
// How many objects wait for deletion.
int UPDATE_ask_logged_count();

// Test support: forget every flag and logged object.
void PART_UPDATE__reset_for_tests();
