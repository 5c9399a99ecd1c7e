// What an area takes of each kind of object the pick-map walk hands it:
// the object callbacks of area selection and deselection, with the rules
// for groups, sketches, containers, components and solid bodies.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "basesvc/errors/error.h"
#include "commonkit/rtenv.h"
#include "kvui/base/reports.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include "pickgeom/area_tests.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/area/area_objects.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_pickmap.h>

namespace {

using namespace kvui::area;

// Entity types and solid subtypes as RM_ask_entity_type_and_subtype reports them, which every rule
// below switches on.
constexpr int TYPE_POINT = 2, TYPE_LINE = 3, TYPE_GROUP = 15, TYPE_CONTAINER = 31, TYPE_CONTAINER_2 = 232;
constexpr int TYPE_COMPONENT = 63, TYPE_SKETCH = 134, TYPE_UDO = 191;
constexpr int SUBTYPE_BODY = 0, SUBTYPE_FACE = 2, SUBTYPE_EDGE = 3;
// The candidate test's options: a container object is tested as a point
// pick's candidate, an object a container reports as an area's.
constexpr int CANDIDATE_TEST = SEL__OPT_TRAVERSE_BYPASS;
constexpr int CANDIDATE_TEST_AREA = SEL__OPT_TRAVERSE_BYPASS | SEL__OPT_PERSISTENT_COMPONENTS;

// The pick's list_data must point at the run_s of the current walk; its group sets last across
// callbacks, so each group is judged once per run.
run_s &run_of(SEL__pick_s *pick) { return *static_cast<run_s *>(pick->list_data); }

tag_t scoped(SEL__pick_s *pick, tag_t object) {
  // Starts as the object itself, so an object the context's scope leaves alone comes back
  // unchanged.
  tag_t adjusted = object;
  SEL_adjust_for_context_scope(pick->context, object, &adjusted);
  return adjusted;
}

SEL_selected_object_s *listed(SEL__pick_s *pick, tag_t object) {
  // Null when the scoped object is not in the context's selected list.
  SEL_selected_object_s *found = nullptr;
  return SEL_find_in_list(&pick->context->selected_list, scoped(pick, object), &found) ? found : nullptr;
}

bool add(SEL__pick_s *pick, tag_t object, void *appl_data = nullptr) {
  SEL_selected_object_s record;
  // The record is marked as an area pick (SEL_OBJ_POLYGON, not SEL_OBJ_FROM_LIST) and stamped with
  // the pick's view. Nothing here checks for a record already listed; the group, component and
  // sketch rules call listed() first. It returns true so that it can end a chain of && tests.
  SEL_initialize_selected_object_full(&record, scoped(pick, object));
  record.int_flag = static_cast<std::uint16_t>((record.int_flag & ~SEL_OBJ_FROM_LIST) | SEL_OBJ_POLYGON);
  record.view = static_cast<std::int16_t>(pick->vseq);
  record.appl_data = appl_data;
  SEL_add_to_list(&pick->context->selected_list, &record);
  return true;
}

bool remove(SEL__pick_s *pick, tag_t object) {
  SEL_selected_object_s *record = listed(pick, object);
  if (record == nullptr)
    return false;
  // `record` points into the list, so the deselected copy is taken before the record is
  // unhighlighted and removed.
  SEL_selected_object_s copy = *record;
  copy.tool_data = nullptr; // freed with the record
  copy.int_flag |= SEL_OBJ_POLYGON;
  SEL_add_to_deselected_list(pick->context, &copy);
  SEL_unhighlight_single(record);
  SEL_remove_object_from_list(&pick->context->selected_list, record);
  return true;
}

bool depth_ok(SEL__pick_s *pick, tag_t object) {
  // Judges the object against the pick's depth limits in z_check.
  return SEL__check_obj_within_z(object, pick->vseq, &pick->z_check);
}

bool box_test(SEL__pick_s *pick, tag_t object, int type, void **appl_data = nullptr) {
  // When appl_data is given, the box test may hand back data that the default rule stores in the
  // added record.
  return SEL__box_test(object, type, static_cast<std::uint32_t>(pick->vseq), pick->context, appl_data);
}

bool area_test(SEL__pick_s *pick, tag_t object, int subtype) {
  // Rectangle picks test the whole object; polygon picks use the simple test.
  return is_rectangle(pick) ? SEL__polygon_test_object(pick, object, subtype)
                            : SEL__polygon_test_simple(pick, object, subtype);
}

// For example, a method of SEL_AREA_POLYGON_FIRST + 2 gives kind 2, CROSSING.
int kind_of(const SEL__pick_s *pick) { return method_kind(pick->method); }

void type_of(tag_t object, int *type, int *subtype) { RM_ask_entity_type_and_subtype(object, type, subtype); }

// The bounds verdict of an object that the walk did not hand over.
int bounds_verdict(SEL__pick_s *pick, tag_t object) {
  // An object without a box in the view's index counts as partly inside when it is of TYPE_UDO and
  // as outside otherwise; one with a box is judged by the pick's cell function against the search
  // box.
  double box[4];
  if (!DSS_IIF_lookup_box(pick->vseq, object, box))
    return type_of_is(object, TYPE_UDO) ? SEL_BOUNDS_PARTLY : SEL_BOUNDS_OUTSIDE;
  return pick->cell_fn(pick, pick->search_box, box);
}

// Runs `fn` with the pick's verdict set for `object`, then restores it.
template <typename Fn> auto with_verdict(SEL__pick_s *pick, tag_t object, Fn fn) {
  // A member of a group is judged under its own verdict rather than the one the walk set for the
  // group; pick->code is put back afterwards so that the group's own callbacks see it unchanged.
  const int saved = pick->code;
  pick->code = bounds_verdict(pick, object);
  auto result = fn();
  pick->code = saved;
  return result;
}

bool filter_takes(SEL__pick_s *pick, int subtype, int form, bool forms) {
  // Asks the context's filter whether a solid of this subtype is selectable, and also checks the
  // form when `forms` is set; only a result of 1 takes it.
  const int triple[3] = {RM_SOLID_TYPE, subtype, form};
  const bool tests[3] = {true, forms, false};
  return SEL_test_type(&pick->context->filter, triple, tests) == 1;
}

// ---- Groups and sketches ----

bool collect(MODEL_tag_t member, void *data) {
  static_cast<std::vector<tag_t> *>(data)->push_back(member);
  return false;
}

std::vector<tag_t> members_of(tag_t owner, bool sketch) {
  // Sketch members come from ES_loop_over_sketch and group members from ES_loop_over_group,
  // gathered in loop order.
  std::vector<tag_t> members;
  if (sketch)
    ES_loop_over_sketch(owner, 0, collect, &members);
  else
    ES_loop_over_group(owner, collect, &members);
  return members;
}

bool shown(tag_t member) {
  // A member counts as shown only when its attributes can be read and it is not blanked.
  MODEL_display_attributes_s a{};
  return ES_ask_display_attributes(member, &a) && !a.blanked;
}

// Whether every member of the group that counts passes the area.
bool group_passes(SEL__pick_s *pick, tag_t group) {
  // An empty group passes. Nested groups neither pass nor fail it, a sketch member must lie wholly
  // inside, and any other member must pass the object test under its own verdict.
  for (tag_t member : members_of(group, false)) {
    int type = 0, subtype = 0;
    type_of(member, &type, &subtype);
    if (type == TYPE_GROUP)
      continue;
    if (type == TYPE_SKETCH) {
      if (SEL__area_sketch_test(pick, member) != SEL_BOUNDS_INSIDE)
        return false;
      continue;
    }
    if (!with_verdict(pick, member, [&] { return SEL__area_object_test(pick, member); }))
      return false;
  }
  return true;
}

bool SEL__poly_add_group(SEL__pick_s *pick, tag_t group) {
  // A refused group is remembered so that the walk does not judge it again. Unless
  // SEL_OPT_NO_EXPLODE is set, every member is added before the group, nested groups included,
  // although group_passes skips those.
  run_s &run = run_of(pick);
  if (!group_passes(pick, group)) {
    run.groups_refused.insert(group);
    return false;
  }
  if ((pick->context->options_mask & SEL_OPT_NO_EXPLODE) == 0)
    for (tag_t member : members_of(group, false))
      add(pick, member);
  add(pick, group);
  run.groups_taken.insert(group);
  return true;
}

bool SEL__poly_remove_group(SEL__pick_s *pick, tag_t group) {
  // Deselection marks the group as taken too; remove() skips members that are not listed, so only
  // the listed members leave the list.
  run_s &run = run_of(pick);
  if (!group_passes(pick, group)) {
    run.groups_refused.insert(group);
    return false;
  }
  run.groups_taken.insert(group);
  for (tag_t member : members_of(group, false))
    remove(pick, member);
  remove(pick, group);
  return true;
}

bool group_seen(SEL__pick_s *pick, tag_t group) {
  // A group in either set has been judged already in this run, whichever way it went.
  const run_s &run = run_of(pick);
  return run.groups_taken.count(group) != 0 || run.groups_refused.count(group) != 0;
}

// ---- Solid bodies ----

bool SEL__area_add_solid(SEL__pick_s *pick, tag_t object, int subtype) {
  // Only the filter is checked here: the caller has already run the area test.
  if (!filter_takes(pick, subtype, 0, false))
    return false;
  return add(pick, object);
}

bool SEL__area_remove_solid(SEL__pick_s *pick, tag_t object, int subtype) {
  // Unlike adding, removal runs its own polygon test before the filter check.
  if (!SEL__polygon_test_object(pick, object, subtype) || !filter_takes(pick, subtype, 0, false))
    return false;
  return remove(pick, object);
}

// The model objects of a body's faces or edges (the occurrence's for an
// occurrence).
std::vector<tag_t> pieces_of(tag_t body, int adjacency) {
  // Kernel entities with no model object are left out.
  std::vector<tag_t> out;
  for (MK_tag_t entity : KI_idcoen_sm(es7010_occ(body), adjacency))
    if (const tag_t object = OCC_solid_occ_of_mtag_no_checking(body, entity); object != NULL_TAG)
      out.push_back(object);
  return out;
}

bool body_rule(SEL__pick_s *pick, tag_t object, tag_t true_object, bool deselect) {
  int type = 0, subtype = 0;
  type_of(true_object, &type, &subtype);
  // Only a solid body that lies within the depth limits is handled; anything else returns false
  // with nothing changed.
  if (type != RM_SOLID_TYPE || subtype != SUBTYPE_BODY || !depth_ok(pick, true_object))
    return false;
  bool done = false;
  if (filter_takes(pick, SUBTYPE_BODY, 0, false)) {
    const int saved = pick->code;
    // When the walk handed a member rather than the body itself, its verdict does not describe the
    // body, so the body is judged as partly inside while pick->code is temporarily changed.
    if (object != true_object)
      pick->code = SEL_BOUNDS_PARTLY;
    if (deselect)
      done = SEL__area_remove_solid(pick, true_object, SUBTYPE_BODY);
    else if (area_test(pick, true_object, SUBTYPE_BODY))
      done = SEL__area_add_solid(pick, true_object, SUBTYPE_BODY);
    pick->code = saved;
  }
  // Every body of this model is drawn at full detail.
  if (filter_takes(pick, SUBTYPE_FACE, 0, false)) {
    for (tag_t face : pieces_of(true_object, KI_ADJ_FACES)) {
      // An abort stops the walk over the faces but keeps what was already added or removed.
      if (ABORT_is_abort_requested())
        break;
      if (deselect) {
        // The call comes before `|| done`, so every face is processed even after one has been
        // taken; `done || ...` would skip the rest.
        done = SEL__area_remove_solid(pick, face, SUBTYPE_FACE) || done;
      } else if (area_test(pick, face, SUBTYPE_FACE)) {
        done = SEL__area_add_solid(pick, face, SUBTYPE_FACE) || done;
      }
    }
  }
  if (filter_takes(pick, SUBTYPE_EDGE, 0, false)) {
    for (tag_t edge : pieces_of(true_object, KI_ADJ_EDGES)) {
      if (ABORT_is_abort_requested())
        break;
      // Every edge of these bodies is straight: form 3 (a line).
      if (!filter_takes(pick, SUBTYPE_EDGE, TYPE_LINE, true))
        continue;
      if (deselect) {
        done = SEL__area_remove_solid(pick, edge, SUBTYPE_EDGE) || done;
      } else if (area_test(pick, edge, SUBTYPE_EDGE)) {
        done = SEL__area_add_solid(pick, edge, SUBTYPE_EDGE) || done;
      }
    }
  }
  return done;
}

// ---- Containers ----

bool container_rule(SEL__pick_s *pick, tag_t object, bool deselect) {
  // The container is marked as collected before anything else. It is taken itself only when the
  // candidate test passes and either the verdict is wholly inside or its box passes; depth is
  // checked only when selecting.
  SEL_CON_mark_collected(object);
  bool done = false;
  if ((deselect || depth_ok(pick, object))) {
    tag_t result = object;
    bool promoted = false;
    if (SEL__test_candidate(object, pick->context, CANDIDATE_TEST, &result, &promoted) == 1 &&
        (pick->code == SEL_BOUNDS_INSIDE || box_test(pick, object, TYPE_CONTAINER)))
      done = deselect ? remove(pick, object) : add(pick, object);
  }
  // Objects in the container are reported to the container-object callbacks whether or not the
  // container itself was taken.
  const bool reported = SEL_CON_area_test(
      object, pick, deselect ? SEL__area_remove_container_object : SEL__area_add_container_object);
  return done || reported;
}

// The walk hands a component's member as the component the scope promotes
// it to: the area rules then apply to the component.
tag_t promoted_component(tag_t object, tag_t true_object) {
  // With no true object, or one equal to the object, the object is used as handed over.
  if (true_object == NULL_TAG || true_object == object)
    return object;
  int type = 0, subtype = 0;
  type_of(true_object, &type, &subtype);
  return type == TYPE_COMPONENT ? true_object : object;
}

} // namespace

