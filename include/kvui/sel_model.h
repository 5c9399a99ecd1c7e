// The selection model: selection contexts, selected objects and selection
// lists, type filters, context options and gesture predicates, the context
// stacks, the selection scope, the selectability test chain and the
// processing of gestures into lists.
#pragma once
#include <cstdint>

#include <kvui/git_context_types.h>
#include <kvui/git_vocabulary.h>
#include <kvui/kvui_export.h>

using tag_t = std::uint32_t;
inline constexpr tag_t NULL_TAG = 0;

struct DLG_cb_data_s;
struct KVUI_DIALOG_PICK_CB_s;
struct KVUI_selection_s;

// ---- Gestures: KVUI_SELECTION_GESTURE, in the interaction vocabulary ----------------

// ---- Selected objects and lists -----------------------------------------------------
struct SEL_selected_object_s {
  void *appl_data;
  tag_t eid;             // the object; the null tag marks an empty slot
  std::int32_t flags;
  std::int16_t type;
  std::int16_t subtype;
  std::int16_t omtype;   // solid form, or the selection type of a non-modelling object
  double distanceSquared;
  double abspoint[3];
  std::int16_t view;
  std::uint16_t int_flag;
  void *tool_data;       // owned by the list that holds the record
  double point[3];
  std::uint32_t fp_word; // bit 0 classified, bits 1-4 priority, bits 5-9 category
};

// Bits of int_flag.
inline constexpr std::uint16_t SEL_OBJ_AT_CENTRE = 1u << 1;
inline constexpr std::uint16_t SEL_OBJ_SINGLE_PICK = 1u << 2;
inline constexpr std::uint16_t SEL_OBJ_FROM_LIST = 1u << 3;
inline constexpr std::uint16_t SEL_OBJ_DRAG_ONLY = 1u << 4;
inline constexpr std::uint16_t SEL_OBJ_DBCLICK_ONLY = 1u << 5;
inline constexpr std::uint16_t SEL_OBJ_BY_NAME = 1u << 6;
inline constexpr std::uint16_t SEL_OBJ_POLYGON = 1u << 7;
inline constexpr std::uint16_t SEL_OBJ_PREVIEW_ONLY = 1u << 8;
inline constexpr std::uint16_t SEL_OBJ_TOOLKIT = 1u << 11;
inline constexpr std::uint16_t SEL_OBJ_KERNEL_PICK = 1u << 12;
inline constexpr std::uint16_t SEL_OBJ_OCCLUDED = 1u << 13;

struct SEL__list_index_s;

// A growable list of records in which removal leaves a hole. The word after
// next_slot is the list's tag index, built when the list grows long; it
// moves with the array.
struct SEL_list_s {
  std::int32_t reserved[4];
  SEL_selected_object_s *objs;
  std::int32_t numalloc;
  std::int32_t num_objs;
  std::int32_t next_slot;
  SEL__list_index_s *index;
};

inline constexpr int SEL_LIST_FIRST_SIZE = 16;
inline constexpr int SEL_LIST_GROWTH = 256;

struct SEL__priority_data_s;

// ---- Filters ----------------------------------------------------------------------
using SEL_filter_fn_t = int (*)(tag_t *object, int *type_subtype, void *data,
                                KVUI_selection_s *context);
using SEL_toolkit_filter_fn_t = int (*)(tag_t *object, int *type_subtype,
                                        KVUI_selection_s *context);
using SEL_pre_test_type_fn_t = int (*)(tag_t object, KVUI_selection_s *context,
                                       const int *type_subtype);
using SEL_attr_filter_fn_t = int (*)(tag_t object, void *data);

struct SEL_filter_s {
  std::uint32_t types[11];
  std::uint32_t classes[4];
  std::uint32_t subtypes[5];
  SEL_attr_filter_fn_t attr_filter_proc;
  SEL_filter_fn_t filterProc;
  std::uint32_t toolkit_enabled_mask;
  std::uint32_t toolkit_only_mask;
  SEL_toolkit_filter_fn_t toolkit_filter_proc;
  std::uint32_t filter_flags; // 1 exclusion filter in use, 2 toolkit masks frozen, 4 masks left alone
  std::int32_t extra;
  std::uint32_t reserved[3];
  SEL_pre_test_type_fn_t pre_test_type_proc;
};

inline constexpr int SEL_FILTER_BIT_WORDS = 20;

struct SEL_filter_triple_s {
  std::int32_t type;
  std::int32_t subtype;
  std::int32_t feature_type;
};
inline constexpr int SEL_NOT_A_FEATURE = -1;

// The attribute search of a full filter: six singly linked lists, one per
// attribute kind, each node with the attribute's title and its bounds.
struct SEL_int_attr_s {
  SEL_int_attr_s *next;
  char *title;
  int low, high;
};
struct SEL_real_attr_s {
  SEL_real_attr_s *next;
  char *title;
  double low, high;
};
struct SEL_date_attr_s {
  SEL_date_attr_s *next;
  char *title;
  int low_date, low_time, high_date, high_time;
};
struct SEL_exists_attr_s {
  SEL_exists_attr_s *next;
  char *title;
};
struct SEL_string_attr_s {
  SEL_string_attr_s *next;
  char *title;
  char *low, *high; // both null: any value
};
struct SEL_user_attr_s {
  SEL_user_attr_s *next;
  char *title;
};
struct SEL_attribute_s {
  SEL_int_attr_s *ints;
  SEL_real_attr_s *reals;
  SEL_date_attr_s *dates;
  SEL_exists_attr_s *exists;
  SEL_string_attr_s *strings;
  SEL_user_attr_s *users;
};
inline constexpr int SEL_ERR_ATTRIBUTE_KIND = 1510012;

struct SEL_full_filter_s {
  std::uint32_t bits[SEL_FILTER_BIT_WORDS]; // types, classes and subtypes as in SEL_filter_s
  std::uint32_t layers[17];
  std::uint32_t colours[7];
  std::uint32_t reserved[3];
  std::uint32_t fonts;
  std::uint32_t widths;
  std::uint32_t reserved2;
  std::uint32_t flags;
  SEL_attribute_s *attributes;
};

// ---- The selection context ----------------------------------------------------------
using SEL_gesture_cb_t = int (*)(DLG_cb_data_s *dialog, void *appl_data,
                                 KVUI_DIALOG_PICK_CB_s *pick);
// The procedure the selection step calls with the first candidate once a
// selection may be reported (the class selection dialog keeps its own here).
using SEL_appl_dialog_proc_t = int (*)(KVUI_selection_s *context, SEL_selected_object_s *object);
using SEL_cand_list_cb_t = void (*)(KVUI_selection_s *context, SEL_list_s *candidates,
                                    void *appl_data);
using SEL_cand_free_cb_t = void (*)(KVUI_selection_s *context, SEL_selected_object_s *candidate,
                                    void *appl_data);
