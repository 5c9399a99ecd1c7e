// Blank state, partitions and the display's part of unblank.
#include "modeldoc/display/display_blank.h"

#include <map>
#include <set>
#include <utility>

#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "winlayer/graphics/cgpx.h"

namespace {

// The type switch value that DSS_ATTR_ask_type_switch answers for any type that has no entry set
// through DSS_ATTR__set_type_switch.
constexpr int DEFAULT_TYPE_SWITCH = 2;

struct state_s {
  // Each entry is one (view sequence, object) pair. The same object can be blanked in one view and
  // shown in another.
  std::set<std::pair<int, std::uint32_t>> blanked_partitions;
  std::map<int, int> type_switches;
  std::map<std::uint32_t, int> visibility_changes;
  std::map<std::uint32_t, std::uint32_t> shadow_attrs;
  std::map<std::uint32_t, int> regenerations;
  std::vector<std::uint32_t> part_display_list;
  // Counts the reads opened by b231 and not yet closed by b233.
  int open_reads = 0;
};
state_s s;

// An object whose display attributes cannot be read counts as not blanked.
bool is_blanked(std::uint32_t object) {
  MODEL_display_attributes_s attrs{};
  return ES_ask_display_attributes(object, &attrs) && attrs.blanked;
}

} // namespace

// An update is requested only when the pair was newly inserted, so blanking the same partition
// twice asks for one update.
void DSS_blank_partition(int view_sequence, std::uint32_t object) {
  if (s.blanked_partitions.emplace(view_sequence, object).second)
    CGPX_request_update();
}
// An update is requested only when a pair was actually removed. Unblanking a partition that was
// never blanked changes nothing.
void DSS_unblank_partition(int view_sequence, std::uint32_t object) {
  if (s.blanked_partitions.erase({view_sequence, object}) != 0)
    CGPX_request_update();
}
bool DSS_ask_partition_blanked(int view_sequence, std::uint32_t object) {
  return s.blanked_partitions.count({view_sequence, object}) != 0;
}

// The result is NOT_TO_DISPLAY when the attributes cannot be read. It is DISPLAYED when the object
// is a member of any view that DSS_VIEW_ask_list_of_views(1) lists, and NOT_DISPLAYED otherwise.
// *out is zeroed in every case, and the int argument is ignored.
int DSS_ATTR_check_visibility(std::uint32_t object, int, int *out) {
  if (out != nullptr)
    *out = 0;
  MODEL_display_attributes_s attrs{};
  if (!ES_ask_display_attributes(object, &attrs))
    return DSS_ATTR_NOT_TO_DISPLAY;
  for (int view : DSS_VIEW_ask_list_of_views(1))
    if (DSS_IIF_is_member(view, object))
      return DSS_ATTR_DISPLAYED;
  return DSS_ATTR_NOT_DISPLAYED;
}

int DSS_ATTR_ask_type_switch(int type) {
  const auto found = s.type_switches.find(type);
  return found != s.type_switches.end() ? found->second : DEFAULT_TYPE_SWITCH;
}
void DSS_ATTR__set_type_switch(int type, int value) { s.type_switches[type] = value; }

// Only the value 1 acts, and only on a blanked object: the blank is cleared and the object is
// regenerated, which also requests an update. Any other value, or an object that is already
// unblanked, does nothing.
void gt321(std::uint32_t object, int value) {
  constexpr int MAKE_VISIBLE = 1;
  if (value == MAKE_VISIBLE && is_blanked(object)) {
    DSS_set_blanked(object, false);
    DSS_REGEN_regen_object(object);
  }
}

void OCC_unblank_occurrence(std::uint32_t object, const int *) {
  if (is_blanked(object)) {
    DSS_set_blanked(object, false);
    DSS_REGEN_regen_object(object);
  }
}

// Counts the calls made for each object. The int argument is not used.
void SOLVIEW_mark_visibility_changed(std::uint32_t object, int) { ++s.visibility_changes[object]; }
int SOLVIEW__ask_visibility_changes(std::uint32_t object) {
  const auto found = s.visibility_changes.find(object);
  return found != s.visibility_changes.end() ? found->second : 0;
}

// The bits accumulate by OR, so a bit once set stays set until DSS_ATTR__reset_for_tests.
void DISP_OBJ_change_shadow_attr(std::uint32_t object, std::uint32_t bits) { s.shadow_attrs[object] |= bits; }
std::uint32_t DISP_OBJ_ask_shadow_attr(std::uint32_t object) {
  const auto found = s.shadow_attrs.find(object);
  return found != s.shadow_attrs.end() ? found->second : 0;
}

void DSS_HILT_unhighlight_object(std::uint32_t object) { DSS_HILT_highlight(object, false); }

// Regeneration here only counts the request per object and asks for a screen update.
void DSS_REGEN_regen_object(std::uint32_t object) {
  ++s.regenerations[object];
  CGPX_request_update();
}
int DSS_REGEN__ask_object_regen_count(std::uint32_t object) {
  const auto found = s.regenerations.find(object);
  return found != s.regenerations.end() ? found->second : 0;
}

// Answers the size of the current part display list and counts one open read. b233 closes it
// again.
int b231() {
  ++s.open_reads;
  return static_cast<int>(s.part_display_list.size());
}
std::vector<std::uint32_t> PART_DISPLAY_ask_current_list() { return s.part_display_list; }
// The count never goes below zero, so a b233 without a matching b231 does nothing.
void b233() {
  if (s.open_reads > 0)
    --s.open_reads;
}
void PART_DISPLAY__set_current_list(const std::vector<std::uint32_t> &objects) { s.part_display_list = objects; }
int PART_DISPLAY__ask_open_reads() { return s.open_reads; }

// Replaces all the state: partitions, switches, counters and the part list.
void DSS_ATTR__reset_for_tests() { s = state_s{}; }
