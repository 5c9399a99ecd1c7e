// The session's named user-interface states and the state manager that
// keeps them. One state manager serves the session: the first smUImanage
// creates it and hooks it into the menubar layer. Buttons name, in state
// expressions, the states that block them; the manager keeps, per state,
// the buttons whose expressions name it and re-evaluates exactly those
// buttons when the state changes.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/mb.h>

// The named states, numbered 1 to KVSTATE_NUM_STATES (the order of the
// state-name table).
enum KVSTATE_ID_t : int {
  KVSTATE_NULL_STATE = 0,
  KVSTATE_NO_PART = 1,
  KVSTATE_IN_GATEWAY = 2,
  KVSTATE_IN_SPECIAL = 3,
  KVSTATE_SPECIAL_OFF = 4,
  KVSTATE_IN_EXTRA_SPECIAL = 5,
  KVSTATE_GLOBAL_OFF = 6,
  KVSTATE_NO_LOADED_PART = 7,
  KVSTATE_DESCENDANT_PART = 8,
  KVSTATE_UNDO_OFF = 9,
  KVSTATE_SINGLE_VIEW_LAYOUT = 10,
  KVSTATE_IN_DRAWING_APP = 11,
  KVSTATE_IN_USER_FUNCTION = 12,
  KVSTATE_EXPRESSIONS_OFF = 13,
  GCON_STATE_NO_CONNECTION = 14,
  GCON_STATE_NO_MODEL = 15,
  GCON_STATE_NO_SAVED = 16,
  GCON_STATE_NO_GEOMETRY = 17,
  GCON_STATE_NO_EVAL = 18,
  GFEM_STATE_ANIMATE = 19,
  GFEM_STATE_GRAPH = 20,
  GFEM_STATE_POSTPROCESSOR = 21,
  SFEM_STATE = 22,
  SFEM_STATE_ANIMATE = 23,
  SFEM_STATE_GRAPH = 24,
  SFEM_STATE_POSTPROCESSOR = 25,
  MECH_STATE_ANIMATE = 26,
  MECH_STATE_GRAPH = 27,
  DRAFTINGSTATE_IN_MODELLING_VIEW = 28,
  DRAFTINGSTATE_IN_DRAWING_VIEW = 29,
  DRAFTINGSTATE_IN_MEMBER_VIEW = 30,
  DRAFTINGSTATE_IN_ADD_SECTION = 31,
  KVSTATE_IN_DRAFTING = 32,
  DRAFTINGSTATE_IN_DRAFTING_GBL = 33,
  DRAFTINGSTATE_IN_DRAFT_SPECIAL = 34,
  DRAFTINGSTATE_NO_DRAWINGS = 35,
  DRAFTINGSTATE_DEMO = 36,
  DRAFTINGSTATE_EDITING_ANNOTATION_STYLE = 37,
  DIALOG_RUNNER_STATE = 38,
  MACRO_STATE_USER_ENTRY = 39,
  MACRO_STATE_RECORD = 40,
  DRAFTINGSTATE_NO_EXPAND = 41,
  KVSTATE_QUICK_ACCESS_OFF = 42,
  KVSTATE_NO_USER_INTERFACE = 43,
  ASSY_STATE_IN_DUC = 44,
  ASSY_ANT_NOT_RUNNING = 45,
  ASSY_ANT_NOT_FILTERING = 46,
  ASSY_STATE_IN_ANIMATE = 47,
  KVSTATE_IN_SMART_MODELS_TOOL = 48,
  KVSTATE_PARTNAV_NOT_RUNNING = 49,
  KVSTATE_SKETCH_ACTIVATED = 50,
  KVSTATE_RESERVED_51 = 51,
  KVSTATE_INFER_POINT_STATE = 52,
  KVSTATE_RESERVED_53 = 53,
  CAMSTATE_ONT_INACTIVE = 54,
  KVSTATE_IN_EDIT_OBJECT_DISPLAY = 55,
  KVSTATE_IN_VIS_PREFERENCES = 56,
  KVSTATE_IN_DRAFT_ANALYSIS = 57,
  KVSTATE_PSCM_NO_CURRENT_SELECTION = 58,
  KVSTATE_PSCM_MULTI_OBJECTS = 59,
  ASSY_ACTIVE_SEQUENCE_EXISTS = 60,
  ASSY_IN_SEQUENCE_PLAYBACK = 61,
  KVSTATE_WORK_VIEW_UNEXPLODED = 62,
  KVSTATE_GATEWAY_WITHOUT_ASSEMBLIES = 63,
  KVSTATE_NOT_AT_MODULE_TOP = 64,
  KVSTATE_ASSY_NO_CONTEXT_STORED = 65,
  ASSY_NOT_SEQUENCING = 66,
  KVSTATE_STAGING_VIEW = 67,
  KVSTATE_IN_PERFORMANCE_PREFERENCES = 68,
  KVSTATE_NOT_IN_COLLABORATION = 69,
  KVSTATE_NOT_IN_CONFERENCE = 70,
  KVSTATE_WORK_PART_NOT_COLLAB = 71,
  KVSTATE_DISPLAY_PART_NOT_COLLAB = 72,
  KVSTATE_PENDING_COLLAB_MESSAGES = 73,
  ROUTESTATE_RNT_ACTIVE = 74,
  ROUTESTATE_CONN_ACTIVE = 75,
  ROUTESTATE_COMP_ACTIVE = 76,
  KVSTATE_RUN_NAV_ACTIVE = 77,
  KVSTATE_IN_SELECTION_PREFERENCES = 78,
  KVSTATE_IN_EDIT_BLANK = 79,
  KVSTATE_DELAY_EVALUATE_SKETCH = 80,
  KVSTATE_IN_SKETCHER_TASK_ENV = 81,
  KVSTATE_UPDATE_MODEL_SKETCH = 82,
  KVSTATE_IN_WCS_DYNAMICS = 83,
  KVSTATE_LOCK_SKETCH = 84,
  KVSTATE_CLNAV_NO_ACTIVE_DATASET = 85,
  KVSTATE_PART_RANDOM_COLOR_OFF = 86,
  KVSTATE_IN_CREATE_SKETCH = 87,
  KVSTATE_IN_SHAPE_ANALYSIS = 88,
  KVSTATE_IN_NAVIGATE = 89,
  KVSTATE_CUT_OFF = 90,
  KVSTATE_COPY_OFF = 91,
  KVSTATE_PASTE_OFF = 92,
  KVSTATE_PASTE_SPECIAL_OFF = 93,
  KVSTATE_DELETE_SELECTED_OFF = 94,
  PLACEMENT_LEADER_DIALOG_OFF = 95,
  PLACEMENT_ASSOC_ORIGIN_OFF = 96,
  PLACEMENT_ORIGIN_TOOL_OFF = 97,
  PLACEMENT_RUBBERBANDING_OFF = 98,
  PLACEMENT_TOOLBAR_INACTIVE = 99,
  KVSTATE_RESERVED_100 = 100,
  ASSY_IN_MIRROR_ASSEMBLIES_WIZARD = 101,
  ADVFEM_STATE = 102,
  KVSTATE_INFER_PT_END = 103,
  KVSTATE_INFER_PT_MID = 104,
  KVSTATE_INFER_PT_CONTROL = 105,
  KVSTATE_INFER_PT_INTER = 106,
  KVSTATE_INFER_PT_CENTER = 107,
  KVSTATE_INFER_PT_QUAD = 108,
  KVSTATE_INFER_PT_EXIST = 109,
  KVSTATE_INFER_PT_CURVE = 110,
  KVSTATE_INFER_PT_SURF = 111,
  KVSTATE_INFER_PT_TANG = 112,
  KVSTATE_INFER_PT_2PICK = 113,
  KVSTATE_INFER_PT_DIALOG = 114,
  KVSTATE_PARTNAV_DIALOG_ACTIVE = 115,
  KVSTATE_NEW_WINDOW_AVAILABLE = 116,
  KVSTATE_NEW_WINDOWS_EXIST = 117,
  KVSTATE_IN_UIFORMWRIGHT = 118,
  KVSTATE_RECORDING = 119,
  KVSTATE_IN_EXTERNAL_UIFORMWRIGHT = 120,
  KVSTATE_IN_SEQUENCING_TASK_ENV = 121,
  KVSTATE_IN_SOP_CREATE = 122,
  KVSTATE_UNZOOM_AVAILABLE = 123,
  KVSTATE_RECORDING_PAUSED = 124,
  KVSTATE_PLAYING = 125,
  KVSTATE_DYNAMIC_COLLISION_FOUND = 126,
  KVSTATE_ASSY_MOTION_RECORD = 127,
  KVSTATE_IN_SHADOW_SETTINGS = 128,
  KVSTATE_IN_VIEW_SECTIONING = 129,
  KVSTATE_VIEW_SECTIONING_ON = 130,
  KVSTATE_RESERVED_131 = 131,
  KVSTATE_RESERVED_132 = 132,
  KVSTATE_SFEM_SHIFT_MB3_STATE = 133,
  SFEM_MOTION_STATE = 134,
  KVSTATE_SFEM_SSSO_TYPES_STATE = 135,
  KVSTATE_SFEM_LOAD_TYPES_STATE = 136,
  KVSTATE_SFEM_CONSTRAINT_TYPES_STATE = 137,
  KVSTATE_IN_PMI_APPLICATION = 138,
  KVSTATE_IN_PMI_DEMO = 139,
  KVSTATE_PLAYING_PAUSED = 140,
  KVSTATE_NO_UNDO_MARKS = 141,
  KVSTATE_NO_REDO_MARKS = 142,
  KVSTATE_IN_CAM = 143,
  SFEM_NO_APP_SWITCH_STATE = 144,
  KVSTATE_IN_FILEBOX = 145,
  KVSTATE_FIELDS_OFF = 146,
  KVSTATE_IN_CUT_VIEW_DEMO = 147,
  KVSTATE_ASSY_POSITIONING = 148,
  KVSTATE_PMI_HAS_EXPORT_CONTROL = 149,
  KVSTATE_PMI_HAS_GOVERNMENT_SECURITY = 150,
  KVSTATE_PMI_HAS_COMPANY_PROPRIETARY = 151,
  KVSTATE_PMI_IN_CONTEXT = 152,
  KVSTATE_PMI_IN_ASSEMBLY = 153,
  KVSTATE_WORK_VIEW_CUT = 154,
  CAMSTATE_SYNC_MANAGER_ACTIVE = 155,
  KVSTATE_RESERVED_156 = 156,
  KVSTATE_IN_PMI_TOOL = 157,
  KVSTATE_NO_QUICK_PICK = 158,
  KVSTATE_IN_SECTION_MODEL_VIEW_TOOL = 159,
};
inline constexpr int KVSTATE_NUM_STATES = 159;

