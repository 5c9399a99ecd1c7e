// The in-memory model that stands in for the part, occurrence, group and
// display libraries of the application: one part tree of objects with their
// type and subtype, solid form, owner, layer, colour, font, width, name,
// blank and highlight state, occurrences and one display box per object in
// the views that show it. Hosts, tests and benchmarks fill it from a small
// text file (MODEL_load_file); every answer below comes from that data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "modeldoc/model/tag_sets.h"

using MODEL_tag_t = std::uint32_t;

// ---- Loading -------------------------------------------------------------------
// Reads a model file and, when the whole file is sound, replaces the model
// by it. Returns 0, or 1 with `error` (when given) saying which line is
// wrong and why; the model in place stays as it was on any error.
int MODEL_load_file(const char *path, std::string *error);
int MODEL_load_text(const char *text, std::string *error);
// Forgets every part, object and view.
void MODEL_clear();
// Number of objects held (occurrences included).
int MODEL_ask_object_count();
// Test and benchmark support: adds one object as a file line would
// ("object ..." without the keyword); false with `error` on a bad line.
bool MODEL_add_object_line(const char *line, std::string *error);
// Deletes one object (what it owns or shows is the caller's affair): it
// leaves the pick maps, the libraries that asked are told (the object still
// exists meanwhile), and the object manager's objects that refer to it are
// asked to go with it. False for an unknown tag.
bool MODEL_delete_object(MODEL_tag_t tag);
// Told of each object the model deletes, before it goes (each callback
// once, however often it is registered). An error a callback raises is
// noted in the system log; the object goes all the same.
using UPDATE_delete_cb_t = void (*)(MODEL_tag_t object);
void UPDATE_add_delete_cb(UPDATE_delete_cb_t cb);

// A loaded model file is a change of root part: callbacks registered here
// run just before the old model goes and just after the new one is in place
// (each callback once, however often it is registered).
using CONTEXT_root_part_cb_t = void (*)();
void CONTEXT_add_pre_chg_rt_pt_cb(CONTEXT_root_part_cb_t cb);
void CONTEXT_add_chg_root_part_cb(CONTEXT_root_part_cb_t cb);

// ---- Parts ---------------------------------------------------------------------
int PART_ask_num_parts();
MODEL_tag_t PART_ask_work_part();
MODEL_tag_t PART_ask_root_part();
// The root part as the session context has it (0 without a model).
MODEL_tag_t CONTEXT_ask_root_part();
// The part an object belongs to (its prototype's part for an occurrence).
MODEL_tag_t PART_ask_part_of_object(MODEL_tag_t object);
// A part line may say "fem" (a finite-element part) or "sim" (a simulation part).
bool PART_is_fem_part(MODEL_tag_t part);
bool PART_is_simulation_part(MODEL_tag_t part);
// Told after the work part changed (each callback once, however often it
// is registered); the host or a test changes it (false for no such part).
using CONTEXT_work_part_cb_t = void (*)();
void CONTEXT_add_chg_work_part_cb(CONTEXT_work_part_cb_t cb);
bool PART__set_work_part(MODEL_tag_t part);
// The sketch being edited ("activesketch <tag>" in a file), 0 for none.
MODEL_tag_t SKET_ask_active_sketch();

