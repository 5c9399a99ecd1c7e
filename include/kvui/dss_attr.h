// Blank and unblank: the blank and unblank of the graphics pipeline's
// partitions of objects in the views, the unblank of one object with its
// undo entry, and the redraw after the undo of a blank change. In the
// earlier release the blank and unblank of object lists are this
// library's too.
#pragma once
#include <kvui/kvui_export.h>

#include <cstdint>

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
KVUI_EXPORT void DSS_ATTR__unblank_all_stub(int *out);
KVUI_EXPORT void DSS_ATTR_register_blank_stubs();
#endif
