// What the drawing libraries know of the objects they draw, as far as a
// pick measures them: the pieces of annotations (lines, arcs, text blocks,
// pick points, leaders, boxes, members), text objects, tabular notes,
// feature control frames and tolerance features, facet bodies, tool paths
// with their motion events, routing objects and cable joints. The model
// file gives them (statements "annotation", "leader", "textobj", "tabnote",
// "tolfeat", "facets", "toolpath", "event", "route", "cable"); every answer
// comes from that data. Pieces are given in the object's own frame
// (annotations, text objects) or in model space (leaders, boxes, facets,
// tool paths, routing, cable joints). Indices of lines, arcs, blocks and
// segments count from 1.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

// Whether the model file gave any pieces for the object (a tool path's
// events included).
bool MODEL_has_pieces(MODEL_tag_t object);

// ---- Annotations (notation library) -----------------------------------------
// How many lines (k = 1), arcs (2) and text blocks (3) an annotation has.
int es2682(MODEL_tag_t annotation, int k);
bool ANN_ask_origin(MODEL_tag_t annotation, double origin[3]);
int ANN_LINE_ask_segment_count(MODEL_tag_t annotation, int line);
// x and y of both ends of a segment: x0, y0, x1, y1.
bool ANN_LINE_ask_end_points(MODEL_tag_t annotation, int line, int segment, double ends[4]);
int ANN_ARC_ask_segment_count(MODEL_tag_t annotation, int arc);
bool ANN_ARC_ask_center(MODEL_tag_t annotation, int arc, double centre[2]);
double ANN_ARC_ask_radius(MODEL_tag_t annotation, int arc);
bool ANN_ARC_ask_angles_of_segment(MODEL_tag_t annotation, int arc, int segment, double angles[2]);
// A text block: its lower-left corner, width and height, in the frame.
struct ANN_text_block_s {
  double corner[2];
  double width;
  double height;
};
bool es_ftn_ask_txtbl1_data(MODEL_tag_t annotation, int block, ANN_text_block_s *data,
                            double *height);
// The four corners of a block, counter-clockwise from its lower left.
void DIM__compute_box_corners(const ANN_text_block_s *block, double corners[4][2]);
// A user symbol defined by pick points ("sbf"), and those points in the
// frame (the origin plus each point's offset); the count, at most `room`
// written.
bool ANN_USRSYM_is_sbf(MODEL_tag_t symbol);
int ANN_USRSYM_ask_pick_points(MODEL_tag_t symbol, const double origin[3], double (*points)[3],
                               int room);
// A symbol's members (curves, nested annotations) and its text notes.
struct ANN_symbol_data_s;
bool ANN_SYMBOL_ask_symbol_data(MODEL_tag_t symbol, ANN_symbol_data_s **data);
void ANN_SYMBOL_free_symbol_data(ANN_symbol_data_s *data);
int ANN_SYMBOL_ask_member_count(const ANN_symbol_data_s *data);
MODEL_tag_t ANN_SYMBOL_ask_member(const ANN_symbol_data_s *data, int index); // from 0
int ANN_SYMBOL_ask_text_note_count(const ANN_symbol_data_s *data);
MODEL_tag_t ANN_SYMBOL__ask_text_note_tag(const ANN_symbol_data_s *data, int index); // from 0
// An annotation's leaders, and each leader's segments (model space).
int ANNOT_ask_leader_count(MODEL_tag_t annotation);
using ANNOT_leader_fn_t = void (*)(MODEL_tag_t leader, void *data);
void ANNOT_for_all_leaders(MODEL_tag_t annotation, ANNOT_leader_fn_t fn, void *data);
using LEADER_segment_fn_t = void (*)(const double start[3], const double end[3], void *data);
void LEADER_for_all_segments(MODEL_tag_t leader, LEADER_segment_fn_t fn, void *data);
// The box of an annotation box, a frame or a text (four model-space corners
// along the outline).
bool ANNOT_ask_box(MODEL_tag_t object, double box[4][3]);
// The additional lines 1 and 2 of an annotation class (model space).
bool ANNOT_ask_additional_line(MODEL_tag_t annotation, int index, double ends[2][3]);
// The members of an annotation group (type 148), in the order given.
int ANNOT_GROUP_ask_member_count(MODEL_tag_t group);
MODEL_tag_t ANNOT_GROUP_ask_member(MODEL_tag_t group, int index); // from 0

