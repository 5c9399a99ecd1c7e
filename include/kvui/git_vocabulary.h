// The words of graphics-window interaction: the raw event a windowing layer
// hands in, the actions the gesture state machine makes of it, the user
// gestures actions mean for a selection context, the selection gestures a
// client's gesture callback is told, gesture-mask bits, modifier classes,
// recording-mask bits, the action record, and the functions that turn each
// of them into text for traces, macro comments and the debug dialog.
#pragma once
#include <cstddef>
#include <cstdint>

#include <kvui/kvui_export.h>

struct KVUI_selection_s;

// ---- The raw event ---------------------------------------------------------------
enum GIT_pg_type_t : int {
  MB_DOWN = 1,
  MB_UP = 2,
  MOTION = 3,
  EXIT_GW = 4,
  ACCEL_KEY = 5,
  DYN_DEVICE = 6,
  WHEEL = 7,
  DBCLICK = 8,
};
inline constexpr int GIT_PG_TYPE_FIRST = MB_DOWN, GIT_PG_TYPE_LAST = DBCLICK;

// Mouse buttons of `button`.
inline constexpr int GIT_NO_BUTTON = 0, GIT_MB1 = 1, GIT_MB2 = 2, GIT_MB3 = 3;
inline constexpr int GIT_LAST_BUTTON = GIT_MB3;
// Keys held (`modifiers`), and key codes summed of them.
inline constexpr int GIT_MOD_CTRL = 1, GIT_MOD_SHIFT = 2, GIT_MOD_ALT = 4;
inline constexpr int GIT_MOD_ALL = GIT_MOD_CTRL | GIT_MOD_SHIFT | GIT_MOD_ALT;
// Buttons held (`button_mask`).
inline constexpr int GIT_MASK_MB1 = 1, GIT_MASK_MB2 = 2, GIT_MASK_MB3 = 4;
inline constexpr int GIT_MASK_ALL = GIT_MASK_MB1 | GIT_MASK_MB2 | GIT_MASK_MB3;
// The low three bits of an accelerator key's flags.
inline constexpr int GIT_ACCEL_KEY_FLAGS = 7;

struct GIT_physical_gesture_s {
  int window;       // graphics window (device) of the event
  int evt_type;     // GIT_pg_type_t
  int button;       // 0 none, 1 MB1, 2 MB2, 3 MB3
  int modifiers;    // GIT_MOD_ bits
  int x, y;         // device position of the cursor in the window
  int wheel_ticks;  // signed ticks of a wheel event
  int button_mask;  // GIT_MASK_ bits
  int accel_flags;  // accelerator-key flags; the low byte is used
  double pos1[3];   // first model-space point of a device event
  double pos2[3];   // second model-space point
};

// ---- Actions ----------------------------------------------------------------------
enum GIT_ACTION : int {
  GIT_A_void = -1,
  GIT_A_none = 0,
  GIT_A_mb_down_dz = 1,
  GIT_A_mb_down_cz = 2,
  GIT_A_single_pt = 3,
  GIT_A_confirm_pt = 4,
  GIT_A_two_pt = 5,
  GIT_A_motion = 6,
  GIT_A_begin_drag = 7,
  GIT_A_drag = 8,
  GIT_A_term_drag = 9,
  GIT_A_bogus_drag = 10,
  GIT_A_dbclick = 11,
  GIT_A_cod_timeout = 12,
  GIT_A_mb2_hold_rel = 13,
  GIT_A_cor_timeout = 14,
  GIT_A_mb1x_cor = 15,
  GIT_A_popup = 20,
  GIT_A_input3d = 50,
  GIT_A_wheel = 60,
  GIT_A_prog = 99,
  GIT_A_confirm_pt_pb = 104,
  GIT_A_motion_pb = 106,
  GIT_A_drag_pb = 108,
  GIT_A_popup_pb = 120,
};
// A replayed action is the action plus this.
inline constexpr int GIT_A_PLAYBACK_OFFSET = 100;

