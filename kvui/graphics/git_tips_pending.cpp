// Stands for graphics interaction's cursor-tip table until the cursors are
// built: a few tips by category, each with its bitmap, symbol and
// description; a bitmap name asked for that is not there becomes a tip of
// the stealth category.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include <kvui/git_context.h>

namespace {

constexpr const char *UNKNOWN_SYMBOL = "---";
// Symbol and description given to a tip that `GIT_TIP_ask_index` adds.
constexpr const char *UNKNOWN_DESCRIPTION = "[Defined via GIT_TIP_ask_index().]";
constexpr const char *CATEGORIES[] = {"Selection", "Drag", "Stealth"};
// Index into `CATEGORIES` of the category given to added tips.
constexpr int STEALTH = 2;

struct tip_s {
  // Empty strings are read back as null through `text_or_null`.
  std::string bitmap; // empty: index 0, no tip
  int category = 0;
  std::string symbol;
  std::string description;
};

std::vector<tip_s> standard_tips() {
  // Index 0 is the empty no-tip entry; indices 1..4 are the fixed tips.
  return {{},
          {"tip_select_sm.bmp", 0, "GIT_TIP_SELECT", "Selects the object under the cursor"},
          {"tip_deselect_sm.bmp", 0, "GIT_TIP_DESELECT", "Deselects the object under the cursor"},
          {"tip_move_sm.bmp", 1, "GIT_TIP_MOVE", "Drags the object"},
          {"tip_copy_sm.bmp", 1, "GIT_TIP_COPY", "Drags a copy of the object"}};
}

struct state_s {
  std::vector<tip_s> tips = standard_tips();
};
state_s s;
// Session reset restores the standard table, dropping tips added during the session.
const kvui::session_registration reg{"cursor tips pending", [] { s = state_s{}; }};

// An index outside the table gives null, so the askers answer null or category 0.
const tip_s *tip(int index) {
  return index >= 0 && index < static_cast<int>(s.tips.size()) ? &s.tips[static_cast<std::size_t>(index)] : nullptr;
}
const char *text_or_null(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }

} // namespace

const char *GIT_TIP_ask_bmp_name(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? text_or_null(t->bitmap) : nullptr;
}
int GIT_TIP_ask_category(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? t->category : 0;
}
const char *GIT_TIP_ask_symbol(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? text_or_null(t->symbol) : nullptr;
}
const char *GIT_TIP_ask_description(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? text_or_null(t->description) : nullptr;
}
const char *GIT_TIP_ask_category_name(int category) {
  return category >= 0 && category < static_cast<int>(std::size(CATEGORIES)) ? CATEGORIES[category] : nullptr;
}
// 4 for the standard table; grows by one with each added tip.
int GIT_TIP_ask_last_index() { return static_cast<int>(s.tips.size()) - 1; }

// A null name gives 0. The search starts at 1 so that the empty entry never matches. An unknown
// name is appended and logged, e.g. the first one becomes tip 5, and a later ask finds that same
// index.
int GIT_TIP_ask_index(const char *bitmap) {
  if (bitmap == nullptr)
    return 0;
  for (std::size_t i = 1; i < s.tips.size(); ++i)
    if (s.tips[i].bitmap == bitmap)
      return static_cast<int>(i);
  s.tips.push_back(tip_s{bitmap, STEALTH, UNKNOWN_SYMBOL, UNKNOWN_DESCRIPTION});
  ERROR_lprintf("GIT_TIP_ask_index: cursor tip \"%s\" added as tip %d\n", bitmap, GIT_TIP_ask_last_index());
  return GIT_TIP_ask_last_index();
}

int GIT_TIP_ask_snap_tip(INFER_PT_snap_type_t snap_type) {
  // Start and end share a tip, as do knot, origin and control points; unlisted snap types give 0,
  // meaning no tip.
  switch (snap_type) {
  case INFER_PT_snap_start:
  case INFER_PT_snap_end: return GIT_TIP_END_POINT;
  case INFER_PT_snap_mid: return GIT_TIP_MID_POINT;
  case INFER_PT_snap_knot:
  case INFER_PT_snap_origin:
  case INFER_PT_snap_control: return GIT_TIP_CONTROL_POINT;
  case INFER_PT_snap_exist: return GIT_TIP_EXISTING_POINT;
  case INFER_PT_snap_center: return GIT_TIP_ARC_CENTER;
  case INFER_PT_snap_quadrant: return GIT_TIP_QUADRANT_POINT;
  case INFER_PT_snap_intersection: return GIT_TIP_INTERSECTION_POINT;
  case INFER_PT_snap_curve: return GIT_TIP_POINT_ON_CURVE;
  case INFER_PT_snap_surf: return GIT_TIP_POINT_ON_SURFACE;
  case INFER_PT_snap_tangent: return GIT_TIP_TANGENT_POINT;
  default: return 0;
  }
}
