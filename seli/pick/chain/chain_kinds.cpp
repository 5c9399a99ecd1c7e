// Which objects start a chain and of which kind, whether a context's
// filter allows chaining, and whether a curve may start a chain of a
// method.
#include "kvui/base/reports.h"
#include "modeldoc/geometry/curves.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include "modeldoc/model/entity_types.h"
#include <kvui/sel_pick.h>

namespace {

// The object type codes of the wire curves that can chain.
constexpr int LINE = 3, ARC = 5, CONIC = 6, SPLINE = 9;
constexpr int SOLID_EDGE = 3;
// The bit that marks solid edges in a filter's subtype set is a different number from the edge
// subtype SOLID_EDGE (3).
constexpr int SOLID_EDGE_CODE = 73; // solid edges in a filter's subtype set

bool is_solid_edge(int type, int subtype) { return type == RM_SOLID_TYPE && subtype == SOLID_EDGE; }

} // namespace

// Chainable means one of the four wire types, or the solid type with the edge subtype. A null
// object is not chainable.
bool SEL__is_chainable_curve(const SEL_selected_object_s *object) {
  if (object == nullptr)
    return false;
  const int type = object->type;
  return type == LINE || type == ARC || type == CONIC || type == SPLINE ||
         is_solid_edge(type, object->subtype);
}

// Any object carrying tool data, and any tag SEL_is_rm_object rejects, never chains. For the solid
// type under EDGES or ANY, control falls through to the subtype test after the switch.
int SEL_ask_chain_kind(const SEL_selected_object_s *object, int chain_type, bool allow_subtype_0) {
  if (object == nullptr || object->tool_data != nullptr || !SEL_is_rm_object(object->eid))
    return SEL_CHAIN_KIND_NONE;
  switch (chain_type) {
  case SEL_CHAIN_TYPE_CURVES:
    return SEL__is_chainable_curve(object) ? SEL_CHAIN_KIND_CURVE : SEL_CHAIN_KIND_NONE;
  // EDGES takes only solids. A solid then needs subtype SOLID_EDGE, or subtype 0 when
  // allow_subtype_0 is set.
  case SEL_CHAIN_TYPE_EDGES:
    if (object->type != RM_SOLID_TYPE)
      return SEL_CHAIN_KIND_NONE;
    break;
  // ANY sends non-solids to the curve test and solids to the edge test. For example, a solid of
  // subtype 0 with allow_subtype_0 false gives NONE.
  case SEL_CHAIN_TYPE_ANY:
    if (object->type != RM_SOLID_TYPE)
      return SEL__is_chainable_curve(object) ? SEL_CHAIN_KIND_CURVE : SEL_CHAIN_KIND_NONE;
    break;
  default:
    // An unknown chain type is reported and chains nothing.
    kvui::report_checking(std::source_location::current(), "Invalid chain chain_type %d \n", chain_type);
    return SEL_CHAIN_KIND_NONE;
  }
  return object->subtype == SOLID_EDGE || (object->subtype == 0 && allow_subtype_0) ? SEL_CHAIN_KIND_EDGE
                                                                                    : SEL_CHAIN_KIND_NONE;
}

// True when the filter allows any wire type, or allows both the solid type and the edge subtype
// bit.
bool SEL_filter_allows_chaining(const KVUI_selection_s *context) {
  if (context == nullptr)
    return false;
  const SEL_filter_s *filter = &context->filter;
  for (int type : {LINE, ARC, CONIC, SPLINE})
    if (SEL__filter_type_bit(filter, type))
      return true;
  return SEL__filter_type_bit(filter, RM_SOLID_TYPE) && SEL__filter_subtype_bit(filter, SOLID_EDGE_CODE);
}

// The simple method may start from any curve. Every other method needs em19 to hold for the curve.
bool SEL__chain_start_on_wcs(int method, tag_t curve) { return method == SEL_CHAIN_SIMPLE || em19(curve); }
