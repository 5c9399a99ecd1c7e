// What the display library offers level of detail: the five operations it
// is handed at start-up, an object's box corners, the display style of each
// view (surface display kind, hidden-edge mode, rendering style, whether
// the view is parametric), and full-detail priority.
// Hosts and tests set a view's style as the user would.
#pragma once
#include <cstdint>
#include <vector>

using MODEL_tag_t = std::uint32_t;
struct DSS_LOD_view_data_s;

// The operations, in table order.
struct DSS_LOD__register_fn_s {
  int (*mark_for_update)(MODEL_tag_t view, int view_sequence, MODEL_tag_t object);
  bool (*render)(void *regeneration_context, MODEL_tag_t object, DSS_LOD_view_data_s *data);
  DSS_LOD_view_data_s *(*create_view_data)(MODEL_tag_t view);
  int (*representation)(DSS_LOD_view_data_s *data, MODEL_tag_t object, bool *small);
  bool (*fast_facets)();
};
// Keeps a copy (a null table forgets it).
void DSS_LOD__register_functions(const DSS_LOD__register_fn_s *fns);
// The table kept, null before registration.
const DSS_LOD__register_fn_s *DSS_LOD__ask_registered_functions();

// Whether the view's image holds the object: the display keeps a record of
// it in that view (whatever its level of detail).
bool DSS_IIF_is_member(int view_sequence, MODEL_tag_t object);

// The eight corners of the object's box (corners 0-3 round its face nearest
// the eye, corner i+4 behind corner i); false for an object without one.
bool DSS_LOD_ask_object_box(MODEL_tag_t object, double corners[8][3]);

// A view's display style. Surface kinds: 0 wireframe, 1, 2 shaded, 3, 4
// studio. Hidden-edge modes 0 to 4. Rendering styles 0 to 5.
struct DSS_VIEW_display_style_s {
  int surface_kind = 0;
  int hidden_edges = 0;
  int rendering_style = 0;
  bool parametric = true;
};
void DSS_VIEW__set_display_style(int view, const DSS_VIEW_display_style_s &style);
void ES_ask_view_surface_data(MODEL_tag_t view, int *kind);
int VIEW_ask_hidden_edges(MODEL_tag_t view);
int VIEW_ask_rendering_style(MODEL_tag_t view);
bool VIEW_is_parametric(MODEL_tag_t view);
// Every view but a drawing (type 10) is a modelling view.
bool VIEW_is_modeling_type(MODEL_tag_t view);
// The view's x/y clipping bounds: x min, x max, y min, y max.
bool DSS_VIEW_ask_xy_clipping(MODEL_tag_t view, double clipping[4]);
// The active views (which 1), or the drawing views followed by the views
// detached from them (which 2), in view order.
std::vector<int> DSS_VIEW_ask_list_of_views(int which);
// Whether a part is displayed: the root part is, once a model is loaded.
bool PART_is_displayed(MODEL_tag_t part);
// The model-size value: the length by which closeness in the model is
// judged (one model unit in this model).
double ACOM_ask_MEC();
// Whether a studio device shows the views.
bool DSS_DVC_is_studio();
void DSS_DVC__set_studio(bool studio);
// Objects drawn at full detail whatever their level ("fullpriority" in a
// model file); with always-render off, no object has that priority.
bool DISPLAY_has_full_detail_priority(MODEL_tag_t object, bool always_render);
void DSS_LOD__reset_for_tests();
