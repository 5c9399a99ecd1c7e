// Processing gestures into lists: finding candidates, rectangle and polygon
// selection and deselection, select all, deselect all, and adding objects
// (groups exploded into their members) to a list.
#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/model/sel_internal.h"
#include "seli/model/sel_rectangle_method.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_pick.h>

using namespace sel;

namespace {

// Turns pick gestures (a single point, a rectangle, a polygon or a whole view) into candidate or
// selection lists, and adds picked objects to lists. Single picks fill ctx->q_cand_list through
// SEL__nearest. Rectangle, polygon and whole-view picks first write the shared idcom pick record
// and ctx's point, point2, g and view, then call SEL__polygon_select. Deselecting ORs
// SEL_OPT_DESELECT into options_mask through a scoped restore, so the flag is dropped again when
// the call returns. Adding an object to a list also adds its group members, or what a user-defined
// object owns, unless SEL_OPT_NO_EXPLODE is set.
int priority_of(const SEL_selected_object_s &o) {
  if (o.type == 63)
    return 1;
  if (o.type == 60)
    return o.subtype == 10 ? 3 : 2;
  return 0;
}

// Ordinary objects first, then components, then views.
void order_by_priority(SEL_list_s *list) {
  // With fewer than two objects the order cannot change, so no priority table is built.
  if (list->num_objs < 2)
    return;
  // The table belongs to this list and is freed as soon as the list has been ordered.
  SEL__priority_data_s *table = SEL__create_priority_data(list, 0);
  // The loop runs to next_slot because freed slots stay in place with a NULL_TAG eid and must be
  // skipped.
  for (int i = 0; i < list->next_slot; ++i)
    if (list->objs[i].eid != NULL_TAG)
      SEL__set_object_priority(list, table, &list->objs[i], priority_of(list->objs[i]));
  SEL_order_list_by_priority(list, table);
  SEL__free_priority_data(table);
}

// After a rectangle, views go when the rectangle caught anything else.
void drop_views_among_others(KVUI_selection_s *ctx) {
  SEL_list_s *list = &ctx->selected_list;
  SEL_selected_object_s *cursor = nullptr;
  // The scan starts after the object that was last before the gesture, so only records this
  // rectangle added are looked at; if that object is no longer listed, nothing is dropped.
  if (ctx->last_object != NULL_TAG && !SEL_find_in_list(list, ctx->last_object, &cursor))
    return;
  // Views are gathered in a first pass and removed in a second, so the list is not changed while
  // it is walked.
  std::vector<tag_t> views;
  bool others = false;
  for (SEL_selected_object_s *at = cursor; SEL__find_next_after(list, &at);) {
    if (at->type == 60)
      views.push_back(at->eid);
    else
      others = true;
  }
  // Example: a rectangle catching only two views keeps both, while one catching a view and a line
  // drops the view.
  if (views.empty() || !others)
    return;
  for (tag_t view : views) {
    SEL_selected_object_s *record = nullptr;
    // Each record is looked up again by its tag and unhighlighted before it is removed.
    if (SEL_find_in_list(list, view, &record)) {
      unhighlight_object(record);
      SEL_remove_object_from_list(list, record);
    }
  }
}

// The pick's filters go where the outside pick code reads them.
void share_filters(const KVUI_selection_s *ctx) {
  SEL__load_filters_in_common(&ctx->filter, &ctx->full_filter);
}

// Min and max make the drag direction irrelevant: point (5,1) and point2 (2,4) give corners (2,1)
// and (5,4). The returned polygon points into corners, so the caller's array must outlive it.
SEL__polygon_s rectangle_of(KVUI_selection_s *ctx, double corners[2][3], int method) {
  corners[0][0] = std::min(ctx->point[0], ctx->point2[0]);
  corners[0][1] = std::min(ctx->point[1], ctx->point2[1]);
  corners[1][0] = std::max(ctx->point[0], ctx->point2[0]);
  corners[1][1] = std::max(ctx->point[1], ctx->point2[1]);
  corners[0][2] = corners[1][2] = 0;
  idcom.kind = 1;
  idcom.rect[0] = corners[0][0];
  idcom.rect[1] = corners[1][0];
  idcom.rect[2] = corners[0][1];
  idcom.rect[3] = corners[1][1];
  if (method != 8)
    idcom.count = 2; // select-all leaves the count as it is
  // Method 8 becomes idcom method 4; every other method uses the rectangle method plus one.
  idcom.method = method == 8 ? 4 : SEL__pick_rectangle_method() + 1;
  return SEL__polygon_s{corners, 2, method};
}

int process_rectangle_selection(KVUI_selection_s *ctx) {
  double corners[2][3];
  const SEL__polygon_s polygon = rectangle_of(ctx, corners, SEL__pick_rectangle_method() + 5);
  const bool found = SEL__polygon_select(ctx, &polygon);
  // The application's dialog callback runs after every rectangle, whether or not anything was
  // found.
  if (ctx->appl_dialog_proc != nullptr)
    ctx->appl_dialog_proc(ctx, nullptr);
  return found ? 1 : 0;
}

int process_rectangle_deselection(KVUI_selection_s *ctx) {
  // Returns 9 when the selection is empty or nothing was removed, and 1 when something was.
  if (ctx->selected_list.num_objs == 0)
    return 9;
  double corners[2][3];
  const SEL__polygon_s polygon = rectangle_of(ctx, corners, SEL__pick_rectangle_method() + 5);
  bool removed = false;
  {
    restore<std::uint32_t> options(ctx->options_mask, ctx->options_mask | SEL_OPT_DESELECT);
    removed = SEL__polygon_deselect(ctx, &polygon);
  }
  if (ctx->appl_dialog_proc != nullptr)
    ctx->appl_dialog_proc(ctx, nullptr);
  return removed ? 1 : 9;
}

// Looks up the member's type and subtype and hands it to add_object_member; it is used as a
// group-loop callback and is also called directly for user-defined objects.
bool add_member(MODEL_tag_t member, void *data) {
  auto *list = static_cast<SEL_list_s *>(data);
  tag_t tag = member;
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(member, &type, &subtype);
  add_object_member(&tag, type, subtype, list);
  return false;
}

// Owned objects are gathered first, so the list is changed only after the ownership loop has
// finished.
bool collect_owned(MODEL_tag_t object, void *data) {
  static_cast<std::vector<tag_t> *>(data)->push_back(object);
  return false;
}

// Whether a user-defined object or one it owns may be added: its kind is
// wanted (subtype codes and solid forms) and the filters accept it.
bool udo_part_passes(KVUI_selection_s *ctx, tag_t object) {
  int triple[3] = {0, 0, 0};
  SEL_ask_entity_type_and_subtype(object, &triple[0], &triple[1]);
  // The third slot holds a solid's form only for subtypes 2 and 3 of RM_SOLID_TYPE, and stays 0
  // otherwise.
  if (triple[0] == RM_SOLID_TYPE && (triple[1] == 2 || triple[1] == 3))
    triple[2] = ES_solid_read_entity_form(object);
  const bool tests[3] = {true, true, false};
  tag_t tested = object;
  return SEL_test_type(&ctx->filter, triple, tests) &&
         filter_plus_object(&tested, triple, true, ctx) == 1;
}

// Adds what a user-defined object owns (owned user-defined objects
// exploded the same way, each with its own record after its members);
// false when the object itself is refused and nothing was added.
bool explode_udo(KVUI_selection_s *ctx, SEL_list_s *list, tag_t udo, int depth) {
  // Depths above 1000 end the recursion; a refused object adds nothing and returns false.
  if (depth > 1000 || !udo_part_passes(ctx, udo))
    return false;
  std::vector<tag_t> owned;
  UDOBJ_loop_over_owned_objects(udo, collect_owned, &owned);
  for (tag_t object : owned) {
    SEL_selected_object_s *listed = nullptr;
    // Objects already in the list are skipped, so none of them is added twice.
    if (SEL_find_in_list(list, object, &listed))
      continue;
    // A nested user-defined object has its own members added first, then its own record, unless it
    // was refused.
    if (SEL_ask_entity_type(object) == 191) {
      if (explode_udo(ctx, list, object, depth + 1))
        add_member(object, list);
    } else if (udo_part_passes(ctx, object)) {
      add_member(object, list);
    }
  }
  return true;
}

} // namespace

