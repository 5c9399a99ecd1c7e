// Inferred (snap) points: the record of one snap attempt and its result,
// the snap kinds with their cue texts, and the snap-point toolbar's method
// toggles.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

// The kind of point a snap found.
enum INFER_PT_snap_type_t : int {
  INFER_PT_snap_user_defined = -1,
  INFER_PT_no_snap = 0,
  INFER_PT_snap_start = 1,
  INFER_PT_snap_end = 2,
  INFER_PT_snap_mid = 3,
  INFER_PT_snap_knot = 4,
  INFER_PT_snap_exist = 5,
  INFER_PT_snap_center = 6,
  INFER_PT_snap_quadrant = 7,
  INFER_PT_snap_intersection = 8,
  INFER_PT_snap_intersection_cand = 9,
  INFER_PT_snap_curve = 10,
  INFER_PT_snap_surf = 11,
  INFER_PT_snap_origin = 12,
  INFER_PT_snap_control = 13,
  INFER_PT_snap_tangent = 14,
  INFER_PT_max_snap_type = 15,
};

// Snap methods: bits of a methods mask and of the toolbar's toggle word.
inline constexpr std::int32_t INFER_PT_METHOD_ENDP = 0x8;
inline constexpr std::int32_t INFER_PT_METHOD_MIDP = 0x10;
inline constexpr std::int32_t INFER_PT_METHOD_CTRL = 0x20;
inline constexpr std::int32_t INFER_PT_METHOD_INTX = 0x40;
inline constexpr std::int32_t INFER_PT_METHOD_ACTR = 0x80;
inline constexpr std::int32_t INFER_PT_METHOD_QUAD = 0x100;
inline constexpr std::int32_t INFER_PT_METHOD_EXPT = 0x200;
inline constexpr std::int32_t INFER_PT_METHOD_CURV = 0x400;
inline constexpr std::int32_t INFER_PT_METHOD_SURF = 0x800;
inline constexpr std::int32_t INFER_PT_METHOD_DIALOG = 0x1000;
inline constexpr std::int32_t INFER_PT_METHOD_INTX2 = 0x2000;
inline constexpr std::int32_t INFER_PT_METHOD_TANG = 0x4000;

// Option bits of a record's options.
inline constexpr std::int32_t INFER_PT_OPT_SELECTED_EXCLUDED = 0x1; // clear: selected objects are candidates
inline constexpr std::int32_t INFER_PT_OPT_SELECTION_OPTION_2 = 0x2;
inline constexpr std::int32_t INFER_PT_OPT_ALL_POINTS = 0x4;
inline constexpr std::int32_t INFER_PT_OPT_CLOSED_ENDS = 0x8;
inline constexpr std::int32_t INFER_PT_OPT_ANNOTATIONS = 0x10;
inline constexpr std::int32_t INFER_PT_OPT_SPLINE_ARCS = 0x20;
inline constexpr std::int32_t INFER_PT_OPT_DRAG = 0x40;
inline constexpr std::int32_t INFER_PT_OPT_TRACE_LINES = 0x80;

// A marker kind that carries no position.
inline constexpr std::int32_t INFER_PT_MARKER_NO_POSITION = 135;

// One snap attempt: what the user allowed, the objects under the cursor,
// the cursor's screen position and view, and after rectification the point
// found. A record owns its cue and every record after it in its chain.
struct INFER_PT_data_s {
  std::int32_t methods_mask;
  SEL_selected_object_s object1;
  SEL_selected_object_s object2; // eid null when there is none
  double vdc_pos[3];
  std::int32_t options;
  std::uint32_t view; // the view's identifier
  double snap_vdc[3];
  double vdc_dist_sqd; // X and Y only
  double snap_point[3];
  double anim_xformed_pos[3];
  std::int32_t snap_type; // INFER_PT_snap_type_t
  std::int32_t snap_data_int;
  double snap_data[2];
  bool exact_snap;
  bool inside_arc;
  char *cue;
  std::int32_t cursor_tip;  // -1 none
  std::int32_t marker_type; // -1 initially
  double marker_pos[3];
  INFER_PT_data_s *next;
  std::int32_t snap_vseq;
};

// ---- The record ----
// A new record, all clear but cursor_tip and marker_type (-1); freed with
// INFER_PT_free_data, which frees the chain after it and every cue.
KVUI_EXPORT INFER_PT_data_s *INFER_PT_create_data();
KVUI_EXPORT void INFER_PT_free_data(INFER_PT_data_s *data);
KVUI_EXPORT void INFER_PT_set_vdc_pos(INFER_PT_data_s *data, const double pos[3], std::uint32_t view);
KVUI_EXPORT void INFER_PT_set_snap_objects(INFER_PT_data_s *data, const SEL_selected_object_s *first,
                                           const SEL_selected_object_s *second);
