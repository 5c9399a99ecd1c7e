// The interaction engine's side of a selection context: its initialiser and
// the module's start, pick radii and switches; the settings a client makes
// (gesture mask, option bits, accepted modifiers, recording, drag, zone,
// cursor and pop-up settings); the callbacks it registers and the snap-point
// settings; and the questions a client asks while a gesture is reported
// (predicates, drag object, double-click candidate) with the programmatic
// select, deselect and deselect-all.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/infer_pt.h>
#include <kvui/sel_model.h>

// ---- Option bits of a context's second option word ---------------------------------
inline constexpr std::uint32_t GIT_OPT_NO_CONFIRMATION = 1u << 16;
inline constexpr std::uint32_t GIT_OPT_SNAP_OBJECT_SELECTION = 1u << 17;
inline constexpr std::uint32_t GIT_OPT_NO_DRAG_PATH_SELECTION = 1u << 18;
inline constexpr std::uint32_t GIT_OPT_NO_PSC_SELECTION = 1u << 21;
inline constexpr std::uint32_t GIT_OPT_NO_WCS_SELECTION = 1u << 22;
inline constexpr std::uint32_t GIT_OPT_UNRESTRICTED_MASK = 1u << 23;
inline constexpr std::uint32_t GIT_OPT_GS_DBCLICK_SELECTED = 1u << 24;
inline constexpr std::uint32_t GIT_OPT_OCCLUDED_SNAPS = 1u << 30;
// The second option word of a fresh context.
inline constexpr std::uint32_t GIT_DEFAULT_SEL_OPTIONS = 64;

// Defaults of a fresh context that other Parts read.
inline constexpr std::uint32_t GIT_SNAP_TB_DEFAULT_MASK = 0x1ffc;
inline constexpr std::uint32_t GIT_SNAP_TB_DIALOG = 0x1000;
inline constexpr int GIT_DEFAULT_COMPRESSION_QSIZE = 12;
inline constexpr int GIT_NO_FP_CATEGORY = -1;
inline constexpr std::uint32_t GIT_RUB_ALWAYS = 1u << 0;

// ---- Contexts and the module ---------------------------------------------------------
// Sets every member of a context (the selection model's and the engine's);
// lists are emptied, not freed.
KVUI_EXPORT void GIT_init_context(KVUI_selection_s *context, void *appl_data);
// Programmatic gestures, each one gesture down the road of a click: select
// the objects of a name (every matching one when asked), select all in a
// view (0: the work view), replace the last selected object by its parent.
// True when the context's gesture callback asked to finish; false for a
// null context or when the gesture went on.
KVUI_EXPORT bool GIT_select_by_name(KVUI_selection_s *context, const char *name, bool find_all);
KVUI_EXPORT bool GIT_select_all(KVUI_selection_s *context, std::uint32_t view_tag);
KVUI_EXPORT bool GIT_process_up_one_level(KVUI_selection_s *context);
// Start-up of the engine: debug tokens, the gesture-callback reason, the
// modifier classes and the environment switches.
KVUI_EXPORT void GIT_init_module();
// Derives the three pick radii from the screen and the root part's pick
// settings, then publishes the current size's radius.
KVUI_EXPORT void GIT_compute_pick_radii();
// Pick size 1 small, 2 medium, 3 large; other sizes are refused (noted).
KVUI_EXPORT void GIT_set_pick_size(int size);
KVUI_EXPORT int GIT_ask_pick_size();
// The radius of a pick size in inches; 0 before the radii are computed or
// for a size outside 1..3.
KVUI_EXPORT double GIT_ask_pick_radius(int size);
KVUI_EXPORT int GIT_ask_sel_gesture_cb_reason();
KVUI_EXPORT void GIT_set_crosshairs(bool on);
KVUI_EXPORT bool GIT_ask_crosshairs();
// Clamped to 0..100.
KVUI_EXPORT void GIT_set_confirmation_delay(int delay);
KVUI_EXPORT int GIT_ask_confirmation_delay();
KVUI_EXPORT void GIT_set_use_quick_pick(bool on);
KVUI_EXPORT bool GIT_ask_use_quick_pick();
// Milliseconds; values below 10 become 10.
KVUI_EXPORT void GIT_set_mb2_hold(int milliseconds);
KVUI_EXPORT int GIT_ask_mb2_hold();
// 0 off, 1 normal, 2 reversed.
inline constexpr int GIT_WHEEL_OFF = 0, GIT_WHEEL_NORMAL = 1, GIT_WHEEL_REVERSED = 2;
KVUI_EXPORT int GIT_ask_mouse_wheel_mode();
KVUI_EXPORT bool GIT_ask_fkey_dynamics();
// The module's modifier classes of deselection, reselection of the last
// object, chaining, and the neutral class that is always accepted.
KVUI_EXPORT int GIT_ask_deselect_gmod();
KVUI_EXPORT int GIT_ask_reselect_gmod();
KVUI_EXPORT int GIT_ask_chain_gmod();
KVUI_EXPORT int GIT_ask_neutral_gmod();
KVUI_EXPORT bool GIT_ask_cached_event_saved();
KVUI_EXPORT void GIT_set_cached_event_saved(bool saved);
KVUI_EXPORT bool GIT_is_qp_active();
KVUI_EXPORT bool GIT_allow_menubar_activation();
KVUI_EXPORT void GIT_set_menubar_activation(bool allowed);
// The Alt-grabbed flag the event handler sets; cleared after the read
// when `reset`.
KVUI_EXPORT bool GIT_is_alt_grabbed(bool reset);
KVUI_EXPORT void GIT_set_alt_grabbed(bool grabbed);
// The drag-manipulation flag: an object or handle drag is under way.
KVUI_EXPORT bool GIT_ask_dm_drag();
KVUI_EXPORT void GIT_set_dm_drag(bool on);

