// What the section pieces of selection intent share: the geometry of a
// chain's joints and the tolerances of its comparisons.
#pragma once
#include <cstdint>
#include <vector>

#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include "featmodel/sc/collectors.h"

#include <kvui/sel.h>
#include <kvui/sel_intent.h>

namespace sc::chains {

// The slack of every distance and angle comparison of a chain.
inline constexpr double SLACK = 1e-10;
// The smallest squared tangent length that counts as a direction.
inline constexpr double MIN_TANGENT_SQUARED = 1e-20;
// Neighbours of a chain's end are searched within this many chaining
// tolerances.
inline constexpr double SEARCH_FACTOR = 4;
inline constexpr double RADIANS_PER_DEGREE = 0.01745329251994328;
// Tangents whose dot products differ by less than this are equally straight.
inline constexpr double STRAIGHTEST_MARGIN = 0.00872664625997164;

struct point_t {
  double x = 0, y = 0, z = 0;
};
double distance(const point_t &a, const point_t &b);

// The two ends of a curve or edge and whether it closes; false for none.
bool ends_of(tag_t entity, point_t *start, point_t *end, bool *closed);
// The feature of a curve whose part is fully loaded, 0 for none.
tag_t feature_of(tag_t curve);
// The unit tangent of the entity at its end nearer `at`, pointing into the
// entity; false when it has no direction there.
bool into_tangent(tag_t entity, const point_t &at, point_t *tangent);

} // namespace sc::chains

namespace sc::sections {

// The suggested section type of a rule kind (UI_SC_SECTION_ bits), with the
// kind of collector it suits (1 faces, 2 curves, 0 a fillet chain).
int suggested_type_of_rule(int rule_kind, int n_entities, bool fillet_tangent, int *collector_kind);
// Makes the point the context's snap offers for a section: 0 with the
// point (null when the snap makes none), or an error code.
int make_snap_point(KVUI_selection_s *context, SC_section_s *section, tag_t *point);
// Where Stop at Intersection cuts the chain of a sorted collector's single
// rule (its members given), searched from the record's seed and pick.
SC_sort_sin_reference_data_s discover_chain_ends(SC_collector_s *sorted, const std::vector<SC_tag_t> &members,
                                                 UI_SC_tbr_data_s *record);
// The error box of a failed section edit, with the error's text.
void show_cannot_add(int code);

// The undo mark of one section edit: the session's when journaled, else the
// data manager's. Setting it raises the journal's code with `failure_text`
// when it cannot be set; the mark is deleted when the step ends, whatever
// its outcome.
void log_edit_error(const ERROR_exception_s &error);

class step_mark_c {
public:
  step_mark_c(bool journaled, const char *failure_text);
  ~step_mark_c();
  step_mark_c(const step_mark_c &) = delete;
  step_mark_c &operator=(const step_mark_c &) = delete;
  // Rolls the data back to the mark (which stays until the step ends).
  void undo();

private:
  bool journaled_;
  int mark_ = 0;
};
inline constexpr const char *MARK_FAILURE_TEXT = "Cannot set undo mark\n";

// Sorting of sections suspended for the life of the guard.
struct sorting_pause_s {
  sorting_pause_s();
  ~sorting_pause_s();
  sorting_pause_s(const sorting_pause_s &) = delete;
  sorting_pause_s &operator=(const sorting_pause_s &) = delete;
};
// Runs one edit of a section with sorting suspended; an error raised inside
// is logged and its code taken as the result.
template <typename Edit> int guarded_edit(Edit &&edit) {
  try {
    sorting_pause_s pause;
    return edit();
  } catch (const ERROR_exception_s &error) {
    log_edit_error(error);
    return error.code();
  }
}
// Raises an error code with a text of the system's own.
[[noreturn]] void raise_with_text(int code, const char *text);

} // namespace sc::chains