// The three procedures of an operation that works on features: the valid
// features (into a node list, for its dialog), whether it accepts a
// feature, and a feature with the features that depend on it.
using SEL_feature_list_proc_t = void (*)(void *node_list);
using SEL_feature_accept_proc_t = bool (*)(tag_t feature);
using SEL_feature_dependents_proc_t = int (*)(int, tag_t feature, void *node_list, void *extra);
struct SEL_feature_procs_s {
  SEL_feature_list_proc_t list;
  SEL_feature_accept_proc_t accept;
  SEL_feature_dependents_proc_t dependents;
};
// A drag filter and a snap-candidate test, as the interaction engine calls them.
using SEL_drag_filter_cb_t = GIT_drag_filter_cb_t;
using SEL_snap_candidate_cb_t = GIT_snap_candidate_cb_t;

struct SEL_type_tests_s {
  int (*test_type)(KVUI_selection_s *context, const int triple[3], const bool tests[3]);
  bool (*test_nonrm_type)(KVUI_selection_s *context, int type);
};

inline constexpr std::uint32_t SEL_CONTEXT_MAGIC = 31691;

// A selection context: the selection model's filters, lists and options,
// and the interaction engine's state of the client that uses it. Every
// member is set by GIT_init_context.
struct KVUI_selection_s {
  double point[3];                    // screen position of the last gesture (VDC, z 0)
  double point2[3];                   // second position of a two-point gesture
  SEL_gesture_cb_t gesture_cb;
  void *appl_data;
  SEL_list_s selected_list;
  SEL_list_s deselected_list;
  std::uint32_t options_mask;
  SEL_filter_s filter;
  SEL_full_filter_s full_filter;
  std::uint32_t max_filter_used;
  struct {                            // detailed-filter state
    std::int32_t word_before_count;
    std::int32_t count;
    void *tables[2];
    std::uint8_t flag;
  } dfil;
  SEL_filter_s exclusion_filter;      // the maximal filter
  std::uint32_t type;                 // gesture mask (GIT_GCB_ bits)
  std::int32_t g;                     // selection gesture being reported
  std::int32_t prev_g;                // last reported gesture that was no preselection or drag
  std::int32_t view;                  // view of the reported gesture
  std::int32_t objView;               // view of the object it picked
  SEL_selected_object_s candidate;
  SEL_appl_dialog_proc_t appl_dialog_proc;
  std::int32_t num_to_select;
  std::uint32_t sel_options;          // second option word (GIT_OPT_ bits among them)
  SEL_selected_object_s presel;       // the object preselected under the cursor
  SEL_selected_object_s drag_obj;     // the object or handle being dragged
  INFER_PT_data_s *snap_data_ptr;     // snap result of the last gesture
  GIT_drag_path_data_s *drag_path_data_ptr;
  SEL_feature_procs_s feature_procs;  // list, accept, dependents
  GIT_drag_path_ctx_cb_t drag_path_ctx_cb;
  GIT_snap_toggle_cb_t snap_toggle_cb;
  GIT_context_cb_t stop_motion_cb;
  GIT_context_cb_t exit_gw_cb;
  GIT_dbclick_filter_cb_t dbclick_filter_cb;
  GIT_selection_cue_cb_t selection_cue_cb;
  GIT_unprehighlight_cb_t unprehighlight_cb;
  GIT_snap_params_cb_t snap_params_cb;
  GIT_snap_filter_mask_cb_t snap_filter_mask_cb;
  GIT_snap_rectify_cb_t snap_rectify_cb;
  GIT_snap_candidate_cb_t snap_candidate_cb;
  GIT_context_cb_t snap_dialog_cb;
  void *snap_dialog_data;
  SEL_cand_list_cb_t cand_list_cb;
  SEL_cand_free_cb_t cand_free_cb;
  std::uint32_t name_state;           // bit 0: selection by name running
  std::int32_t gesture_data;
  std::uint32_t user_bits;
  void *test_data;                    // the chain's per-pick cache
  tag_t last_object;
  std::uint32_t member_options;
  std::uint32_t member_values;
  std::int32_t polygon_view;
  SEL_list_s q_cand_list;
  std::int32_t object_selection;
  std::uint32_t disabled_tb_items;
  // + view of the last selection's point, - when it came by name, 0 none.
  std::int32_t last_sel_view;
  std::int32_t snap_cand_count;       // snap candidates at the pick position
  std::int32_t last_g;                // gesture of the last selection processed
  std::uint32_t pos_gmods, sel_gmods, drag_gmods; // accepted GIT_GMOD_ classes
  bool snap_toolbar;
  bool snap_presel;                   // the last gesture was a snap preview
  bool dbclick_pending;
  std::uint32_t magic;
  GIT__ACTION action_info;            // the action of the last event
  double drag_path_point[3];
  const char *debug_name;
  GIT_popup_cand_list_cb_t popup_cand_list_cb;
  GIT_rub_level_s rub[GIT_RUB_LEVELS];
  GIT_tcb_entry_s tcb_list[GIT_TCB_MAX];
  double tcb_wait_factor;
  std::int32_t tcb_interval;
  std::int32_t tcb_sticky_x, tcb_sticky_y;
  bool tcb_state;
  bool tcb_sticky;
  GIT_cursor_t cursor;
  std::int32_t modifiers;             // modifier word of the last user gesture
  std::int32_t action;                // GIT_A_ of the last user gesture
  std::int32_t user_gesture;          // GIT_U_ of the last user gesture
  std::int32_t gesture_modifier;      // GIT_GMOD_ class of the last user gesture
  std::int32_t drag_crayon_color;
  std::int32_t drag_crayon_width;
  std::uint32_t gs_gesture_mask;      // the global-selection client's bits
  bool record_csr_motion;
  bool request_canceled_dbclick;
  bool drag_crayon;
  bool trap_zone;
  bool dbclick_cand_set;
  bool event_recorded;
  bool gesture_in_progress;
  bool hdl_checked;
  bool kill_crosshairs;
  GIT_post_cb_t post_cb;
  void *post_data;
  std::int32_t compression_qsize;
  std::int32_t rub_level;
  std::int32_t tcb_count;
  GIT_3way unbounded_drag;
  GIT_3way rectangle_perm;
  GIT_presel_csr_hint_t presel_csr_hint;
  bool drag_presel_delay;
  GIT_drag_filter_cb_t drag_filter_cb;
  void *drag_filter_data;
  tag_t dbclick_tag;
  std::uint32_t snap_tb_sens_mask;
  std::int32_t cursor_cdec;
  std::uint32_t recording_mask;
  std::int32_t dyn_popup_mode;
  std::int32_t stop_motion_delay;     // milliseconds; 0 or less means 100
  std::int32_t device;                // window the context serves
  std::int32_t vsn;                   // view of the last event
  std::uint32_t rub_flags;
  std::int32_t cursor_tip;
  std::uint32_t snap_tb_vis_mask;
  GIT_popup_cleanup_cb_t popup_cleanup_cb;
  GIT_popup_cb_t popup_cb;
  void *popup_data;
  std::uint32_t default_infer_pt_options;
  std::int32_t application_option;
  std::int32_t top_fp_cat;
  void *sc_data;                      // selection-intent collector state
  const SEL_type_tests_s *type_tests;
};

