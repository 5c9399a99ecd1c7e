// The toolbar store of the menubar layer, as far as the toolkit's toolbar
// front-end uses it: loaded toolbars and their list, application toolbar
// files, combo boxes, option menus, edit-control fields and panel toolbars
// on toolbars.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/tbr_records.h>

struct AMX__action_list_s;
struct TL_menu_entry_s;

// ---- Toolbars ----
// Type bit: the toolbar takes no part in hiding all toolbars (a panel).
inline constexpr std::uint32_t TBR_KIND_KEEP_ON_HIDE_ALL = TBR__B_TOOL_TYPE_PANEL;
// Flags bit: hidden by hiding all toolbars.
inline constexpr std::uint32_t TBR_FLAG_HIDDEN_BY_HIDE_ALL = TBR__FLAG_HIDDEN_BY_HIDE_ALL;

// The loaded toolbars, and the removals queued while hiding is suspended
// (a removed entry leaves null in its place).
struct TBR_toolbar_list_s {
  TBR_toolbar_id **toolbars = nullptr;
  std::int32_t count = 0;
  TBR_toolbar_id **removals = nullptr;
  int removal_count = 0;
};

KVUI_EXPORT bool TBR_is_initialized();
// Finds `file_name` among the application toolbar directories and loads it
// (null and a "$$TBR::APP:1:" log line when it is not found).
KVUI_EXPORT TBR_toolbar_id *TBR_load_application_toolbar(const char *file_name, bool flag);
KVUI_EXPORT bool TBR_set_toolbar_available_by_name(const char *file_name, bool available);
KVUI_EXPORT bool TBR_set_toolbar_available(TBR_toolbar_id *toolbar, bool available);
KVUI_EXPORT bool TBR_set_toolbar_vis(TBR_toolbar_id *toolbar, bool vis);
KVUI_EXPORT bool TBR_ask_toolbar_vis(TBR_toolbar_id *toolbar);
KVUI_EXPORT bool TBR_set_toolbar_vis_hint(TBR_toolbar_id *toolbar, bool vis);
// Unloaded at once, or queued while the front-end suspends hiding.
KVUI_EXPORT void TBR_remove_toolbar(TBR_toolbar_id *toolbar);
KVUI_EXPORT void TBR_save_application_layout(const char *name);
// Around an application's user-interface start: the showing of its toolbars
// waits until the resume; the toolbars of the start-up directories are
// loaded once, at the end of the first start.
KVUI_EXPORT void TBR_suspend_application_toolbars();
KVUI_EXPORT void TBR_resume_application_toolbars();
KVUI_EXPORT void TBR_load_startup_toolbars();
// Keeps the application's toolbar layout as it is left.
KVUI_EXPORT void TBR_capture_application_layout(const char *application);

// ---- Combo boxes ----
// Check values stamped by the records' initialisers (both named
// MT__UI_INIT in the assertions).
inline constexpr std::int32_t TBR_COMBOBOX_UI_INIT = -666;
inline constexpr std::int32_t TBR_OPTIONMENU_UI_INIT = -777;
inline constexpr std::int16_t MT_TOOLBAR_COMBOBOX_NO_TEXT_LIMIT = -1;

struct TEXT_s;
struct AMX__action_s;
struct TBR__toolbar_s;
struct TBR__item_s;
struct TBR_combobox_s;

// Kinds of a combo box's callback: the user chose or entered a value
// (activate, value changed), the update-UI pass, the box's widget was made
// (init), the list opened, the text is edited, the editing ended.
enum TBR_combobox_cb_type_t : std::int32_t {
  TBR_COMBOBOX_CB_ACTIVATE = 1,
  TBR_COMBOBOX_CB_UPDATE = 2,
  TBR_COMBOBOX_CB_INIT = 3,
  TBR_COMBOBOX_CB_LIST = 4,
  TBR_COMBOBOX_CB_VALUE_CHANGED = 5,
  TBR_COMBOBOX_CB_EDIT = 6,
  TBR_COMBOBOX_CB_EDIT_END = 7,
};
// The position of callback data that carries none.
inline constexpr std::int32_t TBR_COMBOBOX_NO_POSITION = -7;

struct UICOM_toolbar_combobox_cb_data_t {
  std::int32_t type;
  std::int32_t position;
  char *text;       // or null
  TEXT_s *iti_text; // or null
};

using TBR_combobox_cb_t = void (*)(TBR_combobox_s *combobox, void *client_data,
                                   UICOM_toolbar_combobox_cb_data_t *call_data);

struct UICOM_toolbar_combobox_attributes_t {
  const char *id;
  const char *label;
  const char *tooltip;
  std::int16_t width;
  std::int16_t text_limit;
  std::int16_t height;
  bool translate_items;
  bool editable;
  bool international;
  std::int32_t ui_init;
};

struct UICOM_toolbar_combobox_data_t {
  TBR_combobox_cb_t update_cb;
  TBR_combobox_cb_t value_cb; // required
  TBR_combobox_cb_t init_cb;  // required
  TBR_combobox_cb_t list_cb;
  TBR_combobox_cb_t edit_cb;
  void *client_data;
  std::int32_t ui_init;
};

