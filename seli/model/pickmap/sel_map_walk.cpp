// The traversal of the pick maps: which views a pick searches, the set-up
// of each, and the walk down a view's map that hands every object whose
// cell and box pass the bounds test to the selectability chain and, when
// accepted, to the caller's list function.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "basesvc/errors/error.h"
#include "commonkit/rtenv.h"
#include "seli/pick/pick_earlier_hooks.h"
#include "kvui/base/release.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_pieces.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/pickmap/pick_map_internal.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/nearest/nearest_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/dss_lod.h>
#include <kvui/sel_ball.h>

using namespace sel;

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double FAR_FROM_VIEW = 10000000;
// The walk ends when an object raises this error.
constexpr int ERROR_END_OF_WALK = 903;

// Options of the selectability test in the walk: a point pick bypasses the
// traversal's type test; an area pick also takes persistent components.
constexpr int POINT_TEST_OPTIONS = SEL__OPT_TRAVERSE_BYPASS;
constexpr int AREA_TEST_OPTIONS = SEL__OPT_TRAVERSE_BYPASS | SEL__OPT_PERSISTENT_COMPONENTS;
// A refused point-pick candidate may still stand for an owner.
constexpr int OWNER_TEST_OPTIONS = SEL__OPT_PROMOTE_ONLY;

// Bits of the context's option words that choose the views.
constexpr std::uint32_t OPT_WORK_VIEW_ONLY = 0x4000000;
constexpr std::uint32_t OPT_ANY_VIEW = 0x800000;
constexpr std::uint32_t SEL_OPTIONS_EVERY_VIEW = 0x8;

// Gesture-mask bits: an owner that is highlighted is offered only to a
// context that takes single positions or selections, one that is not only
// to a context without single selection; a view is taken by its border
// only when the context takes no positions, rectangles or class picks.
constexpr std::uint32_t OWNER_HIGHLIGHTED_FOR = GIT_GCB_SINGLE_POSITION | GIT_GCB_SINGLE_SELECTION;
constexpr std::uint32_t OWNER_UNHIGHLIGHTED_NOT_FOR = GIT_GCB_SINGLE_SELECTION;
constexpr std::uint32_t VIEW_BORDER_NOT_FOR = GIT_GCB_SINGLE_POSITION | GIT_GCB_RECTANGLE_POSITION |
                                              GIT_GCB_RECTANGLE_SELECTION |
                                              GIT_GCB_CLASS_LIKE_SELECTION;
constexpr std::uint16_t VIEW_BORDER_FLAGS = (1u << 9) | (1u << 10);

constexpr int TYPE_VIEW = 60;
constexpr int TYPE_DRAWING_VIEW = 10;
constexpr int TYPE_GROUP = 15;
constexpr int TYPE_SKETCH = 134;
constexpr int TYPE_UDO = 191;
constexpr int TYPE_FACET_BODY = 139;
constexpr int TYPE_FACET_OBJECT = 25;
constexpr int SUBTYPE_FACET_OBJECT = 41;
constexpr int TYPE_FACETTED_BODY = 139;

int type_of(tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type;
}

bool pickable_view_type(int type) {
  return (type >= 0 && type <= 6) || type == TYPE_DRAWING_VIEW || type == 12;
}

// The pick radius on the screen (pixels): half the selection ball; an
// unsized ball (size 0) gives the least pick radius.
double aperture_of_ball() {
  int type = 0;
  double size = 0;
  SEL_ask_ball(&type, &size);
  const double inches = type == SEL_BALL_MM ? size / MM_PER_INCH * 0.5 : size * 0.5;
  const double per_pixel = DSS_ask_screen_inches_per_pixel();
  if (!(inches > 0) || !(per_pixel > 0))
    return SEL_PICK_RADIUS;
  return inches / per_pixel;
}

void init_pick(SEL__pick_s *pick, KVUI_selection_s *context, void *list_data,
               SEL__pick_list_fn_t list_fn, SEL__pick_bounds_fn_t bounds_fn) {
  *pick = SEL__pick_s{};
  pick->context = context;
  pick->list_data = list_data;
  pick->list_fn = list_fn;
  pick->cell_fn = bounds_fn != nullptr ? bounds_fn : SEL__box_bounds_test;
  pick->vseq = -1;
  pick->drawing_view = 0;
  pick->skip = acom.skip_object;
  pick->method = SEL_PICK_POINT_METHOD;
  pick->mode = SEL_PICK_POINT;
}

