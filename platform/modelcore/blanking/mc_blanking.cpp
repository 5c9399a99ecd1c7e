// Blanking per view for the earlier release (see modelcore/blanking.h).
#include "modelcore/blanking.h"

#include <map>

#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/model/model.h"

namespace {

constexpr int PARTITION_ATTRIBUTE = 5;

struct state_s {
  // Objects blanked per view, keyed by view sequence number. These sets are kept apart from the
  // model's own blank flag.
  std::map<int, std::unordered_set<std::uint32_t>> blanked; // by view sequence
  OUTLINE_blanking_status_s outline{};
  MC_BLANK_brackets_s brackets{};
  bool temp_saved = false;
  int layout_drops = 0;
};
state_s s;

// True when the object has display primitives in that view.
bool shown_in(int vsn, std::uint32_t object) { return DSS_IIF_ask_cgp_address(vsn, object) != DSS_NO_PRIMITIVES; }

// The model's blank state, with the display's own undo entry.
void set_model_blank(std::uint32_t object, bool blanked) {
  MODEL_display_attributes_s attrs{};
  // Nothing happens, and no undo entry is made, when the attributes cannot be read or the flag
  // already has the wanted value.
  if (!ES_ask_display_attributes(object, &attrs) || attrs.blanked == blanked)
    return;
  // The undo entry holds the previous flag as 1 or 0 and is added before the flag changes.
  const DSS_UNDO_entry_s entry{DSS_UNDO_BLANK_CHANGED, {object, attrs.blanked ? 1u : 0u, 0, 0}, false};
  DSS_UNDO_add_entry(&entry);
  DSS_set_blanked(object, blanked);
  DSS_REGEN_regen_object(object);
}

} // namespace

mdpcom_s mdpcom_{};

void DSS_ATTR_blank_object_privileged(std::uint32_t object, DSS_ATTR_blank_record_s *record) {
  if (record == nullptr || object == 0 || !MODEL_object_exists(object))
    return;
  // An object already blanked in this view returns here, so repeated calls add no undo entries and
  // no change records. The [] also creates the view's set on first use.
  if (!s.blanked[record->vsn].insert(object).second)
    return;
  set_model_blank(object, true);
  // The model flag is set even when the view shows no primitives of the object. Only the partition
  // work depends on the object being shown.
  if (shown_in(record->vsn, object)) {
    DSS_UNDO_add_cgp_attr_entry(object, record->view, record->vsn, PARTITION_ATTRIBUTE);
    DSS_HILT_unhighlight_object(object);
    DSS_blank_partition(record->vsn, object);
  }
  if (record->changed != nullptr)
    record->changed->insert(object);
}

bool DSS_ATTR_unblank_object_privileged(std::uint32_t object, const int *vsns, int count) {
  bool changed = false;
  // A null list, or a count of zero or less, skips the views but still clears the model flag
  // below.
  for (int i = 0; i < count && vsns != nullptr; ++i) {
    const auto view = s.blanked.find(vsns[i]);
    if (view == s.blanked.end() || view->second.erase(object) == 0)
      continue;
    changed = true;
    // The partition is unblanked, with an undo entry, only in views where it is currently blanked.
    if (DSS_ask_partition_blanked(vsns[i], object)) {
      DSS_UNDO_add_cgp_attr_entry(object, static_cast<std::uint32_t>(vsns[i]), vsns[i], PARTITION_ATTRIBUTE);
      DSS_unblank_partition(vsns[i], object);
    }
  }
  MODEL_display_attributes_s attrs{};
  // The model flag is cleared whenever it is set, even if views not listed here still hold the
  // object in their sets.
  if (ES_ask_display_attributes(object, &attrs) && attrs.blanked) {
    set_model_blank(object, false);
    changed = true;
  }
  return changed;
}

bool DSS_ATTR_is_blanked_in_view(int vsn, std::uint32_t object) {
  const auto view = s.blanked.find(vsn);
  return view != s.blanked.end() && view->second.count(object) != 0;
}

// Gathering opens the outline state and processing closes it again. Both only count their calls,
// and the view argument is ignored.
void OUTLINE_gather_blanking_data(int) {
  ++s.outline.gathered;
  s.outline.open = true;
}
void OUTLINE_process_blanking_data() {
  ++s.outline.processed;
  s.outline.open = false;
}
OUTLINE_blanking_status_s OUTLINE_ask_blanking_status() { return s.outline; }

void DSS_LYT_remove_non_active() { ++s.layout_drops; }

// Stores the view and sequence number in the shared mdpcom_ record for code that reads it.
void dsp453_(std::uint32_t view, int vsn) {
  mdpcom_.view = static_cast<std::int32_t>(view);
  mdpcom_.vsn = vsn;
}

void DSS_SCRATCH_save_temp() { s.temp_saved = true; }
void DSS_SCRATCH_close_temp() { s.temp_saved = false; }
void DSS_SCRATCH_open_file() { ++s.brackets.scratch_opened; }
bool DSS_SCRATCH_ask_temp_saved() { return s.temp_saved; }

// These three bracket calls ignore their arguments and only count how often each is made.
void gt320_(int) { ++s.brackets.begun; }
void gt300_() { ++s.brackets.flushed; }
void gt322_(int, const int *, int) { ++s.brackets.ended; }
MC_BLANK_brackets_s MC_BLANK_ask_brackets() { return s.brackets; }

bool OCC_is_hw_occurrence(std::uint32_t occurrence) { return OCC_is_part_occurrence(occurrence); }

// Clears mdpcom_ as well, because it lives outside the state that s holds.
void MC_BLANK__reset_for_tests() {
  s = state_s{};
  mdpcom_ = mdpcom_s{};
}
