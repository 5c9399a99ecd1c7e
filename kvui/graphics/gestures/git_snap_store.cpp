// The snap points the current pick accepted, kept in order for its
// confirmation, and copied out for the pop-up or replaced by the points of
// a pop-up entry chosen for a quick pick. The store owns its points.
#include <vector>

#include <kvui/git_context.h>
#include <kvui/infer_pt.h>

#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/gestures/git_selection_internal.h"

namespace {

struct state_s {
  std::vector<INFER_PT_data_s *> points;
};
state_s s;

void free_points(std::vector<INFER_PT_data_s *> &points) {
  for (INFER_PT_data_s *point : points)
    INFER_PT_free_data(point);
  points.clear();
}

const kvui::session_registration reg{"snap candidate store", [] {
                                       free_points(s.points);
                                       s = state_s{};
                                     }};

// A copy that owns what it holds: its cue and the chain after it.
INFER_PT_data_s *copy_point(const INFER_PT_data_s *from) {
  INFER_PT_data_s *head = nullptr;
  INFER_PT_data_s **tail = &head;
  for (; from != nullptr; from = from->next) {
    INFER_PT_data_s *copy = INFER_PT_create_data();
    *copy = *from;
    copy->next = nullptr;
    copy->cue = SM_string_copy(from->cue);
    *tail = copy;
    tail = &copy->next;
  }
  return head;
}

void follow(KVUI_selection_s *c) {
  if (c == nullptr)
    return;
  c->snap_cand_count = static_cast<int>(s.points.size());
  c->snap_data_ptr = s.points.empty() ? nullptr : s.points.front();
}

} // namespace

namespace git {

void clear_snap_data(KVUI_selection_s *c) {
  free_points(s.points);
  follow(c);
}

INFER_PT_data_s *snap_point(int index) {
  return index >= 0 && index < snap_count() ? s.points[static_cast<std::size_t>(index)] : nullptr;
}

int snap_count() { return static_cast<int>(s.points.size()); }

void keep_snap(KVUI_selection_s *c, INFER_PT_data_s *point) {
  if (point == nullptr)
    return;
  s.points.push_back(point);
  follow(c);
}

void drop_snaps(KVUI_selection_s *c, const std::function<bool(const INFER_PT_data_s *)> &drop) {
  std::vector<INFER_PT_data_s *> kept;
  for (INFER_PT_data_s *point : s.points) {
    if (drop(point))
      INFER_PT_free_data(point);
    else
      kept.push_back(point);
  }
  s.points = std::move(kept);
  follow(c);
}

int copy_snap_candidates(const KVUI_selection_s *c, INFER_PT_data_s ***copies) {
  if (copies != nullptr)
    *copies = nullptr;
  if (c == nullptr || copies == nullptr || s.points.empty())
    return 0;
  auto *array = static_cast<INFER_PT_data_s **>(
      SM_alloc_persistent(s.points.size() * sizeof(INFER_PT_data_s *)));
  for (std::size_t i = 0; i < s.points.size(); ++i)
    array[i] = copy_point(s.points[i]);
  *copies = array;
  return snap_count();
}

void replace_snap_candidates(INFER_PT_data_s *const *points, int count) {
  // The copies are made before the store lets go of its own points: the
  // given ones may be among them.
  std::vector<INFER_PT_data_s *> copies;
  for (int i = 0; points != nullptr && i < count; ++i)
    if (points[i] != nullptr)
      copies.push_back(copy_point(points[i]));
  free_points(s.points);
  s.points = std::move(copies);
}

void free_snap_candidates() { free_points(s.points); }

} // namespace git