// One combo box, kept until the end of the process once initialised.
struct TBR_combobox_s {
  TBR_combobox_cb_t update_cb = nullptr;
  TBR_combobox_cb_t value_cb = nullptr;
  TBR_combobox_cb_t init_cb = nullptr;
  TBR_combobox_cb_t list_cb = nullptr;
  TBR_combobox_cb_t edit_cb = nullptr;
  void *client_data = nullptr;
  char *id = nullptr;
  char *label = nullptr;
  char *tooltip = nullptr;
  std::int16_t width = 8;
  std::int16_t text_limit = -1;
  std::int16_t height = 8;
  bool translate_items = true;
  bool editable = false;
  bool international = false;
  bool registered = false;
  // Callbacks run only while set; cleared while the library itself changes
  // the widget, so that its notifications are not taken for the user's.
  bool enabled = false;
  bool value_cleared = false;
  std::int32_t sensitive = 0;
  char *value = nullptr;
  AMX__action_s *action = nullptr; // made when a toolbar first shows the box
};

// Index that clears the value.
inline constexpr int TBR_COMBOBOX_CLEAR_INDEX = -66;

// ---- Option menus ----
inline constexpr std::int32_t TBR_OPTIONMENU_LIST_STYLE = 1;
inline constexpr std::int32_t TBR_OPTIONMENU_PALETTE_STYLE = 2;

struct TBR_optionmenu_s;

// Kinds of an option menu's callback: the user chose an entry, the
// update-UI pass, the menu's widget was made, the list opened.
enum TBR_optionmenu_cb_type_t : std::int32_t {
  TBR_OPTIONMENU_CB_SELECT = 1,
  TBR_OPTIONMENU_CB_UPDATE = 2,
  TBR_OPTIONMENU_CB_INIT = 3,
  TBR_OPTIONMENU_CB_LIST = 4,
};
inline constexpr std::int32_t TBR_OPTIONMENU_NO_POSITION = -1;

struct UICOM_toolbar_optionmenu_cb_data_t {
  std::int32_t type;
  std::int32_t position;
};

using TBR_optionmenu_cb_t = void (*)(TBR_optionmenu_s *optionmenu, void *client_data,
                                     UICOM_toolbar_optionmenu_cb_data_t *call_data);

struct UICOM_toolbar_optionmenu_attributes_t {
  const char *id;
  const char *label;
  const char *tooltip;
  const char *bitmap;
  std::int32_t style;
  bool style_flag;
  std::int16_t dimension;
  std::int16_t width;
  std::int16_t translate_items; // not set by the initialiser
  std::int32_t ui_init;
};

struct UICOM_toolbar_optionmenu_data_t {
  TBR_optionmenu_cb_t update_cb;
  TBR_optionmenu_cb_t value_cb; // required
  TBR_optionmenu_cb_t init_cb;  // required
  TBR_optionmenu_cb_t list_cb;
  void *client_data;
  std::int32_t ui_init;
};

// One option menu, kept until the end of the process once initialised.
struct TBR_optionmenu_s {
  TBR_optionmenu_cb_t update_cb = nullptr;
  TBR_optionmenu_cb_t value_cb = nullptr;
  TBR_optionmenu_cb_t init_cb = nullptr;
  TBR_optionmenu_cb_t list_cb = nullptr;
  void *client_data = nullptr;
  char *id = nullptr;
  char *label = nullptr;
  char *tooltip = nullptr;
  char *bitmap = nullptr;
  std::int16_t width = 70;
  std::int16_t dimension = 8;
  bool translate_items = false;
  std::int32_t style = TBR_OPTIONMENU_LIST_STYLE;
  bool style_flag = false;
  bool registered = false;
  bool enabled = false; // as a combo box's
  bool no_selection = false;
  std::int32_t sensitive = 0;
  std::int32_t selected = -1;
  // The definition that holds a palette's entries once it has them.
  TBR__toolbar_s *palette = nullptr;
  bool items_set = false; // a palette's entries were given to its widget
  AMX__action_s *action = nullptr; // a palette's, made when a toolbar first shows it
};

KVUI_EXPORT void TBR_select_optionmenu_value(TBR_optionmenu_s *optionmenu, int index);

// ---- Edit controls on toolbars ----
union MT_ec_value_t;

// ---- Navigators and docking dialogs ----
// Each navigator registers under a name with its native handle; its place
// and state (ten numbers of the windowing layer's) are kept per
// application and stored in the registry under the layout key.
inline constexpr int TBR_NAVIGATOR_VALUES = 10;
KVUI_EXPORT void TBR_register_navigator(const char *name, void *handle);
KVUI_EXPORT void TBR_register_docking_dialog(const char *name, void *handle);
KVUI_EXPORT void TBR_unregister_navigator(const char *name);
KVUI_EXPORT void TBR_unregister_docking_dialog(const char *name);
// For the application on top of the command model (nothing without one).
KVUI_EXPORT void TBR_set_navigator_state(const char *name, std::int16_t s0, std::int16_t s1,
                                         std::int16_t s2, std::int16_t s3, std::int16_t s4,
                                         std::int16_t s5, std::int16_t s6, std::int16_t s7,
                                         std::int16_t s8, std::int16_t s9);
// True and the ten values when the navigator's state is set for the
// application on top (or the named one).
KVUI_EXPORT bool TBR_ask_navigator_state(const char *name, std::int16_t *values);
KVUI_EXPORT bool TBR_ask_navigator_state_app(const char *name, std::int16_t *values,
                                             const char *application);

// ---- The Customize Toolbars dialog ----
struct MB_callback_info_t;
struct DLG_cb_data_s;
// A menubar button callback: opens the dialog on the manager's list.
KVUI_EXPORT int TBR_customize(int button_id, void *client_data, MB_callback_info_t *info);

// The toolbars' other exported headers: a host includes this one.
#include <kvui/tbr_actions.h>
#include <kvui/tbr_layout.h>