// ---- Text objects (type 13) --------------------------------------------------
int kj200(MODEL_tag_t text);    // orientation kind
double kj201(MODEL_tag_t text); // angle (radians)
void kj202(MODEL_tag_t text, double *width, double *height, double *gap);
// The text box: its depth and four corners K1..K4 (x and y).
bool es1323(MODEL_tag_t text, double *depth, double corners[4][2]);
// The length of the line that starts at text position `position` (the
// first at 4; the next after the line and one separator), 0 past the end.
int es1321(MODEL_tag_t text, int position);

// ---- Feature control frames and tolerance features ----------------------------
using FCF_text_fn_t = void (*)(MODEL_tag_t text, void *data);
bool FCF_ask_frame_box(MODEL_tag_t fcf, double box[4][3]);
void FCF_for_all_app_text(MODEL_tag_t fcf, FCF_text_fn_t fn, void *data);
// The kind of a tolerance feature's instance.
enum TOL_FEAT_instance_kind_e : int {
  TOL_FEAT_OTHER_INSTANCE = 0,
  TOL_FEAT_TOLERANCE_INSTANCE = 1,
  TOL_FEAT_COMPLEX_INSTANCE = 2,
  TOL_FEAT_TABLE_INSTANCE = 3,
  TOL_FEAT_IDENT_INSTANCE = 4,
};
int TOL_FEAT_ask_instance_kind(MODEL_tag_t feature);
// Which boxes a tolerance instance shows: the first, the second, the items'.
void TOL_FEAT_ask_display(MODEL_tag_t feature, bool *first, bool *second, bool *items);
bool TOL_FEAT_ask_box(MODEL_tag_t feature, int which, double box[4][3]); // 1 or 2
int TOL_FEAT_ask_item_box_count(MODEL_tag_t feature);
bool TOL_FEAT_ask_item_box(MODEL_tag_t feature, int index, double box[4][3]); // from 0
using TOL_FEAT_tag_fn_t = bool (*)(MODEL_tag_t object, void *data); // true stops
void TOL_FEAT__for_all_fcf_instances(MODEL_tag_t feature, TOL_FEAT_tag_fn_t fn, void *data);
void TOL_FEAT__for_all_dim_instances(MODEL_tag_t feature, TOL_FEAT_tag_fn_t fn, void *data);
void TOL_FEAT_visit_members(MODEL_tag_t complex, TOL_FEAT_tag_fn_t fn, void *data);
MODEL_tag_t TOL_FEAT_ask_annotation(MODEL_tag_t feature);
MODEL_tag_t TOL_FEAT_ask_table(MODEL_tag_t feature);
int TOL_FEAT_ask_ident_kind(MODEL_tag_t feature);
bool TOL_FEAT_ask_show_feat_info(MODEL_tag_t feature);
// Moves a box to where the feature is shown (its display offset).
void TOL_FEAT__translate_box(double box[4][3], MODEL_tag_t feature);
// Whether the tolerancing application is the one running.
bool TOL_FEAT_in_tolerancing();
void TOL_FEAT_set_in_tolerancing(bool on);

// Whether the tolerancing library recovers from an error raised while one
// of its objects was measured (this model's tolerancing recovers from none).
bool TOL_FEAT_v18_qrm_proj_error_recover(int code, const char *where, MODEL_tag_t object);

// ---- Tabular notes (grids library) ----------------------------------------------
bool TABNOT_ask_section_margin(MODEL_tag_t note, double *margin);
bool TABNOT_ask_origin(MODEL_tag_t note, double origin[3]);
bool TABNOT_ask_sizes(MODEL_tag_t note, double *size1, double *size2);

// ---- Facet bodies (meshing library) ------------------------------------------------
// A facet topology's vertices: single precision when `floats` is set, else
// double; the count of vertices.
bool FACET_ask_vertices(MODEL_tag_t body, const float **floats, const double **doubles,
                        int *count);
