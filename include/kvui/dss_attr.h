// Blank and unblank: the blank and unblank of the graphics pipeline's
// partitions of objects in the views, the unblank of one object with its
// undo entry, and the redraw after the undo of a blank change. In the
// earlier release the blank and unblank of object lists are this
// library's too.
#pragma once
#include <kvui/kvui_export.h>

#include <cstdint>

// Blanks (unblanks) the partitions of the objects in every parametric or
// drawing view that shows them, each change with its undo entry: the
// number of partitions changed (0 without a usable display or in batch).
KVUI_EXPORT int DSS_ATTR__blank_partitions(int count, const std::uint32_t *objects);
KVUI_EXPORT int DSS_ATTR__unblank_partitions(int count, const std::uint32_t *objects);
// Regenerates an object whose blank state an undo changed.
KVUI_EXPORT void DSS_ATTR_undo_blank_state_change(std::uint32_t object);
// Shows an object again: an occurrence through the occurrence library;
// one no view shows goes to the scratch display file; a displayed one is
// made visible (for some types only when the display's switch for them
// says so). The drafting views are told, the shadow attribute changed and
// an undo entry added in every case. `visibility_data` (two ints at
// least) is the display library's.
KVUI_EXPORT void DSS_ATTR__unblank_object(std::uint32_t object, int *visibility_data);

#if KVUI_EARLIER_API()
// Blanks (unblanks) the objects in every view and their partitions.
KVUI_EXPORT void DSS_ATTR_blank_objects(int count, const std::uint32_t *objects);
// The count -123 unblanks every object of the data manager's list (the
// array is then not read). An assembly occurrence unblanked together with
// its part occurrence comes back through the part occurrence.
KVUI_EXPORT void DSS_ATTR_unblank_objects(int count, const std::uint32_t *objects);
// Blanks the objects of a list type in every view: 1 the data manager's
// list, 2 the part display's current list, 3 the scratch display file, any
// other the `count` objects of `array`.
KVUI_EXPORT void DSS_ATTR__blank_object_list(int list_type, int count, const std::uint32_t *array);
// The data manager's list-blanking and unblank-all stubs (the latter
// always answers 1), and their registration.
KVUI_EXPORT void DSS_ATTR__blank_list_stub(int *list_type);
KVUI_EXPORT void DSS_ATTR__unblank_all_stub(int *out);
KVUI_EXPORT void DSS_ATTR_register_blank_stubs();
// While an unblank runs, an object the single-object unblank brought back.
KVUI_EXPORT void DSS_ATTR__note_unblanked(std::uint32_t object);
#endif