int SEL__area_sketch_test(SEL__pick_s *pick, tag_t sketch) {
  // For a polygon pick the sketch's own box must pass first, and the crossing kinds then decide by
  // depth alone.
  if (is_polygon(pick)) {
    if (!box_test(pick, sketch, TYPE_SKETCH))
      return SEL_BOUNDS_OUTSIDE;
    const int kind = kind_of(pick);
    if (kind == CROSSING || kind == INSIDE_OR_CROSSING || kind == OUTSIDE_OR_CROSSING)
      return depth_ok(pick, sketch) ? SEL_BOUNDS_INSIDE : SEL_BOUNDS_OUTSIDE;
  }
  bool any = false;
  double box[4] = {0, 0, 0, 0};
  for (tag_t member : members_of(sketch, true)) {
    // Members count only when they are not groups, are shown, are let in by the release and lie
    // within the depth limits.
    if (type_of_is(member, TYPE_GROUP) || !shown(member) || !SEL__area_release_sketch_member(pick, member) ||
        !depth_ok(pick, member))
      continue;
    if (is_polygon(pick)) {
      int type = 0, subtype = 0;
      type_of(member, &type, &subtype);
      // In a polygon pick one counted member whose box fails puts the whole sketch outside.
      if (!box_test(pick, member, type))
        return SEL_BOUNDS_OUTSIDE;
      continue;
    }
    DSS_IIF_record_s record{};
    // A member with no index record, or whose x maximum is below its x minimum, adds nothing to
    // the combined box.
    if (!DSS_IIF_lookup_in_iif(pick->vseq, member, &record) || record.bounds[2] < record.bounds[0])
      continue;
    // The counted members' boxes are combined: (0,0,2,1) and (1,-1,3,0) give (0,-1,3,1).
    if (!any) {
      for (int i = 0; i < 4; ++i)
        box[i] = record.bounds[i];
      any = true;
    } else {
      box[0] = std::min<double>(box[0], record.bounds[0]);
      box[1] = std::min<double>(box[1], record.bounds[1]);
      box[2] = std::max<double>(box[2], record.bounds[2]);
      box[3] = std::max<double>(box[3], record.bounds[3]);
    }
  }
  // A polygon pick whose counted members all passed, or which had none to count, takes the sketch.
  if (is_polygon(pick))
    return SEL_BOUNDS_INSIDE;
  if (!any)
    return SEL_BOUNDS_OUTSIDE;
  const int result = pick->cell_fn(pick, pick->search_box, box);
  if (result != SEL_BOUNDS_PARTLY)
    return result;
  // A combined box that is partly inside counts as outside for the INSIDE and OUTSIDE kinds and as
  // inside for the crossing kinds.
  return kind_of(pick) == INSIDE || kind_of(pick) == OUTSIDE ? SEL_BOUNDS_OUTSIDE : SEL_BOUNDS_INSIDE;
}

