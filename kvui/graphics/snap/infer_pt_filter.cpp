// The selection filter of a snap search: the objects that can give a snap
// point by each method the record allows.
#include <vector>

#include "kvui/graphics/snap/infer_pt_internal.h"
#include "modeldoc/model/entity_types.h"
#include <kvui/infer_pt_pick.h>
#include <kvui/sel.h>

namespace {

// A bit of the context's sel_options that is cleared before the filter is built.
constexpr std::uint32_t SEL2_PRIORITY_PRUNING = 1u << 8;
constexpr int OBJECT_SELECTION_DEFAULT = 0;
constexpr int OBJECT_SELECTION_OPTION_2 = 2;
// The intersection method asks for two objects to be picked.
constexpr int INTERSECTION_PICKS = 2;
// A subtype enabled on its own whenever the existing-point method is off.
constexpr int EXISTING_POINT_SUBTYPE = 94;
constexpr int TRACE_LINE = 164;
constexpr int TOLERANCE_FEATURE = 248;
constexpr int ANNOTATION = 25;
constexpr int EDGE = 3;

using list_t = std::vector<int>;

// What one method adds to the filter.
struct method_objects_s {
  // The bit of the record's methods mask that selects this entry.
  std::int32_t method;
  // Whether the method enables all edges or all faces.
  bool edges, faces;
  // Entity types and subtypes to enable, and subtypes to disable; add_method disables before it
  // enables.
  list_t types, subtypes, minus_subtypes;
  list_t edge_details;   // solid-edge triples (70, 3, detail)
  bool trace_lines;      // type 164 with option bit 7
  bool tolerance_features; // type 248 with option bit 4
  list_t annotations;    // annotation triples (25, subtype, any) with option bit 4
  // Sets the number to select to two before anything else of the method is added.
  bool two_picks;
};

// In the order the methods are added.
const method_objects_s METHODS[] = {
    {INFER_PT_METHOD_ENDP, true, false, {9, 3, 6, 200, 5, 199, 201, 222}, {110}, {}, {}, true, false, {}, false},
    {INFER_PT_METHOD_CTRL, true, false, {10, 45, 46, 221, 2, 220, 9, 3, 6, 199, 201, 5, 200, 222}, {110}, {},
     {2, 4, 3, 6}, true, true, {13, 16, 17, 19, 20, 8, 9, 18, 21}, false},
    {INFER_PT_METHOD_EXPT, false, false, {86, 97, 225, 2, 220}, {}, {}, {}, false, true, {13, 8, 9, 18}, false},
    {INFER_PT_METHOD_ACTR, true, false, {200, 199, 201, 5, 6}, {77, 110}, {2, 3}, {4, 3}, false, false,
     {16, 17, 14, 15}, false},
    {INFER_PT_METHOD_QUAD, false, false, {199, 201, 5, 6, 200}, {110}, {2, 3}, {4, 3}, false, false, {}, false},
    {INFER_PT_METHOD_MIDP, true, false, {3, 6, 5}, {110}, {}, {2, 4, 3}, true, false, {}, false},
    {INFER_PT_METHOD_INTX, true, false, {9, 3, 6, 5, 200, 199, 201}, {110, 109}, {}, {}, true, false,
     {13, 19, 20, 21}, true},
    {INFER_PT_METHOD_TANG, true, false, {199, 201, 5, 6}, {77}, {2, 3}, {4, 3}, false, false, {16, 17, 14, 15},
     false},
    {INFER_PT_METHOD_CURV, true, false, {9, 3, 5, 6, 199, 201}, {110}, {}, {}, true, false, {}, false},
    {INFER_PT_METHOD_SURF, false, true, {}, {84, 109}, {}, {}, false, false, {}, false},
};

// One triple is made per detail: as subtypes, each detail becomes the subtype, with
// SEL_NOT_A_FEATURE last; otherwise the subtype is fixed and each detail fills the last place.
// Details {13, 8} as subtypes give (25, 13, SEL_NOT_A_FEATURE) and (25, 8, SEL_NOT_A_FEATURE); an
// empty list enables nothing.
void add_triples(SEL_filter_s *filter, int type, int subtype_or_any, const list_t &details, bool details_are_subtypes) {
  std::vector<SEL_filter_triple_s> triples;
  for (const int d : details)
    triples.push_back(details_are_subtypes ? SEL_filter_triple_s{type, d, SEL_NOT_A_FEATURE}
                                           : SEL_filter_triple_s{type, subtype_or_any, d});
  if (!triples.empty())
    SEL_enable_filter_triples(filter, static_cast<int>(triples.size()), triples.data(), false);
}

// The order within a method: edges, types, minus subtypes, subtypes,
// triples, then what the options add.
void add_method(KVUI_selection_s *context, const method_objects_s &m, std::int32_t options) {
  SEL_filter_s *filter = &context->filter;
  if (m.two_picks)
    SEL_set_num_to_select(context, INTERSECTION_PICKS);
  if (m.edges)
    SEL_enable_all_edges(filter, false);
  if (m.faces)
    SEL_enable_all_faces(filter, false);
  if (!m.types.empty())
    SEL_enable_rm_types(filter, static_cast<int>(m.types.size()), m.types.data());
  if (!m.minus_subtypes.empty())
    SEL_disable_rm_subtypes(filter, static_cast<int>(m.minus_subtypes.size()), m.minus_subtypes.data());
  if (!m.subtypes.empty())
    SEL_enable_rm_subtypes(filter, static_cast<int>(m.subtypes.size()), m.subtypes.data());
  add_triples(filter, RM_SOLID_TYPE, EDGE, m.edge_details, false);
  // Trace lines come in only when the method takes them and the record's options allow them.
  if (m.trace_lines && (options & INFER_PT_OPT_TRACE_LINES) != 0) {
    const int type = TRACE_LINE;
    SEL_enable_rm_types(filter, 1, &type);
  }
  // Annotations and tolerance features hang on the one option bit; without it, neither is added
  // for any method.
  if ((options & INFER_PT_OPT_ANNOTATIONS) != 0) {
    if (m.tolerance_features) {
      const int type = TOLERANCE_FEATURE;
      SEL_enable_rm_types(filter, 1, &type);
    }
    add_triples(filter, ANNOTATION, 0, m.annotations, true);
  }
}

} // namespace