// The layout that shows a view, 0 for none.
int layout_of_view(int view) {
  for (int layout : DISPLAY_ask_active_layouts()) {
    struct find_s {
      int view;
      bool found = false;
    } find{view};
    DISPLAY_for_all_views_in_layout(
        layout,
        [](int vseq, void *data) {
          auto *f = static_cast<find_s *>(data);
          f->found = vseq == f->view;
          return f->found;
        },
        &find);
    if (find.found)
      return layout;
  }
  return 0;
}

// A list of views: a layout shows a handful, and every pick lists them
// twice, so they are held in place unless there are more.
class view_list {
public:
  void push_back(int view) {
    if (many_.empty() && count_ < FEW) {
      few_[count_++] = view;
      return;
    }
    if (many_.empty())
      many_.assign(few_.begin(), few_.end());
    many_.push_back(view);
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  int operator[](std::size_t i) const { return many_.empty() ? few_[i] : many_[i]; }

private:
  static constexpr std::size_t FEW = 16;
  std::array<int, FEW> few_{};
  std::vector<int> many_;
  std::size_t count_ = 0;
};

void views_of_layout(int layout, view_list *views) {
  DISPLAY_for_all_views_in_layout(
      layout,
      [](int vseq, void *data) {
        static_cast<view_list *>(data)->push_back(vseq);
        return false;
      },
      views);
}

// Whether the pick is held to the work view: then it must be in the current
// layout (false otherwise) and the context's view becomes the work view.
bool held_to_work_view(const KVUI_selection_s *context) {
  return (context->options_mask & OPT_WORK_VIEW_ONLY) != 0 ||
         ((context->options_mask & OPT_ANY_VIEW) == 0 &&
          (ACOM_ask_record()->options & ACOM_WORK_VIEW_ONLY) != 0);
}

// Distance from a point to a box (0 inside).
double distance_to_box(const double p[2], const double box[4]) {
  if (p[0] >= box[0] && p[0] <= box[2] && p[1] >= box[1] && p[1] <= box[3])
    return 0;
  const double dx = std::max({box[0] - p[0], 0.0, p[0] - box[2]});
  const double dy = std::max({box[1] - p[1], 0.0, p[1] - box[3]});
  return std::min(FAR_FROM_VIEW, std::sqrt(dx * dx + dy * dy));
}

bool view_test(SEL__pick_s *pick, int view, const double vdc_point[3]) {
  if (!dsp41a(view, pick->view_box))
    return false;
  KVUI_selection_s *context = pick->context;
  if ((context->sel_options & SEL_OPTIONS_EVERY_VIEW) == 0) {
    const double scale = DSS_VIEW_ask_vdc_to_screen_scale(view);
    if (!(distance_to_box(vdc_point, pick->view_box) * scale < pick->aperture))
      return false;
  }
  if (VIEW_do_clipping(view)) {
    const SEL_clip_boundary_s *boundary = clip_boundary_of(view);
    if (boundary == nullptr ||
        !DSS_CLIP_point_within_bounds(boundary->bounds, boundary->points, boundary->count, vdc_point))
      return false;
  }
  return true;
}

// The view's depth limits: its clip slab and the section bounds in force.
void fill_z_check(SEL__pick_s *pick, tag_t view) {
  SEL_z_check_s &zc = pick->z_check;
  zc = SEL_z_check_s{};
  if constexpr (kvui::earlier_release) {
    // The earlier release prepares a traversal's clipping by its own step.
    SEL__traversal_clip_s clip{};
    clip.view = view;
    kvui::earlier_pick::hooks.setup_view_clipping(&clip);
    zc.front_status = clip.front_status;
    zc.back_status = clip.back_status;
    zc.front_limit = clip.limits[0];
    zc.back_limit = clip.limits[1];
  } else {
    zc.front_status = DSS_VIEW_ask_front_clip_stat(view);
    zc.back_status = DSS_VIEW_ask_back_clip_stat(view);
    zc.front_limit = DSS_VIEW_ask_front_clip(view);
    zc.back_limit = DSS_VIEW_ask_back_clip(view);
  }
  if (zc.front_status == 1 || zc.back_status == 1)
    zc.flags |= SEL_ZCHECK_CLIP;
  const int bounds = VIEW_ask_SectionViewActiveBounds(view, zc.section_bounds);
  for (int i = 0; i < bounds; ++i)
    zc.flags |= SEL_ZCHECK_SECTION_1 << i;
  double m[9];
  DSS_VIEW_ask_3x3(view, m);
  std::copy(m + 6, m + 9, zc.view_direction);
  pick->front_clip = zc.front_status;
  pick->back_clip = zc.back_status;
  pick->front_clip_limit = zc.front_limit;
  pick->back_clip_limit = zc.back_limit;
}

// The walk works in the display index's coordinates (the view's virtual
// device coordinates, which the boxes and the search box use); the pick
// point and the object's box go to the distance kernels in the view's own
// coordinates (index coordinates over the view's scale), the point also in
// pick space.
void set_up_view(SEL__pick_s *pick, int view, const double point[3]) {
  const tag_t view_tag = DISPLAY_ask_tag_of_vseq(view);
  DSS_VIEW_load_entsel(view);
  fill_z_check(pick, view_tag);
  pick->view = view_tag;
  pick->vseq = view;
  SEL_update_pickmap_as_needed(view_tag, view);
  pick->point[0] = entsel_device_to_view(point[0], 0);
  pick->point[1] = entsel_device_to_view(point[1], 1);
  pick->point[2] = 0;
  pick->offset_point[0] = pick->point[0] + entsel.T[0];
  pick->offset_point[1] = pick->point[1] + entsel.T[1];
  const double vdc_scale = DSS_VIEW_ask_vdc_to_screen_scale(view);
  const double reach = vdc_scale > 0 ? pick->aperture / vdc_scale : pick->aperture;
  pick->search_box[0] = point[0] - reach;
  pick->search_box[1] = point[1] - reach;
  pick->search_box[2] = point[0] + reach;
  pick->search_box[3] = point[1] + reach;
  if (pick->context == nullptr || (pick->context->sel_options & SEL_OPTIONS_EVERY_VIEW) == 0) {
    pick->search_box[0] = std::max(pick->search_box[0], pick->view_box[0]);
    pick->search_box[1] = std::max(pick->search_box[1], pick->view_box[1]);
    pick->search_box[2] = std::min(pick->search_box[2], pick->view_box[2]);
    pick->search_box[3] = std::min(pick->search_box[3], pick->view_box[3]);
  }
  pick->unit_on_screen = DSS_ask_length_on_screen(view_tag, 1);
  const double radius = pick->unit_on_screen > 0 ? pick->aperture / pick->unit_on_screen : 0;
  pick->aperture_sq = radius * radius;
}

// ---- The walk ----------------------------------------------------------------------

// The plain box test on a box given corner by corner (the filed boxes are
// kept in single precision; widening them is exact).
inline int plain_box_code(const double search[4], double x0, double y0, double x1, double y1) {
  if (x1 < search[0] || x0 > search[2] || y1 < search[1] || y0 > search[3])
    return SEL_BOUNDS_OUTSIDE;
  if (x0 >= search[0] && x1 <= search[2] && y0 >= search[1] && y1 <= search[3])
    return SEL_BOUNDS_INSIDE;
  return SEL_BOUNDS_PARTLY;
}

// The pick's cell test on a box. A pick tests a hundred boxes or more, and
// nearly every pick uses the plain test or the nearest search's: those are
// answered here, the same way, rather than through the pointer each time.
// The nearest search's test reads the context's options at every box, as a
// call would, since a client run in the walk may change them.
inline bool plain_test(const SEL__pick_s *pick) {
  const SEL__pick_bounds_fn_t fn = pick->cell_fn;
  return fn == SEL__box_bounds_test ||
         (fn == SEL__nearest_box_test &&
          (pick->context == nullptr || (pick->context->sel_options & sel_nearest::PICK_EVERY_CELL) == 0));
}

inline int bounds_code(SEL__pick_s *pick, double x0, double y0, double x1, double y1) {
  if (plain_test(pick))
    return plain_box_code(pick->search_box, x0, y0, x1, y1);
  const double box[4] = {x0, y0, x1, y1};
  return pick->cell_fn(pick, pick->search_box, box);
}

bool stop_requested(const SEL__pick_s *pick) {
  return pick->mode != SEL_PICK_POINT && ABORT_is_abort_requested();
}

int object_bounds_code(SEL__pick_s *pick, tag_t object) {
  DSS_IIF_record_s record{};
  if (DSS_IIF_lookup_in_iif(pick->vseq, object, &record) && !(record.bounds[2] < record.bounds[0])) {
    for (int i = 0; i < 4; ++i)
      pick->object_box[i] = entsel_device_to_view(record.bounds[i], i % 2);
    return bounds_code(pick, record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]);
  }
  return type_of(object) == TYPE_UDO ? SEL_BOUNDS_PARTLY : SEL_BOUNDS_OUTSIDE;
}