bool SEL__area_select_sketch(SEL__pick_s *pick, tag_t sketch) {
  // Only a sketch wholly inside is added; nothing here checks whether it is already listed.
  return SEL__area_sketch_test(pick, sketch) == SEL_BOUNDS_INSIDE && add(pick, sketch);
}

namespace kvui::area {

bool type_of_is(tag_t object, int wanted) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == wanted;
}

} // namespace kvui::area

bool SEL__area_object_test(SEL__pick_s *pick, tag_t object) {
  int type = 0, subtype = 0;
  type_of(object, &type, &subtype);
  // A verdict of wholly inside skips the shape test. Otherwise rectangle picks use the line test
  // for lines, solids are tested as bodies and everything else by its box.
  if (pick->code != SEL_BOUNDS_INSIDE) {
    const bool passes = type == TYPE_LINE && is_rectangle(pick) ? SEL__line_test(object, pick) == 1
                        : type == RM_SOLID_TYPE                 ? area_test(pick, object, SUBTYPE_BODY)
                                                                 : box_test(pick, object, type);
    if (!passes)
      return false;
  }
  // Objects of TYPE_UDO are not depth-checked.
  return type == TYPE_UDO || depth_ok(pick, object);
}

bool SEL__poly_add_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object) {
  if (pick == nullptr || pick->context == nullptr)
    return false;
  // Dispatches on the object's type after a component member is promoted to its component.
  object = promoted_component(object, true_object);
  int type = 0, subtype = 0;
  type_of(object, &type, &subtype);
  const int kind = kind_of(pick);
  const bool whole = pick->code == SEL_BOUNDS_INSIDE;
  switch (type) {
  case TYPE_POINT: {
    // A partly inside point is taken by a rectangle pick only for the crossing kinds; a polygon
    // pick tests its box instead.
    bool takes = whole;
    if (!takes && is_rectangle(pick))
      takes = pick->code == SEL_BOUNDS_PARTLY && kind != INSIDE && kind != OUTSIDE;
    else if (!takes)
      takes = box_test(pick, object, type);
    return takes && depth_ok(pick, object) && add(pick, object);
  }
  case TYPE_LINE: {
    const bool takes = whole || (is_rectangle(pick) ? SEL__line_test(object, pick) == 1 : box_test(pick, object, type));
    return takes && depth_ok(pick, object) && add(pick, object);
  }
  case TYPE_GROUP:
    // A group is judged only once per run, and only while it is not yet listed.
    return !group_seen(pick, object) && listed(pick, object) == nullptr && SEL__poly_add_group(pick, object);
  case TYPE_CONTAINER:
  case TYPE_CONTAINER_2:
    return container_rule(pick, object, false);
  case TYPE_COMPONENT:
    return listed(pick, object) == nullptr && SEL__area_object_test(pick, object) && add(pick, object);
  case TYPE_SKETCH:
    return listed(pick, object) == nullptr && SEL__area_release_select_sketch(pick, object);
  case RM_SOLID_TYPE:
    if (subtype == SUBTYPE_EDGE) {
      // Edges come in through the body rule, not on their own.
      kvui::note_checking("SEL__poly_add_to_list:  ignoring an edge");
      return false;
    }
    if (subtype == SUBTYPE_FACE) {
      int form = 0;
      // Unless wholly inside, a face must pass both the filter's face-type check and its box test.
      if (!whole && (SEL_check_face_type(object, &pick->context->filter, false, &form) != 1 ||
                     !box_test(pick, object, type)))
        return false;
      return depth_ok(pick, object) && add(pick, object);
    }
    {
      const bool taken = body_rule(pick, object, true_object, false);
      const tag_t body = true_object != NULL_TAG ? true_object : object;
      // The release additions are called first, so they run whether or not the body rule took
      // anything.
      return SEL__area_release_body_additions(pick, body) || taken;
    }
  default: {
    void *appl_data = nullptr;
    if (!whole && !box_test(pick, object, type, &appl_data))
      return false;
    if (type != TYPE_UDO && !depth_ok(pick, object))
      return false;
    // After the object itself, its members go into the selected list as well.
    add(pick, object, appl_data);
    SEL_add_object_members_to_list(pick->context, &pick->context->selected_list, object);
    return true;
  }
  }
}

