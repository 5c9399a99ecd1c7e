// The part library's objects as the earlier release's selection code asks
// for them: what the model holds is asked of the model; smart objects,
// condemned states, temporary displays, display data and the sibling
// libraries' relations are kept here, by object.
#include "modelcore/objects.h"

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "modeldoc/display/hilite.h"
#include "modeldoc/model/feature_sets.h"

namespace {

// Everything kept here lives in this one record, keyed by object tag. An object missing from a map
// reads as the default: not smart, condemned state 0, no temporary display, display data 0 and no
// related objects.
struct state_s {
  std::unordered_set<MODEL_tag_t> smart;
  std::unordered_map<MODEL_tag_t, int> condemned;
  std::unordered_map<MODEL_tag_t, SO_temp_display_s> temp_displays;
  // Keyed by object, then by kind and index, so each word of each object is held separately.
  std::map<std::pair<MODEL_tag_t, std::pair<int, int>>, int> display_data;
  // An empty list is never stored: MODELCORE__relate erases the key instead.
  std::map<std::pair<MODELCORE_relation_t, MODEL_tag_t>, std::vector<MODEL_tag_t>> relations;
};
state_s s;

// Returns either the stored list or a shared static empty list. The public askers return by value,
// so their callers get copies rather than this reference.
const std::vector<MODEL_tag_t> &related(MODELCORE_relation_t relation, MODEL_tag_t owner) {
  static const std::vector<MODEL_tag_t> none;
  const auto found = s.relations.find({relation, owner});
  return found != s.relations.end() ? found->second : none;
}

// Used for relations that name a single object. It answers 0 when nothing is related and the first
// object when several were recorded.
MODEL_tag_t first_related(MODELCORE_relation_t relation, MODEL_tag_t owner) {
  const std::vector<MODEL_tag_t> &objects = related(relation, owner);
  return objects.empty() ? 0 : objects.front();
}

// `data` must point to a std::vector<MODEL_tag_t>. Every member the component walk visits is
// appended to it.
bool collect(MODEL_tag_t object, void *data) {
  static_cast<std::vector<MODEL_tag_t> *>(data)->push_back(object);
  return false; // the walk goes on
}

// Every highlight and unhighlight in this file goes through here, with no second argument.
void highlight(MODEL_tag_t object, bool on) {
  DSS_HILT_do_highlighting(object, nullptr, on ? DSS_HILT_HIGHLIGHT : DSS_HILT_UNHIGHLIGHT);
}

} // namespace

bool OCC_is_occ_part(MODEL_tag_t object) { return OCC_is_part_occurrence(object); }

// Any nonzero `on` highlights, so 2 behaves like 1.
void OCC_highlight_component(MODEL_tag_t component, int on, int) { highlight(component, on != 0); }

std::vector<MODEL_tag_t> DMV_facet_ask_component_facets(MODEL_tag_t component) {
  std::vector<MODEL_tag_t> members;
  // The walk first gathers every member of the component. Only those whose type is 25 and subtype
  // is 41 are kept as facets.
  ES_loop_over_v9_component(component, 0, collect, &members);
  std::vector<MODEL_tag_t> facets;
  for (MODEL_tag_t member : members) {
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(member, &type, &subtype);
    if (type == DMV_FACET_TYPE && subtype == DMV_FACET_SUBTYPE)
      facets.push_back(member);
  }
  return facets;
}

// Each call walks the component again; nothing is cached between calls.
void DMV_facet_highlight_facet(MODEL_tag_t component, bool on) {
  for (MODEL_tag_t facet : DMV_facet_ask_component_facets(component))
    highlight(facet, on);
}

void MODL_highlight_frec(MODEL_tag_t, MODEL_tag_t feature, bool on) {
  // A feature tag of 0 highlights nothing. Otherwise the feature is highlighted first, then each
  // general object it displays.
  if (feature == 0)
    return;
  highlight(feature, on);
  for (MODEL_tag_t object : MODL_ask_general_objects_of_feature(feature))
    highlight(object, on);
}

