// Blank and unblank: the legacy blank-list and unblank routines handed to
// the display library, the blank and unblank of the pipeline's partitions
// with their undo entries, and the unblank of one object.
#include <cstdarg>
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "datakeep/lm.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/display/dss_attr_internal.h"
#include "kvui/graphics/gt_stubs.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "quiln/quiln.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_scratch.h"
#include "rendersvc/stub.h"
#include <kvui/dss_attr.h>

namespace {

// Blanks and unblanks display objects in three ways: list routines registered as display-library
// stubs, per-view partition changes that leave undo entries, and the unblank of a single object.
// read_list gathers object tags from one of three sources, and gt314l passes them to
// DSS_ATTR_blank_objects. change_partitions goes through the display's views and blanks or
// unblanks each listed object that has primitives in a parametric or drawing view. Every traced_s
// shares the file-level depth g_indent, so a traced routine called inside another is indented one
// step further.
constexpr const char *TRACE_TOKEN = "DSS_ATTR_blank";
constexpr int TRACE_INDENT_STEP = 2;
constexpr int UNBLANK_DONE = 1;
constexpr int LIST_CURRENT = 1, LIST_PART_DISPLAY = 2, LIST_SCRATCH_FILE = 3;
constexpr int DRAWING_VIEW_TYPE = 10;
constexpr int PARTITION_ATTRIBUTE = 5;
// Set with DISP_OBJ_change_shadow_attr on every path of DSS_ATTR__unblank_object.
constexpr std::uint32_t UNBLANKED_SHADOW_BIT = 512;
// Types shown on unblank only when the display's switch for them is 2.
constexpr int SWITCHED_TYPES[] = {131, 82, 83};
constexpr int SWITCH_SHOWS = 2;

// Trace indentation in columns. Each traced entry adds TRACE_INDENT_STEP and its exit takes it
// off, so the value is back to 0 outside traced routines.
int g_indent = 0;

// Both conditions are needed: checking must be on and the TRACE_TOKEN debug flag must be set.
bool tracing() { return kvui::checking() && RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON); }

void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The text is formatted here and then passed through "%s", so a '%' inside it is not read as a
// format directive a second time.
void trace(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = kvui::vformat(format, args);
  va_end(args);
  ERROR_trace("%s", text.c_str());
}

// Entry and exit lines around a traced routine, indented by depth.
class traced_s {
public:
  // on_ is captured once, so the exit line and the indent decrement match the entry even if the
  // flag changes in between.
  explicit traced_s(const char *name) : name_(name), on_(tracing()) {
    if (on_) {
      // "%*s" with an empty string pads the line with g_indent spaces.
      trace("%*sEntering %s: \n", g_indent, "", name_);
      g_indent += TRACE_INDENT_STEP;
    }
  }
  ~traced_s() {
    if (on_) {
      g_indent -= TRACE_INDENT_STEP;
      trace("%*sLeaving  %s: default exit\n", g_indent, "", name_);
    }
  }
  void line(int number, const char *text) const {
    if (on_)
      trace("%*sLine %d in %s: %s\n", g_indent, "", number, name_, text);
  }
  // A copy would run the destructor twice and take the indent step off twice.
  traced_s(const traced_s &) = delete;
  traced_s &operator=(const traced_s &) = delete;

private:
  const char *name_;
  bool on_;
};

std::vector<std::uint32_t> read_list(int list_type) {
  if (list_type == LIST_CURRENT)
    return LM_get_undeleted_contents();
  if (list_type == LIST_PART_DISPLAY) {
    std::vector<std::uint32_t> objects;
    // b233 runs whether or not b231 returned a positive value.
    if (b231() > 0)
      objects = PART_DISPLAY_ask_current_list();
    b233();
    return objects;
  }
  // Any value other than LIST_CURRENT or LIST_PART_DISPLAY reads the scratch file. Under checking,
  // a value other than LIST_SCRATCH_FILE first trips a check.
  if (list_type != LIST_SCRATCH_FILE && kvui::checking())
    ERROR_check(false, "list_type == DSS_FILE");
  std::vector<std::uint32_t> objects;
  // Returns an empty list when there is no scratch file id or it has no entries.
  if (DSS_SCRATCH_ask_wf_id() == 0 || DSS_SCRATCH_ask_wf_ent_cnt() <= 0)
    return objects;
  // Only the object of each pair is kept; its mode is dropped.
  for (const auto &[object, mode] : DSS_SCRATCH_ask_objects())
    objects.push_back(object);
  return objects;
}

// Blanks every object of a list: the data manager's current list, the
// part display's list or the scratch file.
void gt314l(int *list_type) {
  // A null list_type means the data manager's current list.
  const std::vector<std::uint32_t> objects = read_list(list_type != nullptr ? *list_type : LIST_CURRENT);
  if (!objects.empty())
    DSS_ATTR_blank_objects(static_cast<int>(objects.size()), objects.data());
}

