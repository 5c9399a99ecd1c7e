// The graphics window's title, the display name for the legacy graphics
// layer, and the companion libraries loaded at run time: the user-interface
// framework ("libshellframe") and the options wizard ("optassist").
#pragma once
#include <kvui/kvui_export.h>

// ---- Graphics-window title ----
// Builds the title from the displayed and work parts and shows it (through
// "MTInit" slot 3).
KVUI_EXPORT void kvUIupdateGraphicsTitle();
struct PART_save_as_CB_data_s {
  unsigned part; // the renamed or saved part
};
// Part callbacks: update the title when the part is the displayed or the
// work part.
KVUI_EXPORT void UITITLE_part_rename_cb(int reason, PART_save_as_CB_data_s *data, void *client);
KVUI_EXPORT void UITITLE_part_save_as_cb(int reason, PART_save_as_CB_data_s *data, void *client);

// ---- Display name ----
// Kind 0 copies the composed display name (host and display) into `out`,
// kind 1 the whole DISPLAY value; other kinds copy nothing. Answers 1, or 0
// when DISPLAY has no display part or the text does not fit in `size`
// bytes (out is then empty).
KVUI_EXPORT int uixdsp(const int *kind, char *out, int size);
inline constexpr const char *UIXDSP_DEFAULT_DISPLAY = "LOCALPC:0";

// ---- User-interface framework ----
struct OM_methodic_object_s;
struct UIFW_s;
// The framework's operations; launch answers the framework's status.
struct UIFW_operations_s {
  int (*launch)(UIFW_s *framework, int edit, int undo, const char *class_name,
                OM_methodic_object_s *object);
};
// The framework record the framework library hands over: its second word
// points to its operations.
struct UIFW_s {
  void *data;
  const UIFW_operations_s *operations;
};
inline constexpr const char *UIFW_LIBRARY = "libshellframe";
inline constexpr const char *UIFW_ENTRY = "UIFW_init_module";
using UIFW_init_module_fn_t = void (*)();

KVUI_EXPORT void UIFW_init();
KVUI_EXPORT void UIFW_set_uifw(UIFW_s *framework);
KVUI_EXPORT UIFW_s *UIFW_ask_uifw();
// Each answers the framework's launch; 0 without a framework.
KVUI_EXPORT int UIFW_create_command(const char *class_name, OM_methodic_object_s *object);
KVUI_EXPORT int UIFW_edit_command(const char *class_name, OM_methodic_object_s *object);
KVUI_EXPORT int UIFW_edit_with_undo_command(const char *class_name, OM_methodic_object_s *object);
KVUI_EXPORT void UIFW_set_current_class(const char *class_name);
KVUI_EXPORT void UIFW_launch_command();
KVUI_EXPORT void UIFW_launch_edit_command();
// A menubar button callback: asks a component class name in a DA2 dialog
// ("UIFW test") and launches the framework's create command for it.
struct MB_callback_info_t;
KVUI_EXPORT int UIFW_test(int button_id, void *client_data, MB_callback_info_t *info);

// ---- Hidden-line computation ----
// Frees the running computation's lists and ends it; nothing when none runs.
KVUI_EXPORT void UI_HLR_cleanup();

// ---- Tool-path source file (the manufacturing application's legacy editor) ----
// Saves the editor's file after user exit 26; answers the write's status,
// the exit's response, or 0 after returning to the base application.
KVUI_EXPORT int CLSF_save();
// Updates the graphics-window title (unless a program of the application's
// language runs) and closes the legacy listing window of the file.
KVUI_EXPORT void CLSF_close();
// Whether the editor's buffer is empty.
KVUI_EXPORT bool CLSF_is_empty();

// ---- Options wizard ----
inline constexpr const char *OPTWIZ_LIBRARY = "optassist";
inline constexpr const char *OPTWIZ_ENTRY = "OPTWIZ_ui_main";
using OPTWIZ_ui_main_fn_t = void (*)();
KVUI_EXPORT void OPTWIZ_load_module();
KVUI_EXPORT void OPTWIZ_go();
KVUI_EXPORT void OPTWIZ_unload_module();