// A sketch or group that owns an added object, offered in its place.
void offer_owner(SEL__pick_s *pick, tag_t object, tag_t owner, int type) {
  KVUI_selection_s *context = pick->context;
  if (owner == NULL_TAG)
    return;
  const std::uint32_t mask = context->type;
  const bool highlighted = ES_is_highlit(owner);
  if (highlighted && (mask & OWNER_HIGHLIGHTED_FOR) == 0)
    return;
  if (!highlighted && (mask & OWNER_UNHIGHLIGHTED_NOT_FOR) != 0)
    return;
  int triple[3] = {type, 0, 0};
  tag_t tested = owner;
  if (filter_plus_object(&tested, triple, false, context) != 1)
    return;
  pick->list_fn(pick, object, owner);
}

void add_parents(SEL__pick_s *pick, tag_t object) {
  const SEL_filter_s &filter = pick->context->filter;
  if (type_bit(filter, TYPE_SKETCH))
    offer_owner(pick, object, ES_find_sketch_of_member(object), TYPE_SKETCH);
  if (type_bit(filter, TYPE_GROUP) && GROUP_is_member_of_some_group(object))
    offer_owner(pick, object, GROUP_ask_first_owning_group(object), TYPE_GROUP);
}

void test_candidate(SEL__pick_s *pick, tag_t object) {
  KVUI_selection_s *context = pick->context;
  const bool area = pick->mode != SEL_PICK_POINT;
  tag_t found = object;
  bool flagged = false;
  const bool accepted = SEL__test_candidate(object, context, area ? AREA_TEST_OPTIONS : POINT_TEST_OPTIONS,
                                            &found, &flagged) == 1;
  if (accepted) {
    const bool added = pick->list_fn(pick, object, found);
    if (added && area && found == object)
      add_parents(pick, object);
    return;
  }
  // Only a refused point-pick candidate is tried once more, for an owner
  // that may stand for it; nothing is listed twice.
  if (area || context->cand_list_cb != nullptr || flagged ||
      context == SEL_ask_persistent_context())
    return;
  found = object;
  if (SEL__test_candidate(object, context, OWNER_TEST_OPTIONS, &found, &flagged) == 1)
    pick->list_fn(pick, object, found);
}

