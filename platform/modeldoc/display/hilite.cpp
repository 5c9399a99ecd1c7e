// The display's superhighlights: a list in the order they were set with an
// index by tag, so that asking about or removing one object does not walk
// the list. Plain highlighting is a mark on the model's object.
#include "modeldoc/display/hilite.h"

#include <cstring>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/temp_display.h"

namespace {

// The list keeps the order superhighlights were set in. by_tag holds each tag's list node, which
// stays valid when other nodes are erased, so one tag can be found or removed without walking the
// list.
struct state_s {
  std::list<MODEL_tag_t> superhilites;
  std::unordered_map<MODEL_tag_t, std::list<MODEL_tag_t>::iterator> by_tag;
  DSS_HILT_counts_s counts{};
  bool open = true;
  std::vector<DSS_TEMP_marker_s> markers;
  // Starts one below DSS_TEMP_FIRST_NEW_LABEL, so the first label handed out equals that constant.
  // Labels and group labels draw from this one counter.
  int last_label = DSS_TEMP_FIRST_NEW_LABEL - 1;
  int open_label = 0;
  int open_group = 0;
  // Records, for each label made while a group was open, the group it belongs to.
  std::map<int, int> group_of_label;
  int pre_sel_colour = 0;
  std::unordered_map<MODEL_tag_t, int> display_modes;
};
state_s s;

void superhilite(MODEL_tag_t tag, bool on) {
  const auto found = s.by_tag.find(tag);
  // Adding a tag already present, or removing one that is absent, does nothing, so each tag
  // appears at most once.
  if (on && found == s.by_tag.end()) {
    s.superhilites.push_back(tag);
    s.by_tag.emplace(tag, std::prev(s.superhilites.end()));
  } else if (!on && found != s.by_tag.end()) {
    s.superhilites.erase(found->second);
    s.by_tag.erase(found);
  }
}

} // namespace

void DSS_HILT_do_highlighting(MODEL_tag_t tag, void *, int action) {
  // Objects no longer alive, and unknown actions, are ignored.
  if (!OM_is_object_alive(tag))
    return;
  switch (action) {
  case DSS_HILT_HIGHLIGHT: DSS_HILT_highlight(tag, true); break;
  case DSS_HILT_UNHIGHLIGHT: DSS_HILT_highlight(tag, false); break;
  case DSS_HILT_SUPERHIGHLIGHT: superhilite(tag, true); break;
  case DSS_HILT_REMOVE_SUPERHIGHLIGHT: superhilite(tag, false); break;
  default: break;
  }
}

void DSS_HILT_highlight_object(MODEL_tag_t tag) { DSS_HILT_do_highlighting(tag, nullptr, DSS_HILT_HIGHLIGHT); }

void DSS_HILT_hilight_in_display(MODEL_tag_t tag, int mode, int) { s.display_modes[tag] = mode; }
int DSS_HILT__ask_display_mode(MODEL_tag_t tag) {
  const auto found = s.display_modes.find(tag);
  return found != s.display_modes.end() ? found->second : 0;
}

bool DISPLAY_is_superhilite(MODEL_tag_t tag) { return s.by_tag.count(tag) != 0; }

int DISPLAY_ask_superhilite_list(MODEL_tag_t **tags) {
  // With a null out-pointer nothing is written and the result is 0.
  if (tags == nullptr)
    return 0;
  *tags = nullptr;
  const std::size_t count = s.superhilites.size();
  if (count == 0)
    return 0;
  // One block sized to the count receives the tags in the order they were set.
  auto *block = static_cast<MODEL_tag_t *>(SM_alloc_persistent(count * sizeof(MODEL_tag_t)));
  std::size_t i = 0;
  for (MODEL_tag_t tag : s.superhilites)
    block[i++] = tag;
  *tags = block;
  return static_cast<int>(count);
}

// Both containers are cleared together, so by_tag never holds a node of an erased list.
void DISPLAY_remove_all_superhilite() {
  s.superhilites.clear();
  s.by_tag.clear();
}

