// What every rule shares: the kinds of objects, the rule data a selected
// object carries (a copy of the rule's input, in the pool), the rule
// filter, recording the pick and selecting a member.
#include <algorithm>
#include <cstring>

#include "featmodel/sc/rules.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/git.h>
#include <kvui/sel_hilite.h>

namespace {

// Copies `count` tags into the pool (null for none).
const SC_tag_t *pool_tags(const SC_tag_t *tags, int count) {
  // A null array or a count of zero or less allocates nothing and answers null.
  if (tags == nullptr || count <= 0)
    return nullptr;
  auto *copy = static_cast<SC_tag_t *>(UI_SC_alloc(sizeof(SC_tag_t) * static_cast<std::size_t>(count)));
  std::copy_n(tags, count, copy);
  return copy;
}

// A copy of an input whose own arrays live in the pool; a region's boundary
// rules are shared with the input copied.
void copy_into_pool(int kind, const QJ_SC_input_data_s *from, QJ_SC_input_data_s *to) {
  // The flat copy first shares every pointer with `from`; the cases below replace only the arrays
  // this kind owns with pool copies.
  std::memcpy(static_cast<void *>(to), from, sizeof(QJ_SC_input_data_s));
  // The copy is marked as not owned whatever `from` held.
  to->owned = false;
  switch (kind) {
  case SC_EDGE_DUMB_EDGES:
  case SC_EDGE_BOUNDARY_EDGES:
  case SC_FACE_DUMB_FACES:
  case SC_FACE_FEATURE_FACES:
  case SC_CURVE_DUMB_CURVES:
  case SC_CURVE_FEATURE_CURVES:
  case SC_DUMB_OBJECTS:
    to->entities.tags = pool_tags(from->entities.tags, from->entities.count);
    break;
  case SC_FACE_REGION_FACES:
  case SC_FACE_TANGENT_FACES:
    to->region.boundary = pool_tags(from->region.boundary, from->region.boundary_count);
    break;
  case SC_EDGE_MULTI_TANGENT_EDGES:
    to->multi_tangent.starts = pool_tags(from->multi_tangent.starts, from->multi_tangent.count);
    break;
  default:
    break; // no arrays of its own
  }
}

} // namespace