// A facet display object stands for what it displays.
void facet_rule(SEL__pick_s *pick, tag_t facet_object) {
  const tag_t shown = DSS_FACET_ask_displayed_object(facet_object);
  if (shown == NULL_TAG)
    return;
  auto test_body_or_object = [pick](tag_t object) {
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(object, &type, &subtype);
    if (type == TYPE_FACETTED_BODY && subtype == 0) {
      if (const tag_t solid = FACET_ask_solid_of_body(object))
        test_candidate(pick, solid);
      return;
    }
    test_candidate(pick, object);
  };
  if (!OCC_is_part_occurrence(shown)) {
    test_body_or_object(shown);
    return;
  }
  if (!OCC_is_geometrically_visible(shown) || OCC_is_shadow_occurrence(shown) || OCC_is_stub(shown))
    return;
  for (tag_t occurrence : OCC_ask_entity_occurrences(shown)) {
    if (type_of(occurrence) == TYPE_FACETTED_BODY) {
      test_body_or_object(occurrence);
      continue;
    }
    // Its prototype must be there and the occurrence displayable; the
    // model's reference sets carry no facets.
    if (OM_is_object_alive(OCC_ask_prototype(occurrence)) && RM_is_rm_object(occurrence))
      test_candidate(pick, occurrence);
  }
}

void handle_entry(SEL__pick_s *pick, tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (type == TYPE_FACET_OBJECT && subtype == SUBTYPE_FACET_OBJECT) {
    facet_rule(pick, object);
    return;
  }
  SEL_CON_collect_object(object, pick->context);
  test_candidate(pick, object);
}

// The search box in the filed boxes' single precision, each side rounded
// outwards to the nearest single: a single-precision number lies beyond a
// side exactly when it lies beyond that side's rounding, so a test against
// these answers as one against the box itself.
struct single_box_s {
  float left, bottom, right, top;
};