// ---- Gesture mask -----------------------------------------------------------------------
// On the persistent context the global-selection client's bits stay as it
// set them, unless the context's unrestricted flag is set.
KVUI_EXPORT void GIT_set_gesture_mask(KVUI_selection_s *context, std::uint32_t mask);
KVUI_EXPORT void GIT_add_gesture_bits(KVUI_selection_s *context, std::uint32_t bits);
KVUI_EXPORT void GIT_remove_gesture_bits(KVUI_selection_s *context, std::uint32_t bits);
KVUI_EXPORT void GIT_set_gs_gesture_mask(KVUI_selection_s *context, std::uint32_t mask);
KVUI_EXPORT std::uint32_t GIT_ask_gesture_mask(const KVUI_selection_s *context);
KVUI_EXPORT KVUI_selection_s *GIT_set_unrestricted_mask(KVUI_selection_s *context, bool on);

// ---- Option bits ----------------------------------------------------------------------
KVUI_EXPORT void GIT_set_object_confirmation(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_set_snap_object_selection(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_set_drag_path_selection(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_set_psc_selection(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool GIT_ask_psc_selection(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_set_wcs_selection(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_set_gs_dbclick_selected(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool GIT_ask_gs_dbclick_selected(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_allow_occluded_snaps(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_set_presel_preview_only(KVUI_selection_s *context, bool on);

// ---- Accepted modifiers and recording ----------------------------------------------------
KVUI_EXPORT void GIT_set_pos_gmods(KVUI_selection_s *context, int gmods);
KVUI_EXPORT void GIT_set_sel_gmods(KVUI_selection_s *context, int gmods);
KVUI_EXPORT void GIT_set_drag_gmods(KVUI_selection_s *context, int gmods);
KVUI_EXPORT int GIT_ask_pos_gmods(const KVUI_selection_s *context);
KVUI_EXPORT int GIT_ask_sel_gmods(const KVUI_selection_s *context);
KVUI_EXPORT int GIT_ask_drag_gmods(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_set_recording_mask(KVUI_selection_s *context, int mask);
KVUI_EXPORT void GIT_add_recording_bits(KVUI_selection_s *context, int bits);
KVUI_EXPORT void GIT_remove_recording_bits(KVUI_selection_s *context, int bits);
KVUI_EXPORT int GIT_ask_recording_mask(const KVUI_selection_s *context);

// ---- Drag, rubber band and zones ---------------------------------------------------------
KVUI_EXPORT void GIT_enable_drag_crayon(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_set_drag_crayon_color(KVUI_selection_s *context, int color);
KVUI_EXPORT void GIT_set_drag_crayon_width(KVUI_selection_s *context, int width);
// Projection of a drag path: kind 2 onto the plane given (matrix of nine
// doubles, origin of three, in coordinate space `space`).
inline constexpr int GIT_DRAG_PATH_PLANE = 2;
KVUI_EXPORT void GIT_set_drag_path_plane(KVUI_selection_s *context, int kind, int space,
                                         const double matrix[9], const double origin[3]);
KVUI_EXPORT void GIT_set_drag_path_view(KVUI_selection_s *context, int view);
KVUI_EXPORT void GIT_set_drag_presel_delay(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_set_unbounded_drag(KVUI_selection_s *context, GIT_3way value);
KVUI_EXPORT void GIT_set_rectangle_perm(KVUI_selection_s *context, GIT_3way value);
KVUI_EXPORT void GIT_set_trap_zone(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_do_rub_always(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_kill_crosshairs(KVUI_selection_s *context, bool on);
// Below 0 the module default (12); else at least 2.
KVUI_EXPORT void GIT_set_compression_qsize(KVUI_selection_s *context, int size);

// ---- The rubber band ---------------------------------------------------------------------
// Setters work on the given context at its current rubber-band level; with
// no context on the pending record while one is being described, else on
// the interaction context of the current window. With none of these they
// change nothing.
KVUI_EXPORT void GIT_set_rub_rectangle(KVUI_selection_s *context, GIT_3way value);
// For GIT_RUB_TYPE_NONE only the type changes; for other types the view (0:
// the anchors are screen positions, else model points shown in that view)
// and the anchors too (the second for GIT_RUB_TYPE_TWO_ANCHORS only).
KVUI_EXPORT void GIT_set_rub_type(KVUI_selection_s *context, int type, std::uint32_t view,
                                  const double anchor1[3], const double anchor2[3]);
KVUI_EXPORT void GIT_register_rub_callback(KVUI_selection_s *context, GIT_rub_cb_t callback,
                                           void *data);
KVUI_EXPORT void GIT_set_rub_shift(KVUI_selection_s *context, bool on);
// The current window's context gets a new level (at most GIT_RUB_LEVELS)
// with the start values, or drops back one; the pop answers the new level.
KVUI_EXPORT void GIT_push_rub_context();
KVUI_EXPORT int GIT_pop_rub_context();
// Describing the rubber band of a context that does not exist yet: the
// next context to become active takes it.
KVUI_EXPORT void GIT_begin_future_rub();
KVUI_EXPORT void GIT_end_future_rub();
KVUI_EXPORT void gt364(const int *type, const double anchor1[3], const double anchor2[3]);
// The next display of a level is the first of its gesture.
KVUI_EXPORT void GIT_arm_rub(GIT_rub_level_s *level);
// Whether the crosshairs are to be shown for the context, and drawing them
// when they are (the cursor context).
KVUI_EXPORT bool GIT_crosshairs_wanted(const KVUI_selection_s *context);
KVUI_EXPORT int GIT_update_cursor_extensions();

// ---- Tracking callbacks ------------------------------------------------------------------
// A null context means the current selection context; without one nothing
// changes (false where there is an answer). At most GIT_TCB_MAX callbacks; a
// callback/data pair is registered once.
KVUI_EXPORT bool GIT_TCB_register_callback(KVUI_selection_s *context, GIT_tcb_fn_t callback,
                                           void *data);
KVUI_EXPORT void GIT_TCB_remove_callback(KVUI_selection_s *context, GIT_tcb_fn_t callback,
                                         void *data);
KVUI_EXPORT void GIT_TCB_remove_cb_list(KVUI_selection_s *context);
KVUI_EXPORT void GIT_TCB_set_state(KVUI_selection_s *context, bool on);
// Clamped to 0.5 .. 10; a factor that is not a number keeps the one in force.
KVUI_EXPORT void GIT_TCB_set_wait_factor(KVUI_selection_s *context, double factor);
KVUI_EXPORT void GIT_TCB_set_sticky_state(KVUI_selection_s *context, bool on);
KVUI_EXPORT void GIT_TCB_suspend_updating();

// A synthetic motion event 200 ms from now (a later request moves it on),
// at `point` (virtual device coordinates) when both a context and a point
// are given, else at the cursor. False during macro playback.
KVUI_EXPORT bool GIT_post_cursor_motion(KVUI_selection_s *context, const double point[3]);
// Removes the crayon trace of every view; with `delay` a quarter of a
// second later (the event loop goes on meanwhile).
KVUI_EXPORT void GIT_erase_drag_crayon(KVUI_selection_s *context, bool delay);

// ---- Cursor and pop-up mode ----------------------------------------------------------------
KVUI_EXPORT void GIT_set_cursor(KVUI_selection_s *context, GIT_cursor_t cursor);
KVUI_EXPORT void GIT_set_cursor_cdec(KVUI_selection_s *context, int cdec);
KVUI_EXPORT int GIT_ask_cursor_cdec(const KVUI_selection_s *context);
// The context's cursor tip (0 none).
KVUI_EXPORT void GIT_set_cursor_tip(KVUI_selection_s *context, int tip);
// The cursor-tip table, filled by GIT_TIP_init (GIT_init_module calls it):
// a tip's bitmap name, category, symbolic name and description (null,
// category 0, outside the table); a category's name (null outside); the
// last index and the last category; the index of a bitmap name (0 for
// null), the first entry with that name, a new name being added as a new
// tip of the stealth category; whether an index names an entry.
KVUI_EXPORT void GIT_TIP_init();
KVUI_EXPORT int GIT_TIP_ask_last_category();
KVUI_EXPORT const char *GIT_TIP_ask_bmp_name(int index);
KVUI_EXPORT int GIT_TIP_ask_category(int index);
KVUI_EXPORT const char *GIT_TIP_ask_symbol(int index);
KVUI_EXPORT const char *GIT_TIP_ask_description(int index);
KVUI_EXPORT const char *GIT_TIP_ask_category_name(int category);
KVUI_EXPORT int GIT_TIP_ask_last_index();
KVUI_EXPORT int GIT_TIP_ask_index(const char *bitmap);
// The tips that show the snap kinds.
inline constexpr int GIT_TIP_END_POINT = 1;
inline constexpr int GIT_TIP_MID_POINT = 2;
inline constexpr int GIT_TIP_CONTROL_POINT = 3;
inline constexpr int GIT_TIP_EXISTING_POINT = 4;
inline constexpr int GIT_TIP_ARC_CENTER = 5;
inline constexpr int GIT_TIP_QUADRANT_POINT = 6;
inline constexpr int GIT_TIP_INTERSECTION_POINT = 7;
inline constexpr int GIT_TIP_POINT_ON_CURVE = 8;
inline constexpr int GIT_TIP_POINT_ON_SURFACE = 9;
inline constexpr int GIT_TIP_TANGENT_POINT = 10;
// The tips of handle manipulations and direct-manipulation modes.
inline constexpr int GIT_TIP_ROTATE = 11;
inline constexpr int GIT_TIP_ROTATE_ABOUT_LINE = 12;
inline constexpr int GIT_TIP_ROTATE_ABOUT_POINT = 13;
inline constexpr int GIT_TIP_TRANSLATE_FREE_2D = 14;
inline constexpr int GIT_TIP_TRANSLATE_LEFT_RIGHT = 15;
inline constexpr int GIT_TIP_TRANSLATE_UP_DOWN = 16;
inline constexpr int GIT_TIP_TRANSLATE_UPRIGHT_LOWLEFT = 17;
inline constexpr int GIT_TIP_TRANSLATE_UPLEFT_LOWRIGHT = 18;
inline constexpr int GIT_TIP_TRANSLATE_ALONG_LINE = 19;
inline constexpr int GIT_TIP_ORTHO_VECTOR_TRIAD = 20;
inline constexpr int GIT_TIP_PIECEPART = 21;
inline constexpr int GIT_TIP_ALIGN_AXIS = 22;
inline constexpr int GIT_TIP_DYNAMIC_RULER = 23;
inline constexpr int GIT_TIP_DYNAMIC_PROTRACTOR = 24;
inline constexpr int GIT_TIP_ALIGN_TEXT = 25;
// The tip that shows a snap kind (0 for none).
KVUI_EXPORT int GIT_TIP_ask_snap_tip(INFER_PT_snap_type_t snap_type);
KVUI_EXPORT void GIT_set_dyn_popup_mode(KVUI_selection_s *context, int mode);
KVUI_EXPORT int GIT_ask_dyn_popup_mode(const KVUI_selection_s *context);

// ---- Other settings ------------------------------------------------------------------------
KVUI_EXPORT void GIT_set_default_infer_pt_options(KVUI_selection_s *context,
                                                  std::uint32_t options);
KVUI_EXPORT std::uint32_t GIT_ask_default_infer_pt_options(const KVUI_selection_s *context);
// A null context stands for the current context (the interaction context of
// the current window).
KVUI_EXPORT void GIT_set_top_fp_cat(KVUI_selection_s *context, int category);
KVUI_EXPORT KVUI_selection_s *GIT_set_current_top_fp_cat(int category);
KVUI_EXPORT int GIT_ask_top_fp_cat(const KVUI_selection_s *context);
// The text is kept, not copied.
KVUI_EXPORT void GIT_debug_string(KVUI_selection_s *context, const char *name);
KVUI_EXPORT const char *GIT_ask_context_name(const KVUI_selection_s *context);
KVUI_EXPORT int GIT_ask_device_id(const KVUI_selection_s *context);

// ---- Client callbacks -----------------------------------------------------------------------
// A registration replaces the previous one; a null function switches the
// callback off. Data is kept, not copied.
KVUI_EXPORT void GIT_register_gesture_cb(KVUI_selection_s *context, SEL_gesture_cb_t cb);
KVUI_EXPORT void GIT_set_appl_data(KVUI_selection_s *context, void *data);
KVUI_EXPORT void *GIT_ask_appl_data(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_register_drag_filter_cb(KVUI_selection_s *context, GIT_drag_filter_cb_t cb,
                                             void *data);
KVUI_EXPORT void GIT_register_dbclick_filter_cb(KVUI_selection_s *context,
                                                GIT_dbclick_filter_cb_t cb);
KVUI_EXPORT void GIT_register_selection_cue_cb(KVUI_selection_s *context,
                                               GIT_selection_cue_cb_t cb);
KVUI_EXPORT void GIT_register_unprehighlight_cb(KVUI_selection_s *context,
                                                GIT_unprehighlight_cb_t cb);
KVUI_EXPORT GIT_unprehighlight_cb_t GIT_ask_unprehighlight_cb(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_register_popup_callback(KVUI_selection_s *context, GIT_popup_cb_t build,
                                             GIT_popup_cleanup_cb_t cleanup, void *data);
KVUI_EXPORT void GIT_register_popup_cand_list_cb(KVUI_selection_s *context,
                                                 GIT_popup_cand_list_cb_t cb);
KVUI_EXPORT void GIT_register_post_callback(KVUI_selection_s *context, GIT_post_cb_t cb,
                                            void *data);
KVUI_EXPORT void GIT_register_exit_gw_cb(KVUI_selection_s *context, GIT_context_cb_t cb);
KVUI_EXPORT void GIT_register_stop_motion_cb(KVUI_selection_s *context, GIT_context_cb_t cb,
                                             int delay);
KVUI_EXPORT void GIT_register_drag_path_ctx_cb(KVUI_selection_s *context,
                                               GIT_drag_path_ctx_cb_t cb);
KVUI_EXPORT void GIT_register_snap_params_cb(KVUI_selection_s *context, GIT_snap_params_cb_t cb);
KVUI_EXPORT void GIT_register_snap_filter_mask_cb(KVUI_selection_s *context,
                                                  GIT_snap_filter_mask_cb_t cb);
KVUI_EXPORT void GIT_register_snap_rectify_cb(KVUI_selection_s *context,
                                              GIT_snap_rectify_cb_t cb);
KVUI_EXPORT void GIT_register_snap_candidate_cb(KVUI_selection_s *context,
                                                GIT_snap_candidate_cb_t cb);
KVUI_EXPORT void GIT_register_snap_toggle_cb(KVUI_selection_s *context, GIT_snap_toggle_cb_t cb);
KVUI_EXPORT void GIT_register_snap_dialog_cb(KVUI_selection_s *context, GIT_context_cb_t cb);
KVUI_EXPORT void GIT_set_snap_dialog_data(KVUI_selection_s *context, void *data,
                                          GIT_context_cb_t cb);
// The application's work coordinate system in picks: whether it can be
// picked now, whether it is preselected, its preselection highlight,
// whether an object is it, and making it selectable during a pick.
using GIT_wcs_available_fn_t = bool (*)();
using GIT_wcs_preselected_fn_t = bool (*)();
using GIT_wcs_highlight_fn_t = void (*)(bool on);
using GIT_wcs_is_object_fn_t = bool (*)(std::uint32_t tag);
using GIT_wcs_set_selectable_fn_t = void (*)(bool on);
struct GIT_wcs_callbacks_s {
  GIT_wcs_available_fn_t available;
  GIT_wcs_preselected_fn_t preselected;
  GIT_wcs_highlight_fn_t highlight;
  GIT_wcs_is_object_fn_t is_object;
  GIT_wcs_set_selectable_fn_t set_selectable;
};
KVUI_EXPORT void GIT_register_wcs_callbacks(GIT_wcs_available_fn_t available,
                                            GIT_wcs_preselected_fn_t preselected,
                                            GIT_wcs_highlight_fn_t highlight,
                                            GIT_wcs_is_object_fn_t is_object,
                                            GIT_wcs_set_selectable_fn_t set_selectable);
KVUI_EXPORT GIT_wcs_callbacks_s GIT_ask_wcs_callbacks();

// Calls the context's pop-up builder with the event (out null first).
KVUI_EXPORT void GIT_invoke_popup_cb(KVUI_selection_s *context, GIT_popup_event_s *event,
                                     DYN_POP_manager_list_s **list);
// A snap method's button was toggled on the snap toolbar: the current
// context's toggle callback hears of it.
KVUI_EXPORT void GIT_notify_infer_pt_toggle(int method, bool on);
// Arms the context's stop-motion wait (the event engine does on each
// motion): after its delay the callback runs when the context is still the
// cursor's and the cursor is inside the graphics window.
KVUI_EXPORT void GIT_arm_stop_motion_timeout(KVUI_selection_s *context);

// ---- Snap data and the snap toolbar ---------------------------------------------------------
KVUI_EXPORT INFER_PT_data_s *GIT_ask_snap_data(const KVUI_selection_s *context);
// A copy of the snap result the caller frees with INFER_PT_free_data; null
// when there is none.
KVUI_EXPORT INFER_PT_data_s *GIT_copy_snap_data(const KVUI_selection_s *context);
KVUI_EXPORT GIT_drag_path_data_s *GIT_ask_drag_path_data(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_free_drag_path_data(KVUI_selection_s *context);
KVUI_EXPORT void GIT_set_snap_toolbar(KVUI_selection_s *context, bool show);
KVUI_EXPORT void GIT_update_snap_tb_display(KVUI_selection_s *context);
KVUI_EXPORT int GIT_ask_snap_tb_sens_mask(const KVUI_selection_s *context);
KVUI_EXPORT int GIT_ask_snap_tb_vis_mask(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_set_snap_tb_sens_mask(KVUI_selection_s *context, std::uint32_t mask);
KVUI_EXPORT void GIT_set_snap_tb_vis_mask(KVUI_selection_s *context, std::uint32_t mask,
                                          bool also_sens);
KVUI_EXPORT void GIT_hide_snap_tb_methods(KVUI_selection_s *context, std::uint32_t bits,
                                          bool also_sens);
KVUI_EXPORT void GIT_add_snap_tb_methods(KVUI_selection_s *context, std::uint32_t bits,
                                         bool also_sens);

// ---- Gesture predicates (false for a null context) -------------------------------------------
KVUI_EXPORT bool GIT_is_presel_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_deselect_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_chain_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_begin_drag_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_drag_pos_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_end_drag_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_rectangle_sel_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_confirm_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_inherit_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_name_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_is_presel_conf_gesture(const KVUI_selection_s *context);
// False when MB2 was released while MB3 was held (the MB3 release then ends
// a view gesture, not a pop-up); asking makes the next release allowed again.
KVUI_EXPORT bool GIT_allow_popup_on_MB3_up();
KVUI_EXPORT bool GIT_is_gesture_in_progress(const KVUI_selection_s *context);
// A null context stands for the current selection context.
KVUI_EXPORT bool GIT_is_chain_possible(KVUI_selection_s *context);

// ---- Drag object ------------------------------------------------------------------------------
KVUI_EXPORT bool GIT_ask_drag_object(const KVUI_selection_s *context, SEL_selected_object_s *out);
KVUI_EXPORT std::uint32_t GIT_ask_drag_handle(const KVUI_selection_s *context);
KVUI_EXPORT void GIT_select_drag_object(KVUI_selection_s *context, bool highlight);
KVUI_EXPORT void GIT_deselect_drag_object(KVUI_selection_s *context);

// ---- Double click ------------------------------------------------------------------------------
KVUI_EXPORT std::uint32_t GIT_ask_dbclick_tag(const KVUI_selection_s *context);
KVUI_EXPORT bool GIT_ask_dbclick_candidate(const KVUI_selection_s *context, std::uint32_t *tag);
KVUI_EXPORT bool GIT_is_dbclick_candidate(const KVUI_selection_s *context, std::uint32_t tag);
KVUI_EXPORT void GIT_set_dbclick_candidate(KVUI_selection_s *context, std::uint32_t tag);
KVUI_EXPORT void GIT_offer_dbclick_candidate(KVUI_selection_s *context, std::uint32_t tag);
KVUI_EXPORT void GIT_request_canceled_dbclick(KVUI_selection_s *context);

// ---- Object-level tests --------------------------------------------------------------------------
// Whether the context's drag filter lets the object be dragged in the
// current gesture (false without a filter or the mask's drag bit).
KVUI_EXPORT bool GIT_is_object_dragable(const KVUI_selection_s *context, std::uint32_t tag);

// The work coordinate system's part in the current pick, as the selection
// step finds it: none, or 2 when the WCS under the cursor takes precedence
// over an object; the step may suppress the test for its gesture.
inline constexpr int GIT_WCS_PICK_NONE = 0;
inline constexpr int GIT_WCS_PICK_PRECEDES = 2;
// Whether the WCS under the cursor takes precedence over the object (false
// for no object, a handle, a suppressed test or no WCS state); `reserved`
// is not read.
KVUI_EXPORT bool GIT_check_wcs_interference(const KVUI_selection_s *context, std::uint32_t tag,
                                            int *reserved);

// ---- Programmatic gestures and the modifiers of the last gesture -------------------------------
KVUI_EXPORT bool GIT_select_single(KVUI_selection_s *context, int view,
                                   SEL_selected_object_s *object);
KVUI_EXPORT bool GIT_deselect_single(KVUI_selection_s *context, SEL_selected_object_s *object);
KVUI_EXPORT bool GIT_deselect_all(KVUI_selection_s *context);
KVUI_EXPORT bool GIT_ask_modifiers(const KVUI_selection_s *context, int *press_keys, int *keys);
// A point `offset` screen inches right of the cursor (16 pixels more, 32
// with a cursor tip); false outside the window.
KVUI_EXPORT bool GIT_ask_cursor_aligned_pos(const KVUI_selection_s *context, double offset,
                                            double out[3]);

// When the gesture is the begin of a drag of a preselected object, leaves
// the drag for plain motion and clears the preselection.
KVUI_EXPORT void GIT_kill_drag_gesture(KVUI_selection_s *context);

// ---- What this side asks of the event engine -------------------------------------------------
// The one road of a user gesture to the selection work and its report;
// false when the context's gesture callback asked to finish (or no context
// could take it).
KVUI_EXPORT bool GIT_process_user_gesture(KVUI_selection_s *context, int window, int view,
                                          int action, int button_code, int user_gesture,
                                          const double point1[3], const double point2[3]);
KVUI_EXPORT void GIT_STATE_end_drag_zone();