bool SEL__poly_remove_from_list(SEL__pick_s *pick, tag_t object, tag_t true_object) {
  if (pick == nullptr || pick->context == nullptr)
    return false;
  object = promoted_component(object, true_object);
  int type = 0, subtype = 0;
  type_of(object, &type, &subtype);
  const int kind = kind_of(pick);
  const bool whole = pick->code == SEL_BOUNDS_INSIDE;
  switch (type) {
  case TYPE_POINT:
    // Unlike adding, a polygon pick removes a partly inside point only for the crossing kinds,
    // with no box test.
    return (whole || (pick->code == SEL_BOUNDS_PARTLY && kind != INSIDE && kind != OUTSIDE)) && remove(pick, object);
  case TYPE_LINE:
    // The line test decides for polygon picks as well as rectangle picks.
    return (whole || SEL__line_test(object, pick) == 1) && remove(pick, object);
  case TYPE_GROUP:
    return !group_seen(pick, object) && listed(pick, object) != nullptr && SEL__poly_remove_group(pick,
                       object);
  case TYPE_CONTAINER:
  case TYPE_CONTAINER_2:
    return container_rule(pick, object, true);
  case TYPE_COMPONENT:
    return SEL__area_object_test(pick, object) && remove(pick, object);
  case TYPE_SKETCH:
    // A sketch is removed without any area test; remove() returns false when it is not listed.
    return remove(pick, object);
  case RM_SOLID_TYPE:
    if (subtype == SUBTYPE_EDGE) {
      kvui::note_checking("SEL__poly_remove_from_list:  ignoring an edge");
      return false;
    }
    if (subtype != SUBTYPE_FACE)
      return body_rule(pick, object, true_object, true);
    // A face has no rule of its own for removal and takes the default box test.
    [[fallthrough]];
  default:
    return (whole || box_test(pick, object, type)) && remove(pick, object);
  }
}

bool SEL__area_add_container_object(tag_t object, SEL__pick_s *pick, bool) {
  if (pick == nullptr || pick->context == nullptr)
    return false;
  KVUI_selection_s *context = pick->context;
  // The candidate test can change context->candidate, so it is saved and put back; area modes use
  // the options that report components.
  const SEL_selected_object_s saved = context->candidate;
  tag_t result = object;
  bool promoted = false;
  const bool passes = SEL__test_candidate(object, context, pick->mode != 0 ? CANDIDATE_TEST_AREA : CANDIDATE_TEST, &result,
                                          &promoted) == 1;
  context->candidate = saved;
  if (!passes || !box_test(pick, object, 0))
    return false;
  // Only model objects are checked for depth.
  if (RM_is_rm_object(object) && !depth_ok(pick, object))
    return false;
  return add(pick, object);
}

bool SEL__area_remove_container_object(tag_t object, SEL__pick_s *pick, bool) {
  // Only an object already listed is tested, and it is removed only when its box passes.
  if (pick == nullptr || pick->context == nullptr || listed(pick, object) == nullptr)
    return false;
  return box_test(pick, object, 0) && remove(pick, object);
}
