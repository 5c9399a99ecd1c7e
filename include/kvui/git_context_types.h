// The kinds of the interaction engine's members of a selection context: the
// client callbacks it stores, its three-way settings, the rubber-band and
// tracking records, and the snap-point record it keeps a pointer to.
#pragma once
#include <cstdint>

struct KVUI_selection_s;
struct SEL_selected_object_s;
struct SEL_list_s;
struct INFER_PT_data_s;
struct GIT_drag_path_data_s;
struct DYN_POP_manager_list_s;

// Off, on, or the engine's own rule.
enum GIT_3way : int { GIT_3WAY_OFF = 0, GIT_3WAY_ON = 1, GIT_3WAY_DEFAULT = 2 };

// A cursor shape a client asks for: -2 the engine's choice, up to 22.
using GIT_cursor_t = int;
inline constexpr GIT_cursor_t GIT_CSR_default = -2;
inline constexpr GIT_cursor_t GIT_CSR_max_cursor_value = 23;

// The cursor hint a drag filter hands back for the object under the cursor.
using GIT_presel_csr_hint_t = int;

// Where the dynamic MB3 pop-up may appear.
inline constexpr int GIT_DYNPOP_DISABLED = 0;
inline constexpr int GIT_DYNPOP_ON_SELECTED_OBJECT = 1;
inline constexpr int GIT_DYNPOP_ANYWHERE = 2;

// ---- Client callbacks ------------------------------------------------------------------
using GIT_drag_filter_cb_t = bool (*)(SEL_selected_object_s *object, KVUI_selection_s *context,
                                      void *data, GIT_presel_csr_hint_t *hint);
using GIT_dbclick_filter_cb_t = bool (*)(KVUI_selection_s *context, std::uint32_t tag);
// The cue text of a preselected object; null for none.
using GIT_selection_cue_cb_t = const char *(*)(KVUI_selection_s *context,
                                               SEL_selected_object_s *object, int count,
                                               bool *out);
using GIT_unprehighlight_cb_t = void (*)(KVUI_selection_s *context, std::uint32_t tag);
using GIT_context_cb_t = void (*)(KVUI_selection_s *context);
using GIT_drag_path_ctx_cb_t = void (*)(KVUI_selection_s *client, KVUI_selection_s *drag_path);
using GIT_snap_toggle_cb_t = void (*)(KVUI_selection_s *context, int method, bool on, void *data);
using GIT_snap_params_cb_t = void (*)(KVUI_selection_s *context, INFER_PT_data_s *snap);
using GIT_snap_filter_mask_cb_t = void (*)(KVUI_selection_s *context, INFER_PT_data_s *snap,
                                           KVUI_selection_s *other);
using GIT_snap_rectify_cb_t = bool (*)(KVUI_selection_s *context, INFER_PT_data_s **snap);
using GIT_snap_candidate_cb_t = bool (*)(KVUI_selection_s *context, INFER_PT_data_s *snap);
using GIT_popup_cand_list_cb_t = void (*)(KVUI_selection_s *context, void *data,
                                          SEL_list_s *candidates);
using GIT_post_cb_t = void (*)(KVUI_selection_s *context, void *data);
// Where the user asked for an MB3 pop-up, as the pop-up builders are told.
struct GIT_popup_event_s {
  std::uint32_t object;   // the object under the pointer (0: none)
  std::uint32_t view_seq; // the tag of the pop-up view's active view sequence
  double point[3];        // the pop-up point in model space, in that view
  std::uint8_t flag;      // always 0
};
// The pop-up the user asks for over a graphics window, built by the
// context's callback into `list` (left null, or empty, for no pop-up); the
// clean-up frees what it built.
using GIT_popup_cb_t = void (*)(KVUI_selection_s *context, GIT_popup_event_s *event, void *data,
                                DYN_POP_manager_list_s **list);
using GIT_popup_cleanup_cb_t = void (*)(DYN_POP_manager_list_s *list, void *data);

// ---- Drag path -------------------------------------------------------------------------
// The objects sampled along a drag path; the record and its array are
// allocated with SM_alloc_persistent and freed with SM_free.
struct GIT_drag_path_data_s {
  int count;
  int allocated;
  std::uint32_t *ids;
};

// ---- Rubber band -----------------------------------------------------------------------
// What a client's rubber-band callback is handed.
struct GIT_rub_data_s {
  bool first;      // first call since the rubber band was armed
  bool begin_drag; // the current action begins a drag
  bool dragging;   // the current action begins or goes on with a drag
  double pos[3];   // current position (virtual device coordinates)
  double anchor[3];
  bool modified;   // not dragging, a selecting mask and modifier keys held
};
using GIT_rub_cb_t = void (*)(GIT_rub_data_s *data, void *cb_data);

// One level of a context's rubber-band stack.
inline constexpr int GIT_RUB_TYPE_NONE = 1;
// Guide-line types: a line from the first anchor, horizontal, vertical,
// horizontal or vertical (the nearer), a rectangle, horizontal then
// vertical, vertical then horizontal, lines from both anchors.
inline constexpr int GIT_RUB_TYPE_LINE = 2;
inline constexpr int GIT_RUB_TYPE_HORIZONTAL = 3;
inline constexpr int GIT_RUB_TYPE_VERTICAL = 4;
inline constexpr int GIT_RUB_TYPE_HORIZ_OR_VERT = 5;
inline constexpr int GIT_RUB_TYPE_RECTANGLE = 6;
inline constexpr int GIT_RUB_TYPE_HORIZ_THEN_VERT = 8;
inline constexpr int GIT_RUB_TYPE_VERT_THEN_HORIZ = 9;
inline constexpr int GIT_RUB_TYPE_TWO_ANCHORS = 11;
struct GIT_rub_level_s {
  GIT_rub_cb_t cb;
  void *cb_data;
  int type;              // guide-line type, GIT_RUB_TYPE_NONE at start
  std::uint32_t view;    // 0: the anchors are screen positions
  double anchor1[3];
  double anchor2[3];     // second anchor (GIT_RUB_TYPE_TWO_ANCHORS only)
  GIT_3way dg_rct;       // rectangle while dragging; default: unless an object drag
  bool bgn_gs;           // the next display is the first of this gesture
  bool rub_shift;        // the callback draws in the overlay's shift mode
};
inline constexpr int GIT_RUB_LEVELS = 3;

// ---- Tracking --------------------------------------------------------------------------
using GIT_tcb_fn_t = bool (*)(double position[3], void *data);
struct GIT_tcb_entry_s {
  GIT_tcb_fn_t callback;
  void *data;
  int last_x, last_y;
  double last_point[3];
};
inline constexpr int GIT_TCB_MAX = 12;
