// The view operations the display library is handed at start-up (eighteen
// slots, called as it regenerates, validates, defines and removes views
// and around each frame it renders), and the frames it renders: each
// object drawn takes time on the session's clock by the level it is drawn
// at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using DSS_VIEW_tag_t = std::uint32_t;

// Slot N is member N.
struct DSS_VIEW__registrations_s {
  void (*regenerate_view)(DSS_VIEW_tag_t view, int view_sequence, int code);        // 0
  void (*nothing)();                                                                // 1
  bool (*validate_viewport_index)(int index);                                       // 2
  bool (*validate_view_index)(int index);                                           // 3
  void (*set_parallax_factor)(double factor);                                       // 4
  void (*view_changed)(DSS_VIEW_tag_t view);                                        // 5
  void (*force_change)(DSS_VIEW_tag_t view);                                        // 6
  void (*remove_detached_view)(DSS_VIEW_tag_t view);                                // 7
  void (*member_view_changed_state)(DSS_VIEW_tag_t view);                           // 8
  void (*remove_member_view)(DSS_VIEW_tag_t drawing_view, DSS_VIEW_tag_t member_view, int drawing_sequence,
                             bool remove);                                          // 9
  void (*remove_sequence)(int view_sequence, int flag);                             // 10
  // The per-view visitor's sequence and mode are passed on (0 and 0 from slot 10).
  void (*remove_sequence_and_members)(int view_sequence, int drawing_flag, int keep_flag, int visitor_sequence,
                                      int visitor_mode);                            // 11
  void (*remove_sequence_display)(int view_sequence, int keep_flag);                // 12
  void (*remove_active_member_views)();                                             // 13
  void (*begin_display_in_view)(int index);                                         // 14
  void (*define_viewport_and_view)(DSS_VIEW_tag_t view, int view_sequence);         // 15
  void (*pre_render_frame)(DSS_VIEW_tag_t view);                                    // 16
  void (*post_render_frame)();                                                      // 17
};
// Keeps a copy (null forgets it); the table kept, null before.
void DSS_VIEW__register_functions(const DSS_VIEW__registrations_s *fns);
const DSS_VIEW__registrations_s *DSS_VIEW__ask_registered_functions();
// The display's own forced view change (handed back as slot 6).
void DSSV2_view_force_change(DSS_VIEW_tag_t view);

// What drawing costs: an object at full detail by its faces, one drawn as
// a box a small fixed cost, one hidden or culled nothing.
inline constexpr std::uint64_t DSS_FRAME_FACE_US = 20;
inline constexpr std::uint64_t DSS_FRAME_BOX_US = 5;

struct DSS_VIEW_frame_s {
  std::uint64_t cost_us; // time the frame took
  int full_detail;       // objects drawn at full detail
  int boxes;             // drawn as boxes
  int hidden;            // not drawn (hidden, culled, blanked, invisible small)
};
// Renders one frame of a view: slot 16, every object of the view drawn at
// its level (the time spent on the session's clock), slot 17. False (and
// nothing done) for a view the display does not have.
bool DSS_VIEW_render_frame(int view, DSS_VIEW_frame_s *frame);
// How an object's display record draws it: 0 full detail, 1 box, 2 not at all.
int DSS_VIEW_ask_drawn_level(int view, DSS_VIEW_tag_t object);
// Frames rendered since the session began (test support).
int DSS_VIEW__ask_frame_count();
void DSS_VIEW__reset_frames_for_tests();