// Unblanks the data manager's current list.
void stub_gt315(int *status) {
  const traced_s traced("stub_gt315");
  const std::vector<std::uint32_t> objects = LM_get_undeleted_contents();
  if (!objects.empty())
    DSS_ATTR_unblank_objects(static_cast<int>(objects.size()), objects.data());
  // A null status is allowed. Otherwise it is set to UNBLANK_DONE, even when the list was empty.
  if (status != nullptr)
    *status = UNBLANK_DONE;
}

void add_unblank_undo_journal(std::uint32_t object) {
  const traced_s traced("add_unblank_undo_journal");
  const DSS_UNDO_entry_s entry{DSS_UNDO_OBJECT_UNBLANKED, {object, 0, 0, 0}, true};
  DSS_UNDO_add_entry(&entry);
}

bool partition_view(int view) {
  return VIEW_is_parametric(static_cast<MODEL_tag_t>(view)) ||
         VIEW_ask_type(static_cast<std::uint32_t>(view)) == DRAWING_VIEW_TYPE;
}

// Every object of the list with primitives in a parametric or drawing
// view gets `change` there and an undo entry (taken before the change, so
// that it holds the state to go back to).
int change_partitions(int count, const std::uint32_t *objects, bool blank) {
  // Returns 0 when the display is not usable, in batch, or for null objects. A count of 0 or less
  // gives 0 through the empty loop.
  if (!DSS_is_display_okay() || QUILN_in_batch() || objects == nullptr)
    return 0;
  int changed = 0;
  for (int view : DSS_VIEW_ask_list_of_views(1)) {
    if (!partition_view(view))
      continue;
    // Each view's tag is its sequence in this display.
    const int sequence = view;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t object = objects[i];
      // Objects with no primitives in this view's sequence are left out, so they get neither a
      // change nor an undo entry.
      if (DSS_IIF_ask_cgp_address(sequence, object) == DSS_NO_PRIMITIVES)
        continue;
      DSS_UNDO_add_cgp_attr_entry(object, static_cast<std::uint32_t>(view), sequence, PARTITION_ATTRIBUTE);
      if (blank) {
        // The object is unhighlighted before its partition is blanked.
        DSS_HILT_unhighlight_object(object);
        DSS_blank_partition(sequence, object);
      } else {
        DSS_unblank_partition(sequence, object);
      }
      // Counts object-view pairs. For example, 3 objects in 2 partition views, each view holding 2
      // of them, returns 4.
      ++changed;
    }
  }
  return changed;
}

bool switched_type(int type) {
  for (int t : SWITCHED_TYPES)
    if (t == type)
      return true;
  return false;
}

} // namespace

void GT_register_gt314l_stub() {
  // The trace token is registered before the stub can be called.
  RDEBUG_register_token(TRACE_TOKEN);
  STUB_register_gt314l_fp(gt314l);
}
void GT_register_gt315_stub() { STUB_register_gt315_fp(stub_gt315); }

int DSS_ATTR__blank_partitions(int count, const std::uint32_t *objects) {
  return change_partitions(count, objects, true);
}
int DSS_ATTR__unblank_partitions(int count, const std::uint32_t *objects) {
  return change_partitions(count, objects, false);
}

// The undo of a blank-state change regenerates the object rather than replaying the attribute.
void DSS_ATTR_undo_blank_state_change(std::uint32_t object) { DSS_REGEN_regen_object(object); }

void DSS_ATTR__unblank_object(std::uint32_t object, int *visibility_data) {
  const traced_s traced("DSS_ATTR__unblank_object");
  int fallback[2] = {0, 0};
  // The fallback gives check_visibility a zero input in data[0] and a slot in data[1] when the
  // caller passes null.
  int *data = visibility_data != nullptr ? visibility_data : fallback;
  // Occurrences are handled entirely by OCC_unblank_occurrence and skip the visibility check.
  if (OCC_is_occurrence(object)) {
    traced.line(__LINE__, "              Calling OCC_unblank_occurrence");
    OCC_unblank_occurrence(object, data);
  } else {
    switch (DSS_ATTR_check_visibility(object, data[0], &data[1])) {
    case DSS_ATTR_NOT_DISPLAYED:
      traced.line(__LINE__, "    Object is not displayed - must display it now");
      DSS_SCRATCH_add_object_to_file(object, 0);
      break;
    case DSS_ATTR_DISPLAYED: {
      traced.line(__LINE__, " Already displayed: Make it visible via gt321");
      int type = 0, subtype = 0;
      RM_ask_entity_type_and_subtype(object, &type, &subtype);
      // Types outside SWITCHED_TYPES always go to gt321. Type 131, for example, does only when its
      // switch returns SWITCH_SHOWS.
      if (!switched_type(type) || DSS_ATTR_ask_type_switch(type) == SWITCH_SHOWS)
        gt321(object, 1);
      break;
    }
    default:
      traced.line(__LINE__, "Is not displayed and should not be: nothing to do");
      break;
    }
  }
  // These three steps run on every path, including the one that does nothing, so each unblank is
  // journalled.
  SOLVIEW_mark_visibility_changed(object, 0);
  DISP_OBJ_change_shadow_attr(object, UNBLANKED_SHADOW_BIT);
  add_unblank_undo_journal(object);
}