// ---- User gestures ----------------------------------------------------------------
enum GIT_USER_GESTURE : int {
  GIT_U_NONE = 0,
  GIT_U_SEL_SNGL = 100,
  GIT_U_DRAG_RLS = 101,
  GIT_U_DESEL_SNGL = 102,
  GIT_U_DESEL_RECT = 103,
  GIT_U_RESEL_LAST = 104,
  GIT_U_CHAIN = 105,
  GIT_U_CHAIN_WC = 106,
  GIT_U_DBCLICK = 107,
  GIT_U_DBCLICK_CANCELED = 108,
  GIT_U_SC_END = 109,
  GIT_U_COR = 110,
  GIT_U_COMPLETE_CHN = 111,
  GIT_U_PRE_POS = 200,
  GIT_U_PRE_SEL_ND = 201,
  GIT_U_PRE_DESEL = 202,
  GIT_U_PRE_SEL_RL = 203,
  GIT_U_PRE_SEL_CH = 204,
  GIT_U_PRE_SEL_BD = 205,
  GIT_U_PRE_SEL_DD = 206,
  GIT_U_PRE_SEL_ED = 207,
  GIT_U_DRAG_PATH = 208,
  GIT_U_PSC_SEL = 300,
  GIT_U_PSC_DESEL = 301,
  GIT_U_INPUT3D = 400,
  GIT_U_POPUP = 401,
  GIT_U_QP_POPUP = 402,
  GIT_U_INHERIT = 500,
  GIT_U_NAME_SEL = 501,
  GIT_U_SEL_ALL = 502,
  GIT_U_DESEL_ALL = 503,
  GIT_U_DESEL_LAST = 504,
  GIT_U_UP_ONE_LEVEL = 505,
};

// ---- Selection gestures ------------------------------------------------------------
// The member `g` of a context. The short names are the older spelling of
// the same numbers.
enum KVUI_SELECTION_GESTURE : int {
  KVUI_UNSPECIFIED = -1,
  KVUI_POSITION_SINGLE = 0,
  KVUI_SELECT_SINGLE = 1,
  KVUI_RESELECT_SINGLE = 2,
  KVUI_DESELECT_SINGLE = 3,
  KVUI_POSITION_RECTANGLE = 4,
  KVUI_SELECT_RECTANGLE = 5,
  KVUI_DESELECT_RECTANGLE = 6,
  KVUI_SELECT_CHAIN = 7,
  KVUI_COMPLETE_CHAIN = 8,
  KVUI_ANT_SELECT_MSG = 9,
  KVUI_ANT_DESEL_MSG = 10,
  KVUI_INHERIT_SELECTION = 11,
  KVUI_PRE_POSITION = 12,
  KVUI_PRE_SELECT = 13,
  KVUI_PRE_RESEL = 14,
  KVUI_PRE_UNSEL = 15,
  KVUI_BEGIN_DRAG = 16,
  KVUI_DRAG_POSITION = 17,
  KVUI_DRAG_PRESEL = 18,
  KVUI_DRAG_PRE_RESEL = 19,
  KVUI_DRAG_PRE_UNSEL = 20,
  KVUI_END_DRAG = 21,
  KVUI_POSITION_NULL = 22,
  KVUI_INPUT3D = 23,
  KVUI_PRE_DESEL = 24,
  KVUI_NAME_SELECTION = 27,
  KVUI_DESELECT_ALL = 28,
  KVUI_SNAP_PRE_POSITION = 29,
  KVUI_SNAP_DRAG_POSITION = 30,
  KVUI_SNAP_POSITION = 31,
  KVUI_SNAP_END_DRAG = 32,
  KVUI_DBCLICK = 33,
  KVUI_DBCLICK_CANCELED = 34,

  KVUI_GESTURE_NONE = KVUI_UNSPECIFIED,
  POSITION_SINGLE = KVUI_POSITION_SINGLE,
  SELECT_SINGLE = KVUI_SELECT_SINGLE,
  RESELECT_SINGLE = KVUI_RESELECT_SINGLE,
  DESELECT_SINGLE = KVUI_DESELECT_SINGLE,
  POSITION_RECT = KVUI_POSITION_RECTANGLE,
  SELECT_RECT = KVUI_SELECT_RECTANGLE,
  DESELECT_RECT = KVUI_DESELECT_RECTANGLE,
  SELECT_CHAIN = KVUI_SELECT_CHAIN,
  COMPLETE_CHAIN = KVUI_COMPLETE_CHAIN,
  ANT_SELECT_MSG = KVUI_ANT_SELECT_MSG,
  ANT_DESEL_MSG = KVUI_ANT_DESEL_MSG,
  PRE_POSITION = KVUI_PRE_POSITION,
  PRE_SELECT = KVUI_PRE_SELECT,
  PRE_RESEL = KVUI_PRE_RESEL,
  PRE_UNSEL = KVUI_PRE_UNSEL,
};