// ---- What the view operations call in the display and the pipeline ----------
// Integer capabilities of the display device (50: the view regeneration
// code in force); 0 until set.
void DSS_DVC_set_integer_cap(int cap, int value);
int DSS_DVC_ask_integer_cap(int cap);
// The display draws through the version-2 pipeline (true unless a test says not).
bool DSS_DVC_is_cgpv2();
void DSS_DVC__set_cgpv2(bool on);
// The current device and the field that says it must be set again after
// an abort (1).
void DSS_DVC_set_current_device(int device);
int DSS_DVC_ask_current_device();
int DSS_DVC_ask_current_device_field();
void DSS_DVC__set_current_device_field(int field);
// The highest view sequence; viewport and view indexes the pipeline knows
// (a displayed view's sequence).
int DISPLAY_ask_max_vseq();
// Every sequence of any view (`which` -1; the model's views are their own
// sequences).
std::vector<int> DSS_VIEW_ask_list_of_any_vsn(int which);
// The drawing a view belongs to: the current drawing for its own view and
// for a drafting member view, else 0.
DSS_VIEW_tag_t DSS_VIEW_ask_drawing_of_view(DSS_VIEW_tag_t view);
// A sequence's view defined in the display: slot 15 of the table, then the
// reason-16 list.
void DSS_VIEW_define_view(DSS_VIEW_tag_t view, int view_sequence);
// The true-suppress mode of the display (0 until set).
int DSS_ask_true_suppress();
void DSS__set_true_suppress(int mode);
// The display's drawing state: plotting, drawing into display records,
// drawing (each 0 or 1; -1 before first set).
void MDPCOM_set_MDPPLT(int plotting);
void MDPCOM_set_MDPIIF(int records);
void MDPCOM_set_MDPDRW(int drawing);
void DSS__ask_drawing_state(int *plotting, int *records, int *drawing);
bool CGP_validate_viewport_index(int index);
bool CGP_validate_view_index(int index);
void CGP_set_parallax_factor(double factor);
double CGP_ask_parallax_factor();
void CGP_begin_display_in_view(int index);
void DISPLAY_set_view_rotation_flag(DSS_VIEW_tag_t view, int flag);
// Viewports and views defined in the pipeline, and their visibility.
void DSS_VPORT_define_viewport(DSS_VIEW_tag_t view, int view_sequence);
void DSS_VPORT_redefine_viewport(DSS_VIEW_tag_t view, int view_sequence);
void DSS_VPORT_define_view(DSS_VIEW_tag_t view, int view_sequence);
bool DSS_VIEW_is_active_member_view(DSS_VIEW_tag_t view);
// (DSS_VIEW_is_on_screen: modeldoc/view_placement.h)
void DSS_change_viewport_visib(int view_sequence, int visibility);
int DSS_VPORT_ask_viewport_visib(int view_sequence);
void DSS_delete_view(int view_sequence);
// Display-record tables of sequences: made, emptied.
void DSS_IIF_create_iif(int view_sequence);
void DSS_IIF_clear_iif(int view_sequence);
// Regenerating shown objects: a whole view, or objects in views.
void DSS_REGEN_regen_single_view(DSS_VIEW_tag_t view, int view_sequence);
void DSS_REGEN_regen_objs_in_views(int count, const std::uint32_t *objects, int view_count, const int *sequences);
void DSS_DEL_remove_from_view(std::uint32_t object, int type, int subtype, int view_sequence, int unused);
// Work-view change callbacks and random colours.
void DSS_VIEW__do_change_work_callbacks();
void DSS_RC_init_random_color();
// Clean-up entries an abort runs; workstation updates allowed or held.
void cg899();
void DSS_PRIM_end_attrib_opt();
void DSS_UPDATE_init_saved_flags();
void DSSV2_remember_view(int view);
void dsp092();
void gt092();
void DSS_allow_ws_updates();
void DSS_hold_ws_updates();
bool DSS_ask_ws_updates_allowed();
// The display's current view (the work view).
int DSS_ask_current_view();
// What the display was asked to do, in order, as "name arguments" lines
// (test support), and forgetting it.
const std::vector<std::string> &DSS__ask_view_calls();
void DSS__clear_view_calls();
void DSS__reset_views_for_tests();