// ---- Context options (bits of options_mask) and selection flags (sel_options) -------
inline constexpr std::uint32_t SEL_OPT_HILITED_OK = 1u << 8;
inline constexpr std::uint32_t SEL_OPT_PROMOTE_TO_GROUP = 1u << 9;
inline constexpr std::uint32_t SEL_OPT_DESELECT = 1u << 10;
inline constexpr std::uint32_t SEL_OPT_MEMBERS_ONLY = 1u << 11;
inline constexpr std::uint32_t SEL_OPT_NO_EXPLODE = 1u << 12;
inline constexpr std::uint32_t SEL_OPT_KINEMATICS = 1u << 13;
inline constexpr std::uint32_t SEL_OPT_NO_HILITE = 1u << 14;
inline constexpr std::uint32_t SEL_OPT_SHEETS_ONLY = 1u << 18;
inline constexpr std::uint32_t SEL_OPT_SOLIDS_ONLY = 1u << 19;
inline constexpr std::uint32_t SEL_OPT_VIEW_LAYERS = 1u << 30;
inline constexpr std::uint32_t SEL_OPT_NAME_ANY_VIEW = 1u << 31;

inline constexpr int SEL_FLAG_NO_STATUS = 0;
inline constexpr int SEL_FLAG_ARC_CENTRES = 1;
inline constexpr int SEL_FLAG_NO_PRESEL = 2;
inline constexpr int SEL_FLAG_NO_VISIB_CHECK = 4;
inline constexpr int SEL_FLAG_NO_CONFIRM = 5;
inline constexpr int SEL_FLAG_REGULAR = 6;
inline constexpr int SEL_FLAG_DISPLAY_OBJECTS = 7;
inline constexpr int SEL_FLAG_HANDLES = 8;
inline constexpr int SEL_FLAG_ONLY_ON_LIST = 9;
inline constexpr int SEL_FLAG_ALL_FACES = 10;
inline constexpr int SEL_FLAG_BYPASS_HILITE = 11;
inline constexpr int SEL_FLAG_RESTORE_GLOBAL = 12;
inline constexpr int SEL_FLAG_FAVOR_DISPLAY = 13;
inline constexpr int SEL_FLAG_FEATURE_SELECTION = 14;
inline constexpr int SEL_FLAG_CHAIN_EDGE_LIKE_CURVE = 15;
inline constexpr int SEL_FLAG_BYPASS_APPL_FILTER = 19;
inline constexpr int SEL_FLAG_SOLID_PROMOTED = 20;
inline constexpr int SEL_FLAG_NO_PRE_DESEL = 25;
inline constexpr int SEL_FLAG_CSYS_AXES = 26;
inline constexpr int SEL_FLAG_MATCH_LISTED_PARENT = 27;
inline constexpr int SEL_FLAG_EXACT_FACES = 28;

// ---- Error codes --------------------------------------------------------------------
inline constexpr int SEL_ERR_LIST_FULL = 930001;
inline constexpr int SEL_ERR_REMOVE_EMPTY = 930002;
inline constexpr int SEL_ERR_REMOVE_NULL = 930003;
inline constexpr int SEL_ERR_NOT_IN_LIST = 930004;
inline constexpr int SEL_ERR_HEAD_NULL = 930005;
inline constexpr int SEL_ERR_HEAD_CORRUPT = 930006;
inline constexpr int SEL_ERR_NEXT_NULL = 930007;
inline constexpr int SEL_ERR_NEXT_EMPTY = 930008;
inline constexpr int SEL_ERR_TAIL_NULL = 930010;
inline constexpr int SEL_ERR_TAIL_CORRUPT = 930011;
inline constexpr int SEL_ERR_FIND_NULL = 930012;
inline constexpr int SEL_ERR_FACE_TYPE = 930013;
inline constexpr int SEL_ERR_SCOPE_NOT_VALID = 930017;
inline constexpr int SEL_ERR_SCOPE_STACK_FULL = 930018;
inline constexpr int SEL_ERR_BAD_SELECTION_LIST = 930019;
inline constexpr int SEL_ERR_SET_DEFAULTS_NULL = 930022;
// Two meanings share this code: an object the persistent list cannot hold,
// and an unknown subtype code given to a filter. Peers may rely on both.
inline constexpr int SEL_ERR_UNSUPPORTED = 930023;

// ---- Start-up and contexts -------------------------------------------------------------
KVUI_EXPORT void SEL_init_module();
KVUI_EXPORT void SEL_init_gs_context(KVUI_selection_s *context, SEL_gesture_cb_t gesture_cb,
                                     SEL_drag_filter_cb_t drag_filter_cb,
                                     SEL_snap_candidate_cb_t snap_candidate_cb);
// Whether a pointer is a live context (its magic is stamped).
KVUI_EXPORT bool SEL_is_live_context(const KVUI_selection_s *context);

// ---- Selected objects ------------------------------------------------------------------
KVUI_EXPORT void SEL_initialize_selected_object(SEL_selected_object_s *object, tag_t tag, int type,
                                                int subtype);
KVUI_EXPORT void SEL_initialize_selected_object_full(SEL_selected_object_s *object, tag_t tag);
KVUI_EXPORT bool SEL_set_selected_object_as_single(SEL_selected_object_s *object, int view,
                                                   bool point);
KVUI_EXPORT void SEL_set_obj_selected_from_list(SEL_selected_object_s *object);
KVUI_EXPORT bool SEL_is_drag_only_object(const SEL_selected_object_s *object);
KVUI_EXPORT bool SEL_is_dbclick_only_object(const SEL_selected_object_s *object);
KVUI_EXPORT void SEL_set_object_preview_only(SEL_selected_object_s *object, bool on);
KVUI_EXPORT bool SEL_is_object_preview_only(const SEL_selected_object_s *object);
KVUI_EXPORT void SEL_set_object_toolkit_bit(SEL_selected_object_s *object, int on);
KVUI_EXPORT bool SEL_ask_object_toolkit_bit(const SEL_selected_object_s *object);
KVUI_EXPORT bool SEL_is_selected_by_mantix(const SEL_selected_object_s *object);
KVUI_EXPORT bool SEL_is_object_occluded(const SEL_selected_object_s *object);
KVUI_EXPORT SEL_selected_object_s *SEL_ask_pre_selected_object(KVUI_selection_s *context);