// ---- Gesture-mask bits (member `type` of a context) --------------------------------
inline constexpr std::uint32_t GIT_GCB_SINGLE_POSITION = 0x1;
inline constexpr std::uint32_t GIT_GCB_RECTANGLE_POSITION = 0x2;
inline constexpr std::uint32_t GIT_GCB_SINGLE_SELECTION = 0x4;
inline constexpr std::uint32_t GIT_GCB_RESELECT_LAST = 0x8;
inline constexpr std::uint32_t GIT_GCB_RECTANGLE_SELECTION = 0x10;
inline constexpr std::uint32_t GIT_GCB_CLASS_LIKE_SELECTION = 0x20;
inline constexpr std::uint32_t GIT_GCB_PSC_SELECTION = 0x40;
inline constexpr std::uint32_t GIT_GCB_SINGLE_DESELECTION = 0x80;
inline constexpr std::uint32_t GIT_GCB_DBCLICK = 0x100;
inline constexpr std::uint32_t GIT_GCB_CHAIN_SELECTION = 0x200;
inline constexpr std::uint32_t GIT_GCB_PRESEL_NOTIFY = 0x400;
inline constexpr std::uint32_t GIT_GCB_DRAG_PATH = 0x800;
inline constexpr std::uint32_t GIT_GCB_NULL_POSITION = 0x1000;
inline constexpr std::uint32_t GIT_GCB_PRE_POSITION_NOTIFY = 0x2000;
inline constexpr std::uint32_t GIT_GCB_OBJECT_DRAG = 0x8000;
inline constexpr std::uint32_t GIT_GCB_HANDLE_DRAG = 0x10000;
inline constexpr std::uint32_t GIT_GCB_INPUT3D_NOTIFY = 0x20000;
inline constexpr std::uint32_t GIT_GCB_DRAG_PRESEL_NOTIFY = 0x80000;
inline constexpr std::uint32_t GIT_GCB_DETACHED_DRAG = 0x100000;
inline constexpr std::uint32_t GIT_GCB_NAME_SELECTION = 0x200000;
inline constexpr std::uint32_t GIT_GCB_ALL_DESELECTION = 0x400000;
inline constexpr std::uint32_t GIT_GCB_SNAP = 0x800000;
inline constexpr std::uint32_t GIT_GCB_DRAG_SNAP = 0x1000000;
inline constexpr std::uint32_t GIT_GCB_DRAG_TO_OBJECT = 0x2000000;
inline constexpr std::uint32_t GIT_GCB_PRE_DESELECT_NOTIFY = 0x4000000;

// Groups of mask bits the engine tests together.
inline constexpr std::uint32_t GIT_GCB_DRAG_GESTURES = 0x118832;
inline constexpr std::uint32_t GIT_GCB_DESELECT_BITS = 0xa0;
inline constexpr std::uint32_t GIT_GCB_RESELECT_BITS = 0x28;
inline constexpr std::uint32_t GIT_GCB_SELECT_BITS = 0x24;

// ---- Modifier classes ----------------------------------------------------------------
enum GIT_GMOD : int {
  GIT_GMOD_NONE = 0,
  GIT_GMOD_C = 1,
  GIT_GMOD_S = 2,
  GIT_GMOD_A = 4,
  GIT_GMOD_CS = 8,
  GIT_GMOD_CA = 16,
  GIT_GMOD_SA = 32,
  GIT_GMOD_CSA = 64,
};
inline constexpr int GIT_GMOD_LAST = GIT_GMOD_CSA;

// The modifier word of a user gesture (and the button code of an action):
// bits 0-3 the button, 4-7 the press key code, 8-11 the key code, 12-15 a
// count (the button mask for middle-button gestures).
inline constexpr int GIT_CODE_BUTTON_SHIFT = 0, GIT_CODE_PRESS_SHIFT = 4, GIT_CODE_KEYS_SHIFT = 8,
                     GIT_CODE_COUNT_SHIFT = 12, GIT_CODE_FIELD = 0xf;

