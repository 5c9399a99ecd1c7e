// Dynamic pop-up menus: lists of entries that program code assembles when a
// menu is needed (the MB3 object pop-up, selection intent's entries,
// pull-downs of dialog items, the command model's common pop-up), shown as
// a list or, up to eight entries, as a radial pop-up around the pointer.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct DLG_cb_data_s;
struct AMX__action_s;
struct AMX__action_item_s;
struct AMX__action_list_s;
struct MB_menubar_data_s;
struct DYN_POP_manager_list_s;

// What an entry is.
enum DYN_POP_item_type_t : std::int32_t {
  DYN_POP_TOGGLE = 0,
  DYN_POP_BUTTON = 1,
  DYN_POP_SEPARATOR = 2,
  DYN_POP_CASCADE = 3,
};
// The kinds of a recorded pop-up choice are the toggle and the button.
inline constexpr DYN_POP_item_type_t DYN_POP_TOGGLE_ITEM = DYN_POP_TOGGLE;
inline constexpr DYN_POP_item_type_t DYN_POP_BUTTON_ITEM = DYN_POP_BUTTON;

// The flags word of an entry.
inline constexpr std::int32_t DYN_POP_FLAG_ON = 0x1;
inline constexpr std::int32_t DYN_POP_FLAG_OFF = 0x2;
inline constexpr std::int32_t DYN_POP_FLAG_INSENSITIVE = 0x4;
inline constexpr std::int32_t DYN_POP_FLAG_HIDDEN = 0x8;
inline constexpr std::int32_t DYN_POP_FLAG_UNTRANSLATED = 0x10;
// An entry whose flags word is exactly this is the list's default entry.
inline constexpr std::int32_t DYN_POP_FLAG_DEFAULT = 0x20;

// What a chosen entry runs.
inline constexpr std::int32_t DYN_POP_KIND_DIALOG_ITEM = 0;
inline constexpr std::int32_t DYN_POP_KIND_MENUBAR = 1;
inline constexpr std::int32_t DYN_POP_KIND_CLIENT = 2;

// Style 1 makes a toggle or button an odd-button command.
inline constexpr std::int32_t DYN_POP_STYLE_ODD_BUTTON = 1;

// Radial spots: 0..7 the sectors clockwise from the top, -1 never in the
// radial pop-up (or a sector without an entry), 8 not placed (or no sector).
inline constexpr int DYN_POP_RADIAL_SPOTS = 8;
inline constexpr int DYN_POP_RADIAL_EMPTY = -1;
inline constexpr int DYN_POP_RADIAL_NONE = 8;
// Radial state bit: the radial pop-up is wanted even where the application
// has none, and entries without a free spot of their own are left out.
inline constexpr std::uint32_t DYN_POP_RADIAL_STATE_OWN_SPOTS = 0x2;

// What a kind-2 callback receives: the entry's id, its state (a button's
// flags word, a toggle's on bit after the change), its type and list.
struct DYN_POP_call_data_s {
  std::int32_t id;
  std::int32_t state;
  std::int32_t type;
  DYN_POP_manager_list_s *list;
};

using DYN_POP_callback_t = void (*)(int id, void *client_data, DYN_POP_call_data_s *call_data);

// One entry (a persistent block; DYN_POP_init_item gives the defaults).
// Labels and bitmap names are persistent blocks owned by the entry.
struct DYN_POP_item_s {
  DYN_POP_item_type_t type;    // [DYN_POP_BUTTON]
  std::int32_t flags;          // DYN_POP_FLAG_ bits [0]
  char *label;                 // [none]
  char *bitmap;                // [none]
  std::int32_t style;          // [0]
  std::int32_t kind;           // DYN_POP_KIND_ [DYN_POP_KIND_MENUBAR]
  std::int32_t id;             // button id, item index or the client's id [-1]
  DLG_cb_data_s *dialog;       // for a dialog item [none]
  DYN_POP_callback_t callback; // for a client entry [none]
  void *client_data;           // [none]
  std::int32_t radial_spot;    // [DYN_POP_RADIAL_NONE]
  DYN_POP_item_s *children;    // a cascade's first sub-entry [none]
  DYN_POP_item_s *next;        // [none]
  std::int32_t spare[3];       // [0]
  DYN_POP_manager_list_s *list; // the owning list, set when added [none]
  // The native command, item and cascade sub-list, only while shown.
  AMX__action_s *native_action;
  AMX__action_item_s *native_item;
  AMX__action_list_s *native_list;
};

// A list of entries (a persistent block; DYN_POP_init_list).
struct DYN_POP_manager_list_s {
  DYN_POP_item_s *first;
  DYN_POP_item_s *last;
  std::int16_t count;
  std::uint8_t free_after_show; // [1] the list and its entries go once shown
  std::uint8_t option;          // [1] 0 asks the native pop-up with option word 3, else 2
  DYN_POP_item_s *default_item; // [none]
};

// ---- Lists -----------------------------------------------------------------------------------
KVUI_EXPORT void DYN_POP_init_item(DYN_POP_item_s **item);
KVUI_EXPORT void DYN_POP_init_list(DYN_POP_manager_list_s **list);
// Inserts at the head (0), at the end (-1) or after the position-th entry.
KVUI_EXPORT void DYN_POP_add_item(DYN_POP_item_s *item, int position, DYN_POP_manager_list_s *list);
// The same among a cascade's sub-entries.
KVUI_EXPORT void DYN_POP_add_cascade_subitem(DYN_POP_item_s *item, int position,
                                             DYN_POP_item_s *cascade);
