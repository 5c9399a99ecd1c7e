// Highlighting one selected object the way the user sees it: a group with
// its members, a component through its members and faceted form, a
// feature through its record, a link through its geometry, a composite
// object through its body or base faces and edges, routes and stock
// through their objects, user-defined objects with what they own, and a
// condemned smart object first shown as a temporary display.
#include <unordered_set>
#include <vector>

#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "meshgen/meshgen.h"
#include "modelcore/objects.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/feature_sets.h"
#include <kvui/sel_hilite.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace kvui::earlier_selection {

// Objects in temporary display take the preselection colour.
constexpr int PRESELECTION_COLOUR = 186;
constexpr int ALL_VIEWS = -1;
constexpr int TEMP_DISPLAY_ON_LIST = 0;
constexpr int TEMP_DISPLAY_OFF_LIST = -3;
constexpr int TABULAR_NOTE_DISPLAY_KIND = 7;
// Loop options the member loops take.
constexpr int COMPONENT_MEMBERS = 3;
constexpr int SKETCH_MEMBERS = 7;

void light(tag_t object, void *appl_data, bool on) {
  if (object == NULL_TAG)
    return;
  const bool super = SEL_ask_superhiliting();
  const int action = on ? (super ? DSS_HILT_SUPERHIGHLIGHT : DSS_HILT_HIGHLIGHT)
                        : (super ? DSS_HILT_REMOVE_SUPERHIGHLIGHT : DSS_HILT_UNHIGHLIGHT);
  DSS_HILT_do_highlighting(object, appl_data, action);
}