// Stores the tail's eid, or NULL_TAG when the list is empty; a later rectangle scan uses it to
// find the records that gesture added.
void SEL_set_last_object(KVUI_selection_s *ctx) {
  if (ctx == nullptr)
    return;
  SEL_selected_object_s *tail = nullptr;
  ctx->last_object =
      SEL_find_tail_of_list(&ctx->selected_list, &tail) ? tail->eid : NULL_TAG;
}

bool SEL_process_find_candidates(int method, KVUI_selection_s *ctx, SEL_list_s **out) {
  // out is cleared first, so every early return leaves it null.
  if (out != nullptr)
    *out = nullptr;
  if (ctx == nullptr)
    return false;
  share_filters(ctx);
  bool found = false;
  switch (method) {
  case SEL_FIND_CANDS_SINGLE_SELECTION:
    SEL__nearest(ctx->point, ctx);
    found = ctx->q_cand_list.num_objs > 0;
    // Flexible priority, when active, has already put the candidates in its
    // order: components and views are not moved back behind the rest.
    if (found && !SEL_is_fp_active())
      order_by_priority(&ctx->q_cand_list);
    break;
  case SEL_FIND_CANDS_SINGLE_DESELECTION:
    // Single deselection works only for gestures 3 and 24, and only when something is selected.
    if ((ctx->g != 3 && ctx->g != 24) || ctx->selected_list.num_objs == 0)
      return false;
    {
      restore<std::uint32_t> options(ctx->options_mask, ctx->options_mask | SEL_OPT_DESELECT);
      SEL__nearest(ctx->point, ctx);
    }
    found = ctx->q_cand_list.num_objs > 0;
    break;
  case SEL_FIND_CANDS_RECTANGLE_SELECTION:
    // The rectangle cases return without setting out, because their results go to the selection
    // lists.
    found = process_rectangle_selection(ctx) == 1;
    if (found)
      drop_views_among_others(ctx);
    return found;
  case SEL_FIND_CANDS_RECTANGLE_DESELECTION:
    return process_rectangle_deselection(ctx) == 1;
  default:
    return false;
  }
  if (found && out != nullptr)
    *out = &ctx->q_cand_list;
  return found;
}