// ---- Entities ------------------------------------------------------------------
bool OM_is_object_alive(MODEL_tag_t tag);
// A modelling ("rm") object: one that has an entity type.
bool RM_is_rm_object(MODEL_tag_t tag);
// Type and subtype, 0 and 0 for anything that is no modelling object.
void RM_ask_entity_type_and_subtype(MODEL_tag_t tag, int *type, int *subtype);
// The curve a trace line (type 164) is shaped by ("shape=<tag>"); 0 for
// another object or a trace line without one.
MODEL_tag_t TLINE_ask_traceline_shape(MODEL_tag_t trace_line);
// The selection type of a non-modelling object (110 to 127), -1 for none.
int RM_ask_nonrm_type(MODEL_tag_t tag);
// The solid form of a face or edge (0 for anything else).
int ES_solid_read_entity_form(MODEL_tag_t tag);
// The two end points (x0, y0, x1, y1) of a curve or edge on the work
// coordinate system ("ends=" in a file); false when it has none.
bool MODEL_ask_curve_ends(MODEL_tag_t tag, double ends[4]);
// The entity's name, null when it has none.
const char *ES_read_entity_name(MODEL_tag_t tag);
// Names as the wizard navigator changes them: whether the object has a
// name, its removal, and a new one (false for an unknown object, an empty
// name or one of 128 characters or more).
bool ES_is_entity_named(MODEL_tag_t tag);
bool ES_remove_entity_name(MODEL_tag_t tag);
bool ES_add_entity_name(MODEL_tag_t tag, const char *name);
// Whether the object is blanked (false for an unknown tag).
bool ES_is_blanked(MODEL_tag_t tag);
// Whether the object's class derives from the displayable-entity class:
// a modelling object the views draw (groups and features are not).
bool RM_is_displayable_entity(MODEL_tag_t tag);
struct MODEL_display_attributes_s {
  int layer;
  bool blanked;
  int colour;
  int font;
  int width;
};
bool ES_ask_display_attributes(MODEL_tag_t tag, MODEL_display_attributes_s *out);
// Calls `fn` for every object of the type in the part, in tag order; a
// true answer stops the walk.
using MODEL_object_fn_t = bool (*)(MODEL_tag_t object, void *data);
void ES_cycle_entities_by_type(MODEL_tag_t part, int type, MODEL_object_fn_t fn, void *data);

// The user class name of an object's class, as the object manager names
// the class of each entity type and subtype ("" for an unknown tag).
const char *OM_ask_user_class_name(MODEL_tag_t tag);
// The order objects of one file were made in: the tag file (the part) and
// the sub-file id (larger for a newer object); false for an unknown tag.
bool TAG_ask_file_and_sub_id(MODEL_tag_t tag, MODEL_tag_t *file, unsigned *sub_id);

// ---- Attributes ----------------------------------------------------------------
// Attributes an object carries ("attr=<kind>:<title>[:<value>]" in a file).
enum MODEL_attribute_kind_t : int {
  MODEL_ATTR_INT = 0,
  MODEL_ATTR_REAL = 1,
  MODEL_ATTR_DATE = 2,
  MODEL_ATTR_STRING = 3,
  MODEL_ATTR_USER = 4,
};
struct MODEL_attribute_s {
  int kind = MODEL_ATTR_INT;
  std::string title;
  long integer = 0;
  double real = 0;
  int date[2] = {0, 0}; // date, time
  std::string text;
};
// How many attributes of a kind the object has (-1: of every kind but the
// user kind).
int ATTR_ask_count(MODEL_tag_t tag, int kind);
// The attribute of a kind (-1: any kind but the user kind) with a title,
// null when there is none.
const MODEL_attribute_s *ATTR_find(MODEL_tag_t tag, int kind, const char *title);
// The attribute library's code of a text attribute.
inline constexpr int ES_TEXT_ATTRIBUTE_TYPE = 4;
// Puts a text attribute (type ES_TEXT_ATTRIBUTE_TYPE) with a title on an
// object, replacing one of the same title; false for an unknown object,
// another type or a missing title or text.
bool ES_add_attribute(MODEL_tag_t tag, int type, const char *title, const char *text);
// The object that carries the attributes of a face of a solid body: the
// face's body; 0 for anything that is no face of a body.
MODEL_tag_t es7009(MODEL_tag_t face);

// ---- Groups and owners ---------------------------------------------------------
// The first group that holds the object, 0 for none.
MODEL_tag_t GROUP_ask_first_owning_group(MODEL_tag_t object);
bool GROUP_is_member_of_some_group(MODEL_tag_t object);
// Calls `fn` for each member of a group, in member order.
void ES_loop_over_group(MODEL_tag_t group, MODEL_object_fn_t fn, void *data);
// Calls `fn` for each group that holds the object (an object given
// "group=" more than once belongs to each), the first group first.
void GROUP_loop_over_owning_groups(MODEL_tag_t object, MODEL_object_fn_t fn, void *data);
// The sketch an object is a member of, 0 for none.
MODEL_tag_t ES_find_sketch_of_member(MODEL_tag_t object);
// Calls `fn` for each member of a sketch (objects given "sketch=<tag>"), in
// tag order; the mode (which members: all, or those displayed) is taken
// as given, every member of this model being displayed.
void ES_loop_over_sketch(MODEL_tag_t sketch, int mode, MODEL_object_fn_t fn, void *data);
// Calls `fn` for each member of a component group (objects given
// "component=<tag>"), in tag order; the mode as for sketches.
void ES_loop_over_v9_component(MODEL_tag_t component, int mode, MODEL_object_fn_t fn,
                               void *data);
