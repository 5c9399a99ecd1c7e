// The earlier release's part library as its selection code sees the
// model's objects: part occurrences and the faceted form of components,
// feature records, smart objects with their condemned state and temporary
// display, display data kept per object, and the sibling libraries'
// relations (composite objects, routes and stock, analysis objects). The
// objects themselves, their members and layers are the model's
// (modeldoc); what is kept here is only what the model does not hold.
#pragma once
#include <cstdint>
#include <vector>

#include "modeldoc/model/model.h"

// ---- Occurrences and components -------------------------------------------------
// Whether the object is a part occurrence.
bool OCC_is_occ_part(MODEL_tag_t object);
// Highlights (on) or unhighlights one component of the occurrence tree; the
// flag is taken as given.
void OCC_highlight_component(MODEL_tag_t component, int on, int flag);
// The facets of a component shown as facets: its members of type 25,
// subtype 41, in tag order.
inline constexpr int DMV_FACET_TYPE = 25;
inline constexpr int DMV_FACET_SUBTYPE = 41;
std::vector<MODEL_tag_t> DMV_facet_ask_component_facets(MODEL_tag_t component);
// Highlights or unhighlights a component's faceted form (each of its facets).
void DMV_facet_highlight_facet(MODEL_tag_t component, bool on);

// ---- Feature records ------------------------------------------------------------
// Highlights or unhighlights a feature and the general objects it displays.
void MODL_highlight_frec(MODEL_tag_t object, MODEL_tag_t feature, bool on);

// ---- Smart objects ----------------------------------------------------------------
// Whether an object is a smart object (made so by the modelling code that
// creates it).
bool SO_is_subclass(MODEL_tag_t object);
void SO__set_smart(MODEL_tag_t object, bool smart);
// The condemned state of an object (0 alive, else condemned), as the
// update that condemns it sets it.
int RM_ask_condemned_state(MODEL_tag_t object);
void RM_set_condemned_state(MODEL_tag_t object, int state);
// Temporary display of a smart object in a view (-1 every view), in a
// mode and colour; deleting it takes it away.
void SO_temp_display(MODEL_tag_t object, int view, int mode, int colour);
void SO_temp_display_delete(MODEL_tag_t object, int view);
struct SO_temp_display_s {
  int view;
  int mode;
  int colour;
};
// The temporary display an object has (false: none).
bool SO__ask_temp_display(MODEL_tag_t object, SO_temp_display_s *out);

// ---- Display data ---------------------------------------------------------------------
// A word of an object's display data by kind and index (0 when never
// written), and writing it.
int RM_read_display_data(MODEL_tag_t object, int kind, int index);
void RM_write_display_data(MODEL_tag_t object, int kind, int index, int value);

// ---- Sibling libraries' relations ---------------------------------------------------
// The body of a composite body, the base faces of a composite face and the
// base edges of a composite edge; the objects of a route; the stock
// component and the bodies of a routing stock. Each answers 0 or an empty
// list for an object the relation does not name.
MODEL_tag_t SFCOMP_body_ask_body(MODEL_tag_t composite);
std::vector<MODEL_tag_t> SFCOMP_face_ask_base_faces(MODEL_tag_t composite_face);
std::vector<MODEL_tag_t> SFCOMP_edge_ask_base_edges(MODEL_tag_t composite_edge);
std::vector<MODEL_tag_t> ROUTE_ask_route_objs(MODEL_tag_t route);
MODEL_tag_t ROUTE_stock_ask_stock_slave_comp(MODEL_tag_t stock);
std::vector<MODEL_tag_t> ROUTE_stock_ask_bodies(MODEL_tag_t stock);
// The relations as the sibling library that makes the objects records them.
enum class MODELCORE_relation_t {
  composite_body,
  composite_base_faces,
  composite_base_edges,
  route_objects,
  stock_component,
  stock_bodies,
};
void MODELCORE__relate(MODELCORE_relation_t relation, MODEL_tag_t owner, std::vector<MODEL_tag_t> objects);
// Highlights or unhighlights an analysis object (mesh, load, condition)
// with its display.
void SFEM_highlight_object(MODEL_tag_t object, bool on);

// ---- Tests ---------------------------------------------------------------------------
// Forgets everything kept here.
void MODELCORE__reset_objects();