int SEL_process_add_to_any_list(KVUI_selection_s *ctx, SEL_list_s *list,
                                SEL_selected_object_s *object, bool highlight) {
  if (ctx == nullptr || list == nullptr || object == nullptr)
    return 0;
  // Returns how many records the list gained, counting exploded members, or 0 on null arguments or
  // refusal.
  const int before = list->num_objs;
  if (option(ctx, SEL_OPT_NO_HILITE))
    highlight = false;
  const bool explode = !option(ctx, SEL_OPT_NO_EXPLODE);
  // Group members go into the list before the group's own record.
  if (explode && object->type == 15)
    ES_loop_over_group(object->eid, add_member, list);
  if (explode && object->type == 191) {
    if (!explode_udo(ctx, list, object->eid, 0))
      return 0; // refused: neither it nor what it owns is added
  }
  // The list receives a local copy, while highlighting uses the caller's record.
  SEL_selected_object_s copy = *object;
  SEL_add_to_list(list, &copy);
  if (highlight)
    highlight_object(object);
  SEL_add_object_members_to_list(ctx, list, object->eid);
  // The matching candidate's appl_data is cleared, leaving that pointer only with the copy that
  // was just added.
  if (ctx->cand_free_cb != nullptr && list != &ctx->q_cand_list) {
    SEL_selected_object_s *candidate = nullptr;
    if (SEL_find_in_list(&ctx->q_cand_list, object->eid, &candidate))
      candidate->appl_data = nullptr;
  }
  return list->num_objs - before;
}