// Tokens of a state expression besides state numbers. An expression is a
// list of tokens ended by KVSTATE_NULL_STATE naming when a button is
// blocked; consecutive terms without KVSTATE_AND between them are
// alternatives.
inline constexpr int KVSTATE_NOT = -1;                 // negates the next state
inline constexpr int KVSTATE_AND = -2;                 // joins the terms on either side
inline constexpr int KVSTATE_REMOVED = -3;             // a term quick access took out
inline constexpr int KVSTATE_JOURNALED = -4;           // marker, skipped
inline constexpr int KVSTATE_JOURNALED_PARTIALLY = -5; // marker, skipped

// Flags of a row of the state-name table.
inline constexpr unsigned KVSTATE_FLAG_INITIALLY_ON = 1;
inline constexpr unsigned KVSTATE_FLAG_KEPT_ON_RESET = 256;

// The word the menubar layer keeps per button for the state manager.
enum SM_button_state_t : int {
  UNINITIALIZED = 0, // not registered
  SM_BUTTON_NOT_AVAILABLE = 1,
  SM_BUTTON_SENSITIVE = 2,
  SM_BUTTON_INSENSITIVE = 3,
};

// The state manager of the session (hooked into the menubar layer).
struct SM_state_manager_s;

// Creates the session's state manager for this menubar when none is hooked
// in yet (every state at its initial value), then registers every button of
// the layer not registered yet. A null menubar does nothing.
KVUI_EXPORT void smUImanage(MB_menubar_data_s *menubar);
#if KVUI_EARLIER_API()
// The earlier release keeps one state manager per menubar family, tracking
// sensitivity only. The first call for a family makes its manager with the
// states 1 to `num_states` (at most KVSTATE_NUM_STATES; the form above gives
// them all); later calls register the family's new buttons. A count out of
// range manages nothing.
KVUI_EXPORT void smUImanage(MB_menubar_data_s *menubar, int num_states);
#endif
// Frees the state manager and unhooks it; its buttons go back to
// unregistered.
KVUI_EXPORT void smUIunmanage();