// The members of a drafting object (objects given "memberof=<tag>"), in
// tag order: how many, and member n counted from 1 (0 when out of range).
int DRAFT_ask_num_members(MODEL_tag_t object);
MODEL_tag_t DRAFT_ask_member(MODEL_tag_t object, int n);
// The motion link whose geometry an object is, 0 for none.
MODEL_tag_t KMC_ask_link_of_geometry(MODEL_tag_t object);
// Calls `fn` for each geometry object of a motion link (objects given
// "link=<tag>"), in tag order.
void KMC_loop_over_link_geometry(MODEL_tag_t link, MODEL_object_fn_t fn, void *data);

// ---- Modelling classes' selection ---------------------------------------------
// What a modelling class's add-to-selection method is handed: the list, the
// object (a prototype when an occurrence was asked for), the operations it
// may use and the selection's options.
struct RM_selection_ops_s {
  void *list;
  MODEL_tag_t object;
  void (*add)(void *list, MODEL_tag_t object); // a new record for the object, added
  void (*highlight)(MODEL_tag_t object);
  std::uint32_t options_mask;
  bool highlight_on;
  bool occurrence;
};
using RM_add_to_selection_fn_t = void (*)(const RM_selection_ops_s *ops);
// A modelling library gives the class of an entity type its own method;
// the entity class's method adds the object and highlights it when asked.
void RM_set_add_to_selection_method(int type, RM_add_to_selection_fn_t fn);
// The method of the object's class, null for an object that is no
// modelling entity.
RM_add_to_selection_fn_t RM_ask_add_to_selection_method(MODEL_tag_t object);

// ---- Features, section lines, routing, threads ----------------------------------
// The feature (type 205) whose displayed entity an object is ("feature="),
// 0 for none; a feature's kind ("fkind=": 0 a dual curve feature, 1 a
// datum, 2 a dual sketch feature, 3 any other, the default), -1 for no
// feature; the feature set holding a feature ("fset="), 0 for none.
MODEL_tag_t MOD_UI_ask_frec_of_disp_entity(MODEL_tag_t object);
int MOD_UI_ask_feature_kind(MODEL_tag_t feature);
MODEL_tag_t MOD_UI_ask_fset_of_feature(MODEL_tag_t feature);
// The general objects of a feature (objects given "general=<feature>"), in
// tag order.
std::vector<MODEL_tag_t> MODL_ask_general_objects_of_feature(MODEL_tag_t feature);
// The section line of a type (200 or 202) an object is promoted to
// ("section="), 0 for none; the mode is taken as given.
MODEL_tag_t SX_ask_promoted_object(MODEL_tag_t object, int type, int mode);
// Routing objects ("routing=1" a segment, 2 body stock, 3 segment stock).
bool RTE_is_segment(MODEL_tag_t object);
bool RTE_is_stock(MODEL_tag_t object);
// The thread arcs of a solid body (arcs given "thread=<body>"), in tag order.
std::vector<MODEL_tag_t> THD_ask_thread_arcs_of_body(MODEL_tag_t body);
// Whether the curve is one of the arcs that draw a solid's thread.
bool THD_is_symb_thd_curve(MODEL_tag_t curve);
// Whether a curve (line, arc, conic or spline) may be swept: every one but
// a sketch's reference curve (model word "reference").
bool SKET_good_to_sweep(MODEL_tag_t curve);
// Analysis topology (type 31: subtype 9 faces, 10 edges, 12 bodies): a
// face's body ("body="), a body's faces, the edges bounding a face and the
// faces an edge bounds (an edge's "face=" words).
MODEL_tag_t SIMTOPO_ask_body_of_face(MODEL_tag_t face);
// The solid body of a solid face or edge (type 70, subtype 2 or 3, given
// "body=<tag>"), 0 for none.
MODEL_tag_t ES_ask_body_of_topology(MODEL_tag_t face_or_edge);
std::vector<MODEL_tag_t> SIMTOPO_ask_faces_of_body(MODEL_tag_t body);
std::vector<MODEL_tag_t> SIMTOPO_ask_edges_of_face(MODEL_tag_t face);
std::vector<MODEL_tag_t> SIMTOPO_ask_faces_of_edge(MODEL_tag_t edge);