float single_at_or_above(double v) {
  const auto f = static_cast<float>(v);
  return f < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

float single_at_or_below(double v) {
  const auto f = static_cast<float>(v);
  return f > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

single_box_s search_in_single(const double search[4]) {
  return {single_at_or_above(search[0]), single_at_or_above(search[1]), single_at_or_below(search[2]),
          single_at_or_below(search[3])};
}

// The x test of one entry: its box is unset (max below min), or it does not
// miss the search box on either side (an unordered extent misses neither).
inline std::uint64_t near_in_x(const sel::filed_span_t &x, const single_box_s &search) {
  const unsigned unset = x[1] < x[0];
  const unsigned misses = static_cast<unsigned>(x[1] < search.left) | (x[0] > search.right);
  return unset | (misses ^ 1u);
}

// The x test of a block of n entries, bit j for entry j. Four entries are
// tested at once where the processor can, with the same comparisons.
std::uint64_t near_in_x_block(const sel::filed_span_t *x, int n, const single_box_s &search) {
  std::uint64_t near = 0;
  int j = 0;
#if defined(__SSE2__)
  static_assert(sizeof(sel::filed_span_t) == 2 * sizeof(float));
  const __m128 left = _mm_set1_ps(search.left), right = _mm_set1_ps(search.right);
  for (; j + 4 <= n; j += 4) {
    const __m128 first = _mm_loadu_ps(x[j].data()), second = _mm_loadu_ps(x[j + 2].data());
    const __m128 low = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 high = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 unset = _mm_cmplt_ps(high, low);
    const __m128 misses = _mm_or_ps(_mm_cmplt_ps(high, left), _mm_cmpgt_ps(low, right));
    const auto hits = static_cast<unsigned>(_mm_movemask_ps(unset) | (~_mm_movemask_ps(misses) & 0xf));
    near |= static_cast<std::uint64_t>(hits) << j;
  }
#endif
  for (; j < n; ++j)
    near |= near_in_x(x[j], search) << j;
  return near;
}

// The plain test on a cell's filed boxes: the entries whose boxes meet the
// search box, and those whose box is unset (its max below its min), which
// the record decides. Nearly every box misses in x, as often to the left as
// to the right, so the x test is done without a branch on either side, a
// block of entries at a time, and the y extents are read only for the few
// entries it keeps.
void take_meeting_entries(const SEL_idmap_cell_s *cell, const sel::filed_boxes_s &boxes,
                          const single_box_s &search, std::vector<tag_t> *out) {
  constexpr int BLOCK = 64;
  const int count = cell->n_entries;
  for (int base = 0; base < count; base += BLOCK) {
    const int n = std::min(BLOCK, count - base);
    std::uint64_t near = near_in_x_block(boxes.x + base, n, search);
    for (; near != 0; near &= near - 1) {
      const int i = base + std::countr_zero(near);
      const sel::filed_span_t &bx = boxes.x[i], &by = boxes.y[i];
      if (bx[1] < bx[0] || !(by[1] < search.bottom || by[0] > search.top))
        out->push_back(cell->entries[i]);
    }
  }
}

// Which entries of a cell may pass the bounds test, put in `out` in the
// cell's order: those whose filed box does (the test of a point pick
// answers from the boxes alone); every entry for an area pick or a cell
// that lies inside the area. The display's record, asked only for these,
// has the last word.
void take_near_entries(SEL__pick_s *pick, const SEL_idmap_cell_s *cell, bool all,
                       std::vector<tag_t> *out) {
  out->clear();
  const int count = cell->n_entries;
  const sel::filed_boxes_s boxes =
      all || pick->mode != SEL_PICK_POINT ? sel::filed_boxes_s{} : sel::boxes_of_entries(cell);
  if (boxes.x == nullptr) {
    out->assign(cell->entries, cell->entries + count);
    return;
  }
  // No client runs while the entries are taken, so the test stays the same
  // for the whole cell; the plain one needs only whether the boxes meet.
  if (plain_test(pick)) {
    take_meeting_entries(cell, boxes, search_in_single(pick->search_box), out);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const sel::filed_span_t &x = boxes.x[i], &y = boxes.y[i];
    if (x[1] < x[0] || bounds_code(pick, x[0], y[0], x[1], y[1]) != SEL_BOUNDS_OUTSIDE)
      out->push_back(cell->entries[i]);
  }
}

// The lists of entries the cells being walked have taken, kept from pick
// to pick: a pick walks many cells, and a list made for each would cost
// more than testing its entries. A candidate test may start another walk,
// so every cell in progress holds a list of its own (a deque keeps the
// lists in place as it grows).
struct taken_lists_s {
  std::deque<std::vector<tag_t>> lists;
  std::size_t in_use = 0;
};
taken_lists_s g_taken;

class taken_list {
public:
  taken_list() {
    if (g_taken.in_use == g_taken.lists.size())
      g_taken.lists.emplace_back();
    list_ = &g_taken.lists[g_taken.in_use++];
  }
  ~taken_list() { --g_taken.in_use; }
  taken_list(const taken_list &) = delete;
  taken_list &operator=(const taken_list &) = delete;
  std::vector<tag_t> *get() { return list_; }

private:
  std::vector<tag_t> *list_;
};

// Asks the memory for what a cell's walk will read, before it is read: the
// children's bounds and the x extents of the cell's own entries (tested
// after the children's walk), so that their fetches overlap rather than
// wait on one another.
constexpr std::size_t CACHE_LINE = 64;
void prefetch_cell(const SEL__pick_s *pick, const SEL_idmap_cell_s *cell) {
  if (cell->n_children > 0) {
    const auto *children = reinterpret_cast<const char *>(cell->children);
    for (std::size_t at = 0; at < sizeof(SEL_idmap_cell_s) * static_cast<std::size_t>(cell->n_children);
         at += CACHE_LINE)
      __builtin_prefetch(children + at);
  }
  if (pick->mode != SEL_PICK_POINT)
    return;
  const sel::filed_boxes_s boxes = sel::boxes_of_entries(cell);
  if (boxes.x == nullptr)
    return;
  const auto *x = reinterpret_cast<const char *>(boxes.x);
  for (std::size_t at = 0; at < sizeof(sel::filed_span_t) * static_cast<std::size_t>(cell->n_entries);
       at += CACHE_LINE)
    __builtin_prefetch(x + at);
}

// Walks a cell and what lies below it; false ends the pick.
bool walk(SEL__pick_s *pick, const SEL_idmap_cell_s *cell, int code) {
  prefetch_cell(pick, cell);
  for (int i = 0; i < cell->n_children; ++i) {
    if (stop_requested(pick))
      return true;
    const SEL_idmap_cell_s *child = &cell->children[i];
    const double *b = child->bounds;
    const int child_code = code == SEL_BOUNDS_INSIDE ? SEL_BOUNDS_INSIDE : bounds_code(pick, b[0], b[1], b[2], b[3]);
    if (child_code == SEL_BOUNDS_OUTSIDE)
      continue;
    if (!walk(pick, child, child_code))
      return false;
  }
  if (cell->n_entries == 0) {
    SEL_CON_process_cell(pick);
    return true;
  }
  // The candidate test may change the map (a filter that moves an object):
  // the cell's entries are taken first.
  taken_list taken;
  take_near_entries(pick, cell, code == SEL_BOUNDS_INSIDE, taken.get());
  for (const tag_t object : *taken.get()) {
    if (stop_requested(pick))
      return true;
    if (object == pick->skip || !OM_is_object_alive(object))
      continue;
    const int entry_code = code == SEL_BOUNDS_INSIDE ? SEL_BOUNDS_INSIDE : object_bounds_code(pick, object);
    if (entry_code == SEL_BOUNDS_OUTSIDE)
      continue;
    pick->code = entry_code;
    try {
      handle_entry(pick, object);
    } catch (const ERROR_exception_s &error) {
      if (error.code() == ERROR_END_OF_WALK)
        return false;
      // Any other error skips this object only.
    }
  }
  SEL_CON_process_cell(pick);
  return true;
}

bool walk_view(SEL__pick_s *pick, int view) {
  const SEL_idmap_s *map = SEL_ask_map_of_view(view - 1);
  return map == nullptr || walk(pick, map->root, SEL_BOUNDS_PARTLY);
}

// The view object itself, when the view is one a pick can take.
void test_view_object(SEL__pick_s *pick, int view) {
  const tag_t view_tag = DISPLAY_ask_tag_of_vseq(view);
  if (!pickable_view_type(VIEW_ask_type(view_tag)) || type_of(view_tag) != TYPE_VIEW)
    return;
  for (int i = 0; i < 4; ++i)
    pick->object_box[i] = entsel_device_to_view(pick->view_box[i], i % 2);
  pick->code = SEL_BOUNDS_PARTLY;
  test_candidate(pick, view_tag);
}

// Each view of a drawing, as a candidate of an area pick over the drawing,
// with its bounds on the sheet as its box. One that the drawing view's map
// files was reached by the walk already.
void test_member_views(SEL__pick_s *pick, tag_t drawing_view) {
  for (const tag_t member : DWG_ask_views_of_drawing(drawing_view)) {
    DSS_IIF_record_s filed{};
    double box[4];
    if (type_of(member) != TYPE_VIEW || DSS_IIF_lookup_in_iif(pick->vseq, member, &filed) ||
        !DSS_VIEW_ask_bounds(static_cast<int>(member), box))
      continue;
    for (int i = 0; i < 4; ++i)
      pick->object_box[i] = entsel_device_to_view(box[i], i % 2);
    if (pick->cell_fn(pick, pick->search_box, box) == SEL_BOUNDS_OUTSIDE)
      continue;
    pick->code = SEL_BOUNDS_PARTLY;
    test_candidate(pick, member);
  }
}

// The context's view first (when it has a map), then the chosen views from
// the last to the first.
void search_order(const KVUI_selection_s *context, const view_list &chosen, bool context_view_only,
                  view_list *order) {
  if (context_view_only) {
    order->push_back(context->view);
    return;
  }
  if (SEL_ask_map_of_view(context->view - 1) != nullptr)
    order->push_back(context->view);
  for (std::size_t i = chosen.size(); i-- > 0;)
    if (chosen[i] != context->view && SEL_ask_map_of_view(chosen[i] - 1) != nullptr)
      order->push_back(chosen[i]);
}

} // namespace

void SEL__set_up_point_pick(SEL__pick_s *pick, KVUI_selection_s *context, int view, const double point[3]) {
  init_pick(pick, context, nullptr, nullptr, nullptr);
  pick->aperture = aperture_of_ball();
  dsp41a(view, pick->view_box);
  set_up_view(pick, view, point);
}

int SEL__box_bounds_test(SEL__pick_s *, const double search[4], const double box[4]) {
  if (box[2] < search[0] || box[0] > search[2] || box[3] < search[1] || box[1] > search[3])
    return SEL_BOUNDS_OUTSIDE;
  if (box[0] >= search[0] && box[2] <= search[2] && box[1] >= search[1] && box[3] <= search[3])
    return SEL_BOUNDS_INSIDE;
  return SEL_BOUNDS_PARTLY;
}

bool SEL__multi_list(const double point[3], KVUI_selection_s *context, SEL__pick_list_s *list,
                     SEL__pick_list_fn_t list_fn, SEL__pick_bounds_fn_t bounds_fn) {
  if (point == nullptr || context == nullptr || list_fn == nullptr)
    return false;
  if (!pick_maps_started())
    start_pick_maps();
  SEL__pick_s pick;
  init_pick(&pick, context, list != nullptr ? list->data : nullptr, list_fn, bounds_fn);
  pick.aperture = aperture_of_ball();

  // The views to search.
  view_list chosen;
  int layout = layout_of_view(context->view);
  if (held_to_work_view(context)) {
    context->view = DSS_VIEW_ask_work_vseq();
    layout = layout_of_view(context->view);
    if (layout == 0 || layout != DISPLAY_ask_current_layout_id())
      return false;
    if (VIEW_ask_type(DISPLAY_ask_tag_of_vseq(context->view)) == TYPE_DRAWING_VIEW)
      pick.drawing_view = context->view;
    else
      chosen.push_back(context->view);
  }
  if (chosen.empty() && layout != 0) {
    if (DISPLAY_ask_work_view_expanded_in_layout(layout)) {
      context->view = LAYOUT_ask_current_work_view(layout);
      chosen.push_back(context->view);
    } else {
      views_of_layout(layout, &chosen);
    }
  }
  const double vdc_point[3] = {point[0], point[1], 0};
  const bool context_view_only = list != nullptr && list->view != -1;
  view_list order;
  search_order(context, chosen, context_view_only, &order);

  ACOM_s *shared = ACOM_ask_record();
  const int cursor_view = shared->current_view;
  const std::int32_t context_view = context->view;
  const entsel_s saved_entsel = entsel;
  bool completed = true;
  int last_view = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int view = order[i];
    if (!view_test(&pick, view, vdc_point))
      continue;
    set_up_view(&pick, view, vdc_point);
    context->objView = view;
    context->view = view; // the chain tests each object in the view searched
    shared->current_view = view;
    last_view = view;
    if ((pick.drawing_view == 0 || view == pick.drawing_view) && !walk_view(&pick, view)) {
      completed = false;
      break;
    }
    test_view_object(&pick, view);
  }
  entsel = saved_entsel;
  context->view = context_view;
  shared->current_view = cursor_view;
  if (!completed)
    return false;
  if (pick.best != NULL_TAG) {
    context->candidate.eid = pick.best;
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(pick.best, &type, &subtype);
    context->candidate.type = static_cast<std::int16_t>(type);
    context->candidate.subtype = static_cast<std::int16_t>(subtype);
    context->candidate.view = static_cast<std::int16_t>(last_view);
  }
  if (list != nullptr && list->view != -1)
    list->view = 0;
  return true;
}

