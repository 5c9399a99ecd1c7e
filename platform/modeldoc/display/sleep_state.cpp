// Sleep states, erasing and redrawing objects, show-through and the layer
// move of an object.
#include "modeldoc/display/sleep_state.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/model/model.h"

namespace {

// Selector handed to DSS_VIEW_ask_list_of_views, so that gt316 looks for the object in each view
// that the list returns.
constexpr int ALL_VIEWS = 1;

// Shared by every function below. Because asleep and show_through are sets, marking a tag twice
// keeps one entry, and clearing an unmarked tag does nothing.
struct state_s {
  std::set<MODEL_tag_t> asleep;
  std::set<MODEL_tag_t> show_through;
  // What gt316 took out of each view, by object.
  std::map<MODEL_tag_t, std::vector<std::pair<int, DSS_IIF_record_s>>> erased;
};
state_s s;

// A record counts as hidden when either hidden flag is set. Such a record still goes back into the
// index when redrawn, but its selection map entry is not restored.
bool hidden(const DSS_IIF_record_s &record) { return (record.flags & (DSS_IIF_HIDDEN | DSS_IIF_HIDDEN_TOO)) != 0; }

} // namespace

void RM_set_sleep_state(MODEL_tag_t tag, bool asleep) {
  if (asleep)
    s.asleep.insert(tag);
  else
    s.asleep.erase(tag);
}

bool RM_ask_sleep_state(MODEL_tag_t tag) { return s.asleep.count(tag) != 0; }

// Reads the object's record from each view first and deletes only afterwards, so every record is
// known before anything changes. An object found in no view is left alone and gets no erased
// entry. Records are appended, not replaced, so records from an earlier erase that was never
// redrawn are kept too.
void gt316(MODEL_tag_t tag) {
  std::vector<std::pair<int, DSS_IIF_record_s>> taken;
  for (int view : DSS_VIEW_ask_list_of_views(ALL_VIEWS)) {
    DSS_IIF_record_s record{};
    if (DSS_IIF_lookup_in_iif(view, tag, &record))
      taken.emplace_back(view, record);
  }
  if (taken.empty())
    return;
  // The maps drop the object while the display still knows where it is.
  DSS_SEL_remove_from_maps(tag);
  for (const auto &[view, record] : taken)
    DSS_IIF_delete_from_iif(view, tag);
  // operator[] makes the entry on first use.
  auto &kept = s.erased[tag];
  kept.insert(kept.end(), taken.begin(), taken.end());
}

// Does nothing for a null array or a count of zero or less. Objects that were never erased are
// skipped. So are objects still asleep, and their records stay kept, so a later call made after
// they wake still restores them.
void DSS__redraw_erased(int count, const MODEL_tag_t *objects) {
  for (int i = 0; i < count && objects != nullptr; ++i) {
    const auto found = s.erased.find(objects[i]);
    if (found == s.erased.end() || RM_ask_sleep_state(objects[i]))
      continue;
    // A record's map entry is updated only when it goes back into the index and is not hidden.
    for (const auto &[view, record] : found->second)
      if (DSS_IIF_insert_in_iif(view, &record, false) && !hidden(record))
        DSS_SEL_update_map(view, &record, false);
    // The entry is dropped even when some insertions failed, so DSS__is_erased is false from here
    // on.
    s.erased.erase(found);
  }
}

bool DSS__is_erased(MODEL_tag_t tag) { return s.erased.count(tag) != 0; }

void DSS_ATTR_set_show_through(const MODEL_tag_t *tags, int count, bool on) {
  for (int i = 0; i < count && tags != nullptr; ++i) {
    if (on)
      s.show_through.insert(tags[i]);
    else
      s.show_through.erase(tags[i]);
  }
}

bool DSS_ATTR_ask_show_through(MODEL_tag_t tag) { return s.show_through.count(tag) != 0; }

// Scans from LAYER_FIRST upward, reading layer n's state at states[n - 1], and returns the first
// layer in the work state, or LAYER_FIRST when no layer is in that state.
int dsp451() {
  int states[LAYER_LAST];
  base_Layer_AskStates(states);
  for (int layer = LAYER_FIRST; layer <= LAYER_LAST; ++layer)
    if (states[layer - 1] == LAYER_STATE_WORK)
      return layer;
  return LAYER_FIRST;
}

// The range check comes first, so ES_set_layer never sees an out-of-range layer; a false result
// from it raises the no-object error.
void ES_move_to_layer(MODEL_tag_t tag, int layer) {
  if (layer < LAYER_FIRST || layer > LAYER_LAST)
    ERROR_raise(ES_ERR_BAD_LAYER);
  if (!ES_set_layer(tag, layer))
    ERROR_raise(ES_ERR_NO_OBJECT);
}

bool CONTEXT_ask_in_context() { return ASSY_ask_work_occurrence() != 0; }

// Drops erased records without putting them back in any view.
void DSS_SLEEP__reset() { s = state_s{}; }