// ---- Recording-mask bits (member `recording_mask`) ------------------------------------
inline constexpr std::uint32_t GIT_REC_SINGLE_POINT = 0x1;
inline constexpr std::uint32_t GIT_REC_BEGIN_DRAG = 0x2;
inline constexpr std::uint32_t GIT_REC_END_DRAG = 0x4;
inline constexpr std::uint32_t GIT_REC_DBCLICK = 0x8;
inline constexpr std::uint32_t GIT_REC_ALL_DRAG_POINTS = 0x10;

// ---- The action record ------------------------------------------------------------------
// What the gesture state machine makes of one event; each context keeps the
// one of its last event.
struct GIT__ACTION {
  std::int32_t action;           // GIT_ACTION
  std::int32_t window;
  std::int32_t button;
  std::int32_t modifiers;        // GIT_MOD_ bits
  std::int32_t press_modifiers;
  std::int32_t view;
  std::int32_t dev_pos1[3];
  std::int32_t dev_pos2[3];
  double pos1[3];                // virtual device coordinates, z 0
  double pos2[3];
  bool dbclick_canceled;         // this event cancelled a pending double click
  bool inside;                   // the event position lies inside the window
  std::int32_t btn_mask;
  std::int32_t zone_flags;       // GIT_ZONE_ bits
  bool mb3_release;              // false when MB2 was released while MB3 was held
  bool may_redirect;             // the event may go on to the windowing layer
};
// Zone flags: the confirmation zone was left or abandoned; the drag zone was left.
inline constexpr std::int32_t GIT_ZONE_CONF_LEFT = 1, GIT_ZONE_DRAG_LEFT = 2;

// ---- Texts ---------------------------------------------------------------------------------
// Sizes that hold every text of their kind with its terminator.
inline constexpr std::size_t GIT_GESTURE_TEXT_SIZE = 19;
inline constexpr std::size_t GIT_GESTURE_MASK_TEXT_SIZE = 320;
inline constexpr std::size_t GIT_EVENT_TEXT_SIZE = 128;

// Fills a record before its fields are set: the current window, every int 0,
// both points at the origin.
KVUI_EXPORT void GIT_init_pg_structure(GIT_physical_gesture_s *gesture);
// Writes the name of selection gesture `g` into `text` (`size` bytes, cut to fit).
KVUI_EXPORT void GIT_ask_gesture_str(int g, char *text, std::size_t size);
// Texts in a static buffer of each function, overwritten by its next call.
KVUI_EXPORT const char *GIT_ask_action_str(int action);
KVUI_EXPORT const char *GIT_ask_evt_type_str(int evt_type);
// Writes the user gesture's text into its buffer (read with
// GIT_ask_user_gesture_text); true when the value is unknown.
KVUI_EXPORT bool GIT_ask_user_gesture_str(int user_gesture);
KVUI_EXPORT const char *GIT_ask_user_gesture_text();
// Appends "[ ", each set bit's abbreviation and a blank, then "]" to `text`
// (`size` bytes, cut to fit).
KVUI_EXPORT void GIT_ask_gesture_mask_str(std::uint32_t mask, char *text, std::size_t size);
// The class sets of `gmods`, separated by " / "; a static buffer.
KVUI_EXPORT const char *GIT_ask_gmods_str(const std::uint32_t *gmods, int count);
KVUI_EXPORT const char *GIT_ask_gmod_class_str(int gmod_class);
// The class of a key code (1 Ctrl, 2 Shift, 4 Alt, summed).
KVUI_EXPORT int GIT_ask_gmod_class(int key_code);
// The modifier class a modifier word names: of the press keys when it has a
// button, else of the keys.
KVUI_EXPORT int GIT_ask_code_gmod_class(int code);
// One line describing an event for traces and macro comments, in the
// module's 128-byte event text buffer.
KVUI_EXPORT const char *GIT_ask_event_str(int window, int action, int modifiers, int user_gesture);
KVUI_EXPORT int GIT_ask_gesture_modifier(const KVUI_selection_s *context);
KVUI_EXPORT int GIT_ask_drag_pos_modifier(const KVUI_selection_s *context);
