// What the command model's files share: the session state with its
// indexes, the cached "AMX_MANAGER" table and the services of the profile,
// layout and dialog code that the command model calls.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <kvui/amx.h>
#include <kvui/evt.h>
#include "kvui/base/flat_tables.h"
#include "kvui/base/window_tables.h"
#include "winlayer/amx_tables.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

// Parameters of a user command and of a substitute drop-down.
struct AMX__usrcmd_params_s {
  int kind = -1;
  char *command = nullptr;
  std::uint32_t changed = 0; // 0x01 kind, 0x02 command text
};
struct AMX__dropdown_params_s {
  bool show_as_menu = false;
  int columns = 1;
  std::uint32_t changed = 0; // 0x01 show-as-menu, 0x02 columns
};

// The session's actions and lists, in creation order. Only the command
// model changes these tables.
struct AMX__action_manager_s {
  std::uint32_t tag = 0;
  AMX__array_t<AMX__action_s *> actions;
  AMX__array_t<AMX__action_list_s *> lists;
  // One profile per application, in the order made; owned by the profile
  // code, as are the repository contents (null until first used).
  AMX__array_t<AMX__profile_s *> profiles;
  AMX__content_s *repository[AMX_REPOSITORY_COUNT] = {};
};
const AMX__action_manager_s *AMX__get_action_manager();

bool AMX__is_action(const void *record);
bool AMX__is_action_list(const void *record);
bool AMX__is_action_item(const void *record);

// ---- Records and the session tables ----
AMX__action_s *AMX__new_action(const char *name);
AMX__action_list_s *AMX__new_action_list(const char *name);
AMX__action_item_s *AMX__new_separator_item();
// Only for an action that is in the session table.
AMX__action_item_s *AMX__new_action_item(AMX__action_s *action);
// Freeing requires that the widget is already gone.
void AMX__free_action(AMX__action_s *action);
void AMX__free_action_list(AMX__action_list_s *list);
void AMX__free_action_item(AMX__action_item_s *item);
void AMX__register_action(AMX__action_s *action);
void AMX__register_action_list(AMX__action_list_s *list);
void AMX__unregister_action(AMX__action_s *action);
void AMX__unregister_action_list(AMX__action_list_s *list);
// Inserts at `index` (below 0 or beyond the count appends); answers the
// index, -1 when the item already is in a list.
int AMX__insert_item(AMX__action_list_s *list, AMX__action_item_s *item, int index);
void AMX__unlink_item(AMX__action_item_s *item);

// ---- Creation ----
AMX__action_s *AMX__create_toggle_action(const char *name);
AMX__action_s *AMX__create_cascade_action(const char *name);
AMX__action_s *AMX__create_edit_action(const char *name);
AMX__action_s *AMX__create_combobox_action(const char *name);
AMX__action_s *AMX__create_substdropdown_action(const char *name);
AMX__action_s *AMX__create_optiondropdown_action(const char *name);
AMX__action_s *AMX__create_oddbutton_action(const char *name);
AMX__action_s *AMX__create_label_action(const char *name);
AMX__action_s *AMX__create_progress_action(const char *name);

AMX__action_list_s *AMX__create_popup_menu(const char *name);
AMX__action_list_s *AMX__create_popup_bar(const char *name);
AMX__action_list_s *AMX__create_view_popup_menu(const char *name);
AMX__action_list_s *AMX__create_panel_toolbar(const char *name, void *parent,
                                              int position);
// Once per session; later calls refresh the native menubar.
AMX__action_list_s *AMX__create_menubar();

// ---- Lookup (names exact and case-sensitive; type -1 matches any) ----
AMX__action_s *AMX__find_action_by_name(const char *name);
AMX__action_list_s *AMX__find_action_list_by_name(const char *name);
AMX__action_s *AMX__find_action_by_widget(void *widget);
AMX__action_item_s *AMX__find_item_by_widget(AMX__action_list_s *list, void *widget);
AMX__action_item_s *AMX__find_item_of_action(AMX__action_list_s *list,
                                             AMX__action_s *action, bool hidden_only);

// ---- Modes and global options ----
bool AMX__ask_customize_mode();
void AMX__set_formwright_state(bool on);
void AMX__set_all_icons(int icon_size, int menu_icon_size, bool coloured,
                        bool high_quality);