// ---- User-defined objects -----------------------------------------------------
// A user-defined object (type 191) owns the objects given "udo=<tag>"; its
// class flag ("udoflag=") and whether its class selects owned objects as
// the owner itself ("ownedsel=1") come from the file.
bool UDOBJ_is_owned(MODEL_tag_t object);
MODEL_tag_t UDOBJ_ask_owning_udo(MODEL_tag_t object);
int UDOBJ_ask_class_id_of_tag(MODEL_tag_t udo, int *flag);
int UDOBJ_ask_owned_object_selection(MODEL_tag_t udo);
void UDOBJ_loop_over_owned_objects(MODEL_tag_t udo, MODEL_object_fn_t fn, void *data);
// A class's methods, by number (3 is its selection method), as the
// application that defines the class registers them; null for none.
using UDOBJ_method_t = void (*)(MODEL_tag_t udo, void *data);
inline constexpr int UDOBJ_SELECTION_METHOD = 3;
void UDOBJ_register_method(int class_id, int which, UDOBJ_method_t method);
UDOBJ_method_t UDOBJ_ask_method(int class_id, int which);

// ---- Product information -------------------------------------------------------
// Product-information objects (types 25, 26 and 158) may be inherited from
// another one ("inherited=<tag>") and tied to the objects they annotate
// ("pmiwith=<tag>", once per object).
bool PMI_is_inherited(MODEL_tag_t tag);
// How selecting `object` changes a selection: an inherited object whose
// source belongs to `root_part` is taken out and its source put in; the
// objects the product information (or its source) is tied to come with it.
// Both tag sets are emptied first; anything else changes nothing.
void PMI_preprocess_for_selection(MODEL_tag_t root_part, MODEL_tag_t object, MODEL_tag_t to_add,
                                  MODEL_tag_t to_remove);

// ---- Object classes and dual objects ------------------------------------------------
// Whether an object is product manufacturing information (types 25, 26 and
// 158), or a display object (type 149) that "displays=" one.
bool PMI_is_pmi(MODEL_tag_t tag);
bool PMI_is_pmi_display(MODEL_tag_t tag);
// The object-manager class a model file gives an object ("class=<name>"),
// null when it gives none.
const char *MODEL_ask_class_word(MODEL_tag_t tag);
// The feature a general object belongs to ("general=<feature>"), 0 for none.
MODEL_tag_t MODL_ask_feature_of_general_object(MODEL_tag_t object);
// The general objects of a feature that are no occurrences, in tag order.
std::vector<MODEL_tag_t> MODL_ask_general_prototypes_of_feature(MODEL_tag_t feature);
// Whether the object is being deleted (the deletion callbacks are running).
bool UPDATE_is_object_logged_to_delete(MODEL_tag_t tag);