// The menubar argument is not used: all states belong to the session's one
// state manager. In the earlier release it names the family whose manager
// is meant (none: the main menubar's). Without a state manager, or for a
// number outside the manager's states, the answer is false and nothing
// changes.
KVUI_EXPORT bool smUIinState(MB_menubar_data_s *menubar, int state);
// Each answers whether the state was on before.
KVUI_EXPORT bool smUIsetState(MB_menubar_data_s *menubar, int state, bool on);
KVUI_EXPORT bool smUIenterState(MB_menubar_data_s *menubar, int state);
KVUI_EXPORT bool smUIexitState(MB_menubar_data_s *menubar, int state);

// The table's name of a state; the token names for 0, -1, -2, -4 and -5;
// any other number as decimal text. Names other than the table's are
// written into one static buffer that the next call overwrites.
KVUI_EXPORT const char *smUIstateName(int state);

// True when the expression does not block (also for a null expression and
// without a state manager). The second also writes the blocking term to the
// system log; the menubar layer uses it when a button is pressed.
KVUI_EXPORT bool STATE_evaluate_states(MB_menubar_data_s *menubar, const int *expression);
KVUI_EXPORT bool STATE_evaluate_states_for_mb(MB_menubar_data_s *menubar, const int *expression);

// Registers a button that has no widget (it must not be registered yet).
KVUI_EXPORT void STATE_register_invisible_button(const MB_button_attributes_s *attributes);
// Takes the button out of the lists of the states of `expression` and of
// the list of every registered button; it is unregistered afterwards.
KVUI_EXPORT void STATE_unregister_button(MB_menubar_data_s *menubar, int button_id,
                                         const int *expression);
// For a registered button: not available makes it insensitive; available
// re-evaluates its sensitivity.
KVUI_EXPORT void smUInotifyAvailable(MB_menubar_data_s *menubar, int button_id, bool available);
// Re-evaluates the visibility of a button that has a visibility expression.
KVUI_EXPORT void STATE_update_button_vis_state(const MB_button_attributes_s *attributes);

// Every state not kept across resets takes its initial value back; then
// every registered button is re-evaluated.
KVUI_EXPORT void smUIreset(MB_menubar_data_s *menubar);
// Every registered button is re-evaluated.
KVUI_EXPORT void smUIupdate(MB_menubar_data_s *menubar);

// Menu-button callback: lists every state with its value to standard output
// and the system log.
KVUI_EXPORT MB_cb_status_t smUIlistStates(int button_id, void *client_data,
                                          MB_callback_info_t *info);