void AMX__set_menu_folding(bool use_folding, bool use_delay);
void AMX__set_screen_tips(bool show, bool show_shortcuts);
void AMX__set_chevron_option(bool on);
void AMX__set_customize_subdialog_open(bool open);

// ---- Action lists ----
void AMX__set_action_list_customizable(AMX__action_list_s *list, bool on);
bool AMX__set_action_list_visibility(AMX__action_list_s *list, bool visible);
bool AMX__show_action_list(AMX__action_list_s *list, bool visible);
bool AMX__ask_action_list_visibility(AMX__action_list_s *list);
bool AMX__set_action_list_available(AMX__action_list_s *list, bool available);
void AMX__ask_bar_info(AMX__action_list_s *list, AMX__bar_info_s *info);
bool AMX__set_text_below_icons(AMX__action_list_s *list, bool on);
bool AMX__ask_text_below_icons(AMX__action_list_s *list);
void *AMX__set_action_list_data(AMX__action_list_s *list, void *data);
void *AMX__ask_action_list_data(AMX__action_list_s *list);
bool AMX__set_action_list_reset_callback(AMX__action_list_s *list,
                                         AMX_list_reset_cb_t callback, void *data);
AMX__action_s *AMX__popup_action_list(AMX__action_list_s *list, void *parent, int x,
                                      int y, int a, int b, int c, int d);
AMX__action_list_s *AMX__destroy_action_list(AMX__action_list_s *list);
void AMX__reset_action_list(AMX__action_list_s *list, bool restore, bool recursive);

// ---- Layout hold: bar changes batched until the next idle moment ----
bool AMX__hold_layout(bool on);
bool AMX__is_layout_held();

// ---- Actions ----
void AMX__set_action_image(AMX__action_s *action, const char *image);
void AMX__update_accelerator_text(AMX__action_s *action, const char *text);
AMX__action_list_s *AMX__set_cascade_list(AMX__action_s *action,
                                          AMX__action_list_s *list);
void AMX__set_action_sensitivity(AMX__action_s *action, bool sensitive);
bool AMX__ask_action_sensitivity(AMX__action_s *action);
void AMX__set_toggle_state(AMX__action_s *action, int state);
// Gives a button action the toggle type, or a toggle the button type: the
// windowing layer makes its widget anew, of that type, with its title,
// image, sensitivity and availability, and makes each of its items anew in
// its place. The records stay (whatever holds them still does); callbacks
// given to the old widget go with it. False for an action of another type
// or without a widget.
bool AMX__change_action_type(AMX__action_s *action, int type);
int AMX__ask_toggle_state(AMX__action_s *action);
bool AMX__set_action_available(AMX__action_s *action, bool available, bool show_items);
bool AMX__ask_action_available(AMX__action_s *action);
bool AMX__set_action_customizable(AMX__action_s *action, bool on);
void AMX__set_action_journal_indicator(AMX__action_s *action, int bits);
bool AMX__set_action_reset_callback(AMX__action_s *action,
                                    AMX_action_reset_cb_t callback, void *data);
void AMX__set_usrcmd_kind(AMX__action_s *action, int kind);
void AMX__set_usrcmd_command(AMX__action_s *action, const char *command);
void AMX__set_dropdown_show_as_menu(AMX__action_s *action, bool on);
void AMX__set_dropdown_columns(AMX__action_s *action, int columns);
AMX__action_s *AMX__set_dropdown_current_action(AMX__action_s *dropdown,
                                                AMX__action_s *action,
                                                AMX__action_item_s *item);
void AMX__set_cascade_show_as_menu(AMX__action_s *action, bool on);
void AMX__set_cascade_columns(AMX__action_s *action, int columns);
void AMX__destroy_action(AMX__action_s *action);
void AMX__reset_action(AMX__action_s *action, std::uint32_t marks,
                       std::uint32_t param_marks);