// The triangles of a facet body (vertex indices, three per triangle).
bool FACET_ask_triangles(MODEL_tag_t body, const int **indices, int *count);
// The face search of a pick: the body's triangles through `m` (16 numbers,
// row by row, projective), the pick lying on the view axis; a triangle
// that covers the axis, or comes within radius / scale of it, and whose
// depth there the filter accepts is found; of several the one nearest the
// eye (largest depth). The record tells the triangle and the model point
// hit.
struct FACET_hit_record_s {
  double normal[3];
  double point[3];
  int triangle;
};
using FACET_depth_filter_fn_t = bool (*)(double depth, const void *data);
bool FACET_find_face_for_selection(MODEL_tag_t body, const double m[16],
                                   FACET_depth_filter_fn_t filter, const void *data,
                                   double radius, double scale, FACET_hit_record_s *hit);
// The body's bound value (ahead of its box), false when it has none.
bool BBOX_ask_box(MODEL_tag_t body, double *value);
// The facet model shown for a solid (0 for none).
MODEL_tag_t DMV_facet_ask_facet_model_of_solid(MODEL_tag_t solid);

// ---- Tool paths (machining library) ---------------------------------------------------
// One motion event of a path display.
struct PATH_event_s {
  int motion;          // 1, 2 circular; 5, 6 helical; others linear
  double tip[3];       // end point at the tool tip
  double contact[3];   // end point at the contact point
  double delta[3];     // display offset of the event
  double centre[3];    // circular and helical: centre (axis point)
  double axis[3];      // circular and helical: axis direction
  bool shown;          // displayed (step direction 0 stops at it)
  bool in_index;       // within the display index
};
int PTHDSP_ask_event_count(MODEL_tag_t path);
// The path's first event (-1 for a path without events), and its step from
// an event: direction 0 the event itself when shown, else the next shown
// one; 1 the next shown event; -1 the previous shown event (-1 for none).
int PTHDSP_ask_first_event(MODEL_tag_t path);
int PTHDSP_step(MODEL_tag_t path, int event, int direction);
const PATH_event_s *PTHDSP_ask_event(MODEL_tag_t path, int index); // from 0
bool PTHDSP__initial_tool_position(MODEL_tag_t path, double position[3]);
bool PTHDSP_is_measured_at_contact(MODEL_tag_t path);

// ---- Routing (piping library) --------------------------------------------------------------
bool ES_ROUTE_ask_rcp_position(MODEL_tag_t point, double position[3]);
bool ES_ROUTE_ask_anchor_position(MODEL_tag_t anchor, double position[3]);
struct ROUTE_port_s {
  double position[3];
  double align[3];
  double rotate[3];
  int rotate_flag;
  double align_length;
  double rotate_length;
};
bool ROUTE_ask_port(MODEL_tag_t port, ROUTE_port_s *port_data);
// The guide curve of a segment: 0 with the curve, non-zero without one.
int ES_ROUTE_ask_segment_guide_crv(MODEL_tag_t segment, MODEL_tag_t *curve);

// ---- Cable joints (kinematics library) ---------------------------------------------------
bool KMC_ask_cable_jnt_atten_point(MODEL_tag_t joint, double points[2][3]);

// ---- Occurrences and parts ----------------------------------------------------------------
// Where a point of a prototype lies in an occurrence (the model places every
// occurrence where its prototype lies), and a part's model scale factor
// (the model's parts are at scale 1).
void OCC_transform_point(MODEL_tag_t occurrence, double point[3]);
double PART_ask_mx_scale_factor(MODEL_tag_t object);

// ---- Registered distances (distance library) ---------------------------------------------
// A library measures objects of type 158 with the function it registers.
struct SEL_z_check_s;
using SMSP_distance_fn_t = double (*)(MODEL_tag_t object, const SEL_z_check_s *zc,
                                      const double pick[2], int view, double nearest[2]);
void SMSP_register_calc_distance_fn(SMSP_distance_fn_t fn);
SMSP_distance_fn_t SMSP_ask_register_calc_distance_fn();