// ---- Occurrences ---------------------------------------------------------------
bool OCC_is_occurrence(MODEL_tag_t tag);
bool OCC_is_part_occurrence(MODEL_tag_t tag);
// A part occurrence given "lightweight" (or a shadow of one) is shown
// light-weight; the entity occurrences a part occurrence holds, in tag order.
bool OCC_is_lightweight(MODEL_tag_t tag);
std::vector<MODEL_tag_t> OCC_ask_entity_occurrences(MODEL_tag_t part_occurrence);
MODEL_tag_t OCC_ask_prototype(MODEL_tag_t occurrence);
// The part occurrence that holds an occurrence (itself for a part
// occurrence), 0 when none.
MODEL_tag_t OCC_ask_part_occurrence(MODEL_tag_t occurrence);
// The part a part occurrence shows.
MODEL_tag_t OCC_ask_occurrence_part(MODEL_tag_t part_occurrence);
// The parent part occurrence of a part occurrence, 0 at the top.
MODEL_tag_t OCC_ask_parent_part_occurrence(MODEL_tag_t part_occurrence);
// Whether `occurrence` lies below the part occurrence `above` (at any depth).
bool OCC_is_below(MODEL_tag_t occurrence, MODEL_tag_t above);
// A shadow occurrence ("shadow=<real occurrence>") stands for another
// occurrence; the real occurrence of anything else is itself.
bool OCC_is_shadow_occurrence(MODEL_tag_t tag);
// The shadow that displays an entity (the first one given), 0 for none.
MODEL_tag_t ES_SHADOW_ask_displayed_entity(MODEL_tag_t tag);
MODEL_tag_t OCC_ask_real_occurrence(MODEL_tag_t tag);
// The occurrence of a prototype held by a part occurrence, 0 for none.
MODEL_tag_t OCC_find_occurrence(MODEL_tag_t part_occurrence, MODEL_tag_t prototype);
// The part occurrence that holds an entity occurrence (of its real
// occurrence for a shadow), 0 for a part occurrence or anything else.
MODEL_tag_t OCC_ask_promotion_part_occ(MODEL_tag_t occurrence);
// The root of a part's own occurrence tree: the root occurrence for the
// root part, else the first part occurrence showing the part without a
// parent; 0 when the part has no tree of its own.
MODEL_tag_t OCC_ask_root_part_occ(MODEL_tag_t part);
// The occurrence that stands under `to` where `occurrence` stands under
// `from` (two part occurrences of one part): the same path of child part
// occurrences, a child matched by the part it shows and its place among
// its siblings showing that part, in tag order. 0 when the occurrence is
// not below `from` or `to`'s tree has no such occurrence.
MODEL_tag_t OCC_remap_occurrence(MODEL_tag_t occurrence, MODEL_tag_t from, MODEL_tag_t to);
// The occurrence through which the object last kept by a pick was picked
// (0 for none); forgotten when another model is loaded.
void OCC_set_picked_occ(MODEL_tag_t occurrence);
MODEL_tag_t OCC_ask_picked_occ();
// Every part occurrence that shows a part, in tag order.
void OCC_loop_over_part_occurrences(MODEL_tag_t part, MODEL_object_fn_t fn, void *data);
// The work occurrence (0 when the work part is the root part).
MODEL_tag_t ASSY_ask_work_occurrence();
void ASSY_set_work_occurrence(MODEL_tag_t part_occurrence);
// The root occurrence of the root part (0 in a part without components).
MODEL_tag_t ASSY_ask_root_occurrence();
// The component (part occurrence) of which an object is a member, 0 for none.
MODEL_tag_t OCC_ask_component_of_member(MODEL_tag_t object);
// Whether a part occurrence is marked selected in its part (anything else:
// never; setting it changes nothing).
void RM_set_part_occ_selected(MODEL_tag_t part_occurrence, bool selected);
bool RM_ask_part_occ_selected(MODEL_tag_t part_occurrence);
// Whether members of components are selected on their own (1) or not (0).
int ASSY_ask_member_select();
void ASSY_set_member_select(int on);