// Edit fields, combo boxes, option menus and progress meters: passed
// through to the windowing layer. Texts answered are the caller's to free
// (SM_free).
void AMX__set_edit_field_text(AMX__action_s *action, const char *text);
int AMX__set_combobox_width(AMX__action_s *action, int width);
int AMX__set_combobox_list_size(AMX__action_s *action, int size);
int AMX__set_combobox_limit(AMX__action_s *action, int limit);
void AMX__set_combobox_editable(AMX__action_s *action, bool editable);
void AMX__set_combobox_text(AMX__action_s *action, const char *text);
char *AMX__ask_combobox_text(AMX__action_s *action);
char *AMX__ask_combobox_item(AMX__action_s *action, int index);
// The box's text as a text object, or null; the caller frees it (SM_free).
void AMX__ask_combobox_text_value(AMX__action_s *action, TEXT_s **text);
void AMX__set_combobox_items(AMX__action_s *action, int count,
                             const char *const *strings);
void AMX__insert_combobox_items(AMX__action_s *action, int index, int count,
                                const char *const *strings);
void AMX__remove_combobox_items(AMX__action_s *action, int first, int last);
bool AMX__find_combobox_item(AMX__action_s *action, const char *text, int a, int b);
void AMX__set_optionmenu_dimension(AMX__action_s *action, int dimension);
void AMX__select_optionmenu_value(AMX__action_s *action, int index);
void AMX__set_optionmenu_items(AMX__action_s *action, int count,
                               const char *const *labels, const char *const *bitmaps);
void AMX__set_optionmenu_style(AMX__action_s *action, bool on);
void AMX__set_optionmenu_item_sensitivity(AMX__action_s *action, int index,
                                          bool sensitive);
void AMX__set_optionmenu_item_visibility(AMX__action_s *action, int index,
                                         bool visible);
void AMX__set_progress_shown(AMX__action_s *action, bool on);
void AMX__set_progress_option(AMX__action_s *action, int option);
void AMX__set_progress_action_text(AMX__action_s *action, const char *text);
void AMX__set_progress_action_range(AMX__action_s *action, int low, int high);
void AMX__set_progress_action_value(AMX__action_s *action, int value);

// ---- Items ----
AMX__action_item_s *AMX__add_separator_item(AMX__action_list_s *list, int index);
void AMX__remove_action_item(AMX__action_item_s *item);
int AMX__move_action_item(AMX__action_item_s *item, int index);
bool AMX__set_item_visibility(AMX__action_item_s *item, bool visible);
bool AMX__ask_item_visibility(AMX__action_item_s *item);
void AMX__set_item_title(AMX__action_item_s *item, const char *title);
void AMX__set_item_image(AMX__action_item_s *item, const char *image);
int AMX__set_item_style(AMX__action_item_s *item, int style);
void AMX__set_item_folded(AMX__action_item_s *item, bool folded);
void AMX__set_item_default(AMX__action_item_s *item, bool on);
void AMX__set_item_fixed_width(AMX__action_item_s *item, bool on);
void AMX__set_item_stretch(AMX__action_item_s *item, bool on);
int AMX__set_item_width(AMX__action_item_s *item, int width);
void *AMX__set_item_data(AMX__action_item_s *item, void *record);
AMX__action_s *AMX__ask_item_action(AMX__action_item_s *item);
void AMX__mark_item_changed(AMX__action_item_s *item, int kind);
void AMX__reset_item(AMX__action_item_s *item, std::uint32_t marks);