// ---- Lists -------------------------------------------------------------------------------
KVUI_EXPORT void SEL_initialize_selection_list(SEL_list_s *list);
KVUI_EXPORT int SEL_ask_num_objects_in_list(const SEL_list_s *list);
KVUI_EXPORT void SEL_add_to_list(SEL_list_s *list, const SEL_selected_object_s *object);
KVUI_EXPORT void SEL_dup_to_list(SEL_list_s *list, const SEL_selected_object_s *object);
KVUI_EXPORT void SEL_add_tag_to_list(SEL_list_s *list, tag_t tag);
KVUI_EXPORT bool add_object_member(tag_t *tag, int type, int subtype, SEL_list_s *list);
KVUI_EXPORT void SEL_remove_object_from_list(SEL_list_s *list, SEL_selected_object_s *object);
KVUI_EXPORT bool SEL_find_and_remove_from_list(SEL_list_s *list, tag_t tag);
KVUI_EXPORT bool SEL_find_and_remove_objects_from_list(SEL_list_s *list, int count,
                                                       const tag_t *tags);
KVUI_EXPORT bool SEL_find_head_of_list(SEL_list_s *list, SEL_selected_object_s **cursor);
KVUI_EXPORT bool SEL_find_next_in_list(SEL_list_s *list, SEL_selected_object_s **cursor);
KVUI_EXPORT bool SEL_find_tail_of_list(SEL_list_s *list, SEL_selected_object_s **cursor);
KVUI_EXPORT bool SEL_find_in_list(SEL_list_s *list, tag_t tag, SEL_selected_object_s **cursor);
KVUI_EXPORT int SEL_ask_tags_in_list(SEL_list_s *list, tag_t **tags);
using SEL_apply_fn_t = void (*)(SEL_selected_object_s *object, void *data);
KVUI_EXPORT void SEL_apply_to_list(SEL_list_s *list, SEL_apply_fn_t fn, void *data,
                                   bool unhighlight);
using SEL_compare_fn_t = int (*)(const SEL_selected_object_s *a, const SEL_selected_object_s *b,
                                 void *data);
KVUI_EXPORT void SEL_sort_list(SEL_list_s *list, SEL_compare_fn_t compare, void *data);
KVUI_EXPORT bool SEL_move_up_in_list(SEL_list_s *list, SEL_selected_object_s *object);
KVUI_EXPORT bool SEL_is_object_invalid(tag_t tag, int *counter);
KVUI_EXPORT void SEL_order_list_by_priority(SEL_list_s *list, SEL__priority_data_s *table);

KVUI_EXPORT void SEL_free_list(SEL_list_s *list, bool unhighlight);
KVUI_EXPORT void SEL_free_persistent_list(bool unhighlight, bool report);
KVUI_EXPORT void SEL_free_list_with_git_notify(SEL_list_s *list, bool unhighlight);

KVUI_EXPORT void SEL_move_selection_list(SEL_list_s *from, SEL_list_s *to);
KVUI_EXPORT void SEL_copy_selection_list(SEL_list_s *from, SEL_list_s *to);
KVUI_EXPORT void SEL_append_selection_list(SEL_list_s *from, SEL_list_s *to);
KVUI_EXPORT void SEL_move_append_selection_list(SEL_list_s *from, SEL_list_s *to);
KVUI_EXPORT void SEL_comp_changes(SEL_list_s *old_list, SEL_list_s *new_list, SEL_list_s *added,
                                  SEL_list_s *removed);
KVUI_EXPORT int SEL_find_next_gesture_in_list(SEL_list_s *source, SEL_selected_object_s **cursor,
                                              SEL_list_s *target);

KVUI_EXPORT int SEL_ask_selected_objects(KVUI_selection_s *context, SEL_list_s *out);
KVUI_EXPORT int SEL_ask_deselected_objects(KVUI_selection_s *context, SEL_list_s *out);
KVUI_EXPORT void SEL_add_to_deselected_list(KVUI_selection_s *context,
                                            const SEL_selected_object_s *object);
KVUI_EXPORT void SEL_remove_sel_candidate(KVUI_selection_s *context,
                                          SEL_selected_object_s *candidate);
KVUI_EXPORT void SEL_free_candidate_list(KVUI_selection_s *context);
KVUI_EXPORT void SEL__free_context_lists(KVUI_selection_s *context);

// ---- Status messages ---------------------------------------------------------------------
// Shows the status-line text of a selection step's outcome (0 to 18) as a
// transient status; 1 clears the status line; other values show nothing.
KVUI_EXPORT void SEL_output_status_message(int status);