void SEL_process_add_to_list(KVUI_selection_s *ctx, SEL_selected_object_s *object,
                             bool highlight) {
  if (ctx != nullptr)
    SEL_process_add_to_any_list(ctx, &ctx->selected_list, object, highlight);
}

int SEL_process_polygon_selection(KVUI_selection_s *ctx, const double points[][3], int count,
                                  int view) {
  // A polygon needs two points at least; fewer are refused in every run.
  if (ctx == nullptr || points == nullptr || count < 2)
    return 0;
  if (count > IDCOM_MAX_POINTS)
    return 0; // more points than the shared pick record holds
  share_filters(ctx);
  // Kind 2 marks a polygon, against 1 for rectangles; only x and y of each point are stored.
  idcom.kind = 2;
  idcom.method = SEL__pick_rectangle_method() + 1;
  idcom.count = count;
  for (int i = 0; i < count; ++i) {
    idcom.points[i][0] = points[i][0];
    idcom.points[i][1] = points[i][1];
  }
  ctx->view = view;
  // g is restored on return, but view and both points stay as set here.
  restore<std::int32_t> gesture(ctx->g, SELECT_RECT);
  for (int i = 0; i < 3; ++i) {
    ctx->point[i] = points[0][i];
    ctx->point2[i] = points[1][i];
  }
  // The polygon uses the rectangle method offset by 10, where rectangles use an offset of 5.
  const SEL__polygon_s polygon{points, count, SEL__pick_rectangle_method() + 10};
  if (SEL__polygon_select(ctx, &polygon))
    return 1;
  // When nothing is found, a status message is shown and 0 is returned.
  SEL_output_status_message(0);
  return 0;
}

int SEL_process_rectangle_deselection(KVUI_selection_s *ctx) {
  return ctx != nullptr ? process_rectangle_deselection(ctx) : 9;
}

int SEL_process_all_selection(KVUI_selection_s *ctx, int view) {
  if (ctx == nullptr)
    return 0;
  SEL_set_last_object(ctx);
  ctx->g = SELECT_RECT;
  ctx->view = view;
  double bounds[4];
  // On failure g, view and last_object have already been changed.
  if (!DSS_VIEW_ask_bounds(view, bounds))
    return 0;
  ctx->point[0] = bounds[0];
  ctx->point[1] = bounds[1];
  ctx->point2[0] = bounds[2];
  ctx->point2[1] = bounds[3];
  ctx->point[2] = ctx->point2[2] = 0;
  share_filters(ctx);
  double corners[2][3];
  // Method 8 leaves idcom.count untouched and sets idcom method 4.
  const SEL__polygon_s polygon = rectangle_of(ctx, corners, 8);
  if (SEL__polygon_select(ctx, &polygon))
    return 1;
  SEL_output_status_message(0);
  return 0;
}

int SEL_process_deselect_all(KVUI_selection_s *ctx) {
  if (ctx == nullptr || ctx->selected_list.num_objs == 0)
    return 0;
  // Every occupied slot is copied into the deselected list with tool_data cleared before the whole
  // selection list is freed.
  for (int i = 0; i < ctx->selected_list.next_slot; ++i)
    if (ctx->selected_list.objs[i].eid != NULL_TAG) {
      SEL_selected_object_s copy = ctx->selected_list.objs[i];
      copy.tool_data = nullptr;
      SEL_add_to_deselected_list(ctx, &copy);
    }
  SEL_free_list(&ctx->selected_list, true);
  return 1;
}