namespace kvui::amx {

using kvui::name_table_t;
using kvui::pointer_table_t;

inline constexpr std::uint32_t ACTION_TAG = 0x41435431;  // "ACT1"
inline constexpr std::uint32_t LIST_TAG = 0x4c535431;    // "LST1"
inline constexpr std::uint32_t ITEM_TAG = 0x49544d31;    // "ITM1"
inline constexpr std::uint32_t MANAGER_TAG = 0x4d475231; // "MGR1"

inline constexpr const char *VIEW_POPUP_MENU = "KV_VIEW_POPUP_MENU";
inline constexpr const char *HELP_ON_CONTEXT = "KV_HELP_ON_CONTEXT";

// The index of records by name. A slot keeps the 32-bit hash of a name, its
// length and the first record of the name (whose own copy of the name is
// the key), so that an entry is two words. A name shared by several
// records is rare: a bit of the length says so, and the later ones, in
// creation order, are kept apart by the first.
template <class T> struct record_names_s {
  struct key_t {
    std::string_view name;
    T *record = nullptr; // the record entering, null for a look-up
  };
  struct stored_s {
    std::uint32_t hash = 0;
    std::uint32_t length = 0; // with SHARED
    T *first = nullptr;       // null: the slot is empty
  };
  static constexpr std::uint32_t SHARED = std::uint32_t{1} << 31;

  static std::size_t hash(const key_t &key) { return kvui::name_keys_s::hash(key.name); }
  static std::size_t stored_hash(const stored_s &slot) { return slot.hash; }
  static bool empty(const stored_s &slot) { return slot.first == nullptr; }
  static bool holds(const stored_s &slot, const key_t &key, std::size_t hash) {
    if (slot.hash != static_cast<std::uint32_t>(hash) || (slot.length & ~SHARED) != key.name.size())
      return false;
    return slot.first == key.record || key.name.empty() ||
           std::memcmp(slot.first->name, key.name.data(), key.name.size()) == 0;
  }
  static void fill(stored_s &slot, const key_t &key, std::size_t hash) {
    slot = {static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(key.name.size()), key.record};
  }
};
struct no_value_s {};
template <class T> struct name_index_s {
  kvui::flat_table<record_names_s<T>, no_value_s> firsts;
  pointer_table_t<std::vector<T *>> later; // by the first of the name
};

// A bar change that waits for the end of a layout hold.
struct pending_bar_s {
  AMX__action_list_s *list = nullptr;
  AMX__bar_info_s info;
};

// Each record by its widget.
template <class T> using widget_index_t = pointer_table_t<T *>;

// Where the records of one of the manager's tables lie in it. A record that
// enters gets a number, kept in its private part; `slot_of` says by number
// where it lies, and `numbers` beside the table says whose each slot is, so
// that closing up over the gaps rewrites these arrays and touches no record.
// A record leaving leaves a null slot behind, counted in `gaps`. The
// numbers of records gone wait for reuse in the first `free_count` of
// `free_numbers`, which has room for every number, so that a record
// leaving never grows it.
struct table_places_s {
  std::vector<std::uint32_t> numbers;
  std::vector<std::uint32_t> slot_of;
  std::vector<std::uint32_t> free_numbers;
  std::size_t free_count = 0;
  std::size_t gaps = 0;
};

struct state_s {
  // The tables keep creation order. They close up over their gaps before
  // anyone outside this file sees them, and whenever three quarters of one
  // are gaps.
  AMX__action_manager_s manager{.tag = MANAGER_TAG, .actions = {}, .lists = {}, .profiles = {}};
  table_places_s action_places;
  table_places_s list_places;
  // Records of each name in creation order, and each record by its widget.
  name_index_s<AMX__action_s> actions_by_name;
  name_index_s<AMX__action_list_s> lists_by_name;
  widget_index_t<AMX__action_s> actions_by_widget;
  widget_index_t<AMX__action_list_s> lists_by_widget;
  // Each profile by its application's name (a view of the profile's own
  // name): every application change looks its profiles up, and a session
  // may register hundreds of applications.
  name_table_t<AMX__profile_s *> profiles_by_name;
  // Arrays of entries that freed actions left behind, empty, for the next
  // actions made: commands made and destroyed by the thousand then do not
  // allocate and free an array for each one's entries. They are never more
  // than the most actions the session had at once.
  std::vector<AMX__array_t<AMX__action_item_s *>> spare_item_arrays;
  AMX__action_list_s *menubar = nullptr;
  std::vector<pending_bar_s> pending;
  EVT_registered_workproc_s *hold_workproc = nullptr;
};
state_s &state();

// The windowing layer's table, looked up on first use (every operation
// asks for it, so the look-up is inline) and forgotten with the session.
inline AMX_manager_table_s *cached_table = nullptr;
inline AMX_manager_table_s *table() { return kvui::window_table(cached_table, AMX_MANAGER_TABLE); }

template <typename Fn, typename Result, typename... Args>
Result native(Fn AMX_manager_table_s::*slot, Result neutral, Args &&...args) {
  AMX_manager_table_s *t = table();
  if (t == nullptr || t->*slot == nullptr)
    return neutral;
  return (t->*slot)(std::forward<Args>(args)...);
}
template <typename Fn, typename... Args> void native_void(Fn AMX_manager_table_s::*slot, Args &&...args) {
  AMX_manager_table_s *t = table();
  if (t != nullptr && t->*slot != nullptr)
    (t->*slot)(std::forward<Args>(args)...);
}

// Replaces a record's own copy of a string (null clears it).
void replace_string(char *&field, const char *value);
bool same_text(const char *a, const char *b);

template <class R> bool has_widget(const R *record) { return record != nullptr && record->widget != nullptr; }
inline bool is_toolbar(const AMX__action_list_s *list) { return list->type == AMX_LIST_TOOLBAR; }
inline bool names(const AMX__action_list_s *list, const char *name) {
  return list->name != nullptr && std::string_view(list->name) == name;
}

// What the listing reports of the menus walk. The top lists: the menubar
// and, unless the application shows none, the view pop-up, each on the
// screen and not the user's own.
bool is_reported_top_list(const AMX__action_list_s *list, const char *application);
// The menu an entry opens when a report goes into it, else null.
AMX__action_list_s *reported_menu(const AMX__action_s *action);
// A button, toggle or user command: an entry that runs something.
inline bool runs_command(const AMX__action_s *action) {
  return action->type == AMX_ACTION_BUTTON || action->type == AMX_ACTION_TOGGLE ||
         action->type == AMX_ACTION_USRCMD;
}

// The action's entries leave their bars, its keys are unbound, it leaves
// the session tables, the windowing layer destroys its widget, and the
// record is freed (AMX__destroy_action, for an action that is not null).
void destroy_action_record(AMX__action_s *action);

// The item leaves its list, the windowing layer removes its widget, and
// the record is freed (what AMX__remove_action_item does, for a known item).
void remove_item_record(AMX__action_item_s *item);

// Whether a remembered record still stands (compared by address only).
bool is_live_action(const AMX__action_s *action, std::string_view name);
bool is_live_list(const AMX__action_list_s *list, std::string_view name);
bool is_live_item(const AMX__action_item_s *item);

// An item as remembered by code that holds it across user actions (an open
// dialog, a pop-up's entry): its address and the stamp it was made with.
// Every item gets a stamp no item had before, so an item made later at the
// same address never answers for the one remembered.
struct item_ref_t {
  const AMX__action_item_s *item = nullptr;
  std::uint64_t stamp = 0;
};
item_ref_t remember_item(const AMX__action_item_s *item);
// The remembered item if it still stands, else null.
AMX__action_item_s *recall_item(const item_ref_t &ref);
// Frees the profiles, repository contents and accelerator table with the
// session (the command model's reset calls it before freeing the records).
void free_customization();

// ---- Layout hold (amx_layout_hold.cpp) ----
void record_pending_bar_info(AMX__action_list_s *list, const AMX__bar_info_s &info);
void record_pending_visibility(AMX__action_list_s *list, bool visible);
void drop_pending(AMX__action_list_s *list);
bool has_pending(AMX__action_list_s *list);
void free_all_pending();

// ---- Services of the application stack, profiles, layouts, repository and
// dialogs (amx_app_stack.cpp, amx_profiles_pending.cpp, amx_dialogs_pending.cpp) ----
const char *top_application();
// An application's user interface is being built or taken down.
bool application_ui_in_progress();
// The profile of an application as it is entered and left.
void load_application_profile(const char *application);
void store_application_profile(const char *application);
void unload_application_profile(const char *application);
// The visibility the current application's layout stores for the list.
bool stored_visibility(const AMX__action_list_s *list, bool *visible);
void store_visibility(const AMX__action_list_s *list, bool visible);
void record_code_toolbar(AMX__action_list_s *list);
// Reset sources, asked in order; each clears the marks it restored.
void apply_contents_for_reset(AMX__action_list_s *list);
void reset_action_from_contents(AMX__action_s *action, std::uint32_t *marks,
                                std::uint32_t *param_marks);
void reset_item_from_contents(AMX__action_item_s *item, std::uint32_t *marks);
void clear_custom_action_edits(AMX__action_s *action, std::uint32_t marks, std::uint32_t param_marks);
AMX__action_s *create_my_menu(const char *id, int origin);
AMX__action_s *create_my_dropdown(const char *id, int origin);
AMX__action_s *create_user_command(const char *id, int origin);
std::string unique_name(const char *prefix);
// The open Customize dialog lists the bars and commands afresh (a role or
// a reset changed them all).
void refresh_customize_dialog();
// The Customize dialog comes up (for the dialog-builder tool).
void open_customize_dialog();

} // namespace kvui::amx