// ---- Display -------------------------------------------------------------------
// Highlighting of one object; whether it is highlighted.
void DSS_HILT_highlight(MODEL_tag_t tag, bool on);
bool ES_is_highlit(MODEL_tag_t tag);
int DSS_HILT_ask_highlight_count();
// Blanks or unblanks an object (false for an unknown tag); a change marks
// that the visibility of objects changed, until the mark is cleared.
bool DSS_set_blanked(MODEL_tag_t tag, bool blanked);
bool DSS_ask_visibility_changed();
// Puts an object on a layer (false for an unknown tag or a negative layer).
bool ES_set_layer(MODEL_tag_t tag, int layer);
void DSS_clear_visibility_changed();
// Display objects (type 149): whether the display lets one be selected
// (not when blanked or given "unselectable").
bool DISP_OBJ_is_selectable(MODEL_tag_t tag);
// A display object given "handle": a handle the user drags to edit.
bool DISP_OBJ_is_handle(MODEL_tag_t tag);
// The colour the display draws handles in.
int DISP_OBJ_ask_handle_color();
// A display object given "highpriority": a point that a pick prefers.
bool DISP_OBJ_is_high_priority_point(MODEL_tag_t tag);
// Whether the object a display object is applied to has an attribute bit
// ("applied=<bits>"); false for anything but a display object.
inline constexpr std::uint32_t DISP_OBJ_ATTR_APPLIED_DESELECTABLE = 1024;
bool DISP_OBJ_ask_applied_object_attr(MODEL_tag_t tag, std::uint32_t attribute);
// The model file's work coordinate system ("wcs" line): the display object
// that shows it (0 for none). It is picked only while made selectable
// (answers the setting before).
MODEL_tag_t WCS_ask_display_object();
bool WCS_set_selectable(bool on);
// Whether an object is a display object (type 149).
bool DISP_OBJ_is_display_object(MODEL_tag_t tag);
// Whether a feature is a member of a feature set ("fset=").
bool FSET_frec_is_a_member(MODEL_tag_t feature);
// The mode labels (256 wireframe, 512 shaded, 1024 studio) of the
// primitives an object has in a view: every label, or the wireframe label
// alone for an object given "lod=<view>:wire"; 0 when the view shows none.
int DSS_LABEL_ask_labels_of_object(int view, MODEL_tag_t tag);
// Whether an object was given "fullpriority" (drawn at full detail whatever
// its level, when the display is asked to honour that).
bool MODEL_has_full_detail_priority(MODEL_tag_t tag);
// Kept at full detail while a view moves ("ffpriority").
bool MODEL_has_ff_priority(MODEL_tag_t tag);
bool MODEL_object_exists(MODEL_tag_t tag);
// The objects given "fullpriority" (full_detail) or "ffpriority", in tag order.
std::vector<MODEL_tag_t> MODEL_ask_priority_objects(bool full_detail);
// The faces the display draws for an object at full detail ("faces=<n>",
// 1 to MODEL_MAX_FACES; 1 when not given); 0 for an unknown object.
inline constexpr int MODEL_MAX_FACES = 1000000;
int MODEL_ask_face_count(MODEL_tag_t tag);
// Whether an object is drawn shaded (every object but one given "unshaded").
bool ES_read_shaded(MODEL_tag_t tag);
// Calls `fn` for every view, in view order.
using MODEL_view_fn_t = bool (*)(int view, void *data);
void DSS_VIEW_loop_over_views(MODEL_view_fn_t fn, void *data);
// Whether a view sequence number names an active view, and its bounds in
// device coordinates (xmin, ymin, xmax, ymax).
bool DSS_VIEW_is_active(int view);
bool DSS_VIEW_ask_bounds(int view, double bounds[4]);
int DSS_VIEW_ask_work_view();
// The object's box in a view's device coordinates (xmin, ymin, xmax, ymax);
// false when the view does not show the object.
bool DSS_IIF_lookup_box(int view, MODEL_tag_t tag, double box[4]);
// Calls `fn` for every object shown in a view, in tag order.
void DSS_IIF_cycle_view(int view, MODEL_object_fn_t fn, void *data);
// The object's box in model space ("box3=x0,y0,z0,x1,y1,z1"); every view
// of this model looks down its z axis, so the box is also its box in view
// coordinates with z the depth. False when the object has none.
bool DSS_ask_object_box3(MODEL_tag_t tag, double box[6]);
// Whether sectioning leaves the object whole ("unsectioned").
bool DSS_is_exempt_from_sectioning(MODEL_tag_t tag);

// A number that changes whenever the object is moved or another model
// replaces this one (0 for an unknown object), and how far the object was
// moved in model space since the model was loaded.
std::uint64_t MODEL_ask_object_version(MODEL_tag_t tag);
void MODEL_ask_object_offset(MODEL_tag_t tag, double offset[3]);

// Test support: back to an empty model.
void MODEL__reset_for_tests();