bool SEL__poly_list(const SEL__polygon_s *polygon, void *list_data, KVUI_selection_s *context,
                    SEL__pick_list_fn_t list_fn, SEL__pick_bounds_fn_t bounds_fn) {
  if (polygon == nullptr || polygon->points == nullptr || polygon->count < 1 || context == nullptr ||
      list_fn == nullptr)
    return false;
  if (!pick_maps_started())
    start_pick_maps();
  SEL__pick_s pick;
  init_pick(&pick, context, list_data, list_fn, bounds_fn);
  pick.method = polygon->method;
  pick.mode = polygon->method >= 5 && polygon->method <= 9     ? SEL_PICK_RECTANGLE
              : polygon->method >= 10 && polygon->method <= 14 ? SEL_PICK_POLYGON
                                                                : SEL_PICK_POINT;
  pick.aperture = aperture_of_ball();
  if (held_to_work_view(context)) {
    context->view = DSS_VIEW_ask_work_vseq();
    const int layout = layout_of_view(context->view);
    if (layout == 0 || layout != DISPLAY_ask_current_layout_id())
      return false;
  }
  int view = context->view;
  if (polygon->method != 1 && SEL_ask_polygon_view(context) > 0)
    view = SEL_ask_polygon_view(context);

  ACOM_s *shared = ACOM_ask_record();
  const int cursor_view = shared->current_view;
  const std::int32_t context_view = context->view;
  const entsel_s saved_entsel = entsel;
  bool completed = true;
  if (SEL_ask_map_of_view(view - 1) != nullptr && dsp41a(view, pick.view_box)) {
    const double corner[3] = {polygon->points[0][0], polygon->points[0][1], 0};
    set_up_view(&pick, view, corner);
    double *b = pick.search_box;
    b[0] = b[2] = polygon->points[0][0];
    b[1] = b[3] = polygon->points[0][1];
    for (int i = 1; i < polygon->count; ++i) {
      b[0] = std::min(b[0], polygon->points[i][0]);
      b[1] = std::min(b[1], polygon->points[i][1]);
      b[2] = std::max(b[2], polygon->points[i][0]);
      b[3] = std::max(b[3], polygon->points[i][1]);
    }
    b[0] = std::max(b[0], pick.view_box[0]);
    b[1] = std::max(b[1], pick.view_box[1]);
    b[2] = std::min(b[2], pick.view_box[2]);
    b[3] = std::min(b[3], pick.view_box[3]);
    context->objView = view;
    context->view = view;
    shared->current_view = view;
    completed = walk_view(&pick, view);
    if (completed && VIEW_ask_type(DISPLAY_ask_tag_of_vseq(view)) == TYPE_DRAWING_VIEW)
      test_member_views(&pick, DISPLAY_ask_tag_of_vseq(view));
  }
  entsel = saved_entsel;
  context->view = context_view;
  shared->current_view = cursor_view;
  return completed;
}

