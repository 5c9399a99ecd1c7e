// Blanking and unblanking lists of objects in every view, with their undo
// entries, the outline views' data and the callback lists of reasons 18 and
// 19; the list-blanking and unblank-all stubs of the data manager.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include <kvui/dss_attr.h>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "datakeep/lm.h"
#include "earlier/view/view_internal.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/display/dss_attr_internal.h"
#include "modelcore/blanking.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_scratch.h"
#include "rendersvc/stub.h"

namespace {

// Debug token that tracing() checks; it is registered in DSS_ATTR_register_blank_stubs.
constexpr const char *TRACE_TOKEN = "DSS_ATTR_blank";
// Each traced blank_in_a_view indents its inner lines TRACE_STEP columns deeper, never past
// TRACE_MOST.
constexpr int TRACE_STEP = 2;
constexpr int TRACE_MOST = 100;
// Sources that object_list chooses between; any other value falls through to the passed-array
// case.
constexpr int LIST_DATA_MANAGER = 1, LIST_SELECTION_SCRATCH = 2, LIST_SCRATCH_FILE = 3, LIST_PASSED_ARRAY = 4;
// Count value that makes DSS_ATTR_unblank_objects take every undeleted object and ignore the
// array.
constexpr int ALL_ON_LIST = -123;
constexpr int ACTIVE_VIEWS = 1;
// A view of this type takes part in blanking even when it is not parametric; see blanking_view.
constexpr int DRAWING_VIEW_TYPE = 10;
constexpr int UNBLANK_BEGIN = 1;
constexpr int UNBLANK_END = 1;

using tag_set = std::unordered_set<std::uint32_t>;

struct state_s {
  // Current trace indentation, restored by blank_in_a_view on leaving and zeroed at session reset.
  int trace_depth = 0;
};
state_s s;
const kvui::session_registration reg{"earlier blanking", [] { s.trace_depth = 0; }};

bool tracing() { return RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON); }

// Returns the objects to blank for a list type; the list may contain zeros, which the callers
// skip.
std::vector<std::uint32_t> object_list(int list_type, int count, const std::uint32_t *array) {
  switch (list_type) {
  case LIST_DATA_MANAGER:
    return LM_get_undeleted_contents();
  case LIST_SELECTION_SCRATCH: {
    std::vector<std::uint32_t> objects;
    // The current list is read only when b231() is positive, but b233() runs either way.
    if (b231() > 0)
      objects = PART_DISPLAY_ask_current_list();
    b233();
    return objects;
  }
  case LIST_SCRATCH_FILE: {
    std::vector<std::uint32_t> objects;
    // Returns an empty list when there is no scratch file or it has no entries; otherwise it takes
    // the first member of each scratch entry.
    if (DSS_SCRATCH_ask_wf_id() == 0 || DSS_SCRATCH_ask_wf_ent_cnt() < 1)
      return objects;
    for (const auto &entry : DSS_SCRATCH_ask_objects())
      objects.push_back(entry.first);
    return objects;
  }
  default:
    // With checking on, a type other than LIST_PASSED_ARRAY is reported; in every case an unknown
    // type is handled as a passed array.
    if (kvui::checking())
      ERROR_check(list_type == LIST_PASSED_ARRAY, "list_type == PASSED_ARRAY");
    // A count below 1 or a null array gives an empty list; a count of 3 copies array[0] through
    // array[2].
    if (count < 1 || array == nullptr)
      return {};
    return std::vector<std::uint32_t>(array, array + count);
  }
}

