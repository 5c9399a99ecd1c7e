// User tools: small persistent dialogs described by user-tool files (.utd),
// whose icons, buttons and list rows play macros, run programs, open other
// tools or press menubar buttons. Tool 0 is the current tool; 1 to 25 hold
// the others.
#pragma once
#include <kvui/kvui_export.h>

struct DLG_cb_data_s;
struct MB_callback_info_t;
struct MT_item_s;

// ---- Error codes -------------------------------------------------------------
inline constexpr int USRT_ERR_FIRST = 1150000;
inline constexpr int USRT_ERR_CODE_COUNT = 5000;
inline constexpr int USRT_ERR_INTERNAL = 1150000;          // "Internal User Tools Error"
inline constexpr int USRT_ERR_INSUFFICIENT_DATA = 1150001; // "Insufficient data to build User Tool in file"
inline constexpr int USRT_ERR_NO_ENVIRONMENT = 1150002;    // "Cannot read environment variable"
inline constexpr int USRT_ERR_NO_TOOL = 1150003;           // "No User Tool of that number defined"
inline constexpr int USRT_ERR_INVALID_NUMBER = 1150004;    // "Invalid User Tool number"
inline constexpr int USRT_ERR_FILENAME_TOO_LONG = 1150005; // "Filename too long"
inline constexpr int USRT_ERR_SYNTAX = 1150006;            // "A syntax error was found in User Tool file"
inline constexpr int USRT_ERR_NULL_TOOL_NAME = 1150007;    // "Invalid NULL Tool name supplied"
inline constexpr int USRT_ERR_NO_LIST_ITEM = 1150008;      // "No list item selected"
inline constexpr int USRT_ERR_INVALID_MENU_ENTRY = 1150009; // "Invalid User Tool menu entry number"
inline constexpr int USRT_ERR_NULL_LABEL = 1150010;        // "Invalid NULL label supplied"

// The tool numbers: 0 the current tool, up to USRT_MAX_TOOL.
inline constexpr int USRT_CURRENT_TOOL = 0;
inline constexpr int USRT_MAX_TOOL = 25;
// The environment variable naming the current tool's file.
inline constexpr const char *USRT_TOOLS_FILE_VARIABLE = "KVII_USER_TOOLS_FILE";

// ---- The module ------------------------------------------------------------------
// Once per session: the first tool position, the error texts, and the
// event-loop callbacks that load the start-up tools at the first event and
// keep the tools' menu-button entries in step with the menubar.
KVUI_EXPORT void USRT_init_module();
// The file of a loaded tool: 0 with *file set (the table's own text),
// USRT_ERR_INVALID_NUMBER outside 0..25, USRT_ERR_NO_TOOL when the number
// holds no tool (*file null).
KVUI_EXPORT int USRT_ask_tool(int number, const char **file);
// Loads a user-tool file into the tool number, replacing what it held, and
// shows the tool when asked: 0, or an error code (shown to the user, the
// number freed). *syntax_error (when given) tells whether the file had
// syntax errors (each shown as it was found; the tool holds what was read
// before them).
KVUI_EXPORT int USRT_replace_tool(int number, const char *file, bool show, bool *syntax_error);
// Shows (at its remembered position) or hides the dialog of the tool loaded
// from `file`.
KVUI_EXPORT void USRT_map_tool(const char *file, bool show);
// Moves the current tool's dialog without changing its remembered position.
KVUI_EXPORT void USRT_position_current_tool(int x, int y);
// Shows again every tool marked shown that is not of toolbar style.
KVUI_EXPORT void USRT_display_user_tools();
// Makes every tool's dialog sensitive or not (a macro's user-entry pause).
KVUI_EXPORT void USRT_set_dialogs_sensitivity(bool sensitive);
// Marks that a menubar state changed, so that the tools' menu-button
// entries are brought up to date at the next idle pass.
KVUI_EXPORT void USRT_notify_change_state();
// Shows the error of a code to the user, naming the file and, for a missing
// environment variable, the variable.
KVUI_EXPORT void USRT_report_error(int code, const char *file, const char *variable);

// ---- The layout in the per-user registry: read at start-up, written at exit --------
KVUI_EXPORT void USRT_read_registry();
KVUI_EXPORT void USRT_write_registry();

// ---- The user-tools menu --------------------------------------------------------------
// Reads the menu file named by KVII_USER_TOOLS_MENU and puts its entries in
// a "User Tools" cascade of the main menubar; the host calls it once its
// menubars exist. Without the variable the menubar stays as it is.
KVUI_EXPORT void USRT__load_user_tools_menu();
// Gives entry `index` (1 to the entry count) a new label and tool file: 0,
// USRT_ERR_INVALID_MENU_ENTRY or USRT_ERR_NULL_LABEL.
KVUI_EXPORT int USRT_set_menu_entry(int index, const char *label, const char *file);

// ---- Buttons, boxes and toggles --------------------------------------------------------
// The standard buttons that show, hide and reload the current tool, blocked
// during a macro's user-entry pause.
inline constexpr int USRT_SHOW_BUTTON = 14337;   // KV_USERTOOL_SHOW
inline constexpr int USRT_HIDE_BUTTON = 14338;   // KV_USERTOOL_HIDE
inline constexpr int USRT_RELOAD_BUTTON = 14339; // KV_USERTOOL_RELOAD
// Registers them once; later calls do nothing.
KVUI_EXPORT void USRT_register_buttons();
// The toggles a dialog embeds, one per loaded tool sorted by title:
// USRT_TOGGLE_COUNT items from `first` of the caller's array (the rows of
// unused numbers are blank and invisible). Ticking one shows its tool.
inline constexpr int USRT_TOGGLE_COUNT = 50;
KVUI_EXPORT void USRT_add_utd_toggles(MT_item_s *items, int first);
// A Load button's callback in that dialog: the "Load Tool File" box, then
// the toggles brought up to date.
KVUI_EXPORT int USRT_load_toolbar_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data);
// A menubar button's callback that loads tools into tool 0 from a file box,
// one after the other, with an explanation in the listing window.
KVUI_EXPORT int USRT_load_from_filebox(int button_id, void *client_data, MB_callback_info_t *info);

// ---- External programs ---------------------------------------------------------------
// Run a Quiln program or a user function's entry "qjusr" once the dialog
// stack has been rewound to the top. Only a regular file at an absolute path
// runs: the text as written, or a relative text in the default directory of
// its kind (each run logged with that path). A failure is shown under
// "Quiln program file error" or "User Function program file error". Answer
// whether the program ran or will run when the rewind is done.
KVUI_EXPORT bool USRT_run_quiln_program(const char *path);
KVUI_EXPORT bool USRT_run_user_function(const char *path);