// ---- What the removal of view sequences calls ----------------------------------
// The layout, the view list and the display-record tables of sequences.
void DSS_LYT_remove_view(int view_sequence);
void DSS_LYT_change_view_state(DSS_VIEW_tag_t view, int view_sequence, int state);
void VLL_delete(int view_sequence);
void VLL_update(int view_sequence);
void DSS_IIF_delete_iif(int view_sequence);
// A sequence's modification status.
void HRT_set_mod_status(int view_sequence, int status);
// Calls `fn` for every view of the list `which` (1: the active views).
using DSS_VIEW_visitor_fn_t = void (*)(DSS_VIEW_tag_t view, void *data);
void DSS_VIEW_for_all_views(int which, DSS_VIEW_visitor_fn_t fn, void *data);
// The display library's removals of sequences, each done by its slot of
// the table once one is registered (10, 11, 12): a sequence, a sequence
// with its member views (the slot's per-view visitor gets no sequence and
// mode 0, as through slot 10), one sequence's display (the pick map and
// records go too); then a view's display and the default removal of a
// view that is not detached.
void gt673(int view_sequence, int flag);
void gt673d(int view_sequence, int drawing_flag, int keep_flag);
void gt673f(int view_sequence);
void dsp694(DSS_VIEW_tag_t view);
void gt0003(DSS_VIEW_tag_t view);
// The current drawing and its sequence (0 when there is none).
DSS_VIEW_tag_t dsp800();
int dsp801();
void DISPLAY__set_current_drawing(DSS_VIEW_tag_t drawing, int view_sequence);
// Drawing member views: active ones, their state, the sequence of one.
void DSS_VIEW__set_active_member_view(DSS_VIEW_tag_t view, bool active);
int VIEW_ask_member_view_state(DSS_VIEW_tag_t view);
void VIEW__set_member_view_state(DSS_VIEW_tag_t view, int state);
int DSS_VIEW_ask_vseq_of_dmv(DSS_VIEW_tag_t member_view);
// An object dropped from a sequence's pick map.
void DSS_SEL_delete_from_map_of_view(int view_sequence, DSS_VIEW_tag_t object);

// ---- The six display routines of a level change --------------------------------
// An object's primitives in a sequence shown, hidden or drawn as a box,
// its partition blanked or unblanked (modeldoc/display_blank.h), and an
// attribute of its fragments changed. The table holds them in that order
// (each as its own function type); an object's class calls through it.
void DSS_set_entity_visibility_on(DSS_VIEW_tag_t object, int view_sequence);
void DSS_set_entity_visibility_off(DSS_VIEW_tag_t object, int view_sequence);
void DSS_set_entity_box_display(DSS_VIEW_tag_t object, int view_sequence);
void DSS_FRAG_change_fragment_attr(DSS_VIEW_tag_t object, int view_sequence, int attribute);
inline constexpr int DSS_DISPLAY_ROUTINE_COUNT = 6;
void *const *DSS_ask_display_routines();
// How the routines left an object's primitives in a sequence: 0 shown
// (also before any routine ran), 1 a box, 2 hidden.
inline constexpr int DSS_ENTITY_SHOWN = 0, DSS_ENTITY_BOX = 1, DSS_ENTITY_HIDDEN = 2;
int DSS_ask_entity_display(int view_sequence, DSS_VIEW_tag_t object);
int DSS_ask_entity_display_count(int view_sequence, int display);
// Detached views, valid viewports, a view and viewport deleted together.
bool DSS_VIEW_is_detached(DSS_VIEW_tag_t view);
bool DSS_VIEW_is_valid_viewport(int view_sequence);
void DSS_delete_view_and_viewport(int view_sequence);
// A workstation update requested.
void DSS_request_ws_update();

// ---- Views coming and going ---------------------------------------------------
// As a model file replaces the last, its views go (gt673, slot 10 of the
// table; the current drawing's sequence with its member views and its own
// display, gt673d, slot 11; then the reason-10 list with the view) and the
// new ones are defined (slot 15, then the reason-16 list). A regenerated
// view is told on the reason-21 list, a regeneration of every view on the
// reason-5 list. The lists' call data is a pointer to the view's number
// (null for every view).
inline constexpr int DSS_REASON_ALL_VIEWS = 5, DSS_REASON_VIEW_GONE = 10, DSS_REASON_VIEW_SHOWN = 16,
                     DSS_REASON_VIEW_REGENERATED = 21;
void DISPLAY__views_going(const std::vector<int> &views);
void DISPLAY__views_defined(const std::vector<int> &views);
// Regenerates the display; code 5 (every view, `view` 0) is the one asked
// of it here, any other is only noted.
inline constexpr int DSS_REGEN_ALL_VIEWS = 5;
void DSS_REGEN_regenerate_display(int code, DSS_VIEW_tag_t view);