namespace {

struct visit_s {
  bool on;
};

// Lights each member and lets the walk go on.
bool light_member(MODEL_tag_t member, void *data) {
  light(member, nullptr, static_cast<visit_s *>(data)->on);
  return false;
}

void light_all(const std::vector<MODEL_tag_t> &objects, bool on) {
  for (MODEL_tag_t object : objects)
    light(object, nullptr, on);
}

// Series of changes keep one redraw for many objects.
struct series_s {
  explicit series_s(int count) { DSS_ATTR_begin_series_of_changes(count); }
  ~series_s() { DSS_ATTR_end_series_of_changes(); }
  series_s(const series_s &) = delete;
  series_s &operator=(const series_s &) = delete;
};

std::vector<MODEL_tag_t> link_geometry(tag_t link) {
  std::vector<MODEL_tag_t> geometry;
  KMC_loop_over_link_geometry(
      link,
      [](MODEL_tag_t object, void *data) {
        static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(object);
        return false;
      },
      &geometry);
  return geometry;
}

// A user-defined object and, below it, everything it owns; each object
// once, so that a ring of ownership ends.
void light_udo(tag_t udo, bool on) {
  std::unordered_set<MODEL_tag_t> seen{udo};
  std::vector<MODEL_tag_t> pending{udo};
  while (!pending.empty()) {
    const MODEL_tag_t at = pending.back();
    pending.pop_back();
    light(at, nullptr, on);
    std::vector<MODEL_tag_t> owned;
    UDOBJ_loop_over_owned_objects(
        at,
        [](MODEL_tag_t object, void *data) {
          static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(object);
          return false;
        },
        &owned);
    for (MODEL_tag_t object : owned) {
      if (SEL_ask_entity_type(object) == TYPE_UDO) {
        if (seen.insert(object).second)
          pending.push_back(object);
      } else {
        light(object, nullptr, on);
      }
    }
  }
}

bool tabular_note_shown_as_selected(tag_t note) {
  if (SEL_tabnot_is_tabnot_select() && SEL_tabnot_ask_section() == note)
    return false;
  return RM_read_display_data(note, TABULAR_NOTE_DISPLAY_KIND, 0) == 0;
}

// The feature and faceting libraries light an object as selected and know
// no preselection colour: a preselection lit there would look selected,
// and clearing the preselection would leave it so. A preselection lights
// the same objects through the display's superhighlight.
void light_feature(tag_t feature, bool on) {
  if (SEL_ask_superhiliting()) {
    light(feature, nullptr, on);
    light_all(MODL_ask_general_objects_of_feature(feature), on);
  } else {
    MODL_highlight_frec(CM_ask_object_of_eid(feature), feature, on);
  }
}

void light_facets(tag_t component, bool on) {
  if (SEL_ask_superhiliting())
    light_all(DMV_facet_ask_component_facets(component), on);
  else
    DMV_facet_highlight_facet(component, on);
}

void light_stock(tag_t stock, bool on) {
  if (stock == NULL_TAG)
    return;
  if (const MODEL_tag_t component = ROUTE_stock_ask_stock_slave_comp(stock); component != 0) {
    light(component, nullptr, on);
    light_facets(component, on);
    return;
  }
  light_all(ROUTE_stock_ask_bodies(stock), on);
}

void light_smart_or_plain(const SEL_selected_object_s &object, bool on) {
  const tag_t t = object.eid;
  if (SO_is_subclass(t) && RM_ask_condemned_state(t) != 0) {
    if (on)
      SO_temp_display(t, ALL_VIEWS,
                      PSCM_is_on_list(true, t) ? TEMP_DISPLAY_ON_LIST : TEMP_DISPLAY_OFF_LIST,
                      PRESELECTION_COLOUR);
    else
      SO_temp_display_delete(t, ALL_VIEWS);
  }
  light(t, object.appl_data, on);
}

void light_by_type(const SEL_selected_object_s *object, bool on) {
  if (object == nullptr || object->eid == NULL_TAG)
    return;
  const tag_t t = object->eid;
  visit_s visit{on};
  switch (object->type) {
  case TYPE_GROUP:
    ES_loop_over_group(t, light_member, &visit);
    light(t, object->appl_data, on);
    return;
  case TYPE_COMPONENT:
    if (OCC_is_occ_part(t))
      return;
    if (OCC_is_occurrence(t))
      light(t, object->appl_data, on);
    else
      ES_loop_over_v9_component(t, COMPONENT_MEMBERS, light_member, &visit);
    if (object->subtype == SUBTYPE_FACETED_COMPONENT)
      light_facets(t, on);
    return;
  case RM_SOLID_TYPE:
    if (object->subtype == SUBTYPE_FEATURE_FORM)
      light_feature(t, on);
    else
      light(t, object->appl_data, on);
    return;
  case TYPE_FEATURE:
    light_feature(t, on);
    return;
  case TYPE_LINK: {
    const std::vector<MODEL_tag_t> geometry = link_geometry(t);
    const series_s series(static_cast<int>(geometry.size()));
    light_all(geometry, on);
    return;
  }
  case TYPE_SKETCH:
    ES_loop_over_sketch(t, SKETCH_MEMBERS, light_member, &visit);
    light(t, object->appl_data, on);
    return;
  case TYPE_COMPOSITE:
    if (object->subtype == SUBTYPE_COMPOSITE_BODY)
      light(SFCOMP_body_ask_body(t), nullptr, on);
    else if (object->subtype == SUBTYPE_FACE)
      light_all(SFCOMP_face_ask_base_faces(t), on);
    else if (object->subtype == SUBTYPE_EDGE)
      light_all(SFCOMP_edge_ask_base_edges(t), on);
    return;
  case TYPE_TABULAR_NOTE:
    if (!on || tabular_note_shown_as_selected(t))
      light(t, object->appl_data, on);
    return;
  case TYPE_ROUTE: {
    const std::vector<MODEL_tag_t> objects = ROUTE_ask_route_objs(t);
    if (on) {
      const series_s series(static_cast<int>(objects.size()));
      light_all(objects, on);
    } else {
      light_all(objects, on);
    }
    return;
  }
  case TYPE_UDO:
    light_udo(t, on);
    return;
  case TYPE_STOCK:
    light_stock(t, on);
    return;
  case TYPE_MESH:
  case TYPE_LOAD:
  case TYPE_CONDITION:
    // The meshing library lights an object as selected and knows no
    // preselection colour: a preselected one lit there would count as
    // selected, and the click that follows would find nothing to take.
    if (SEL_ask_superhiliting())
      light(t, object->appl_data, on);
    else
      SFEM_highlight_object(t, on);
    return;
  default:
    light_smart_or_plain(*object, on);
    return;
  }
}

} // namespace
} // namespace kvui::earlier_selection

using namespace kvui::earlier_selection;

void SEL__single_highlight(const SEL_selected_object_s *object) { light_by_type(object, true); }
void SEL__single_dehighlight(const SEL_selected_object_s *object) { light_by_type(object, false); }

void SEL__unhighlight_after_undo() {
  const MODEL_tag_t root = CONTEXT_ask_root_part();
  if (root == 0)
    return;
  std::vector<MODEL_tag_t> components;
  ES_cycle_entities_by_type(
      root, TYPE_COMPONENT,
      [](MODEL_tag_t object, void *data) {
        static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(object);
        return false;
      },
      &components);
  for (MODEL_tag_t component : components)
    OCC_highlight_component(component, 0, 0);
}

void kvui::earlier_selection::highlight_by_type(const SEL_selected_object_s *object, bool on) {
  light_by_type(object, on);
}

void kvui::earlier_selection::unhighlight_components() { SEL__unhighlight_after_undo(); }
