// The host application's own commands. A script starts one with
// "command <name>", as a person would pick it from the host's menu; what
// the user would see (dialogs, boxes, answers, values, the status line) is
// printed on the transcript.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

// Runs `fn` with the host's graphics window (window 0) as the display's
// current device, as while the user works in it: what reads the current
// device (a macro's record of the window's size) reads that window.
void host_on_graphics_window(const std::function<void()> &fn);

// A script's number is a whole word of decimal digits, with a leading '-'
// for a negative one and nothing else ("5abc", "+5" and "" are none);
// false when the word is no number or does not fit.
bool host_whole_number(const std::string &word, int *out);
bool host_whole_number(const std::string &word, long *out);

// Registers the script command "command" (before the script is read).
void host_register_script_commands();
// Adds a command "command <name>" starts (a name already taken is kept).
void host_add_command(const char *name, void (*run)());
// Runs the host's command of that name (as a menu entry does); false when
// there is none.
bool host_run_named_command(const char *name);
// The selection commands "detailed-filter", "select-face" and "chain"
// (before the script is read).
void host_register_selection_calls();
// "command select-by-type": the Select by Type dialog (before the script
// is read).
void host_register_select_by_type();
// The feature commands "features" (the Select Features dialog) and
// "inherit-features [<required>]" (before the script is read).
void host_register_feature_calls();
// The selection-intent commands "collect" and "section" (before the script
// is read).
void host_register_intent_calls();
// Registers every line a session script may use but those that read or
// write profile files and define user commands (before the script is read).
void host_register_session_commands(const char *script);
// Starts showing every dialog that comes on top of the screen (once the
// user interface has started).
void host_show_screen();

// "intent [faces <rule>,...] [curves <rule>,...] [kinds <kind>,...]" and
// "intent off": selection intent on the current context.
void host_register_intent_commands();
// The selection toolbar: its main-menubar buttons (before the menu files
// are read), its levels at start-up, and the line "selection-states".
void host_register_selection_toolbar_buttons();
void host_start_selection_toolbar();
void host_register_selection_toolbar_commands();
// "selection-toolbar": the earlier release's toolbar and its state.
void host_register_earlier_selection_commands();
// The kinds the earlier release's global selection takes beside the
// standard ones: its structural-analysis objects and meshes.
struct KVUI_selection_s;
void host_enable_earlier_selection_kinds(KVUI_selection_s *global);
// Registers the script commands "model <file>" (looked up beside `script`
// when relative) and "selected" (before the script is read).
void host_register_selection_commands(const char *script);
// polygon graphics <x1> <y1> ..., overlay
void host_register_area_commands();
// "arc-centres on|off".
void host_register_arc_centre_commands();
// "custom-menu": the sample custom application's pull-down menu.
void host_register_custom_menu_commands();
void host_register_macro_commands(const char *script);
// "resize graphics <w> <h>" and "counter add <n>"; the counter registers
// as a custom dialog of the macro when the user interface starts.
void host_register_macro_extension_commands();
void host_start_counter();
// "journal record|stop|play" and "step [<n>]"; the functions journals call
// ("say", "menu") and the recording of the commands the user chooses.
void host_register_journal_commands(const char *script);
// "point-file list|rows|slope [<tag>]".
void host_register_point_file_commands();
// "export-image png|jpeg|tiff|gif|bmp" and "image-file <file> [<x> <y>]";
// installs the platform's image writers.
void host_register_image_commands();
// The motion controller's lines "device3d", and its start-up (the
// controller plugged in when the script asked, the graphics window
// connected).
void host_register_device3d_commands();
void host_start_input_devices();
// "metafile <file>" (looked up beside `script` when relative).
void host_register_metafile_commands(const char *script);
// "user-tool-file <file>" (looked up beside `script` when relative).
void host_register_user_tool_file_commands(const char *script);
// "legacy <routine> \"<message>\" [\"<menu>\"] [flags <n>]".
void host_register_legacy_commands();
// "exerciser": the 2-D overlay's test pages on graphics window 0.
void host_register_exerciser_commands();
// visualization, dynamics and levels: the visualization settings and the
// display while a view moves.
void host_register_visualization_commands();
void host_register_frame_rate_commands();
// "move <tag> <dx> <dy>", "delete <tag>" and "rotate <view>" (before the
// script is read).
void host_register_display_commands();
// "view <n>": a view's scale, centre and orientation.
void host_register_view_commands();
// The earlier release's view, unblank and overlay lines (after the lines
// they extend; nothing in the current release).
void host_register_earlier_view_commands();
// The View menu's buttons.
void host_register_view_buttons();
void host_register_object_popup_commands();
// "radial graphics <x> <y> <0-7|label|centre>".
void host_register_radial_popup_commands();
// The view pop-up's layout and navigation buttons.
void host_register_view_popup_buttons();
// "Fit": fits the menu's view and says how it went.
void host_fit_menu_view();
// select-name, select-all, up-one-level and "wcs on".
void host_register_programmatic_commands();
// "tabnote <operation>": table-element commands on the selection.
void host_register_tabnote_commands();
// The tables' element selection joins the persistent selection as a client.
void host_start_tabnotes();
// The global selection's filter takes the cells, rows and columns of tables,
// which element selection hit-tests against.
void host_admit_table_elements(struct KVUI_selection_s *global);
// gesture-command [double-click] and end-gesture-command.
void host_register_gesture_commands();
struct KVUI_selection_s;
// The sample gesture command's context while it runs, else null.
KVUI_selection_s *host_gesture_context();
// "overlay graphics", "crosshairs on|off", "guide graphics <type> <x> <y>
// [<x2> <y2>]" and "track [wait <factor>] [sticky]" (before the script is
// read); the overlay of the graphics window printed.
void host_register_feedback_commands();
void host_print_overlay_graphics();
// snap-methods; the snap points of a report, printed.
void host_register_snap_commands();
// "cursor graphics [watch]": the graphics window's cursor and tip.
void host_register_cursor_commands();
struct KVUI_selection_s;
void host_print_snaps(const KVUI_selection_s *context);
// Has the context's snap search report to the host every point it offers,
// so that a report prints them all (option bit 2 asks for every point).
void host_listen_to_snaps(KVUI_selection_s *context);
// Starts the selection model with graphics window 0 (once the user
// interface has started).
void host_start_selection();