// Blanks each nonzero object in the record's view; the trace depth is saved on entry and put back
// on leaving.
void blank_in_a_view(const std::vector<std::uint32_t> &objects, DSS_ATTR_blank_record_s *record) {
  const bool trace = tracing();
  const int depth = s.trace_depth;
  if (trace) {
    ERROR_trace("%*sEntering %s: ", depth, "", "blank_in_a_view");
    ERROR_trace("vsn %d  view_tag %d  count %d", record->vsn, static_cast<int>(record->view),
                static_cast<int>(objects.size()));
    s.trace_depth = std::min(depth + TRACE_STEP, TRACE_MOST);
  }
  // Runs once for the view before any of its objects is blanked.
  dsp453_(record->view, record->vsn);
  for (std::uint32_t object : objects) {
    if (object == 0)
      continue;
    if (trace) {
      int type = 0, subtype = 0;
      RM_ask_entity_type_and_subtype(object, &type, &subtype);
      ERROR_trace("%*sLine %d in %s: ", s.trace_depth, "", __LINE__, "blank_in_a_view");
      ERROR_trace("trying to blank eid %d  type %d  subtype %d", static_cast<int>(object), type, subtype);
    }
    DSS_ATTR_blank_object_privileged(object, record);
  }
  if (trace) {
    s.trace_depth = depth;
    ERROR_trace("%*sLeaving  %s: ", depth, "", "blank_in_a_view");
    ERROR_trace("default exit");
  }
}

// The int view is used both as a model tag and as a view tag: the view blanks if it is parametric
// or of DRAWING_VIEW_TYPE.
bool blanking_view(int view) {
  return VIEW_is_parametric(static_cast<MODEL_tag_t>(view)) ||
         VIEW_ask_type(static_cast<std::uint32_t>(view)) == DRAWING_VIEW_TYPE;
}

void call_set_reason(int reason, tag_set *set) {
  // The set is the callback data, so the callbacks see exactly the objects that changed.
  CALLBACK_call_list(KV_REASON_ask_reason_number(reason), set);
}

// The objects to unblank, skipping an assembly occurrence whose part
// occurrence is unblanked with it (the part occurrence brings it back).
std::vector<std::uint32_t> unblank_order(const std::vector<std::uint32_t> &objects) {
  // Lookup set of all listed objects, so testing whether a part occurrence is listed takes one
  // hash probe.
  const tag_set among(objects.begin(), objects.end());
  std::vector<std::uint32_t> kept;
  kept.reserve(objects.size());
  for (std::uint32_t object : objects) {
    if (object == 0)
      continue;
    // Example: if assembly occurrence A has part occurrence P and P is also listed, A is dropped;
    // if P is not listed, A is kept. Occurrences for which OCC_is_hw_occurrence holds, and all
    // non-occurrences, are always kept.
    if (OCC_is_occurrence(object) && !OCC_is_hw_occurrence(object)) {
      const std::uint32_t part = OCC_ask_part_occurrence(object);
      if (part != 0 && part != object && among.count(part) != 0)
        continue;
    }
    kept.push_back(object);
  }
  return kept;
}

// The end of an unblank, on every path: the scratch file's temporary state
// and the outline views' data are closed.
void finish_unblank(const std::vector<int> &views, bool temp_was_open) {
  // Runs after success and after an exception alike; the scratch temporary is closed only if one
  // was open when the unblank began.
  gt300_();
  DSS_SCRATCH_open_file();
  gt322_(UNBLANK_END, views.data(), static_cast<int>(views.size()));
  gt300_();
  if (temp_was_open)
    DSS_SCRATCH_close_temp();
  OUTLINE_process_blanking_data();
}

void blank_list_stub(int *list_type) {
  // A null list_type falls back to the data manager's list, which ignores the count and array.
  DSS_ATTR__blank_object_list(list_type != nullptr ? *list_type : LIST_DATA_MANAGER, 0, nullptr);
}

void unblank_all_stub(int *out) { DSS_ATTR__unblank_all_stub(out); }

} // namespace