// The index-th entry counting from 0, or null past the end.
KVUI_EXPORT DYN_POP_item_s *DYN_POP_get_item(DYN_POP_item_s *first, int index);
// Frees a chain of entries with their cascades.
KVUI_EXPORT void DYN_POP_free_nodes(DYN_POP_item_s *first);
// Frees a list made by DYN_POP_init_list with its entries.
KVUI_EXPORT void DYN_POP_free_list(DYN_POP_manager_list_s *list);
// An entry for a main-menubar button, flagged by its current state.
KVUI_EXPORT DYN_POP_item_s *DYN_POP_create_from_menubar(int button_id);
#if KVUI_EARLIER_API()
// Gives a main-menubar entry the popup label of its button (a copy, freed
// with the entry); entries of other kinds and buttons without a label keep
// theirs.
KVUI_EXPORT void DYN_POP_copy_popup_label(DYN_POP_item_s *item);
#endif

// ---- Showing and running ---------------------------------------------------------------------
// Shows the list as the command model's "Dynamic Popup" at (x, y) of the
// window (or of the screen when `screen` is set) and runs the chosen entry;
// true when an entry was chosen.
KVUI_EXPORT bool DYN_POP_show_menu(void *window, int x, int y, DYN_POP_manager_list_s *list,
                                   bool screen);
// Runs a chosen entry (a client toggle flips first).
KVUI_ENTRY void DYN_POP_dispatch_button_cb(DYN_POP_item_s *item);
// Plays back a recorded choice of the list; false when it could not be
// carried out.
KVUI_EXPORT bool DYN_POP_macro_playback_action(DYN_POP_manager_list_s *list,
                                               DYN_POP_item_type_t type, int id, int state);
// KVII_POPUP_DEMO is "1".
KVUI_EXPORT bool DYN_POP_in_demo();
KVUI_EXPORT void DYN_POP_init_module();

// ---- Radial pop-up ---------------------------------------------------------------------------
// Where an object operation's entry goes in the radial pop-up; only for the
// radial location (1). `registration` is a GS_button_registration_s,
// `button` a GS dynamic button (both with a radial spot), or null.
inline constexpr int DYN_POP_RADIAL_LOCATION = 1;
struct GS_button_registration_s;
struct GS_dynamic_button_s;
KVUI_EXPORT void DYN_POP_assign_radial_popup_spot(DYN_POP_item_s *item,
                                                  const GS_button_registration_s *registration,
                                                  const GS_dynamic_button_s *button, int flag,
                                                  int location);
KVUI_EXPORT bool DYN_POP_query_radial_popup_support(bool *disabled);
KVUI_EXPORT void DYN_POP_set_radial_popup_state(std::uint32_t bits);
KVUI_EXPORT std::uint32_t DYN_POP_query_radial_popup_state();
KVUI_EXPORT void *DYN_POP_build_radial_popup(void *window, int x, int y, DYN_POP_manager_list_s *list,
                                             bool flag);
KVUI_EXPORT void *DYN_POP_build_radial_view_popup(void *window, int x, int y,
                                                  MB_menubar_data_s *menubar, bool flag);
KVUI_EXPORT void DYN_POP_display_radial_popup(void *handle);
KVUI_EXPORT bool DYN_POP_is_radial_popup_displayed(void *handle);
// The spot under (x, y), highlighted: 0..7, -1 an empty sector, 8 none.
KVUI_EXPORT int DYN_POP_set_radial_popup_button(void *handle, int x, int y, bool flag);
// Takes the radial pop-up down at (x, y) and, unless cancelled, runs the
// entry of the spot there; the spot as DYN_POP_set_radial_popup_button.
KVUI_EXPORT int DYN_POP_dismiss_radial_popup(void *handle, int x, int y, bool cancel);
// Frees the spot table and resets the radial state.
KVUI_EXPORT void DYN_POP_clear_radial_popup();

// ---- The windowing layer's "RadialPopup" table -----------------------------------------------
inline constexpr const char *DYN_POP_RADIAL_TABLE = "RadialPopup";
struct DYN_POP_radial_table_s {
  void *(*build)(void *window, int x, int y, DYN_POP_item_s *const *spots, bool flag); // slot 0
  int (*dismiss)(void *handle, int x, int y, bool cancel);                           // slot 1
  int (*spot_at)(void *handle, int x, int y);                                        // slot 2
  void (*display)(void *handle);                                                     // slot 3
  bool (*is_displayed)(void *handle);                                                // slot 4
};
// The spot table has a ninth slot that stays empty.
inline constexpr int DYN_POP_RADIAL_TABLE_SLOTS = 9;

// ---- The earlier release's "DynamicPopup" table ----------------------------------------------
inline constexpr const char *DYN_POP_DYNAMIC_TABLE = "DynamicPopup";
struct DYN_POP_dynamic_table_s {
  bool (*show)(void *window, int x, int y, DYN_POP_manager_list_s *list, bool screen); // slot 0
};