// Both objects, a trace line replaced by its shape curve.
KVUI_EXPORT void INFER_PT_ask_snap_objects(const INFER_PT_data_s *data, SEL_selected_object_s *first,
                                           SEL_selected_object_s *second);
KVUI_EXPORT void INFER_PT_set_methods_mask(INFER_PT_data_s *data, std::int32_t mask);
KVUI_EXPORT std::int32_t INFER_PT_ask_methods_mask(const INFER_PT_data_s *data);
KVUI_EXPORT void INFER_PT_set_options(INFER_PT_data_s *data, std::int32_t options);
KVUI_EXPORT std::int32_t INFER_PT_ask_options(const INFER_PT_data_s *data);
KVUI_EXPORT void INFER_PT_set_snap_type(INFER_PT_data_s *data, INFER_PT_snap_type_t type);
KVUI_EXPORT INFER_PT_snap_type_t INFER_PT_ask_snap_type(const INFER_PT_data_s *data);
KVUI_EXPORT void INFER_PT_set_snap_data(INFER_PT_data_s *data, std::int32_t int_value,
                                        const double values[2]);
// False, writing nothing, while nothing is snapped.
KVUI_EXPORT bool INFER_PT_ask_snap_data(const INFER_PT_data_s *data, std::int32_t *int_value,
                                        double values[2]);
KVUI_EXPORT void INFER_PT_set_rectified_pos(INFER_PT_data_s *data, const double snap_vdc[3],
                                            const double snap_point[3]);
KVUI_EXPORT bool INFER_PT_ask_rectified_pos(const INFER_PT_data_s *data, double snap_vdc[3],
                                            double snap_point[3]);
KVUI_EXPORT bool INFER_PT_ask_anim_xformed_pos(const INFER_PT_data_s *data, double pos[3]);
KVUI_EXPORT bool INFER_PT_is_exact_snap(const INFER_PT_data_s *data);
KVUI_EXPORT int INFER_PT_ask_snap_vseq(const INFER_PT_data_s *data);
KVUI_EXPORT std::uint32_t INFER_PT_ask_snap_view(const INFER_PT_data_s *data);
// The record takes the text over (freed with SM_free); a different text
// given later frees the one it held.
KVUI_EXPORT void INFER_PT_set_cue(INFER_PT_data_s *data, char *text);
KVUI_EXPORT const char *INFER_PT_ask_cue(const INFER_PT_data_s *data);
KVUI_EXPORT void INFER_PT_set_cursor_tip(INFER_PT_data_s *data, std::int32_t index);
KVUI_EXPORT std::int32_t INFER_PT_ask_cursor_tip(const INFER_PT_data_s *data);
// Kind INFER_PT_MARKER_NO_POSITION leaves the position alone.
KVUI_EXPORT void INFER_PT_set_marker_data(INFER_PT_data_s *data, std::int32_t kind, const double pos[3]);
KVUI_EXPORT void INFER_PT_ask_marker_data(const INFER_PT_data_s *data, std::int32_t *kind, double pos[3]);
// The cue text of a snap kind in the user's language; "" (not to be freed)
// for a kind without one.
KVUI_EXPORT const char *INFER_PT_ask_cue_for_type(int type);

// ---- Snap methods and the snap-point toolbar ----
KVUI_EXPORT void INFER_PT_init_module();
KVUI_EXPORT std::int32_t INFER_PT_ask_tb_toggles();
KVUI_EXPORT void INFER_PT_set_tb_toggles(std::int32_t word);
KVUI_EXPORT void INFER_PT_set_tb_methods_vis(std::int32_t mask);
KVUI_EXPORT void INFER_PT_set_tb_methods_sens(std::int32_t mask);
KVUI_EXPORT void INFER_PT_update_tb_display(bool show);
// Callbacks of the toolbar's buttons.
struct MB_callback_info_t;
KVUI_EXPORT int INFER_PT_edit_toggle(int button_id, void *client_data, MB_callback_info_t *callback_info);
KVUI_EXPORT int INFER_PT_dialog_button(int button_id, void *client_data, MB_callback_info_t *callback_info);

// ---- Model points from a snap ----
#if KVUI_CURRENT_API()
// Each makes an associative point of the work part where the record's snap
// lies, on the prototype's geometry; *point is null first and stays null
// when the snap makes none. `object_in_part` is an object of the part where
// the point belongs. Return 0.
KVUI_EXPORT int INFER_PT_modl_create_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_extremity_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_mid_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_extract_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_center_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_point_on_curve(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_intersection_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_point_on_surface(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
KVUI_EXPORT int INFER_PT_modl_origin_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point);
#endif

// The rest of the family, read after what its headers build on: a host
// includes this header alone.
#include <kvui/infer_pt_pick.h>
