// The edit menus of a customizable item: a right click on an entry of a bar
// while the user customizes opens the item edit menu; one on a command of
// the Customize dialog's command list opens the command edit menu. Both are
// action lists of the command model, made once from the tables below; their
// entries act on the item clicked last, held by a checked handle so that an
// item removed since is never written through.
#include <kvui/amx_item_edit.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_item_edit_internal.h"
#include "modeldoc/model/expression.h"
#include <kvui/amx_profiles.h>
#include <kvui/amx_usrcmd.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

using namespace kvui::amx;

namespace {

// Names of the popup lists built below; the drop-down menu is looked up by name before it is
// built, so an existing list of that name is reused.
constexpr const char *ITEM_MENU = "AMX_EDIT_ITEM_MENU";
constexpr const char *DROPDOWN_MENU = "AMX_DROPDOWN_EDIT_ITEM_MENU";
constexpr const char *ACTION_MENU = "AMX_EDIT_ACTION_MENU";
constexpr const char *IMAGE_MENU = "AMX_EDIT_ITEM_IMAGE_MENU";
// Each palette image becomes a button action named from this format, e.g. "arrowdown" gives
// AMX_EDIT_ITEM_IMAGE_arrowdown, written into a 64-byte buffer.
constexpr const char *IMAGE_ACTION = "AMX_EDIT_ITEM_IMAGE_%s";
constexpr const char *EDIT_IMAGE = "AMX_EDIT_ITEM__EDITIMAGE";
constexpr const char *EDIT_IMAGE_TITLE = "Image Name...";
constexpr const char *ENTRY_ITEM = "CustItem";
// Columns of the Change Button Image cascade: the 25 palette images lay out as 5 rows of 5.
constexpr int PALETTE_COLUMNS = 5;
// Templates of the Customize dialog's command list, which are not edited.
constexpr std::array<const char *, 3> TEMPLATES{"AMX_NEW_CASCADE_ACTION", "AMX_NEW_SUBSTDROPDOWN_ACTION",
                                                "AMX_USER_COMMAND_ACTION"};
// Each name is the button's title, its image and the callback data handed to on_palette_image; the
// pointers are to string literals, so they stay valid as long as the buttons do.
constexpr std::array<const char *, 25> PALETTE{
    "arrowdown",   "arrowleft", "arrowright",   "arrowup",           "anchor",
    "block",       "sphere",    "camera",       "check",             "circularity",
    "clock",       "compile",   "computer",     "filter",            "find",
    "flag",        "key",       "piecepart",    "plus",              "questionmark",
    "red_bullet",  "formwright_bitmap", "arrowrightdouble", "exclamationyellow", "exclamationred"};
constexpr std::uint32_t RESET_ITEM_MARKS = 0x1c; // style, title, image
// Masks handed to AMX__reset_action by on_reset for built-in drop-downs and user commands, each
// together with RESET_PARAM_MARKS.
constexpr std::uint32_t RESET_DROPDOWN_MARKS = 0x09;
constexpr std::uint32_t RESET_USRCMD_MARKS = 0x0b;
constexpr std::uint32_t RESET_PARAM_MARKS = 3;
// A typed column count must lie this close to a whole number: 3.00000000001 counts as 3, 3.001 is
// refused.
constexpr double WHOLE_TOLERANCE = 1e-10;

// ---- The entries' effects ----
void on_reset(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_delete(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_name(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_copy_image(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_paste_image(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_reset_image(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_style(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_begin_group(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_edit_action(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_show_as_menu(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_columns(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_delete_action(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_palette_image(AMX__action_s *, AMX_button_action_cb_s *, void *);
void on_image_name(AMX__action_s *, AMX_button_action_cb_s *, void *);

// Short names for the row kinds, so that each table row fits on one line.
constexpr int B = AMX_EDIT_ROW_BUTTON, T = AMX_EDIT_ROW_TOGGLE, C = AMX_EDIT_ROW_CASCADE, E = AMX_EDIT_ROW_EDIT;
// A default entry has the separator kind and a null name, and AMX__build_edit_menu adds a
// separator for it.
constexpr AMX__edit_menu_entry_s SEP{};

// Rows of the item edit menu, by place.
enum item_row_e : int {
  // Each value is the row's index in ITEM_TABLE, separators counted: ROW_NAME is 3 because index 2
  // is a separator. Adding or moving a table row means renumbering these.
  ROW_RESET = 0, ROW_DELETE = 1, ROW_NAME = 3, ROW_COPY_IMAGE = 5, ROW_PASTE_IMAGE = 6, ROW_RESET_IMAGE = 7,
  ROW_CHANGE_IMAGE = 8, ROW_STYLE_FIRST = 10, ROW_BEGIN_GROUP = 15, ROW_ADD_REMOVE = 17, ROW_EDIT_ACTION = 18,
  ROW_DROPDOWN = 19, ITEM_ROWS = 20
};
// These tables stay constant; state_s copies them, and the build writes each row's action into
// that copy.
const std::array<AMX__edit_menu_entry_s, ITEM_ROWS> ITEM_TABLE{{
    {"AMX_EDIT_ITEM__RESET", "&Reset", nullptr, B, on_reset},
    {"AMX_EDIT_ITEM__DELETE", "&Delete", nullptr, B, on_delete},
    SEP,
    {"AMX_EDIT_ITEM__NAME", "&Name", nullptr, E, on_name},
    SEP,
    {"AMX_EDIT_ITEM__COPYIMAGE", "&Copy Button Image", nullptr, B, on_copy_image},
    {"AMX_EDIT_ITEM__PASTEIMAGE", "&Paste Button Image", nullptr, B, on_paste_image},
    {"AMX_EDIT_ITEM__RESETIMAGE", "Re&set Button Image", nullptr, B, on_reset_image},
    {"AMX_EDIT_ITEM__CHANGEIMAGE", "Change &Button Image", nullptr, C, nullptr},
    SEP,
    {"AMX_EDIT_ITEM__DEFSTYLE", "Defa&ult Style", nullptr, T, on_style},
    {"AMX_EDIT_ITEM__TEXTONLYALWAYS", "&Text Only (Always)", nullptr, T, on_style},
    {"AMX_EDIT_ITEM__TEXTONLYMENU", "Text &Only (In Menus)", nullptr, T, on_style},
    {"AMX_EDIT_ITEM__IMAGEANDTEXT", "Image &and Text", nullptr, T, on_style},
    SEP,
    {"AMX_EDIT_ITEM__BEGINGROUP", "Begin a &Group", nullptr, T, on_begin_group},
    SEP,
    {"AMX_EDIT_ITEM__ADDREMOVE", "Add or Remove Buttons", nullptr, C, nullptr},
    {"AMX_EDIT_ITEM__EDITUSERCMD", "&Edit Action", nullptr, B, on_edit_action},
    {"AMX_EDIT_ITEM__DROPDOWN", "Drop-down Options", nullptr, C, nullptr},
}};
// Four style toggles start at ROW_STYLE_FIRST (rows 10 to 13); a toggle's offset from that row is
// the style number given to AMX__set_item_style.
constexpr int STYLE_COUNT = 4;

// Indexes into DROPDOWN_TABLE, separator counted; the three live rows are used by
// prepare_cascades.
enum dropdown_row_e : int { ROW_SHOW_AS_MENU = 0, ROW_COLUMNS = 1, ROW_VISIBILITY = 3, DROPDOWN_ROWS = 4 };
const std::array<AMX__edit_menu_entry_s, DROPDOWN_ROWS> DROPDOWN_TABLE{{
    {"AMX_EDIT_ITEM__SHOWASMENU", "Sho&w as Menu", nullptr, T, on_show_as_menu},
    {"AMX_EDIT_ITEM__COLUMNS", "Colu&mns", nullptr, E, on_columns},
    SEP,
    {"AMX_EDIT_ITEM__ITEMVISIBILITY", "Add or Remove Buttons", nullptr, C, nullptr},
}};

enum action_row_e : int {
  // Indexes into ACTION_TABLE. Its last three rows share names with item menu rows, and because
  // AMX__build_edit_menu looks actions up by name first, whichever menu is built second reuses the
  // same action objects without adding a second callback.
  ROW_REMOVE = 0, ROW_ACTION_ADD_REMOVE = 2, ROW_ACTION_EDIT = 3, ROW_ACTION_DROPDOWN = 4, ACTION_ROWS = 5
};
const std::array<AMX__edit_menu_entry_s, ACTION_ROWS> ACTION_TABLE{{
    {"AMX_EDIT_ACTION__REMOVE", "Delete", nullptr, B, on_delete_action},
    SEP,
    {"AMX_EDIT_ITEM__ADDREMOVE", "Add or Remove Buttons", nullptr, C, nullptr},
    {"AMX_EDIT_ITEM__EDITUSERCMD", "&Edit Action", nullptr, B, on_edit_action},
    {"AMX_EDIT_ITEM__DROPDOWN", "Drop-down Options", nullptr, C, nullptr},
}};

// All mutable state of the edit menus in one value, so a session reset can replace it wholesale.
struct state_s {
  std::array<AMX__edit_menu_entry_s, ITEM_ROWS> item_rows = ITEM_TABLE;
  std::array<AMX__edit_menu_entry_s, DROPDOWN_ROWS> dropdown_rows = DROPDOWN_TABLE;
  std::array<AMX__edit_menu_entry_s, ACTION_ROWS> action_rows = ACTION_TABLE;
  AMX__action_list_s *item_menu = nullptr;
  AMX__action_list_s *action_menu = nullptr;
  AMX__action_list_s *dropdown_menu = nullptr;
  AMX__action_list_s *palette = nullptr;
  // The item the next entry acts on; set when a menu is prepared and cleared when a click is
  // refused or the item or its action is deleted.
  item_handle_s current;
  // A copy of the last copied image name; empty until the first copy, and Paste stays insensitive
  // while it is empty.
  std::optional<std::string> clipboard;
};
state_s s;
// On reset, s becomes a fresh state_s: the tables are copied back with null actions, and the menu
// pointers and clipboard are emptied, so the menus are built again on next use.
const kvui::session_registration reg{"item edit menus", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The row's action once its menu is built; null before the build, for separators, or when the
// row's action could not be made, so callers pass it on as is.
AMX__action_s *row(int index) { return s.item_rows[static_cast<std::size_t>(index)].action; }
AMX__action_s *dropdown_row(int index) { return s.dropdown_rows[static_cast<std::size_t>(index)].action; }
AMX__action_s *action_row(int index) { return s.action_rows[static_cast<std::size_t>(index)].action; }

// Each effect resolves the handle anew, so an entry chosen after its item went away gets null and
// does nothing.
AMX__action_item_s *current() { return resolve(s.current); }

bool is_custom(const AMX__action_s *action) { return action != nullptr && action->origin == AMX_ORIGIN_CUSTOM; }
bool is_custom(const AMX__action_list_s *list) { return list != nullptr && list->origin == AMX_ORIGIN_CUSTOM; }
bool has_type(const AMX__action_s *action, int type) { return action != nullptr && action->type == type; }

// The user's own commands and menus carry their title and image on the
// action; every other item carries its own.
bool edits_on_action(const AMX__action_s *action) {
  // Custom drop-downs are not covered here; on_name handles their title separately.
  return is_custom(action) && (action->type == AMX_ACTION_USRCMD || action->type == AMX_ACTION_CASCADE);
}

// The action must be non-null. The result controls whether the style and image rows are sensitive.
bool shows_image(const AMX__action_s *action) {
  switch (action->type) {
  case AMX_ACTION_BUTTON:
  case AMX_ACTION_TOGGLE:
  case AMX_ACTION_CASCADE:
  case AMX_ACTION_ODDBUTTON:
  case AMX_ACTION_USRCMD:
    return true;
  default:
    return false;
  }
}

// A null call data never counts as a user action.
bool activated(const AMX_button_action_cb_s *call) { return call != nullptr && call->reason == AMX_REASON_ACTIVATE; }
bool toggled(const AMX_button_action_cb_s *call) { return call != nullptr && call->reason == AMX_REASON_TOGGLE_CHANGED; }
// The text an edit field was given, or null.
const char *entered(const AMX_button_action_cb_s *call) {
  // Edit fields report their text both on activation and on value change, and the text is taken in
  // either case.
  if (call == nullptr || (call->reason != AMX_REASON_ACTIVATE && call->reason != AMX_REASON_VALUE_CHANGED))
    return nullptr;
  return call->text;
}
// Compares the length without the terminator: with most = 8, an 8-character text fits and a
// 9-character one does not.
bool fits(const char *text, std::size_t most) { return std::strlen(text) <= most; }

void set_sensitive(AMX__action_s *action, bool on) { AMX__set_action_sensitivity(action, on); }
void set_available(AMX__action_s *action, bool on) { AMX__set_action_available(action, on, true); }
void set_toggle(AMX__action_s *action, bool on) { AMX__set_toggle_state(action, on ? 1 : 0); }

// Relies on item->index being the item's position in its parent's items; the first item of a list,
// or one with no parent, has no predecessor.
AMX__action_item_s *item_before(const AMX__action_item_s *item) {
  if (item->index <= 0 || item->parent == nullptr)
    return nullptr;
  return item->parent->items[static_cast<std::size_t>(item->index - 1)];
}

// ---- Effects ----

void on_reset(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  // The item's own marks are reset first; the action is reset only for built-in drop-downs and
  // user commands, since custom actions carry the user's own values.
  AMX__action_item_s *item = current();
  if (!activated(call) || item == nullptr)
    return;
  AMX__action_s *action = item->action;
  AMX__reset_item(item, RESET_ITEM_MARKS);
  if (action == nullptr || is_custom(action))
    return;
  if (action->type == AMX_ACTION_SUBSTDROPDOWN)
    AMX__reset_action(action, RESET_DROPDOWN_MARKS, RESET_PARAM_MARKS);
  else if (action->type == AMX_ACTION_USRCMD)
    AMX__reset_action(action, RESET_USRCMD_MARKS, RESET_PARAM_MARKS);
}

void on_delete(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  if (!activated(call) || item == nullptr)
    return;
  // The item is hidden first in every case. User-made items, and any item of a user-made list, are
  // then removed outright; built-in items only stay hidden and are marked so the change is kept.
  AMX__set_item_visibility(item, false);
  if (item->origin == AMX_ORIGIN_CUSTOM || is_custom(item->parent)) {
    // The handle is cleared before the removal, so no later entry can try to resolve the removed
    // item.
    s.current = {};
    AMX__remove_action_item(item);
  } else {
    item->changed |= AMX_ITEM_CHANGED_VISIBILITY;
  }
}

void on_name(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  // A name longer than AMX_EDIT_NAME_MAX is dropped without notice.
  const char *text = entered(call);
  if (item == nullptr || text == nullptr || !fits(text, AMX_EDIT_NAME_MAX))
    return;
  AMX__action_s *action = item->action;
  // There are three targets: custom commands, menus and drop-downs rename their action; a built-in
  // drop-down is renamed in the repository as a custom change; every other item gets its own
  // title.
  if (edits_on_action(action) || (has_type(action, AMX_ACTION_SUBSTDROPDOWN) && is_custom(action))) {
    AMX__set_action_title(action, text);
    action->changed |= AMX_ACTION_CHANGED_TITLE;
  } else if (has_type(action, AMX_ACTION_SUBSTDROPDOWN)) {
    AMX__set_repository_title(action, text, AMX_ORIGIN_CUSTOM);
  } else {
    AMX__set_item_title(item, text);
    item->changed |= AMX_ITEM_CHANGED_TITLE;
  }
}

void on_copy_image(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  if (!activated(call) || item == nullptr)
    return;
  // The item's own image comes before its action's; if neither has one, the clipboard keeps what
  // it held.
  const char *image = item->image != nullptr ? item->image : item->action != nullptr ? item->action->image : nullptr;
  if (image != nullptr)
    s.clipboard = image;
}

void on_paste_image(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  // give_image ignores a null item, so a stale handle is harmless here.
  if (activated(call) && s.clipboard)
    kvui::amx::give_image(current(), s.clipboard->c_str());
}

// data is the palette name bound to the button in AMX__build_image_menu.
void on_palette_image(AMX__action_s *, AMX_button_action_cb_s *call, void *data) {
  if (activated(call) && data != nullptr)
    kvui::amx::give_image(current(), static_cast<const char *>(data));
}

void on_reset_image(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  if (activated(call) && item != nullptr)
    AMX__reset_item(item, AMX_ITEM_CHANGED_IMAGE);
}

void on_style(AMX__action_s *entry, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  // Only switching a style on acts; the toggle being switched off is ignored, so the style toggles
  // behave like radio buttons.
  if (!toggled(call) || call->toggle_state == 0 || item == nullptr)
    return;
  // The style comes from which row was toggled: the entry matching row ROW_STYLE_FIRST + 2 sets
  // style 2.
  for (int style = 0; style < STYLE_COUNT; ++style)
    if (row(ROW_STYLE_FIRST + style) == entry) {
      AMX__set_item_style(item, style);
      item->changed |= AMX_ITEM_CHANGED_STYLE;
    }
}

// A separator already in front of the item is reused and only made visible again; otherwise a new
// one is inserted at the item's index, so it lands just before the item.
void begin_group(AMX__action_item_s *item) {
  AMX__action_list_s *list = item->parent;
  AMX__action_item_s *before = item_before(item);
  if (before != nullptr && before->separator) {
    if (!before->visible) {
      AMX__set_item_visibility(before, true);
      before->changed |= AMX_ITEM_CHANGED_VISIBILITY;
    }
    return;
  }
  AMX__action_item_s *separator = AMX__add_separator_item(list, item->index);
  if (separator == nullptr)
    return;
  // A separator added to a built-in list is marked custom, so that end_group later removes it
  // instead of only hiding it.
  if (!is_custom(list))
    separator->origin = AMX_ORIGIN_CUSTOM;
  separator->changed |= AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY;
}

// Mirrors begin_group: separators the user added, or any separator in a user-made list, are
// removed; built-in ones are hidden and marked.
void end_group(AMX__action_item_s *item) {
  AMX__action_item_s *before = item_before(item);
  if (before == nullptr || !before->separator)
    return;
  if (before->origin == AMX_ORIGIN_CUSTOM || is_custom(item->parent)) {
    AMX__remove_action_item(before);
  } else {
    AMX__set_item_visibility(before, false);
    before->changed |= AMX_ITEM_CHANGED_VISIBILITY;
  }
}

// The toggle's new state decides between adding and taking away the group separator.
void on_begin_group(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  if (!toggled(call) || item == nullptr)
    return;
  if (call->toggle_state != 0)
    begin_group(item);
  else
    end_group(item);
}

// Edit Action is sensitive only for custom user commands, as set when the menus are prepared.
void on_edit_action(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  if (AMX__action_item_s *item = current(); activated(call) && item != nullptr)
    AMX__edit_user_command(item);
}

void on_image_name(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  if (AMX__action_item_s *item = current(); activated(call) && item != nullptr)
    AMX__edit_item_image(item);
}

// Only a drop-down action's params are treated as drop-down parameters; for any other action the
// result is null.
AMX__dropdown_params_s *dropdown_params(AMX__action_s *action) {
  return has_type(action, AMX_ACTION_SUBSTDROPDOWN) ? static_cast<AMX__dropdown_params_s *>(action->params) : nullptr;
}

// A built-in drop-down's setting goes to the repository as a custom change; a custom one is set on
// the action, and both its params and the action are marked changed.
void on_show_as_menu(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  if (!toggled(call) || item == nullptr || !has_type(item->action, AMX_ACTION_SUBSTDROPDOWN))
    return;
  AMX__action_s *action = item->action;
  const bool on = call->toggle_state != 0;
  if (!is_custom(action)) {
    AMX__set_repository_dropdown_show_as_menu(action, on, AMX_ORIGIN_CUSTOM);
    return;
  }
  AMX__set_dropdown_show_as_menu(action, on);
  if (AMX__dropdown_params_s *params = dropdown_params(action))
    params->changed |= AMX_DROPDOWN_CHANGED_SHOW_AS_MENU;
  action->changed |= AMX_ACTION_CHANGED_PARAMS;
}

// Text that columns_of refuses, such as an empty entry or 2.5, leaves the column count as it was.
void on_columns(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  const char *text = entered(call);
  if (item == nullptr || text == nullptr || !has_type(item->action, AMX_ACTION_SUBSTDROPDOWN))
    return;
  const std::optional<int> columns = kvui::amx::columns_of(text);
  if (!columns)
    return;
  AMX__action_s *action = item->action;
  if (!is_custom(action)) {
    AMX__set_repository_dropdown_columns(action, *columns, AMX_ORIGIN_CUSTOM);
    return;
  }
  AMX__set_dropdown_columns(action, *columns);
  if (AMX__dropdown_params_s *params = dropdown_params(action))
    params->changed |= AMX_DROPDOWN_CHANGED_COLUMNS;
  action->changed |= AMX_ACTION_CHANGED_PARAMS;
}

// Only custom menus, drop-downs and user commands can be deleted; the handle is cleared before the
// command is deleted.
void on_delete_action(AMX__action_s *, AMX_button_action_cb_s *call, void *) {
  AMX__action_item_s *item = current();
  if (!activated(call) || item == nullptr)
    return;
  AMX__action_s *action = item->action;
  const bool deletable = has_type(action, AMX_ACTION_CASCADE) || has_type(action, AMX_ACTION_SUBSTDROPDOWN) ||
                         has_type(action, AMX_ACTION_USRCMD);
  if (!deletable || !is_custom(action))
    return;
  s.current = {};
  AMX__delete_my_command(action);
}

// ---- Building ----

AMX__action_s *make_row_action(const AMX__edit_menu_entry_s &entry) {
  // Cascade rows get no callback. Edit rows have the callback added with 2 and again with 0 as the
  // second argument, while buttons and toggles get it only with 0. Unknown kinds make no action.
  AMX__action_s *action = nullptr;
  switch (entry.kind) {
  case AMX_EDIT_ROW_BUTTON:
    action = AMX__create_button_action(entry.name);
    break;
  case AMX_EDIT_ROW_TOGGLE:
    action = AMX__create_toggle_action(entry.name);
    break;
  case AMX_EDIT_ROW_CASCADE:
    return AMX__create_cascade_action(entry.name);
  case AMX_EDIT_ROW_EDIT:
    action = AMX__create_edit_action(entry.name);
    if (action != nullptr && entry.callback != nullptr)
      AMX__add_action_callback(action, 2, entry.callback, nullptr);
    break;
  default:
    return nullptr;
  }
  if (action != nullptr && entry.callback != nullptr)
    AMX__add_action_callback(action, 0, entry.callback, nullptr);
  return action;
}

// Both edit menus share this one drop-down menu; whichever is built first creates it or adopts a
// list of the same name.
bool build_dropdown_menu_once() {
  if (s.dropdown_menu != nullptr)
    return true;
  if (AMX__action_list_s *existing = AMX__find_action_list(DROPDOWN_MENU, AMX_LIST_POPUPMENU)) {
    s.dropdown_menu = existing;
    return true;
  }
  s.dropdown_menu = AMX__build_edit_menu(DROPDOWN_MENU, DROPDOWN_ROWS, s.dropdown_rows.data());
  return s.dropdown_menu != nullptr;
}

// The two drop-down option entries the menus share, and their cascades.
struct cascades_s {
  // The rows of whichever menu is being prepared; any of them may be null if that row's action
  // failed to build.
  AMX__action_s *add_remove;
  AMX__action_s *edit_action;
  AMX__action_s *dropdown;
};

// Sets the entries that follow the item's cascade list: the buttons it
// opens, the drop-down options of a drop-down, the action of a command.
void prepare_cascades(const cascades_s &rows, AMX__action_item_s *item) {
  // The drop-down rows are one menu shared by both edit menus, so preparing either one resets
  // them.
  AMX__action_s *columns = dropdown_row(ROW_COLUMNS);
  AMX__action_s *show_as_menu = dropdown_row(ROW_SHOW_AS_MENU);
  AMX__action_s *visibility = dropdown_row(ROW_VISIBILITY);
  AMX__action_s *action = item->action;
  // The previous quick-customization menu goes when the next is made.
  AMX__set_cascade_list(rows.add_remove, nullptr);
  AMX__set_cascade_list(visibility, nullptr);
  AMX__action_list_s *list = action->cascade_list;
  // Without a cascade list, only Edit Action stays available among these rows.
  if (rows.dropdown == nullptr || rows.add_remove == nullptr || list == nullptr) {
    set_available(columns, false);
    set_available(show_as_menu, false);
    set_available(rows.dropdown, false);
    set_available(rows.add_remove, false);
    set_available(rows.edit_action, true);
    return;
  }
  // The quick-customization list offered for the item's cascade list; it is set as the cascade of
  // either Add or Remove or the visibility row.
  AMX__action_list_s *quick = AMX__open_bar_quick_customization(list);
  set_available(rows.edit_action, false);
  if (action->type == AMX_ACTION_SUBSTDROPDOWN) {
    const AMX__dropdown_params_s *params = dropdown_params(action);
    char text[16];
    // The count is shown as text, 1 when the drop-down has no params; 16 bytes hold any int with
    // its sign.
    std::snprintf(text, sizeof text, "%d", params != nullptr ? params->columns : 1);
    AMX__set_edit_field_text(columns, text);
    set_toggle(show_as_menu, params != nullptr && params->show_as_menu);
    AMX__set_cascade_list(visibility, quick);
    // The visibility cascade can be used only when the list is not user-made.
    set_sensitive(visibility, !is_custom(list));
    set_available(columns, true);
    set_available(show_as_menu, true);
    set_available(rows.dropdown, true);
    set_available(rows.add_remove, false);
  } else if (action->type == AMX_ACTION_CASCADE) {
    AMX__set_cascade_list(rows.add_remove, quick);
    set_available(rows.add_remove, true);
    set_sensitive(rows.add_remove, !is_custom(list));
    set_available(rows.dropdown, false);
  } else {
    set_available(columns, false);
    set_available(show_as_menu, false);
  }
}

// The text the name field shows for the item.
const char *name_shown(const AMX__action_item_s *item) {
  // Drop-downs always show their action's title, or its name when it has no title; other items
  // show their own title first.
  const AMX__action_s *action = item->action;
  if (item->title != nullptr && action->type != AMX_ACTION_SUBSTDROPDOWN)
    return item->title;
  return action->title != nullptr ? action->title : action->name;
}

// The Customize dialog's template commands match by name and get no action edit menu.
bool is_template(const AMX__action_s *action) {
  for (const char *name : TEMPLATES)
    if (action->name != nullptr && std::strcmp(action->name, name) == 0)
      return true;
  return false;
}

} // namespace

// ---- Shared with the "Button Image" dialog ----
namespace kvui::amx {

// An item with no parent gets an empty handle, which never resolves. The list and action names are
// copied as strings, null names becoming empty.
item_handle_s handle_of(AMX__action_item_s *item) {
  if (item == nullptr || item->parent == nullptr)
    return {};
  return {item->parent, item->parent->name != nullptr ? item->parent->name : "", remember_item(item),
          item->action != nullptr && item->action->name != nullptr ? item->action->name : ""};
}

// The item is rejected if it moved to another list, if its list is no longer live under the
// recorded name, or if it now shows a different command.
AMX__action_item_s *resolve(const item_handle_s &handle) {
  AMX__action_item_s *item = recall_item(handle.item);
  if (item == nullptr || item->parent != handle.list ||
      !is_live_list(item->parent, handle.list_name))
    return nullptr;
  const char *action = item->action != nullptr && item->action->name != nullptr ? item->action->name : "";
  // This is a string comparison; an action with no name compares as "".
  if (handle.action != action || AMX__is_locked_menubar_list(item->parent))
    return nullptr;
  return item;
}

// Images longer than AMX_EDIT_IMAGE_MAX are dropped. The image goes on the action for custom
// commands and menus and on the item for everything else, with the matching changed mark.
void give_image(AMX__action_item_s *item, const char *image) {
  if (item == nullptr || image == nullptr || !fits(image, AMX_EDIT_IMAGE_MAX))
    return;
  if (edits_on_action(item->action)) {
    AMX__set_action_image(item->action, image);
    item->action->changed |= AMX_ACTION_CHANGED_IMAGE;
  } else {
    AMX__set_item_image(item, image);
    item->changed |= AMX_ITEM_CHANGED_IMAGE;
  }
}

std::optional<int> columns_of(const char *text) {
  // Only trailing blanks and tabs are removed: "  3*2 \t" becomes "  3*2", which is evaluated as
  // 6.
  std::string typed = text != nullptr ? text : "";
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t'))
    typed.pop_back();
  // The length limit is checked after trimming, so trailing blanks do not count against it.
  if (typed.empty() || typed.size() > static_cast<std::size_t>(AMX_EDIT_COLUMNS_MAX))
    return std::nullopt;
  double value = 0;
  if (EXP_evaluate(typed.c_str(), &value) != 0)
    return std::nullopt;
  // The value must round to a whole number within the tolerance and within int range, e.g. 1e12 is
  // refused.
  const double whole = std::round(value);
  if (std::fabs(value - whole) > WHOLE_TOLERANCE || whole < std::numeric_limits<int>::min() ||
      whole > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(whole);
}

} // namespace kvui::amx

// Writes each row's action back into rows, so rows must be the arrays held in s. An existing
// action with the row's name is reused; a row whose action cannot be made is left out without
// notice, and its row() stays null.
AMX__action_list_s *AMX__build_edit_menu(const char *name, int count, AMX__edit_menu_entry_s *rows) {
  AMX__action_list_s *menu = AMX__create_popup_menu(name);
  if (menu == nullptr)
    return nullptr;
  AMX__set_action_list_customizable(menu, false);
  for (int i = 0; i < count; ++i) {
    AMX__edit_menu_entry_s &entry = rows[i];
    if (entry.kind == AMX_EDIT_ROW_SEPARATOR || entry.name == nullptr) {
      AMX__add_separator_item(menu, -1);
      continue;
    }
    AMX__action_s *action = AMX__find_action_by_name(entry.name);
    if (action == nullptr)
      action = make_row_action(entry);
    if (action == nullptr)
      continue;
    entry.action = action;
    AMX__set_action_title(action, entry.label);
    if (entry.image != nullptr)
      AMX__set_action_image(action, entry.image);
    AMX__add_action_item(ENTRY_ITEM, menu, action, -1);
  }
  return menu;
}

// Made at most once: each palette image becomes a button, then a separator and the text-only Image
// Name entry follow.
bool AMX__build_image_menu() {
  if (s.palette != nullptr)
    return true;
  AMX__action_list_s *palette = AMX__create_popup_bar(IMAGE_MENU);
  if (palette == nullptr)
    return false;
  AMX__set_action_list_customizable(palette, false);
  for (const char *image : PALETTE) {
    char name[64];
    std::snprintf(name, sizeof name, IMAGE_ACTION, image);
    AMX__action_s *button = AMX__create_button_action(name);
    if (button == nullptr)
      continue;
    AMX__add_action_callback(button, 0, on_palette_image, const_cast<char *>(image));
    AMX__set_action_title(button, image);
    AMX__set_action_image(button, image);
    AMX__add_action_item(ENTRY_ITEM, palette, button, -1);
  }
  AMX__add_separator_item(palette, -1);
  if (AMX__action_s *edit = AMX__create_button_action(EDIT_IMAGE)) {
    AMX__add_action_callback(edit, 0, on_image_name, nullptr);
    AMX__set_action_title(edit, EDIT_IMAGE_TITLE);
    AMX__set_item_style(AMX__add_action_item(ENTRY_ITEM, palette, edit, -1), AMX_ITEM_STYLE_TEXT_ONLY);
  }
  // The palette is recorded before it is attached, so a second call returns early; it is attached
  // only if the item menu's Change Button Image row exists by then.
  s.palette = palette;
  if (AMX__action_s *change = row(ROW_CHANGE_IMAGE)) {
    AMX__set_cascade_show_as_menu(change, false);
    AMX__set_cascade_columns(change, PALETTE_COLUMNS);
    AMX__set_cascade_list(change, palette);
  }
  return true;
}

// The palette and the drop-down menu are built after the item menu, so that the rows they are
// attached to exist.
bool AMX__build_item_edit_menu() {
  if (s.item_menu != nullptr)
    return true;
  s.item_menu = AMX__build_edit_menu(ITEM_MENU, ITEM_ROWS, s.item_rows.data());
  if (s.item_menu == nullptr)
    return false;
  AMX__build_image_menu();
  if (build_dropdown_menu_once())
    AMX__set_cascade_list(row(ROW_DROPDOWN), s.dropdown_menu);
  return true;
}

// A failed drop-down build leaves this menu in place, without that cascade.
bool AMX__build_action_edit_menu() {
  if (s.action_menu != nullptr)
    return true;
  s.action_menu = AMX__build_edit_menu(ACTION_MENU, ACTION_ROWS, s.action_rows.data());
  if (s.action_menu == nullptr)
    return false;
  if (build_dropdown_menu_once())
    AMX__set_cascade_list(action_row(ROW_ACTION_DROPDOWN), s.dropdown_menu);
  return true;
}

// Hidden items and items whose action is unavailable are skipped; only the first item that counts
// is compared, and if none counts the result is false.
bool AMX__is_first_visible_item(const AMX__action_item_s *item) {
  if (item == nullptr || item->parent == nullptr)
    return false;
  for (const AMX__action_item_s *other : item->parent->items)
    if (other->visible && (other->separator || (other->action != nullptr && other->action->available)))
      return other == item;
  return false;
}

void AMX__prepare_item_edit_menu(AMX__action_item_s *item, AMX__action_list_s *list) {
  // Separators and items without an action get no menu, and s.current is left as it was.
  if (s.item_menu == nullptr || item == nullptr || item->separator || item->action == nullptr)
    return;
  s.current = kvui::amx::handle_of(item);
  AMX__action_s *action = item->action;
  // Option drop-downs cannot be reset or renamed.
  const bool nameable = action->type != AMX_ACTION_OPTIONDROPDOWN;
  set_sensitive(row(ROW_RESET), nameable);
  set_sensitive(row(ROW_NAME), nameable);
  AMX__set_edit_field_text(row(ROW_NAME), name_shown(item));
  const bool imaged = shows_image(action);
  // The style toggles show the item's current style; all are insensitive for actions that show no
  // image.
  for (int style = 0; style < STYLE_COUNT; ++style) {
    set_sensitive(row(ROW_STYLE_FIRST + style), imaged);
    set_toggle(row(ROW_STYLE_FIRST + style), item->style == style);
  }
  set_sensitive(row(ROW_RESET_IMAGE), imaged);
  set_sensitive(row(ROW_CHANGE_IMAGE), imaged);
  set_sensitive(row(ROW_COPY_IMAGE), imaged);
  set_sensitive(row(ROW_PASTE_IMAGE), imaged && s.clipboard.has_value());
  // The first visible item cannot begin a group; the toggle is on when a visible separator stands
  // right before the item.
  set_sensitive(row(ROW_BEGIN_GROUP), !AMX__is_first_visible_item(item));
  const AMX__action_item_s *before = item_before(item);
  set_toggle(row(ROW_BEGIN_GROUP), before != nullptr && before->separator && before->visible);
  set_sensitive(row(ROW_EDIT_ACTION), is_custom(action) && action->type == AMX_ACTION_USRCMD);
  (void)list;
  prepare_cascades({row(ROW_ADD_REMOVE), row(ROW_EDIT_ACTION), row(ROW_DROPDOWN)}, item);
}

void AMX__prepare_action_edit_menu(AMX__action_item_s *item, AMX__action_list_s *list) {
  if (s.action_menu == nullptr || item == nullptr || item->action == nullptr)
    return;
  (void)list;
  s.current = kvui::amx::handle_of(item);
  AMX__action_s *action = item->action;
  set_sensitive(action_row(ROW_REMOVE), is_custom(action));
  set_sensitive(action_row(ROW_ACTION_EDIT), is_custom(action) && action->type == AMX_ACTION_USRCMD);
  prepare_cascades({action_row(ROW_ACTION_ADD_REMOVE), action_row(ROW_ACTION_EDIT), action_row(ROW_ACTION_DROPDOWN)},
                   item);
}

// Returns the widget of the popup to show, or null for no menu. The handle is cleared first, so a
// refused click leaves no earlier item as the target.
void *AMX__on_edit_item(void *list_widget, void *item_widget) {
  s.current = {};
  AMX__action_list_s *list = AMX__find_action_list_by_widget(list_widget);
  AMX__action_item_s *item = AMX__find_item_by_widget(list, item_widget);
  if (list == nullptr || item == nullptr || item->separator || item->action == nullptr)
    return nullptr;
  // Where the site forbids it, nothing of the menubar is edited.
  if (AMX__is_locked_menubar_list(list))
    return nullptr;
  // Entries of bars get the item edit menu; commands in the Customize dialog's list get the action
  // edit menu, and only if they are custom-editable kinds and not templates.
  if (list->type != AMX_LIST_DIALOGBAR) {
    if (!AMX__build_item_edit_menu())
      return nullptr;
    AMX__prepare_item_edit_menu(item, list);
    return s.item_menu->widget;
  }
  AMX__action_s *action = item->action;
  const bool editable = action->type == AMX_ACTION_CASCADE || action->type == AMX_ACTION_SUBSTDROPDOWN ||
                        action->type == AMX_ACTION_USRCMD;
  if (!editable || is_template(action) || !AMX__build_action_edit_menu())
    return nullptr;
  AMX__prepare_action_edit_menu(item, list);
  return s.action_menu->widget;
}
