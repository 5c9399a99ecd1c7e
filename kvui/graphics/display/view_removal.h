// The removal of view sequences the view operations table hands the
// display library (slots 7 to 13), shared with the table's start-up.
#pragma once
#include "modeldoc/display/view_table.h"

// Slot 10: a sequence and (with the flag) a drawing's own display; slot
// 11: the same with the per-view visitor's sequence and mode (a member
// view is taken off only with mode 1); slot 12: one sequence's display,
// its pick map and records kept with the keep flag.
void stub_gt673(int sequence, int flag);
void stub_gt673d(int sequence, int drawing_flag, int keep_flag, int visitor_sequence, int visitor_mode);
void stub_gt673f(int sequence, int keep_flag);

namespace dss_view {
// Fills slots 7 to 13.
void fill_removal_slots(DSS_VIEW__registrations_s *table);
// Registers the filter that keeps the views' parameters across a user's undo.
void register_undo_filter();

// The earlier release's own slots, which it registers (earlier/view): its
// view layer renders the frame a change leaves pending, and it deletes a
// view from its layout and removes a view itself. Called only in that
// release, after the slots of both are filled.
struct earlier_hooks_s {
  void (*fill_view_slots)(DSS_VIEW__registrations_s *table) = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};
} // namespace dss_view