bool SEL__check_distance(SEL__pick_s *pick, tag_t object, tag_t found, double *distance,
                         std::uint16_t *int_flags) {
  if (pick == nullptr || pick->context == nullptr)
    return false;
  (void)found;
  KVUI_selection_s *context = pick->context;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  // The object is the context's current candidate while it is measured;
  // the hit record its measurement made stays with the candidate.
  double squared = pick->aperture_sq;
  double nearest[2] = {0, 0};
  void *hit = nullptr;
  std::uint16_t measured_flags = 0;
  bool measured = false;
  {
    restore<SEL_selected_object_s> candidate(context->candidate);
    context->candidate.eid = object;
    context->candidate.type = static_cast<std::int16_t>(type);
    context->candidate.subtype = static_cast<std::int16_t>(subtype);
    context->candidate.appl_data = nullptr;
    // A view is measured against its outline, sides and boundary curves.
    // A facetted body's occurrence is drawn by its prototype's facets.
    const bool facets_of_prototype =
        type == TYPE_FACET_BODY && OCC_is_occurrence(object) && MODEL_has_pieces(OCC_ask_prototype(object));
    if (type == TYPE_VIEW || MODEL_has_geometry(object) || MODEL_has_pieces(object) || facets_of_prototype ||
        DSS_LOD_ask_object_vrepresentation(pick->vseq, object, nullptr) >= 0) {
      measured = true;
      if (!SEL__compute_candidate_distance(pick, &context->candidate, &squared, nearest))
        return false;
    }
    hit = context->candidate.appl_data;
    measured_flags = context->candidate.int_flag;
  }
  context->candidate.appl_data = hit;
  if (!measured) {
    // What the model gives no geometry for is measured from its stored box
    // until the pick geometry measures every kind.
    const double *b = pick->object_box;
    const double dx = std::max({b[0] - pick->point[0], 0.0, pick->point[0] - b[2]});
    const double dy = std::max({b[1] - pick->point[1], 0.0, pick->point[1] - b[3]});
    squared = dx * dx + dy * dy;
  }
  const double on_screen = std::sqrt(squared) * pick->unit_on_screen;
  if (distance != nullptr)
    *distance = on_screen;
  if (int_flags != nullptr)
    *int_flags = measured_flags;
  return on_screen <= pick->aperture ||
         (type == TYPE_VIEW && (context->type & VIEW_BORDER_NOT_FOR) == 0 &&
          (measured_flags & VIEW_BORDER_FLAGS) != 0);
}