namespace sc {

void type_of(tag_t entity, int *type, int *subtype) {
  *type = 0;
  *subtype = 0;
  // A null tag leaves both type and subtype at zero without asking the selection layer.
  if (entity != NULL_TAG)
    SEL_ask_entity_type_and_subtype(entity, type, subtype);
}

namespace {
bool is_type(tag_t entity, int wanted_type, int wanted_subtype) {
  int type = 0, subtype = 0;
  type_of(entity, &type, &subtype);
  // A negative wanted subtype matches any subtype of the type.
  return type == wanted_type && (wanted_subtype < 0 || subtype == wanted_subtype);
}
} // namespace

bool is_face(tag_t entity) { return is_type(entity, RM_SOLID_TYPE, SUBTYPE_FACE); }
bool is_edge(tag_t entity) { return is_type(entity, RM_SOLID_TYPE, SUBTYPE_EDGE); }
bool is_point(tag_t entity) { return is_type(entity, TYPE_POINT, -1); }
bool is_face_like(tag_t entity) { return is_type(entity, TYPE_FACE_LIKE, -1); }
bool is_feature(tag_t entity) { return is_type(entity, TYPE_FEATURE, -1); }
bool is_curve(tag_t entity) {
  int type = 0, subtype = 0;
  type_of(entity, &type, &subtype);
  // Lines, arcs, conics and splines are the only curve types.
  return type == TYPE_LINE || type == TYPE_ARC || type == TYPE_CONIC || type == TYPE_SPLINE;
}

// The tests run in order and the first match wins; an entity of none of these kinds answers 0.
std::uint32_t kind_bit(tag_t entity) {
  if (is_point(entity))
    return UI_SC_KIND_POINTS;
  if (is_curve(entity))
    return UI_SC_KIND_CURVES;
  if (is_face(entity))
    return UI_SC_KIND_FACES;
  if (is_edge(entity))
    return UI_SC_KIND_EDGES;
  if (is_face_like(entity))
    return UI_SC_KIND_FACE_LIKE;
  return 0;
}

bool same_rule_data(int kind1, const QJ_SC_input_data_s *input1, int kind2, const QJ_SC_input_data_s *input2) {
  // The class of kind1 alone chooses the comparison; kinds outside the face, edge and curve
  // classes never compare equal.
  switch (SC_class_of_kind(kind1)) {
  case SC_FACE_c:
    return SC_FACE__is_data_same(kind1, input1, kind2, input2);
  case SC_EDGE_c:
    return SC_EDGE__is_data_same(kind1, input1, kind2, input2);
  case SC_CURVE_c:
    return SC_CURVE__is_data_same(kind1, input1, kind2, input2);
  default:
    return false;
  }
}

UI_SC_rule_data_s *make_rule_data(int kind, const QJ_SC_input_data_s *input) {
  // Every rule data built here holds exactly one rule; calloc leaves the other fields zeroed.
  auto *data = static_cast<UI_SC_rule_data_s *>(UI_SC_calloc(1, sizeof(UI_SC_rule_data_s)));
  data->n_rules = 1;
  data->rule_kinds = static_cast<std::int32_t *>(UI_SC_calloc(1, sizeof(std::int32_t)));
  data->rule_kinds[0] = kind;
  data->rule_inputs = static_cast<QJ_SC_input_data_s *>(UI_SC_calloc(1, sizeof(QJ_SC_input_data_s)));
  // The input is deep-copied as copy_into_pool does, so the caller's arrays may go once this
  // returns.
  copy_into_pool(kind, input, data->rule_inputs);
  return data;
}

void free_rule_data(UI_SC_rule_data_s *data) {
  if (data == nullptr)
    return;
  // Frees the per-rule tag arrays by kind; the kinds that break carry no arrays of their own, and
  // every other kind frees its entities array.
  if (data->rule_inputs != nullptr && data->rule_kinds != nullptr) {
    for (int at = 0; at < data->n_rules; ++at) {
      QJ_SC_input_data_s &input = data->rule_inputs[at];
      switch (data->rule_kinds[at]) {
      case SC_FACE_REGION_FACES:
      case SC_FACE_TANGENT_FACES:
        UI_SC_free(const_cast<SC_tag_t *>(input.region.boundary));
        break;
      case SC_EDGE_MULTI_TANGENT_EDGES:
        UI_SC_free(const_cast<SC_tag_t *>(input.multi_tangent.starts));
        break;
      case SC_EDGE_CHAIN_EDGES:
      case SC_EDGE_TANGENT_EDGES:
      case SC_EDGE_BODY_EDGES:
      case SC_EDGE_SHBNDARY_EDGES:
      case SC_EDGE_VERTEX_EDGES:
      case SC_EDGE_VERTEX_TANGENT_EDGES:
      case SC_FACE_BODY_FACES:
      case SC_FACE_ADJACENT_FACES:
        break;
      default:
        UI_SC_free(const_cast<SC_tag_t *>(input.entities.tags));
        break;
      }
    }
  }
  // The containers go last, after the arrays they point to.
  UI_SC_free(data->rule_inputs);
  UI_SC_free(data->rule_kinds);
  UI_SC_free(data);
}

const UI_SC_rule_data_s *rule_data_of(const SEL_selected_object_s *object) {
  if (object == nullptr || object->tool_data == nullptr)
    return nullptr;
  const auto *data = static_cast<const UI_SC_rule_data_s *>(object->tool_data);
  // A feature candidate's one-word record is no rule.
  return data->n_rules > 0 && data->rule_kinds != nullptr ? data : nullptr;
}

bool rule_filter_accepts(const UI_SC_tbr_data_s *record, tag_t candidate, int kind,
                         const QJ_SC_input_data_s *input) {
  // With no record or no rule filter every candidate is accepted.
  return record == nullptr || record->rule_filter == nullptr ||
         record->rule_filter(candidate, kind, input, record->rule_filter_data);
}

void record_pick(UI_SC_tbr_data_s *record, KVUI_selection_s *context, tag_t seed) {
  record->seed = seed;
  // Three coordinates each: the candidate's absolute point and the context's cursor point.
  std::copy_n(context->candidate.abspoint, 3, record->seed_point);
  std::copy_n(context->point, 3, record->seed_position);
}

void clear_pick(UI_SC_tbr_data_s *record) {
  // Resets the seed and both points to the null tag and zeros.
  record->seed = NULL_TAG;
  std::fill_n(record->seed_point, 3, 0.0);
  std::fill_n(record->seed_position, 3, 0.0);
}

void select_member(KVUI_selection_s *context, const SEL_selected_object_s *picked, tag_t member,
                   int kind, const QJ_SC_input_data_s *input, int single_view) {
  int type = 0, subtype = 0;
  type_of(member, &type, &subtype);
  SEL_selected_object_s object;
  SEL_initialize_selected_object(&object, member, type, subtype);
  // Each member takes the pick's view and absolute point, not its own.
  object.view = picked->view;
  std::copy_n(picked->abspoint, 3, object.abspoint);
  // Each member owns its copy: the list frees a member's rule with it.
  object.tool_data = input != nullptr ? make_rule_data(kind, input) : nullptr;
  GIT_process_selected_object(context, &object);
  SEL_highlight_single(&object);
  // single_view is the view the member is set as single in, separate from the view copied from the
  // pick.
  SEL_set_selected_object_as_single(&object, single_view, false);
  SEL_add_to_list(&context->selected_list, &object);
}

// A one-entity rule input: kind 13, 0 or 20 by what the entity is.
int single_rule_of(tag_t entity, QJ_SC_input_data_s *input, const tag_t *storage) {
  // Faces and face-like objects take the face kind, edges the edge kind, and anything else the
  // curve kind.
  int kind = SC_CURVE_DUMB_CURVES;
  if (is_face(entity) || is_face_like(entity))
    kind = SC_FACE_DUMB_FACES;
  else if (is_edge(entity))
    kind = SC_EDGE_DUMB_EDGES;
  SC_init_input_data(kind, input);
  input->entities.count = 1;
  // The input only points at `storage`, which must outlive the input's use; nothing is copied.
  input->entities.tags = storage;
  return kind;
}

} // namespace sc
