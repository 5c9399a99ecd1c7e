// File-dialog defaults: for every file kind (0 to 131) the session
// remembers the directory last used, the file name last chosen, the filter
// directory, the file-type filters and which of them was chosen last.
// BUI_create_file_dialog runs a file box for a kind, pre-filled from those
// memories, and writes the user's choices back. Kinds share directories
// where the table says so (kinds 0 to 5, 23 and 108 share one, ...).
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct MT_item_s;
struct MT_fsb_tools_registration_data_s;
struct MB_callback_info_t;
struct TBR_combobox_s;

inline constexpr int DFR_MAX_TABLE_SIZE = 132;
inline constexpr int DFR_MAX_PATH_TABLE_SIZE = 92;
inline constexpr int DFR_MAX_FILTER_TABLE_SIZE = 92;
inline constexpr int DFR_PATH_SIZE = 257;
inline constexpr int DFR_FILE_NAME_SIZE = 258;
inline constexpr int DFR_MAX_PUBLIC_DIR = 74;
// The longest pattern a filter keeps.
inline constexpr int CFI_MAX_FILE_NAME_LEN = 128;
inline constexpr int CFI_MAX_PATH_NAME_LEN = 256;

struct BUI_file_dialog_attr_s {
  int index; // the file kind
  const char *cue;
  const char *title;
  char *file_name; // in: a starting name or directory; out: the chosen file (MT_FILE_NAME_SIZE)
  int num_items;
  MT_item_s *items;
  std::uint8_t flag;
};
KVUI_EXPORT void BUI_init_file_dialog_attributes(BUI_file_dialog_attr_s *attr);
KVUI_EXPORT int BUI_create_file_dialog(BUI_file_dialog_attr_s *attr);
KVUI_EXPORT int BUI_create_file_dialog(BUI_file_dialog_attr_s *attr,
                                       MT_fsb_tools_registration_data_s *registration);
KVUI_EXPORT int BUI_create_filebox(int index, const char *cue, const char *title, char *file_name,
                                   int count, MT_item_s *items);

// Each index outside 0 to DFR_MAX_TABLE_SIZE - 1 is refused in every run
// (an empty answer, nothing stored), and asserted in checking runs. The
// texts answered hold at most DFR_PATH_SIZE - 1 characters.
KVUI_EXPORT void bui_Util_GetDFRPath(int index, char *path);
KVUI_EXPORT void bui_Util_SetDFRPath(int index, const char *path);
KVUI_EXPORT void bui_Util_GetDFRFilterPath(int index, char *path);
KVUI_EXPORT void bui_Util_SetDFRFilterPath(int index, const char *path);
KVUI_EXPORT void bui_Util_GetDFRFileName(int index, char *name);
KVUI_EXPORT void bui_Util_SetDFRFileName(int index, const char *name);
KVUI_EXPORT void bui_Util_GetDFRFullPath(int index, char *path);
KVUI_EXPORT void bui_Util_SetDFRFullPath(int index, const char *path);
KVUI_EXPORT void bui_Util_GetDFRFilter(int index, char *filter);
KVUI_EXPORT void bui_Util_SetDFRFilter(int index, const char *filter);
KVUI_EXPORT int BUI_get_filter_type(int index);
// "*." and the type's extension, or "*"; a persistent text.
KVUI_EXPORT const char *BUI_get_filter_name(int index);
KVUI_EXPORT bool BUI_set_filter_by_name(int index, const char *name, bool make_current);
// Splits a specification into an existing directory and the rest; status 0
// on success, non-zero when the directory part does not exist.
KVUI_EXPORT void bui_Util_DFRSplit(const char *spec, char *directory, char *name, int *status);
KVUI_EXPORT void bui_Util_MakeFilter(const char *directory, const char *name, char *out);
KVUI_EXPORT bool BUI_ask_dfr_from_public_dir(int n, int *index);

