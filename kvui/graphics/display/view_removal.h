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
} // namespace dss_view
