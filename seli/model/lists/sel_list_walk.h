// Reading a selection list by position without walking it from its head
// each time: for callers that step through a list while it may change, or
// that ask for its n-th record.
#pragma once
#include <cstdint>

#include <kvui/sel_model.h>

// The n-th (0-based) record as a walk meets them (empty slots, whether a
// record was taken off or appended with the null tag, are no records), null
// past the end. A list long enough for a tag index is read by position,
// its holes counted (by one pass over its slots, at its first read) and
// searched; a shorter one is walked.
SEL_selected_object_s *SEL__record_at(SEL_list_s *list, int n);

// A walk over a list's records in order, one record a step, that keeps its
// place while records are taken off (leaving holes) or appended (even when
// the array moves): while a walk is open the list neither closes its holes
// nor lowers its top, so no record comes to a slot the walk has passed. A
// list emptied under the walk (freed, or its records moved to another list)
// is walked from its head again. The list must outlive the walk.
class SEL__list_walk_s {
public:
  explicit SEL__list_walk_s(SEL_list_s *list);
  SEL__list_walk_s(const SEL__list_walk_s &) = delete;
  SEL__list_walk_s &operator=(const SEL__list_walk_s &) = delete;
  ~SEL__list_walk_s();
  // The next record, null at the end (a later call meets what was appended
  // since).
  SEL_selected_object_s *next();

private:
  SEL_list_s *list_;
  int slot_ = 0;
  std::int32_t emptied_ = 0; // the list's count of emptyings when last stepped
};