void DSS_ATTR__blank_object_list(int list_type, int count, const std::uint32_t *array) {
  // Blanking passes 1 here, while unblanking passes 0.
  OUTLINE_gather_blanking_data(1);
  tag_set changed;
  DSS_LYT_remove_non_active();
  // mdpcom_ is copied here and written back after all views are done, so whatever the per-view
  // blanking leaves in it is dropped.
  const mdpcom_s saved = mdpcom_;
  const std::vector<std::uint32_t> objects = object_list(list_type, count, array);
  // The series begins and ends even for an empty list, sized by the object count.
  DSS_ATTR_begin_series_of_changes(static_cast<int>(objects.size()));
  if (!objects.empty()) {
    std::vector<int> views;
    for (int view : DSS_VIEW_ask_list_of_views(ACTIVE_VIEWS))
      if (blanking_view(view))
        views.push_back(view);
    for (std::size_t i = 0; i < views.size(); ++i) {
      // All records share the changed set and mark the first and the last view: with three views
      // only i == 0 is first and only i == 2 is last, and with one view both are true.
      DSS_ATTR_blank_record_s record{&changed, static_cast<std::uint32_t>(views[i]),
                                     DSS_VIEW_ask_active_vseq_of_tag(static_cast<std::uint32_t>(views[i])), i == 0,
                                     i + 1 == views.size()};
      blank_in_a_view(objects, &record);
    }
    // Undo entries are added only after every view is done, one per changed object, so an object
    // changed in several views gets a single entry.
    for (std::uint32_t object : changed) {
      const DSS_UNDO_entry_s entry{DSS_UNDO_OBJECT_UNBLANKED, {object, 1, 0, 0}, false};
      DSS_UNDO_add_entry(&entry);
    }
    if (!changed.empty())
      call_set_reason(dssv2::REASON_BLANKED, &changed);
  }
  mdpcom_ = saved;
  DSS_ATTR_end_series_of_changes();
  OUTLINE_process_blanking_data();
}

void DSS_ATTR_blank_objects(int count, const std::uint32_t *objects) {
  DSS_ATTR__blank_object_list(LIST_PASSED_ARRAY, count, objects);
}

void DSS_ATTR__blank_list_stub(int *list_type) { blank_list_stub(list_type); }

void DSS_ATTR_unblank_objects(int count, const std::uint32_t *objects) {
  OUTLINE_gather_blanking_data(0);
  DSS_LYT_remove_non_active();
  const std::vector<int> views = DSS_VIEW_ask_list_of_views(ACTIVE_VIEWS);
  gt320_(UNBLANK_BEGIN);
  // The temporary is saved only when a scratch file was open; finish_unblank closes it again only
  // in that case.
  const bool temp_was_open = DSS_SCRATCH_ask_wf_id() != 0;
  if (temp_was_open)
    DSS_SCRATCH_save_temp();
  DSS_SCRATCH_open_file();
  // The objects unblanked; it lives only while the unblank runs.
  tag_set set;
  try {
    // ALL_ON_LIST takes every undeleted object, a positive count with a non-null array copies the
    // array, and anything else unblanks nothing but still runs the begin and end steps.
    const std::vector<std::uint32_t> listed =
        count == ALL_ON_LIST ? LM_get_undeleted_contents()
        : count > 0 && objects != nullptr ? std::vector<std::uint32_t>(objects, objects + count)
                                          : std::vector<std::uint32_t>{};
    for (std::uint32_t object : unblank_order(listed))
      if (DSS_ATTR_unblank_object_privileged(object, views.data(), static_cast<int>(views.size())))
        set.insert(object);
    if (!set.empty())
      call_set_reason(dssv2::REASON_UNBLANKED, &set);
  } catch (...) {
    finish_unblank(views, temp_was_open);
    throw;
  }
  finish_unblank(views, temp_was_open);
}

void DSS_ATTR__unblank_all_stub(int *out) {
  // Unblanks everything on the data manager's list, then reports 1 through out when out is given.
  DSS_ATTR_unblank_objects(ALL_ON_LIST, nullptr);
  if (out != nullptr)
    *out = 1;
}

void DSS_ATTR_register_blank_stubs() {
  // Registers the token that tracing() checks and installs the two stubs through the stub layer's
  // registration calls.
  RDEBUG_register_token(TRACE_TOKEN);
  STUB_register_gt314l_fp(blank_list_stub);
  STUB_register_gt315_fp(unblank_all_stub);
}