// Registers the host's drop handlers (once the user interface has started).
void host_start_drops();
// Registers the script command "pattern": a dialog with a dialog bar and an
// input field (before the script is read).
void host_register_bars_commands();
// Registers "navigators": the navigator windows, one line each.
void host_register_tree_commands();
// Registers "toolbar load|app|reload|remove|info <file or title>" (before
// the script is read).
void host_register_toolbar_commands(const char *script);
// Registers "tool <title> > <entry>[ > <entry>]" and "bars" (before the
// script is read).
void host_register_tool_commands();
// Prints the entries of the bar when it shows a toolbar read from a file,
// as a user sees them, each with the keys `keys` gives its command; false
// for any other bar.
bool host_print_file_toolbar(const std::string &bar_name,
                             const std::function<std::string(const std::string &)> &keys);
// Registers "bitmap-path <dir>" and "bitmap <name>" (before the script is read).
void host_register_bitmap_commands(const char *script);
// Registers "colour-picker" (before the script is read).
void host_register_colour_commands();
// Registers the menu commands "menubar", "popup", "menuedit", "showmenu",
// "menu" and "state" (before the script is read).
void host_register_menu_commands(const char *script);
// Registers "registry <key>": the values and subkeys under a registry key
// (before the script is read).
void host_register_registry_commands();
// Registers "stats": the usage statistics counted so far (before the
// script is read).
void host_register_stats_commands();
// Registers "intersections": where a chain stops at intersections (before
// the script is read).
void host_register_earlier_intent_commands();
// Registers "state-monitor" and "show-monitor" (before the script is read).
void host_register_state_monitor_commands();
// Registers "git-debug", "show-git-debug" and "git-dump <message>" (before
// the script is read).
void host_register_git_debug_commands();

// Registers the persistent selection's lines: "show graphics", "client",
// "client-select", "clipboard", "undo-mark" and "undo" (before the script
// is read).
void host_register_persistent_commands(const char *script);
// Registers the Edit menu's standard buttons and the selection preferences
// (with the menubar module's start).
void host_register_persistent_buttons();
// The user-tools module, started with the user interface; its buttons and
// the host's user-tool actions, registered before the menus are read.
void host_start_user_tools();
void host_register_user_tool_buttons();
// The examples' user tools beside the script: the site's directories of
// Quiln programs and tool files, the tool file box's folder and the
// user-tools menu file, each where the session has none.
void host_user_tools_beside(const std::filesystem::path &script_dir);

// Registers "combo <id> = <text>", "combo <id> #<n>", "combo <id> list" (the
// list opened) and "optionmenu <id> #<n>": the user's hands on toolbar
// controls (before the script is read).
void host_register_toolbar_control_commands();
// The host's combo box HOST_WORK_LAYER and palette HOST_LINE_STYLE, which print
// what they hear (once the user interface has started).
void host_start_toolbar_controls();

// ---- Flexible priority ----
// Registers the main menubar's flexible-priority category buttons (with the
// menubar module's start).
void host_register_flex_priority_buttons();
// Registers "priority-set push|pop <set>" (before the script is read).
void host_register_flex_priority_commands();