void INFER_PT__set_selection_filter(const INFER_PT_data_s *data, KVUI_selection_s *context) {
  // Nothing is changed when either pointer is null.
  if (data == nullptr || context == nullptr)
    return;
  const std::int32_t options = data->options;
  // Highlighted objects may be picked unless the options exclude selected ones.
  if ((options & INFER_PT_OPT_SELECTED_EXCLUDED) == 0)
    SEL_add_to_options_mask(context, SEL_OPT_HILITED_OK);
  SEL_set_object_selection_option(context, (options & INFER_PT_OPT_SELECTION_OPTION_2) != 0
                                               ? OBJECT_SELECTION_OPTION_2
                                               : OBJECT_SELECTION_DEFAULT);
  // Priority pruning is switched off and the filter is emptied before the methods add to it, so
  // only the masked methods decide what can be picked.
  context->sel_options &= ~SEL2_PRIORITY_PRUNING;
  SEL_clear_filter(&context->filter);
  // Each method whose bit is in the mask adds its objects in table order, and several methods may
  // enable the same types.
  for (const method_objects_s &m : METHODS)
    if ((data->methods_mask & m.method) != 0)
      add_method(context, m, options);
  if ((data->methods_mask & INFER_PT_METHOD_EXPT) == 0) {
    const int subtype = EXISTING_POINT_SUBTYPE;
    SEL_enable_rm_subtypes(&context->filter, 1, &subtype);
  }
}
