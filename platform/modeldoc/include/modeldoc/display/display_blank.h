// What the display offers blank and unblank: the blank state of objects
// in every view, the partitions of an object's primitives in one view
// sequence (blanked there only), what it asks to find out whether an
// object is displayed, and the lists the legacy blank routine reads.
#pragma once
#include <cstdint>
#include <vector>

// Blanks or unblanks objects in every view (unknown tags are passed
// over); each change is one undo entry and a regeneration of the object.
// The current release's display has them (in the displaylists library,
// which only that release links); the earlier release's library defines
// them itself.
void DSS_ATTR_blank_objects(int count, const std::uint32_t *objects);
void DSS_ATTR_unblank_objects(int count, const std::uint32_t *objects);

// An object's partition in a view sequence, blanked there alone.
void DSS_blank_partition(int view_sequence, std::uint32_t object);
void DSS_unblank_partition(int view_sequence, std::uint32_t object);
bool DSS_ask_partition_blanked(int view_sequence, std::uint32_t object);

// Whether the object is displayed: 1 when a view shows it (blanked or
// not), 0 when none does, 2 for an object the model does not hold.
// `mode` and `out` are the display library's visibility data (out gets 0).
inline constexpr int DSS_ATTR_NOT_DISPLAYED = 0, DSS_ATTR_DISPLAYED = 1, DSS_ATTR_NOT_TO_DISPLAY = 2;
int DSS_ATTR_check_visibility(std::uint32_t object, int mode, int *out);
// The display's switch for an object type (2 shows the type's objects
// when unblanked; 2 for every type until set).
int DSS_ATTR_ask_type_switch(int type);
void DSS_ATTR__set_type_switch(int type, int value);
// The legacy visibility routine: 1 makes the object visible (unblanks it).
void gt321(std::uint32_t object, int value);
// The occurrence library's unblank of an occurrence.
void OCC_unblank_occurrence(std::uint32_t object, const int *data);
// The drafting views learn that an object's visibility changed; counted.
void SOLVIEW_mark_visibility_changed(std::uint32_t object, int flag);
int SOLVIEW__ask_visibility_changes(std::uint32_t object);
// An object's shadow attribute bits: the bits given are switched on.
void DISP_OBJ_change_shadow_attr(std::uint32_t object, std::uint32_t bits);
std::uint32_t DISP_OBJ_ask_shadow_attr(std::uint32_t object);
// Takes the object's highlight off.
void DSS_HILT_unhighlight_object(std::uint32_t object);
// Redraws one object in every view that shows it; counted.
void DSS_REGEN_regen_object(std::uint32_t object);
int DSS_REGEN__ask_object_regen_count(std::uint32_t object);

// The part display's current object list: its count, its objects, and
// the end of reading it. Set by whoever fills it (hosts and tests).
int b231();
std::vector<std::uint32_t> PART_DISPLAY_ask_current_list();
void b233();
void PART_DISPLAY__set_current_list(const std::vector<std::uint32_t> &objects);
// Reads of the list begun and not ended (b231 begins one).
int PART_DISPLAY__ask_open_reads();

void DSS_ATTR__reset_for_tests();