bool SO_is_subclass(MODEL_tag_t object) { return s.smart.count(object) != 0; }
void SO__set_smart(MODEL_tag_t object, bool smart) {
  if (smart)
    s.smart.insert(object);
  else
    s.smart.erase(object);
}

int RM_ask_condemned_state(MODEL_tag_t object) {
  const auto found = s.condemned.find(object);
  return found != s.condemned.end() ? found->second : 0;
}
// State 0 erases the entry, so the map holds only condemned objects. Reading an absent object
// gives the same 0.
void RM_set_condemned_state(MODEL_tag_t object, int state) {
  if (state == 0)
    s.condemned.erase(object);
  else
    s.condemned[object] = state;
}

// An object holds at most one temporary display. A new call replaces the old one whatever its
// view.
void SO_temp_display(MODEL_tag_t object, int view, int mode, int colour) {
  s.temp_displays[object] = SO_temp_display_s{view, mode, colour};
}
// A view of -1 removes any display. Another view removes it only on an exact match: a display
// stored for view 3 survives a delete for view 2, and a display stored with view -1 survives a
// delete for view 3.
void SO_temp_display_delete(MODEL_tag_t object, int view) {
  const auto found = s.temp_displays.find(object);
  if (found != s.temp_displays.end() && (view == -1 || found->second.view == view))
    s.temp_displays.erase(found);
}
// `out` may be null, which only tests whether a display exists.
bool SO__ask_temp_display(MODEL_tag_t object, SO_temp_display_s *out) {
  const auto found = s.temp_displays.find(object);
  if (found == s.temp_displays.end())
    return false;
  if (out != nullptr)
    *out = found->second;
  return true;
}

int RM_read_display_data(MODEL_tag_t object, int kind, int index) {
  const auto found = s.display_data.find({object, {kind, index}});
  return found != s.display_data.end() ? found->second : 0;
}
// Writing 0 stores an entry, but reading it gives the same 0 as a word never written.
void RM_write_display_data(MODEL_tag_t object, int kind, int index, int value) {
  s.display_data[{object, {kind, index}}] = value;
}

MODEL_tag_t SFCOMP_body_ask_body(MODEL_tag_t composite) {
  return first_related(MODELCORE_relation_t::composite_body, composite);
}
std::vector<MODEL_tag_t> SFCOMP_face_ask_base_faces(MODEL_tag_t composite_face) {
  return related(MODELCORE_relation_t::composite_base_faces, composite_face);
}
std::vector<MODEL_tag_t> SFCOMP_edge_ask_base_edges(MODEL_tag_t composite_edge) {
  return related(MODELCORE_relation_t::composite_base_edges, composite_edge);
}
std::vector<MODEL_tag_t> ROUTE_ask_route_objs(MODEL_tag_t route) {
  return related(MODELCORE_relation_t::route_objects, route);
}
MODEL_tag_t ROUTE_stock_ask_stock_slave_comp(MODEL_tag_t stock) {
  return first_related(MODELCORE_relation_t::stock_component, stock);
}
std::vector<MODEL_tag_t> ROUTE_stock_ask_bodies(MODEL_tag_t stock) {
  return related(MODELCORE_relation_t::stock_bodies, stock);
}

// Replaces the owner's whole list for this relation. An empty list forgets it, so the askers then
// answer 0 or an empty list.
void MODELCORE__relate(MODELCORE_relation_t relation, MODEL_tag_t owner, std::vector<MODEL_tag_t> objects) {
  if (objects.empty())
    s.relations.erase({relation, owner});
  else
    s.relations[{relation, owner}] = std::move(objects);
}

void SFEM_highlight_object(MODEL_tag_t object, bool on) { highlight(object, on); }

// Clears every set and map above in one assignment.
void MODELCORE__reset_objects() { s = state_s{}; }