bool DSS_is_display_open() { return s.open; }
void DSS_set_display_open(bool open) { s.open = open; }

void DSS_set_update_ws_needed() { ++s.counts.updates; }
void DSS_ATTR_begin_series_of_changes(int) {
  ++s.counts.series;
  ++s.counts.open_series;
}
void DSS_ATTR_end_series_of_changes() {
  // open_series never drops below 0, even if end calls outnumber begin calls.
  if (s.counts.open_series > 0)
    --s.counts.open_series;
}
int DSS_TEMP_new_label() {
  // For example, if a new group takes label N, the next new label is N+1 and is filed under group
  // N.
  s.open_label = ++s.last_label;
  if (s.open_group != 0)
    s.group_of_label[s.open_label] = s.open_group;
  return s.open_label;
}

int DSS_TEMP_new_group_label() {
  s.open_group = ++s.last_label;
  return s.open_group;
}
// Reusing a group lets labels made afterwards join that existing group.
void DSS_TEMP_reuse_group_label(int group) { s.open_group = group; }
void DSS_TEMP_end_group_label() { s.open_group = 0; }
int DSS_TEMP_ask_group_of_label(int label) {
  const auto at = s.group_of_label.find(label);
  return at == s.group_of_label.end() ? 0 : at->second;
}
int DSS_TEMP__ask_open_label() { return s.open_label; }

int DSS_HILT_ask_pre_sel_color() { return s.pre_sel_colour; }
void DSS_HILT__set_pre_sel_color(int colour) { s.pre_sel_colour = colour; }

void DSS_TEMP_delete_by_group_label(const int view_spec[2], int group, bool) {
  std::vector<int> labels;
  for (const auto &[label, owner] : s.group_of_label)
    if (owner == group)
      labels.push_back(label);
  for (int label : labels) {
    DSS_TEMP_delete_by_label(label, view_spec);
    s.group_of_label.erase(label);
  }
}

void DSS_TEMP_display_marker(int view, int kind, const double point[2]) {
  // A marker is kept only while a label is open and a point is given.
  if (s.open_label != 0 && point != nullptr)
    s.markers.push_back(DSS_TEMP_marker_s{s.open_label, view, kind, {point[0], point[1]}});
}

void DSS_TEMP_display_markers(int view, int count, const double *points, int kind, int colour,
                              int size) {
  const int override_label = DSS_TEMP__ask_override_label();
  // A nonzero override label takes precedence over the open label. The points are read with a
  // stride of 3, and only x and y are kept.
  const int label = override_label != 0 ? override_label : s.open_label;
  if (label == 0 || points == nullptr)
    return;
  for (int i = 0; i < count; ++i)
    s.markers.push_back(
        DSS_TEMP_marker_s{label, view, kind, {points[3 * i], points[3 * i + 1]}, colour, size});
}

void DSS_TEMP_end_label() { s.open_label = 0; }

void DSS_TEMP_delete_by_label(int label, const int *view_spec) {
  ++s.counts.temp_deletes;
  DSS_TEMP__forget_label(label);
  // A null view_spec means every view from 0 up, since last = -1 means no upper bound. For
  // example, {2, 5} removes the label's markers in views 2 through 5.
  const int first = view_spec != nullptr ? view_spec[0] : 0;
  const int last = view_spec != nullptr ? view_spec[1] : -1;
  std::erase_if(s.markers, [&](const DSS_TEMP_marker_s &m) {
    return m.label == label && m.view >= first && (last == -1 || m.view <= last);
  });
}

std::vector<DSS_TEMP_marker_s> DSS_TEMP_ask_markers() { return s.markers; }

void CGP_clear_highlighting_attr(int) {}


DSS_HILT_counts_s DSS_HILT_ask_counts() { return s.counts; }
void DSS_HILT__reset() {
  // Also resets the temporary display's own state.
  s = state_s{};
  DSS_TEMP__reset();
}
