// The cursor-tip table: one entry per tip index, naming the bitmap the
// windowing layer draws beside the cursor, with its category, symbol and
// description. A bitmap name nobody registered becomes a new tip of the
// stealth category, so the table only grows. Lookups by name go through an
// index of the first entry carrying each name; entries live in a deque so
// that the texts handed out stay put while the table grows. A session that
// asks before the engine's start finds the start-up table already.
#include <cstddef>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/git_internal.h"
#include <kvui/git.h>
#include <kvui/git_context.h>

namespace {

constexpr const char *NO_SYMBOL = "---";
constexpr const char *STEALTH_DESCRIPTION = "[Defined via GIT_TIP_ask_index().]";
constexpr const char *STEALTH_LINE = "\nGIT_TIP: STEALTH Cursor Tip added: %s [%d] !!!!!\n";

enum category_t : int { NO_CATEGORY = 0, HANDLES = 1, SNAPPING = 2, DM_MODES = 3 };

struct tip_s {
  int category = NO_CATEGORY;
  std::optional<std::string> bitmap;
  std::optional<std::string> symbol;
  std::optional<std::string> description;
};

struct state_s {
  std::deque<tip_s> tips;
  std::vector<std::optional<std::string>> categories;
  std::unordered_map<std::string_view, int> by_bitmap; // first entry of each name
  int stealth_category = 0;
};
state_s s;

struct standard_tip_s {
  int category;
  const char *bitmap, *symbol, *description;
};
constexpr standard_tip_s STANDARD_TIPS[] = {
    {SNAPPING, "point_infer_end", "GIT_TIP_END_POINT", "End point of a curve or edge."},
    {SNAPPING, "point_infer_mid", "GIT_TIP_MID_POINT", "Midpoint of a curve or edge."},
    {SNAPPING, "point_infer_control", "GIT_TIP_CONTROL_POINT", "Control point on a curve or edge."},
    {SNAPPING, "point_infer_existing", "GIT_TIP_EXISTING_POINT", "An existing point."},
    {SNAPPING, "point_infer_arc_center", "GIT_TIP_ARC_CENTER", "Center of an arc."},
    {SNAPPING, "point_infer_quad", "GIT_TIP_QUADRANT_POINT", "Quadrant point on an arc."},
    {SNAPPING, "point_infer_intersect", "GIT_TIP_INTERSECTION_POINT", "Intersection of two curves/edges."},
    {SNAPPING, "point_infer_near_curve", "GIT_TIP_POINT_ON_CURVE", "A point along a curve."},
    {SNAPPING, "point_infer_near_surf", "GIT_TIP_POINT_ON_SURFACE", "A point on a surface."},
    {SNAPPING, "point_infer_tangent", "GIT_TIP_TANGENT_POINT", "Tangent point."},
    {HANDLES, "rotate", "GIT_TIP_ROTATE", "Rotate."},
    {HANDLES, "rotate_about_line", "GIT_TIP_ROTATE_ABOUT_LINE", "Rotate about a line."},
    {HANDLES, "rotate_about_point", "GIT_TIP_ROTATE_ABOUT_POINT", "Rotate about a point."},
    {HANDLES, "arrows_up_down_left_right", "GIT_TIP_TRANSLATE_FREE_2D", "Free 2D Translation."},
    {HANDLES, "arrows_left_right", "GIT_TIP_TRANSLATE_LEFT_RIGHT", "Translate Left and Right."},
    {HANDLES, "arrows_up_down", "GIT_TIP_TRANSLATE_UP_DOWN", "Translate Up and Down."},
    {HANDLES, "arrows_upperright_lowerleft", "GIT_TIP_TRANSLATE_UPRIGHT_LOWLEFT", "Xlate/Resize up-rt/low-left."},
    {HANDLES, "arrows_upperleft_lowerright", "GIT_TIP_TRANSLATE_UPLEFT_LOWRIGHT", "Xlate/Resize up-left/low-rt."},
    {HANDLES, "translate_along_line", "GIT_TIP_TRANSLATE_ALONG_LINE", "Translate along a line."},
    {DM_MODES, "handle_object", "GIT_TIP_ORTHO_VECTOR_TRIAD", "Manipulate 3-Vector-Triad."},
    {DM_MODES, "piecepart", "GIT_TIP_PIECEPART", "Manipulate piece of part."},
    {DM_MODES, "align_axis", "GIT_TIP_ALIGN_AXIS", "Align Axis."},
    {DM_MODES, "ruler_2", "GIT_TIP_DYNAMIC_RULER", "Dynamic Ruler."},
    {DM_MODES, "protractor", "GIT_TIP_DYNAMIC_PROTRACTOR", "Dynamic Protractor."},
    {DM_MODES, "align_text_horizontal", "GIT_TIP_ALIGN_TEXT", "Align Text."},
};
constexpr const char *CATEGORY_NAMES[] = {"Handles", "Snapping", "DM Modes", "Stealth"};
// The start-up table: an empty entry, then the standard tips. Stealth tips
// only ever add to it, so a table of this many entries is the start-up one.
constexpr std::size_t START_UP_TIPS = 1 + std::size(STANDARD_TIPS);

void fill();
state_s &filled() {
  if (s.tips.empty())
    fill();
  return s;
}

const tip_s *tip(int index) {
  filled();
  return index >= 0 && index < static_cast<int>(s.tips.size()) ? &s.tips[static_cast<std::size_t>(index)]
                                                              : nullptr;
}
const char *text_of(const std::optional<std::string> &text) { return text ? text->c_str() : nullptr; }

int last_index() { return static_cast<int>(s.tips.size()) - 1; }

// Appends an entry and indexes its bitmap name unless an earlier entry has
// it already.
int append(tip_s entry) {
  s.tips.push_back(std::move(entry));
  const int index = last_index();
  if (const auto &bitmap = s.tips.back().bitmap)
    s.by_bitmap.try_emplace(std::string_view(*bitmap), index);
  return index;
}

// The symbol of an entry (null stores "---"), the table growing to the index.
void set_symbol(int index, const char *symbol) {
  if (index < 0)
    return;
  while (last_index() < index)
    append(tip_s{});
  s.tips[static_cast<std::size_t>(index)].symbol = symbol != nullptr ? symbol : NO_SYMBOL;
}

// A category's name, the array growing to the index (skipped ones null).
void set_category_name(int index, const char *name) {
  if (index < 0)
    return;
  if (static_cast<int>(s.categories.size()) <= index)
    s.categories.resize(static_cast<std::size_t>(index) + 1);
  s.categories[static_cast<std::size_t>(index)] =
      name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

void fill() {
  s = state_s{};
  set_category_name(NO_CATEGORY, nullptr);
  for (const char *name : CATEGORY_NAMES)
    set_category_name(static_cast<int>(s.categories.size()), name);
  s.stealth_category = static_cast<int>(s.categories.size()) - 1;
  append(tip_s{});
  for (const standard_tip_s &t : STANDARD_TIPS) {
    tip_s entry;
    entry.category = t.category;
    entry.bitmap = t.bitmap;
    entry.description = t.description;
    const int index = append(std::move(entry));
    set_symbol(index, t.symbol);
  }
}

// A session starts with the start-up table; its size tells whether stealth
// tips were added since.
const kvui::session_registration reg{"cursor tips", [] { fill(); }, kvui::reset_phase::normal,
                                     [] { return kvui::state_digest{}.add(s.tips.size()).value(); }};

} // namespace

// The engine's start drops the stealth tips; a start-up table is kept as it
// is, so the texts it handed out stay put.
void GIT_TIP_init() {
  if (s.tips.size() != START_UP_TIPS)
    fill();
}

int GIT_TIP_ask_index(const char *bitmap) {
  if (bitmap == nullptr)
    return 0;
  filled();
  if (const auto found = s.by_bitmap.find(std::string_view(bitmap)); found != s.by_bitmap.end())
    return found->second;
  const int index = append(tip_s{s.stealth_category, bitmap, NO_SYMBOL, STEALTH_DESCRIPTION});
  ERROR_lprintf(STEALTH_LINE, bitmap, index);
  return index;
}

const char *GIT_TIP_ask_bmp_name(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? text_of(t->bitmap) : nullptr;
}
int GIT_TIP_ask_category(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? t->category : 0;
}
const char *GIT_TIP_ask_symbol(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? text_of(t->symbol) : nullptr;
}
const char *GIT_TIP_ask_description(int index) {
  const tip_s *t = tip(index);
  return t != nullptr ? text_of(t->description) : nullptr;
}
int GIT_TIP_ask_last_index() { return static_cast<int>(filled().tips.size()) - 1; }
int GIT_TIP_ask_last_category() { return static_cast<int>(filled().categories.size()) - 1; }

const char *GIT_TIP_ask_category_name(int category) {
  filled();
  if (category < 0 || category >= static_cast<int>(s.categories.size()))
    return nullptr;
  return text_of(s.categories[static_cast<std::size_t>(category)]);
}

bool GIT_TIP__ask_in_range(int index) { return tip(index) != nullptr; }

int GIT_TIP_ask_snap_tip(INFER_PT_snap_type_t snap_type) {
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
