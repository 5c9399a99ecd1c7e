// Reading a selection list by position without walking it from its head
// each time: for callers that step through a list while it may change, or
// that ask for its n-th record.
#pragma once
#include <kvui/sel_model.h>

// The n-th (0-based) live record, null past the end: read by position in a
// list without holes, walked to otherwise.
SEL_selected_object_s *SEL__record_at(SEL_list_s *list, int n);
// One step of a walk by slot: the first live record at or after slot *from,
// *from moved past it; null at the end. The list is read afresh at each
// step, so a walk keeps its place while records are taken off (leaving
// holes) or added (even when the array moves).
SEL_selected_object_s *SEL__live_record_from(SEL_list_s *list, int *from);