// ---- Mode buttons ------------------------------------------------------------------------
// The index of the pressed mode button (-1 none, 3 when the id asked for
// was not a mode button).
KVUI_EXPORT int SEL_ask_current_mode_ix();
// Presses the mode button with the id and releases the other mode buttons.
KVUI_EXPORT void SEL_set_mode_button(int button_id);
// Saves the current mode's button (of the previous toolbar level when
// asked) on the default-mode stack, four levels deep, and presses the
// given button; the restore presses the button saved last.
KVUI_EXPORT void SEL_set_default_mode_button(int button_id, bool from_last_level);
KVUI_EXPORT void SEL_restore_default_mode_button();
// Makes a mode button's mode current (released: no mode), releases the
// other mode buttons and clears the persistent selection.
struct MB_callback_info_t;
KVUI_EXPORT void SEL_process_mode_button(int number, MB_callback_info_t *info);
// The mode buttons' menu callbacks: pressing selects the mode, releasing
// presses the button again (a mode button is not switched off by itself).
KVUI_EXPORT int SEL_general_objects_button(int number, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_features_button(int number, void *data, MB_callback_info_t *info);
KVUI_EXPORT int SEL_components_button(int number, void *data, MB_callback_info_t *info);

// ---- Selection modes --------------------------------------------------------------------
// Modes: 0 general objects, 1 features, 2 components, 3 combination, 4 to 6
// an application's, -1 nothing.
using SEL_mode_proc_t = void (*)(KVUI_selection_s *context);
// A level of the mode-procedure stack (four levels) with the set-ups of
// modes 0 to 3 (null: the standard one); the plus form allows partial
// set-ups at that level. The reset pops a level.
KVUI_EXPORT void SEL_set_sel_mode_procs(SEL_mode_proc_t general, SEL_mode_proc_t feature,
                                        SEL_mode_proc_t component, SEL_mode_proc_t combination);
KVUI_EXPORT void SEL_set_sel_mode_procs_plus(SEL_mode_proc_t general, SEL_mode_proc_t feature,
                                             SEL_mode_proc_t component,
                                             SEL_mode_proc_t combination);
KVUI_EXPORT void SEL_reset_sel_mode_procs();
// Stores up to four application procedures (modes 4, 5, 6 and a fourth).
KVUI_EXPORT void SEL_set_app_mode_procs(const SEL_mode_proc_t *procs, int count);
KVUI_EXPORT bool SEL_setup_mode(KVUI_selection_s *context, int mode);
KVUI_EXPORT bool SEL_setup_mode_partial(KVUI_selection_s *context, int mode);
KVUI_EXPORT bool SEL_is_in_mode_partial_setup();
KVUI_EXPORT void SEL_std_general_mode_proc(KVUI_selection_s *context);
KVUI_EXPORT void SEL_std_feature_mode_proc(KVUI_selection_s *context);
KVUI_EXPORT void SEL_std_component_mode_proc(KVUI_selection_s *context);
KVUI_EXPORT void SEL_std_combo_mode_proc(KVUI_selection_s *context);
// The global context's filter procedure asks the mode's filter first, then
// the persistent-selection client manager's.
KVUI_EXPORT void SEL_register_pscm_filter_cb(SEL_filter_fn_t filter);
KVUI_EXPORT void SEL_set_global_filter_proc(SEL_filter_fn_t filter);
KVUI_EXPORT void SEL_install_global_filter_proc(KVUI_selection_s *context);
// Registers the global context's popup with graphics interaction: the
// object-specific popup of the selected objects.
KVUI_EXPORT void SEL_register_std_gs_popup_cb(KVUI_selection_s *context);

// ---- Members and preprocessing -------------------------------------------------------------
// Each adds the members of the records of one kind present when the call
// starts (component groups, sketches, motion links), each member once.
KVUI_EXPORT void SEL_add_v9comp_members_to_list(SEL_list_s *list, int mode);
KVUI_EXPORT void SEL_add_sketch_members_to_list(SEL_list_s *list, int mode);
KVUI_EXPORT void SEL_add_motion_link_geom_to_list(SEL_list_s *list);
// With member selection of assemblies on, drops the entity occurrences
// whose part occurrence the list also holds.
KVUI_EXPORT void SEL_remove_component_members(SEL_list_s *list);
// Replaces groups by their members (each tag once, in list order).
KVUI_EXPORT void SEL_preprocess_for_group(SEL_list_s *list);
// Adds the thread arcs of every solid body listed, all with the type and
// subtype of the body's first arc.
KVUI_EXPORT void SEL_add_thread_members_to_list(SEL_list_s *list);
// Hand the members of a component group, or a sketch and its members, to
// the data manager's selected entities (`_lm`) or the display's scratch
// file (`_dssfil`), with the display-only or full mode.
KVUI_EXPORT void SEL_add_v9comp_to_lm(tag_t component, bool display_only);
KVUI_EXPORT void SEL_add_sketch_to_lm(tag_t sketch, bool display_only);
KVUI_EXPORT void SEL_add_v9comp_to_dssfil(tag_t component, bool display_only);
KVUI_EXPORT void SEL_add_sketch_to_dssfil(tag_t sketch, bool display_only);
// Lets the product-information library add and remove objects of the list.
KVUI_EXPORT void SEL_preprocess_pmi(SEL_list_s *list);
// Before blanking or unblanking: drops component members, lets product
// information rework the list and completes analysis bodies and faces with
// the faces and edges that must go with them.
KVUI_EXPORT void SEL_preprocess_blank_unblank(SEL_list_s *list);

// ---- Type filters ------------------------------------------------------------------------
KVUI_EXPORT void SEL_clear_filter(SEL_filter_s *filter);
KVUI_EXPORT void SEL_disable_all_types(SEL_filter_s *filter);
KVUI_EXPORT void SEL_ask_type_filter(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_rm_types(SEL_filter_s *filter, int n, const int *types);
KVUI_EXPORT void SEL_disable_rm_types(SEL_filter_s *filter, int n, const int *types);
KVUI_EXPORT void SEL_enable_rm_subtypes(SEL_filter_s *filter, int n, const int *codes);
KVUI_EXPORT void SEL_disable_rm_subtypes(SEL_filter_s *filter, int n, const int *codes);
KVUI_EXPORT void SEL_enable_om_classes(SEL_filter_s *filter, int n, const int *classes);
KVUI_EXPORT void SEL_disable_om_classes(SEL_filter_s *filter, int n, const int *classes);
KVUI_EXPORT void SEL_enable_nonrm_types(SEL_filter_s *filter, int n, const int *types,
                                        bool exclusive);
KVUI_EXPORT void SEL_disable_nonrm_types(SEL_filter_s *filter, int n, const int *types);
KVUI_EXPORT bool SEL_test_nonrm_type(const SEL_filter_s *filter, int type);
KVUI_EXPORT int SEL_test_type(const SEL_filter_s *filter, const int triple[3],
                              const bool tests[3]);
KVUI_EXPORT int SEL_test_type_full(tag_t tag, const SEL_filter_s *filter, const int triple[3]);
KVUI_EXPORT int SEL_check_face_type(tag_t face, const SEL_filter_s *filter, bool always_read,
                                    int *form);
KVUI_EXPORT void SEL_enable_all_wires(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_disable_all_wires(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_all_faces(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_disable_all_faces(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_all_edges(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_disable_all_edges(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_all_wires_and_edges(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_enable_all_bodies(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_enable_all_dual_types(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_all_dual_features(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_solid_features(SEL_filter_s *filter, int n, const int *classes);
KVUI_EXPORT void SEL_enable_all_solid_features(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_enable_all_curve_features(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_enable_all_solid_curve_features(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_enable_all_std_types(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_info_types(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_motion_types(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_cae_types(SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_rm_types_for_toolkit(SEL_filter_s *filter, int n, const int *types,
                                                 const int *subtypes);
KVUI_EXPORT void SEL_disable_rm_types_for_toolkit(SEL_filter_s *filter, int n, const int *types,
                                                  const int *subtypes);
KVUI_EXPORT void SEL_disable_all_types_for_toolkit(SEL_filter_s *filter);
KVUI_EXPORT bool SEL_is_type_enabled_for_toolkit(const SEL_filter_s *filter, int type,
                                                 int subtype);
KVUI_EXPORT void SEL_enable_filter_triples(SEL_filter_s *filter, int n,
                                           const SEL_filter_triple_s *triples, bool clear_first);
KVUI_EXPORT void SEL_disable_filter_triples(SEL_filter_s *filter, int n,
                                            const SEL_filter_triple_s *triples);
KVUI_EXPORT void SEL_exclude_filter_triples(KVUI_selection_s *context, int n,
                                            const SEL_filter_triple_s *triples);
KVUI_EXPORT void SEL_load_maxFilter(KVUI_selection_s *context, const SEL_filter_s *filter);
KVUI_EXPORT bool SEL_is_maxFilter_used(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_filter_same_as_maximal(const KVUI_selection_s *context,
                                               const SEL_filter_s *filter);
KVUI_EXPORT void SEL_enable_attributes(SEL_full_filter_s *full_filter);
KVUI_EXPORT void SEL_free_attr_search_lists(SEL_attribute_s *record);
KVUI_EXPORT void SEL_terminate_selection(SEL_full_filter_s *full_filter);
// The shared pick records: the type filter's bit sets and the full
// filter's layers, colours, fonts and widths (either may be null), and a
// filter read back from them.
KVUI_EXPORT void SEL__load_filters_in_common(const SEL_filter_s *filter,
                                            const SEL_full_filter_s *full_filter);
KVUI_EXPORT void SEL_load_filter_from_common(SEL_filter_s *filter);

// ---- Context options, gesture predicates and setters ------------------------------------
KVUI_EXPORT void SEL_set_options_mask(KVUI_selection_s *context, std::uint32_t mask);
KVUI_EXPORT void SEL_add_to_options_mask(KVUI_selection_s *context, std::uint32_t bits);
KVUI_EXPORT void SEL_remove_from_options_mask(KVUI_selection_s *context, std::uint32_t bits);
KVUI_EXPORT std::uint32_t SEL_ask_options_mask(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_suppress_status_info(KVUI_selection_s *context, int on);
KVUI_EXPORT bool SEL_ask_select_arcs_at_center(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_select_arcs_at_center(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool SEL_ask_presel_hiliting(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_presel_hiliting(KVUI_selection_s *context, bool on);
KVUI_EXPORT void SEL_suppress_visib_check(KVUI_selection_s *context);
KVUI_EXPORT bool SEL_ask_suppress_visib_check(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_enable_confirmation(KVUI_selection_s *context);
KVUI_EXPORT void SEL_disable_confirmation(KVUI_selection_s *context);
KVUI_EXPORT bool SEL_ask_confirmation(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_object_selection_option(KVUI_selection_s *context, int kind);
KVUI_EXPORT void SEL_set_object_selection(KVUI_selection_s *context, int kind);
KVUI_EXPORT void SEL_set_only_on_list(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool SEL_ask_only_on_list(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_find_all_faces(KVUI_selection_s *context, bool on);
KVUI_EXPORT void SEL_set_restore_global(KVUI_selection_s *context, bool on);
KVUI_EXPORT void SEL_favor_display_objects(KVUI_selection_s *context, bool on);
KVUI_EXPORT void SEL_set_chain_edge_like_curve(KVUI_selection_s *context);
KVUI_EXPORT bool SEL_ask_chain_edge_like_curve(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_bypass_appl_wide_filter(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool SEL_ask_bypass_appl_wide_filter(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_ask_pre_desel_hiliting(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_pre_desel_hiliting(KVUI_selection_s *context, bool on);
KVUI_EXPORT void SEL_set_csys_axes_selection(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool SEL_ask_csys_axes_selection(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_match_listed_parent(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool SEL_ask_match_listed_parent(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_find_exact_faces(KVUI_selection_s *context, bool on);
KVUI_EXPORT bool SEL_ask_find_exact_faces(const KVUI_selection_s *context);

KVUI_EXPORT void SEL_set_filter_proc(KVUI_selection_s *context, SEL_filter_fn_t proc);
KVUI_EXPORT void SEL_set_procs(KVUI_selection_s *context, SEL_filter_fn_t filter_proc,
                               SEL_gesture_cb_t gesture_cb, void *user_data);
KVUI_EXPORT void SEL_free_user_data(KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_toolkit_filter(KVUI_selection_s *context, SEL_toolkit_filter_fn_t proc);
KVUI_EXPORT void SEL_reset_toolkit_filter(KVUI_selection_s *context);
KVUI_EXPORT void SEL_ask_toolkit_filter(const KVUI_selection_s *context,
                                        SEL_toolkit_filter_fn_t *proc);
KVUI_EXPORT void SEL_set_pre_test_type_proc(KVUI_selection_s *context,
                                            SEL_pre_test_type_fn_t proc);
KVUI_EXPORT void SEL_set_session_filter(SEL_filter_fn_t proc, void *data);
KVUI_EXPORT void SEL_reset_session_filter();
KVUI_EXPORT void SEL_ask_session_filter(SEL_filter_fn_t *proc, void **data);
KVUI_EXPORT void SEL_set_post_filter(SEL_filter_fn_t proc, void *data);
KVUI_EXPORT void SEL_reset_post_filter();
KVUI_EXPORT void SEL_ask_post_filter(SEL_filter_fn_t *proc, void **data);
KVUI_EXPORT void SEL_register_cand_list_cb(KVUI_selection_s *context, SEL_cand_list_cb_t cb);
KVUI_EXPORT void SEL_register_cand_free_cb(KVUI_selection_s *context, SEL_cand_free_cb_t cb);
KVUI_EXPORT void SEL_set_num_to_select(KVUI_selection_s *context, int n);
KVUI_EXPORT void SEL_set_type(KVUI_selection_s *context, std::uint32_t mask);
KVUI_EXPORT std::uint32_t SEL_ask_type(const KVUI_selection_s *context);
using SEL_attn_fn_t = void (*)();
KVUI_EXPORT SEL_attn_fn_t SEL_ask_attn_procedure();

KVUI_EXPORT int SEL_ask_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_single_position(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_select_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_reselect_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_deselect_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_single_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_multiple_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_rectangle_position(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_rectangle_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_ant_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_preselection_gesture(const KVUI_selection_s *context);
KVUI_EXPORT bool SEL_is_selected_by_name(const KVUI_selection_s *context);
KVUI_EXPORT int SEL_ask_selected_obj_gesture(const SEL_selected_object_s *object);

KVUI_EXPORT bool SEL_ask_object_member_option(int n, const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_object_member_option(int n, bool on, KVUI_selection_s *context);
KVUI_EXPORT bool SEL_ask_object_member_value(int n, const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_object_member_value(int n, bool on, KVUI_selection_s *context);
KVUI_EXPORT void SEL_init_object_member_value(int n, bool on, KVUI_selection_s *context);
// With member value 0 on, adds the members of an object of entity type 14
// to the list, each as a record of its own type and subtype.
KVUI_EXPORT void SEL_add_object_members_to_list(KVUI_selection_s *context, SEL_list_s *list,
                                                tag_t object);

KVUI_EXPORT std::uint32_t SEL_ask_user_bit_value(const KVUI_selection_s *context, unsigned shift,
                                                 unsigned width);
KVUI_EXPORT void SEL_set_user_bit_value(KVUI_selection_s *context, unsigned shift, unsigned width,
                                        std::uint32_t value);
KVUI_EXPORT bool SEL_ask_application_option(const KVUI_selection_s *context, unsigned n);
KVUI_EXPORT void SEL_set_application_option(KVUI_selection_s *context, unsigned n, bool on);
KVUI_EXPORT void SEL_set_polygon_view(int view, KVUI_selection_s *context);
KVUI_EXPORT int SEL_ask_polygon_view(const KVUI_selection_s *context);

KVUI_EXPORT bool SEL_is_rm_object(tag_t tag);
KVUI_EXPORT bool SEL_is_nonrm_object(tag_t tag);
KVUI_EXPORT bool SEL_is_nonrm_object_struct(const SEL_selected_object_s *object);
KVUI_EXPORT int SEL_ask_nonrm_type(tag_t tag);
KVUI_EXPORT int SEL_ask_entity_type(tag_t tag);
KVUI_EXPORT void SEL_ask_entity_type_and_subtype(tag_t tag, int *type, int *subtype);

KVUI_EXPORT void SEL_set_defaults(KVUI_selection_s *context, std::uint32_t gesture_mask,
                                  std::uint32_t options_mask, SEL_filter_fn_t filter_proc,
                                  SEL_gesture_cb_t gesture_cb, void *user_data);

// ---- Class selection ------------------------------------------------------------------------
// Run the class selection dialog on the caller's context; 3 when objects
// were selected (they are on the context's selected list).
KVUI_EXPORT int SEL_select_class(const char *prompt, const char *title, KVUI_selection_s *context,
                                 int flags);
KVUI_EXPORT int select_class_no_inherit(const char *prompt, const char *title,
                                        KVUI_selection_s *context, int flags);
KVUI_EXPORT int SEL_select_class_or_inherit(const char *prompt, const char *title,
                                            KVUI_selection_s *context, int flags);
// Class selection on a fresh context set up from filters[0] (the type
// filter, null for every standard type) and filters[1] (the maximal filter);
// on 3 the selected list goes to `list`, which the caller then owns.
// Class selection for older commands. `message` is a counted text (an int
// length, then the characters, at most 132 taken). The filter comes from
// the shared pick records; *status is the dialog's answer, or 5 when
// objects were selected and written to the legacy selection file.
KVUI_EXPORT void b108(const void *message, int *options, int *status);
// The legacy selection file "SELECT": the list written (count, then each
// tag), answering the count; and every object in it unhighlighted (the
// members of groups too).
KVUI_EXPORT int SEL_build_old_selection_file(SEL_list_s *list);
KVUI_EXPORT void SEL_unhighlight_all_in_old_selection_file();
KVUI_EXPORT int SEL_select_by_class(const char *prompt, const char *title, std::uint32_t options,
                                    SEL_filter_s *filters[2], SEL_list_s *list);
KVUI_EXPORT void SEL_init_select_class(KVUI_selection_s *context, std::uint32_t options,
                                       const SEL_filter_s *filter,
                                       const SEL_filter_s *maximal_filter);

// ---- Rectangle method ------------------------------------------------------------------
// Rectangle-selection methods: 0 inside, 1 outside, 2 crossing,
// 3 inside/crossing, 4 outside/crossing. The session starts with
// inside/crossing.
inline constexpr int SEL_DEFAULT_RECTANGLE_METHOD = 3;
KVUI_EXPORT void SEL_set_rectangle_method(int method);
// The class selection dialog's callback, told of every new method.
using SEL_class_select_method_cb_t = void (*)(int method);

// ---- Selection-context stacks -------------------------------------------------------------
using SEL_stack_cb_t = void (*)(int done, int reason, void *data);
KVUI_EXPORT KVUI_selection_s *SEL_ask_current_selection_context();
KVUI_EXPORT KVUI_selection_s *SEL_ask_general_selection_context(int *kind);
KVUI_EXPORT int SEL_ask_immediate_selection();
KVUI_EXPORT KVUI_selection_s *SEL_ask_git_context(int device);
KVUI_EXPORT KVUI_selection_s *SEL_ask_persistent_context();
KVUI_EXPORT KVUI_selection_s *SEL_ask_context_at_current_trunk(bool pushed_first);
KVUI_EXPORT int SEL_ask_gs_reason();
KVUI_EXPORT KVUI_selection_s *SEL_push_current_selection(int kind, bool clearable,
                                                         bool clear_immediate_first,
                                                         SEL_stack_cb_t callback, void *data,
                                                         const char *prompt);
KVUI_EXPORT int SEL_pop_current_selection(KVUI_selection_s *context);
KVUI_EXPORT void SEL_safe_pop_if_needed();
KVUI_EXPORT bool SEL_clear_detailed_mdyn_selection(int clear_kind);
// Clears the dynamic (mdyn) selections; answers whether there was one.
KVUI_EXPORT bool SEL_clear_mdyn_selection();
KVUI_EXPORT bool SEL_stack_set_clear_flags(KVUI_selection_s *context, std::uint32_t flags);
KVUI_EXPORT void SEL_set_override_selection(KVUI_selection_s *context);
KVUI_ENTRY void SEL_set_active_selection(KVUI_selection_s *context, int loop_kind, void *data);
KVUI_ENTRY void SEL_unset_active_selection(KVUI_selection_s *context, int loop_kind, int reason);
KVUI_EXPORT void SEL_STACK_inform_on_reentry(bool gather);
KVUI_EXPORT int SEL_push_persistent_sel_context(KVUI_selection_s *context);
KVUI_EXPORT void SEL_pop_persistent_sel_context(int index);
inline constexpr int UI_MAX_SELECTION_STACKS = 100;
KVUI_EXPORT void SEL_stack_set_default_client_settings(int device);
KVUI_EXPORT void SEL_stack_clean_client_settings(int device);
KVUI_EXPORT bool SEL_stack_set_selection_on_device(int device, int type,
                                                   KVUI_selection_s *context);
KVUI_EXPORT int SEL_stack_ask_selection_type_on_device(int device);
KVUI_EXPORT KVUI_selection_s *SEL_stack_ask_selection_on_device(int device);
KVUI_ENTRY void SEL_stack_pre_mgw_cb(int reason, int device);
KVUI_ENTRY void SEL_stack_post_mgw_cb(int reason, int device);
// Started once by the toolkit's start-up.
KVUI_EXPORT void SEL_stack_init_module();
KVUI_EXPORT void SEL_stack_debug(bool on);
KVUI_EXPORT void SEL_set_skip_clearing_psls(bool on);
// At the top level with the persistent context active: `fn(value)` runs at
// the first event back at the top level (once), and the restore flag is set
// until the next loop is entered. Answers whether it was arranged.
using SEL_restore_fn_t = void (*)(int value);
KVUI_EXPORT bool SEL_set_restore_after_inherit(SEL_restore_fn_t fn, int value);
KVUI_EXPORT void SEL_set_skip_mode_setup(bool on);
KVUI_EXPORT void SEL_reset_threads(int level);
KVUI_EXPORT void SEL_free_sel_lists_on_exception(int ignored);

// ---- Selection scope -----------------------------------------------------------------------
inline constexpr int SEL_SCOPE_NO_CHANGE = -99;
inline constexpr int SEL_SCOPE_USE_DEFAULT = 0;
inline constexpr int SEL_SCOPE_WORK_PART = 1;
inline constexpr int SEL_SCOPE_ANY_IN_ASSEMBLY = 3;
inline constexpr int SEL_SCOPE_WORK_PART_AND_OCC = 4;
inline constexpr int SEL_SCOPE_WORK_PART_AND_WP_OCC = 5;
inline constexpr int SEL_SCOPE_ANY_IN_WORK_PART = 8;
inline constexpr int SEL_INITIAL_DEFAULT_SCOPE = 3;
inline constexpr int SEL_SCOPE_STACK_SIZE = 127;
inline constexpr const char *SEL_ERR_SCOPE_STACK_FULL_TEXT = "Selection scope stack not large enough";
using SEL_appl_wide_filter_fn_t = int (*)(tag_t object, int *type_subtype, void *data,
                                          KVUI_selection_s *context, tag_t *replacement);
using SEL_scope_bypass_fn_t = bool (*)(tag_t object);

KVUI_EXPORT void SEL_set_default_scope(int scope);
KVUI_EXPORT int SEL_ask_default_scope();
KVUI_EXPORT void SEL_set_persistent_scope(int scope);
KVUI_EXPORT int SEL_ask_context_scope(const KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_default_shadow_scope(int value);
KVUI_EXPORT int SEL_ask_default_shadow_scope();
KVUI_EXPORT void SEL_push_default_scope(int scope);
// The push for the legacy interface (scope by reference; null pushes nothing).
KVUI_EXPORT void sel_ftn_push_default_scope(const int *scope);
KVUI_EXPORT void SEL_push_default_sel_scope(int scope, SEL_filter_fn_t post_filter, void *data);
KVUI_EXPORT void SEL_pop_default_scope();
KVUI_EXPORT void SEL_wipe_scope_stack();
KVUI_EXPORT void SEL_set_appl_wide_filter(SEL_appl_wide_filter_fn_t proc, void *data);
KVUI_EXPORT void SEL_reset_appl_wide_filter();
KVUI_EXPORT SEL_appl_wide_filter_fn_t SEL_ask_appl_wide_filter_fn(void **data);
KVUI_EXPORT void SEL_set_scope_bypass_fn(SEL_scope_bypass_fn_t proc);
KVUI_EXPORT bool SEL_ask_occ_and_scope_ok(const KVUI_selection_s *context, tag_t object);
KVUI_EXPORT void SEL_adjust_for_scope(tag_t object, tag_t *out);
KVUI_EXPORT void SEL_adjust_for_set_scope(tag_t object, tag_t *out);
KVUI_EXPORT void SEL_adjust_for_context_scope(const KVUI_selection_s *context, tag_t object,
                                              tag_t *out);
// The occurrence picked for a selected object when working in the context
// of an assembly, else the object itself.
KVUI_EXPORT void SEL_ask_selected_occ(const SEL_selected_object_s *object, tag_t *out);
// The scope rule for objects found by name: `set` is an object-manager tag
// set the caller hands over (it is deleted here); the objects to go on with,
// in order, come back in an array the caller frees with SM_free (null when
// none).
KVUI_EXPORT void SEL_process_set_for_scope(const KVUI_selection_s *context, tag_t set,
                                           tag_t **objects, int *out_count);

// ---- Selectability test chain ---------------------------------------------------------------

KVUI_EXPORT bool SEL_call_sel_filter_procs(tag_t *object, int *type_subtype,
                                           KVUI_selection_s *context);
KVUI_EXPORT int SEL_is_selected_obj_selectable(SEL_selected_object_s *record,
                                               KVUI_selection_s *context);
// Candidates of selection through persistent-selection clients.
KVUI_EXPORT bool SEL_test_psc_candidate(tag_t object, KVUI_selection_s *context, tag_t *result);
// A feature whose one general object is a sketch or a dual curve stands as
// that object when the filter takes features but not that dual class:
// copies `in` to `out` and answers whether `out` became the general object.
KVUI_EXPORT bool SEL_convert_dual_feature(const KVUI_selection_s *context,
                                          const SEL_selected_object_s *in,
                                          SEL_selected_object_s *out);
// Visibility for name selection: true when some view shows the object
// selectably; that view becomes the context's current view.
KVUI_EXPORT bool SEL_ask_name_selectable(tag_t *object, const int type_subtype[3],
                                         KVUI_selection_s *context);
// The legacy test of one object against the filter of the shared records.
KVUI_EXPORT void sel_ftn_test_selectability(const tag_t *object, const int *options, int *status);

// ---- Processing gestures into lists -------------------------------------------------------------
inline constexpr int SEL_FIND_CANDS_SINGLE_SELECTION = 1;
inline constexpr int SEL_FIND_CANDS_SINGLE_DESELECTION = 2;
inline constexpr int SEL_FIND_CANDS_RECTANGLE_SELECTION = 3;
inline constexpr int SEL_FIND_CANDS_RECTANGLE_DESELECTION = 4;
KVUI_EXPORT bool SEL_process_find_candidates(int method, KVUI_selection_s *context,
                                             SEL_list_s **candidates);
KVUI_EXPORT int SEL_process_add_to_any_list(KVUI_selection_s *context, SEL_list_s *list,
                                            SEL_selected_object_s *object, bool highlight);
KVUI_EXPORT void SEL_process_add_to_list(KVUI_selection_s *context,
                                         SEL_selected_object_s *object, bool highlight);
KVUI_EXPORT int SEL_process_polygon_selection(KVUI_selection_s *context,
                                              const double points[][3], int count, int view);
KVUI_EXPORT int SEL_process_rectangle_deselection(KVUI_selection_s *context);
// Selection by name into the selected list (or any list); the number of
// objects selected. Names of 31 characters or more select nothing.
KVUI_EXPORT int SEL_process_name_selection(KVUI_selection_s *context, const char *name, int all);
KVUI_EXPORT int SEL_process_name_selection_to_list(KVUI_selection_s *context, const char *name,
                                                   int all, SEL_list_s *list);
KVUI_EXPORT int SEL_process_all_selection(KVUI_selection_s *context, int view);
KVUI_EXPORT int SEL_process_deselect_all(KVUI_selection_s *context);
KVUI_EXPORT void SEL_set_last_object(KVUI_selection_s *context);
// Chain selection from the last selected object: 1 when the chain selected
// something, 0 when no end was found, 4 or 5 when the start or the end is
// not on the work coordinate system, 7 when chaining is not available.
KVUI_EXPORT int SEL_process_chain_selection(KVUI_selection_s *context, bool find_end);
// Selects the next object under the cursor after the last one selected.
KVUI_EXPORT bool SEL_process_next_object(KVUI_selection_s *context);
// The best candidate at a point for a filter, 0 when none; with `out`, the
// candidates in a list the caller frees (SEL_free_list, then SM_free).
KVUI_EXPORT tag_t SEL_find_cand_object(const double point[3], const SEL_filter_s *filter,
                                       SEL_list_s **out);