// The older calling convention: counted strings (a length, then the
// characters, with no terminator). A file specification holds at most
// CFI_MAX_PATH_NAME_LEN characters; a message points at its characters.
struct FSPEC {
  std::int32_t length;
  char text[CFI_MAX_PATH_NAME_LEN];
};
struct C_MSG_PTR {
  std::int32_t length;
  const char *text;
};
// A text too long for a specification is refused (false, length 0); a
// specification whose length lies outside 0 to CFI_MAX_PATH_NAME_LEN reads
// as empty. `text` holds DFR_PATH_SIZE characters.
KVUI_EXPORT bool bui_Util_ConvertToCFI(const char *text, FSPEC *fspec);
KVUI_EXPORT void bui_Util_ConvertFromCFI(const FSPEC *fspec, char *text);
// The kind's filter and directory.
KVUI_EXPORT void bui_Util_filenameandfilter(int index, FSPEC *filter, FSPEC *directory);
// Remembers the directory of a chosen file for the kind and, for a kind
// with a filter directory, the filter.
KVUI_EXPORT void bui_Util_SaveFileAndFilter(const FSPEC *file, const FSPEC *filter, int index);
// `dirname` (DFR_PATH_SIZE characters) becomes the directory of `spec` when
// that exists (empty otherwise); `filter`, when given, that directory
// merged with `pattern`.
KVUI_EXPORT void bui_Util_ExtractDirName(const char *spec, char *dirname, char *filter,
                                         const char *pattern);
// A file box without items: status 3 after OK (the chosen name in `file`,
// cut to `max_length` characters), 2 after cancel, otherwise the box's
// response. A default of one character counts as empty.
KVUI_EXPORT void bui_filenameandfilter(const C_MSG_PTR *cue, const C_MSG_PTR *title, FSPEC *filter,
                                       const FSPEC *default_name, FSPEC *file, int max_length,
                                       int *status);

// The function that closes newly opened windows; a second registration is refused.
using BUI_close_windows_fn_t = void (*)();
KVUI_EXPORT bool BUI_register_close_windows_fn(BUI_close_windows_fn_t fn);
KVUI_EXPORT void BUI_temp_close_new_windows();

// =============================================================================
// Standard button callbacks (menubar button callbacks; the arguments are not used)
// =============================================================================
// Edit commands: announce the dialog-menu operation, switch the working
// indicator on, clear the status line, tell the persistent selection's
// clients (cut 7, copy 8, delete 9, paste 10, paste special 11) and announce
// the operation's end.
KVUI_EXPORT int BCB_edit_cut(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int BCB_edit_copy(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int BCB_edit_delete_selected(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int BCB_edit_paste(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int BCB_edit_paste_special(int button_id, void *client_data, MB_callback_info_t *info);
// The selection and gateway preferences, each as a special function.
KVUI_EXPORT int bcb_Prefs_Selection(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int bcb_Prefs_velk_gateway(int button_id, void *client_data, MB_callback_info_t *info);
// Image export in GIF, JPEG and TIFF, as an exception function.
KVUI_EXPORT int bcb_Web_GIF(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int bcb_Web_JPG(int button_id, void *client_data, MB_callback_info_t *info);
KVUI_EXPORT int bcb_Web_TIF(int button_id, void *client_data, MB_callback_info_t *info);
// Asks an image file name (with the "Use White Background" toggle, kept
// for the session) and writes an XWD image of the graphics window to it.
KVUI_EXPORT void bui_Export_XWD();

// =============================================================================
// Shared accessors
// =============================================================================
KVUI_EXPORT bool BUI_ask_export_inventor_3d();
// The toolbar combo box of the work layer, null until set.
KVUI_EXPORT TBR_combobox_s *BUI_ask_work_layer_combobox_id();
KVUI_EXPORT void BUI_set_work_layer_combobox_id(TBR_combobox_s *combobox);
// Sets the sensitivity of toolbar edit control 0 and of the work-layer combo box.
KVUI_EXPORT void BUI_set_work_layer_controls_sens(bool sensitive);
// The view-rotate dialog's record: its mode word's low three bits hold the rotate type.
struct MOUSE_ROTATE_t {
  std::int32_t mode;
};
// 0 when the part display accepts the object's type and subtype, else 1.
KVUI_EXPORT void b236(std::uint32_t tag, int *result);
// The knot point of a curve nearest `point`: its coordinates and its place
// among the curve's distinct knot points (from 0), status 0; status -1 for
// a curve without knot points (the outputs left as they were).
KVUI_EXPORT void bc_disp_control_points(std::uint32_t curve, const double point[3],
                                        double knot_point[3], int *index, int *status);
