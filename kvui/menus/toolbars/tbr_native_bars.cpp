// The bars that toolbar definitions show on: a command-model bar for each
// definition, an action and an item for each of its entries, the bar's
// first place, its destruction, the visibility of bars and items, and the
// reset of a bar or of a dropdown's action back to what the file says.
#include <kvui/tbr.h>
#include <kvui/tbr_actions.h>

#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/toolbars/tbr_bars_internal.h"
#include "kvui/menus/toolbars/tbr_earlier_hooks.h"
#include <kvui/amx.h>
#include <kvui/amx_customize.h>
#include <kvui/amx_profiles.h>
#include <kvui/layui.h>
#include <kvui/mb.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

using namespace kvui::tbr;

namespace {

constexpr const char *BUILD_FAILED_LINE = " Error building the Toolbar action_list\n";
constexpr const char *OTHER_TYPE_LINE = "TBR::Error! Toolbar item %s is already defined with other type\n";
constexpr const char *UNEXPECTED_ITEM = "Unexpected item type: %s\n";
constexpr const char *UNEXPECTED_RESTORE = "Unexpected item type!\n";
constexpr const char *UNKNOWN_POSITION = "Unknown toolbar initial position";
// The popup bar's name when the owning dropdown has no name.
constexpr const char *DEFAULT_DROPDOWN_BAR = "DropdownBar";
// The menubar's placeholder image name, compared by is_bare and add_button.
constexpr const char *BROKEN_IMAGE = "broken_image";
// Kinds of menubar buttons a toolbar button may take the action of.
constexpr int MENUBAR_PUSH_BUTTON = 'b';
constexpr int MENUBAR_TOGGLE = 'c';
// Types whose bars keep every item shown as added: sub-toolbars,
// palettes, lists and panels.
constexpr std::uint32_t NOT_ORDINARY_TYPES =
    TBR__B_TOOL_TYPE_DROPDOWN | TBR__B_TOOL_TYPE_PALETTE | TBR__B_TOOL_TYPE_LIST | TBR__B_TOOL_TYPE_PANEL;
// What a reset of a whole bar restores on each item.
constexpr std::uint32_t RESTORED_MARKS = AMX_ITEM_CHANGED_STYLE | AMX_ITEM_CHANGED_TITLE | AMX_ITEM_CHANGED_IMAGE;
// Width given to every new bar's preferred info.
constexpr int PREFERRED_WIDTH = 300;
// Each new floating bar is placed one step further right and down than the one before.
constexpr int FLOAT_STEP = 10;
// Once a position is more than this far right of the start, the next position begins again at the
// start.
constexpr int FLOAT_CASCADE_WIDTH = 120;
// Parameter marks the dropdown reset callback restores: shown as a menu, and column count.
constexpr std::uint32_t DROPDOWN_SHOW_AS_MENU_MARK = 0x01;
constexpr std::uint32_t DROPDOWN_COLUMNS_MARK = 0x02;

// The running floating position; restart makes the next ask read the initial position afresh.
struct cascade_s {
  int start_x = 0;
  int start_y = 0;
  int x = 0;
  int y = 0;
  bool restart = true;
};
struct state_s {
  cascade_s cascade;
};
state_s s;
const kvui::session_registration reg{"toolbar bars", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool is_hidden(const TBR__item_s *item) { return (item->flags & TBR__ITEM_HIDDEN_SHOWN_BIT) != 0; }
bool has_label(const TBR__item_s *item) { return (item->flags & TBR__ITEM_HAS_LABEL) != 0; }
bool has_bitmap(const TBR__item_s *item) { return (item->flags & TBR__ITEM_HAS_BITMAP) != 0; }
bool same(const char *a, const char *b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }
bool unavailable(const TBR__toolbar_s *toolbar) { return (toolbar->flags & TBR__FLAG_UNAVAILABLE) != 0; }

// An action nobody has given a picture or words yet: the menubar's
// placeholder, with the broken image and its name for a title.
bool is_bare(const AMX__action_s *action) {
  // All three strings must be set; otherwise the action counts as dressed.
  return action->image != nullptr && action->title != nullptr && action->name != nullptr &&
         std::strcmp(action->image, BROKEN_IMAGE) == 0 && std::strcmp(action->title, action->name) == 0;
}

// The bar's name: the file name part of the toolbar's file.
std::string bar_name(const TBR__toolbar_s *toolbar) {
  // Both slash kinds separate directories: for "a/b\c" the bar is named "c".
  const std::string file = toolbar->file_name != nullptr ? toolbar->file_name : "";
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

void run_switch_on_toggle(AMX__action_s *, AMX_button_action_cb_s *call_data, void *data) {
  // Only a changed toggle records the new state in the button before running the toolbar's action.
  if (call_data == nullptr || call_data->reason != AMX_REASON_TOGGLE_CHANGED)
    return;
  auto *item = static_cast<TBR__item_s *>(data);
  if (call_data->toggle_state != 0)
    item->button->toggle_state |= TBR__TOGGLE_ON;
  else
    item->button->toggle_state &= ~TBR__TOGGLE_ON;
  TBR__action_cb(item);
}

void run_on_activate(AMX__action_s *, AMX_button_action_cb_s *call_data, void *data) {
  // Reacts only to activation.
  if (call_data != nullptr && call_data->reason == AMX_REASON_ACTIVATE)
    TBR__action_cb(static_cast<TBR__item_s *>(data));
}

void run_panel_on_activate(AMX__action_s *, AMX_button_action_cb_s *call_data, void *data) {
  if (call_data != nullptr && call_data->reason == AMX_REASON_ACTIVATE)
    TBR__panel_action_cb(static_cast<TBR__item_s *>(data));
}

// Shared by the three action makers: the action becomes sensitive, takes the button's label and
// bitmap when present, and gets the callback with the item as its data.
void dress(AMX__action_s *action, const TBR__button_data_s *button, AMX_action_cb_t callback, TBR__item_s *item) {
  AMX__set_action_sensitivity(action, true);
  if (button->label != nullptr)
    AMX__set_action_title(action, button->label);
  if (button->bitmap != nullptr)
    AMX__set_action_image(action, button->bitmap);
  AMX__add_action_callback(action, 0, callback, item);
}

AMX__action_s *TBR__make_switch_action(TBR__item_s *item) {
  const TBR__button_data_s *button = item->button;
  // An existing toggle action with the button's name is reused, so a toolbar read again picks up
  // the action it made before.
  AMX__action_s *action = AMX__find_action(button->name, AMX_ACTION_TOGGLE);
  if (action == nullptr)
    action = AMX__create_toggle_action(button->name);
  if (action != nullptr)
    dress(action, button, run_switch_on_toggle, item);
  return action;
}

AMX__action_s *TBR__make_button_action(TBR__item_s *item) {
  const TBR__button_data_s *button = item->button;
  AMX__action_s *action = AMX__find_action(button->name, AMX_ACTION_BUTTON);
  if (action == nullptr)
    action = AMX__create_button_action(button->name);
  if (action != nullptr)
    dress(action, button, run_on_activate, item);
  return action;
}

AMX__action_s *TBR__make_panel_button_action(TBR__item_s *item) {
  // A panel button always gets a newly created action, never a found one.
  AMX__action_s *action = AMX__create_button_action(item->button->name);
  if (action != nullptr)
    dress(action, item->button, run_panel_on_activate, item);
  return action;
}

// A button that names a command of its own, or of the menubar.
AMX__action_s *named_button_action(const TBR__button_data_s *button) {
  // Any type is looked for first. A type other than button or toggle is reported, but the action
  // is still returned.
  if (AMX__action_s *action = AMX__find_action(button->name, -1)) {
    if (action->type != AMX_ACTION_BUTTON && action->type != AMX_ACTION_TOGGLE)
      ERROR_lprintf(OTHER_TYPE_LINE, button->name);
    return action;
  }
  if (button->kind == TBR__PUSH_BUTTON)
    return MB_ask_action_by_name(button->name, MENUBAR_PUSH_BUTTON);
  if (button->kind == TBR__TOGGLE_BUTTON)
    return MB_ask_action_by_name(button->name, MENUBAR_TOGGLE);
  return nullptr;
}

AMX__action_s *button_action(const TBR__toolbar_s *toolbar, TBR__item_s *item) {
  // The action type decides the action; the panel kind only applies to buttons that name a
  // command.
  switch (item->button->action_type) {
  case TBR__ACTION_SWITCH:
    return TBR__make_switch_action(item);
  case TBR__ACTION_UNRESOLVED:
    return TBR__make_button_action(item);
  default:
    if ((toolbar->type & TBR__B_TOOL_TYPE_PANEL) != 0)
      return TBR__make_panel_button_action(item);
    return named_button_action(item->button);
  }
}

AMX__action_item_s *add_button(TBR__toolbar_s *toolbar, TBR__item_s *item, int index) {
  TBR__button_data_s *button = item->button;
  // A button with no name gets no widget.
  if (button == nullptr || button->name == nullptr)
    return nullptr;
  AMX__action_s *action = button_action(toolbar, item);
  if (action == nullptr)
    return nullptr;
  // Stored before the item is added, so the button keeps its action even when no widget is made.
  button->action = action;
  AMX__action_item_s *widget = AMX__add_action_item(button->name, toolbar->action_list, action, index);
  if (widget == nullptr)
    return nullptr;
  const bool bare = is_bare(action);
  const bool fixed = (button->bitmap_flags & TBR__BITMAP_FIXED_WIDTH) != 0;
  if (has_label(item) && button->label != nullptr) {
    // The item always shows the file's label; the shared action takes it only when it has no words
    // of its own (bare, untitled, or titled by its name).
    if (bare || action->title == nullptr || same(action->title, action->name))
      AMX__set_action_title(action, button->label);
    AMX__set_item_title(widget, button->label);
  }
  if (has_bitmap(item) && button->bitmap != nullptr) {
    // A fixed-width button's bitmap never fills an action that has no image yet; it only replaces
    // the broken placeholder or a bare action.
    if (bare || same(action->image, BROKEN_IMAGE) || (action->image == nullptr && !fixed))
      AMX__set_action_image(action, button->bitmap);
    AMX__set_item_image(widget, button->bitmap);
    if (fixed)
      AMX__set_item_fixed_width(widget, true);
  }
  return widget;
}

// A combo box or option menu shows the action its registration made.
AMX__action_item_s *add_control(TBR__toolbar_s *toolbar, const char *name, AMX__action_s *action, int index) {
  // Without a name or a registered action, nothing is added.
  if (name == nullptr || action == nullptr)
    return nullptr;
  return AMX__add_action_item(name, toolbar->action_list, action, index);
}

void TBR__reset_dropdown_cb(AMX__action_s *action, std::uint32_t marks, std::uint32_t *remaining,
                       std::uint32_t param_marks, std::uint32_t *remaining_params, void *data);

AMX__action_item_s *add_dropdown(TBR__toolbar_s *toolbar, TBR__item_s *item, int index) {
  TBR__dropdown_data_s *dropdown = item->dropdown;
  if (dropdown == nullptr || dropdown->name == nullptr)
    return nullptr;
  // An existing dropdown action with this name is reused before a new one is made.
  AMX__action_s *action = AMX__find_action(dropdown->name, AMX_ACTION_SUBSTDROPDOWN);
  if (action == nullptr)
    action = AMX__create_substdropdown_action(dropdown->name);
  if (action == nullptr)
    return nullptr;
  // A dropdown action outlives its toolbar: a toolbar read again gives it
  // its new item to reset from.
  if (action->reset_cb == nullptr)
    AMX__set_action_reset_callback(action, TBR__reset_dropdown_cb, item);
  dropdown->action = action;
  action->origin = AMX_ORIGIN_CODE;
  // Titled by its label, or by its name when it has none.
  AMX__set_action_title(action, dropdown->label != nullptr ? dropdown->label : dropdown->name);
  const TBR__toolbar_s *sub = dropdown->dropdown_toolbar;
  // A dropdown with no sub-toolbar gets zero columns.
  AMX__set_dropdown_columns(action, sub != nullptr ? sub->columns : 0);
  AMX__set_action_sensitivity(action, true);
  AMX__set_action_available(action, true, false);
  if (sub != nullptr) {
    AMX__set_dropdown_show_as_menu(action, (sub->type & TBR__B_TOOL_TYPE_POPUP) != 0);
    // The cascade is linked here only when the sub's bar already exists; otherwise
    // build_dropdown_bar links it.
    if (sub->action_list != nullptr)
      AMX__set_cascade_list(action, sub->action_list);
  }
  return AMX__add_action_item(dropdown->name, toolbar->action_list, action, index);
}

AMX__action_item_s *add_widget(TBR__toolbar_s *toolbar, TBR__item_s *item, int index) {
  switch (item->type) {
  case TBR__BUTTON_ITEM:
    return add_button(toolbar, item, index);
  case TBR__SEPARATOR_ITEM:
    return AMX__add_separator_item(toolbar->action_list, index);
  case TBR__EDIT_ITEM:
    // Edit items never get a widget here.
    return nullptr;
  case TBR__COMBOBOX_ITEM: {
    const char *name = item->combobox != nullptr ? item->combobox->name : nullptr;
    AMX__action_item_s *widget =
        add_control(toolbar, name, name != nullptr ? TBR__ask_combobox_action(name) : nullptr, index);
    // In a panel the box takes the room the buttons leave.
    if (widget != nullptr && toolbar->type == TBR__B_TOOL_TYPE_PANEL)
      AMX__set_item_stretch(widget, true);
    return widget;
  }
  case TBR__DROPDOWN_ITEM:
    return add_dropdown(toolbar, item, index);
  case TBR__OPTIONMENU_ITEM: {
    const char *name = item->optionmenu != nullptr ? item->optionmenu->name : nullptr;
    return add_control(toolbar, name, name != nullptr ? TBR__ask_optionmenu_action(name) : nullptr, index);
  }
  default:
    // Unknown item types are reported with the toolbar's file and get no widget.
    kvui::report(std::source_location::current(), UNEXPECTED_ITEM,
                 toolbar->file_name != nullptr ? toolbar->file_name : "");
    return nullptr;
  }
}

void TBR__apply_hidden_items(TBR__toolbar_s *toolbar) {
  // Toolbars read with RELOAD are skipped; their entries stay as TBR__add_toolbar_item showed
  // them.
  if ((toolbar->flags & TBR__FLAG_RELOAD) != 0)
    return;
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    if (item->widget != nullptr)
      AMX__set_item_visibility(item->widget, !is_hidden(item));
}

void TBR__apply_toggle_states(TBR__toolbar_s *toolbar) {
  if ((toolbar->flags & TBR__FLAG_RELOAD) != 0)
    return;
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    TBR__button_data_s *button = item->type == TBR__BUTTON_ITEM ? item->button : nullptr;
    if (button == nullptr || button->action_type != TBR__ACTION_SWITCH || button->action == nullptr)
      continue;
    // The toggle records the state; the switch list is not run for it.
    const std::uint8_t enabled = button->switch_enabled;
    button->switch_enabled = 0;
    AMX__set_toggle_state(button->action, (button->toggle_state & TBR__TOGGLE_ON) != 0 ? 1 : 0);
    // The switch setting saved above is put back, so the button keeps its own setting.
    button->switch_enabled = enabled;
  }
}

int dock_position(int dock) {
  switch (dock) {
  case TBR__DOCK_NO:
    return AMX_DOCK_FLOAT;
  case TBR__DOCK_TOP:
    return AMX_DOCK_TOP;
  case TBR__DOCK_BOTTOM:
    return AMX_DOCK_BOTTOM;
  case TBR__DOCK_LEFT:
    return AMX_DOCK_LEFT;
  case TBR__DOCK_RIGHT:
    return AMX_DOCK_RIGHT;
  default:
    // An unknown dock value is reported and the bar floats.
    kvui::report(std::source_location::current(), "%s", UNKNOWN_POSITION);
    return AMX_DOCK_FLOAT;
  }
}

void TBR__place_new_toolbar(TBR__toolbar_s *toolbar) {
  AMX__bar_info_s info;
  info.position = dock_position(toolbar->dock);
  // A new bar starts hidden when it is unavailable or marked created-not-shown.
  info.visible = (toolbar->flags & (TBR__FLAG_UNAVAILABLE | TBR__FLAG_CREATED_NOT_SHOWN)) == 0;
  info.text_below_icons = false;
  // Row and column -1 leave the bar's place to the action layer.
  info.row = -1;
  info.column = -1;
  info.offset = 0;
  // Each new bar advances the shared cascade, so bars placed one after another step down and
  // right.
  TBR__next_float_position(&info.float_x, &info.float_y);
  info.width = PREFERRED_WIDTH;
  AMX__set_preferred_bar_info(toolbar->action_list, &info);
}

// The title and image the file gives an item, marked by what to restore.
void TBR__restore_toolbar_item(TBR__item_s *item, std::uint32_t marks) {
  AMX__action_item_s *widget = item->widget;
  if (widget == nullptr)
    return;
  const char *title = nullptr;
  const char *image = nullptr;
  bool fixed = false;
  bool own_words = false;
  if (item->type == TBR__BUTTON_ITEM && item->button != nullptr) {
    const TBR__button_data_s *button = item->button;
    const AMX__action_s *action = button->action;
    // The file's label when the item shows a label, else the action's title; the image follows the
    // same rule.
    title = has_label(item) && button->label != nullptr ? button->label
                                                        : (action != nullptr ? action->title : nullptr);
    fixed = has_bitmap(item) && (button->bitmap_flags & TBR__BITMAP_FIXED_WIDTH) != 0;
    image = has_bitmap(item) && button->bitmap != nullptr ? button->bitmap
                                                          : (action != nullptr ? action->image : nullptr);
    own_words = true;
  } else if (item->type == TBR__DROPDOWN_ITEM && item->dropdown != nullptr) {
    // A dropdown shows its label only when it has one; otherwise its title is reset to none.
    title = has_label(item) ? item->dropdown->label : nullptr;
    own_words = true;
  } else if (item->type > TBR__OPTIONMENU_ITEM) {
    kvui::report(std::source_location::current(), "%s", UNEXPECTED_RESTORE);
  }
  // Only marks that the widget has actually changed are restored.
  const std::uint32_t carried = marks & widget->changed;
  if (own_words && (carried & AMX_ITEM_CHANGED_TITLE) != 0)
    AMX__set_item_title(widget, title);
  if (own_words && (carried & AMX_ITEM_CHANGED_IMAGE) != 0) {
    AMX__set_item_image(widget, image);
    if (fixed)
      AMX__set_item_fixed_width(widget, true);
  }
  if ((carried & AMX_ITEM_CHANGED_STYLE) != 0)
    AMX__set_item_style(widget, AMX_ITEM_STYLE_DEFAULT);
  // Items without words clear only the style mark, so a title or image mark on, say, a separator
  // stays set.
  const std::uint32_t restored =
      own_words ? carried : (carried & AMX_ITEM_CHANGED_STYLE);
  widget->changed &= ~restored;
}

// With no single item given, the whole bar is put back in the file's order, visibility and looks;
// otherwise only the given item's marked looks.
void TBR__reset_toolbar_cb(AMX__action_list_s *list, AMX__action_item_s *only, int restore, void *,
                      std::uint32_t marks, std::uint32_t *remaining, void *data) {
  auto *toolbar = static_cast<TBR__toolbar_s *>(data);
  if (toolbar == nullptr)
    return;
  if (only == nullptr) {
    // The file's order among the entries that are on the bar.
    int position = 0;
    for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
      if (item->widget == nullptr)
        continue;
      TBR__restore_toolbar_item(item, RESTORED_MARKS);
      // Positions count only entries that have widgets, so entries without one leave no gaps.
      AMX__move_action_item(item->widget, position++);
      AMX__set_item_visibility(item->widget, !is_hidden(item));
      // Order and visibility were just reset, so their change marks are cleared too.
      item->widget->changed &= ~(AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY);
    }
  } else {
    for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
      if (item->widget == only)
        TBR__restore_toolbar_item(item, marks);
  }
  // Restoring a toolbar list shows it again unless it was created not shown.
  if (restore != 0 && list != nullptr && list->type == AMX_LIST_TOOLBAR)
    AMX__show_action_list(list, (toolbar->flags & TBR__FLAG_CREATED_NOT_SHOWN) == 0);
  if (remaining != nullptr)
    *remaining = 0;
}

void TBR__reset_dropdown_cb(AMX__action_s *action, std::uint32_t marks, std::uint32_t *remaining,
                       std::uint32_t param_marks, std::uint32_t *remaining_params, void *data) {
  auto *item = static_cast<TBR__item_s *>(data);
  // Does nothing once the item's dropdown is tied to another action.
  if (item == nullptr || item->dropdown == nullptr || item->dropdown->action != action)
    return;
  const TBR__dropdown_data_s *dropdown = item->dropdown;
  const TBR__toolbar_s *sub = dropdown->dropdown_toolbar;
  std::uint32_t restored = 0;
  // The title is restored only when marked and actually changed; the image is cleared whenever it
  // is marked.
  if ((marks & action->changed & AMX_ACTION_CHANGED_TITLE) != 0) {
    AMX__set_action_title(action, dropdown->label != nullptr ? dropdown->label : dropdown->name);
    restored |= AMX_ACTION_CHANGED_TITLE;
  }
  if ((marks & AMX_ACTION_CHANGED_IMAGE) != 0) {
    AMX__set_action_image(action, nullptr);
    restored |= AMX_ACTION_CHANGED_IMAGE;
  }
  std::uint32_t restored_params = 0;
  if ((param_marks & DROPDOWN_SHOW_AS_MENU_MARK) != 0) {
    AMX__set_dropdown_show_as_menu(action, sub != nullptr && (sub->type & TBR__B_TOOL_TYPE_POPUP) != 0);
    restored_params |= DROPDOWN_SHOW_AS_MENU_MARK;
  }
  if ((param_marks & DROPDOWN_COLUMNS_MARK) != 0) {
    AMX__set_dropdown_columns(action, sub != nullptr ? sub->columns : 0);
    restored_params |= DROPDOWN_COLUMNS_MARK;
  }
  // Only what was restored here is cleared from the action and from the caller's remaining sets.
  action->changed &= ~restored;
  if (remaining != nullptr)
    *remaining &= ~restored;
  if (remaining_params != nullptr)
    *remaining_params &= ~restored_params;
}

void build_panel(TBR__toolbar_s *toolbar) {
  // A panel is built once, only with a parent window and a dock from top to right; the layer
  // receives the dock value less one.
  if (toolbar->action_list != nullptr || toolbar->parent_window == nullptr || toolbar->dock < TBR__DOCK_TOP ||
      toolbar->dock > TBR__DOCK_RIGHT)
    return;
  toolbar->action_list = AMX__create_panel_toolbar(toolbar->title, toolbar->parent_window, toolbar->dock - 1);
  if (toolbar->action_list != nullptr)
    toolbar->flags |= TBR__FLAG_BAR_MADE;
}

void build_dropdown_bar(TBR__toolbar_s *toolbar) {
  TBR__dropdown_data_s *owner =
      toolbar->owner_item != nullptr && toolbar->owner_item->type == TBR__DROPDOWN_ITEM ? toolbar->owner_item->dropdown
                                                                                        : nullptr;
  // Named after the owning dropdown, or the default name when there is none.
  const char *name = owner != nullptr && owner->name != nullptr ? owner->name : DEFAULT_DROPDOWN_BAR;
  toolbar->action_list = AMX__create_popup_bar(name);
  if (toolbar->action_list == nullptr)
    return;
  // Items are added before the reset callback is set and before the title.
  TBR__add_toolbar_items(toolbar);
  AMX__set_action_list_reset_callback(toolbar->action_list, TBR__reset_toolbar_cb, toolbar);
  const char *title = toolbar->title;
  // With no title of its own, the bar takes the owner's label, or failing that its name.
  if (title == nullptr && owner != nullptr)
    title = owner->label != nullptr ? owner->label : owner->name;
  if (title != nullptr)
    AMX__set_action_list_title(toolbar->action_list, title);
  toolbar->flags |= TBR__FLAG_BAR_MADE;
  // When the owner's dropdown action already exists, it is pointed at this bar and its columns.
  if (owner != nullptr && owner->action != nullptr) {
    AMX__set_cascade_list(owner->action, toolbar->action_list);
    AMX__set_dropdown_columns(owner->action, toolbar->columns);
  }
}

void build_toolbar_bar(TBR__toolbar_s *toolbar) {
  const std::string name = bar_name(toolbar);
  toolbar->action_list = AMX__create_toolbar(name.c_str());
  if (toolbar->action_list == nullptr)
    return;
  AMX__set_action_list_data(toolbar->action_list, toolbar);
  // Titled by the toolbar's title, or by the bar's name.
  AMX__set_action_list_title(toolbar->action_list, toolbar->title != nullptr ? toolbar->title : name.c_str());
  TBR__add_toolbar_items(toolbar);
  // Hidden entries and toggle states are applied only to ordinary bars; the other types keep every
  // item as added.
  if ((toolbar->type & NOT_ORDINARY_TYPES) == 0) {
    TBR__apply_hidden_items(toolbar);
    TBR__apply_toggle_states(toolbar);
  }
  AMX__set_action_list_reset_callback(toolbar->action_list, TBR__reset_toolbar_cb, toolbar);
  TBR__place_new_toolbar(toolbar);
  // The bar counts as made only when showing is not suspended.
  if (!TBR__is_suspend_show_toolbar())
    toolbar->flags |= TBR__FLAG_BAR_MADE;
  AMX__notify_customize_dialog(toolbar->action_list, AMX_CUSTOMIZE_LIST_ADDED);
}

} // namespace

void TBR__build_toolbar(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr)
    return;
  try {
    // Panels, dropdowns and ordinary bars each get their own kind; palettes and lists get no bar.
    if ((toolbar->type & TBR__B_TOOL_TYPE_PANEL) != 0)
      build_panel(toolbar);
    else if ((toolbar->type & TBR__B_TOOL_TYPE_DROPDOWN) != 0)
      build_dropdown_bar(toolbar);
    else if ((toolbar->type & (TBR__B_TOOL_TYPE_PALETTE | TBR__B_TOOL_TYPE_LIST)) == 0)
      build_toolbar_bar(toolbar);
  } catch (const ERROR_exception_s &) {
    // A build failure is logged and the exception goes on to the caller.
    ERROR_lprintf("%s", BUILD_FAILED_LINE);
    throw;
  }
}

void TBR__add_toolbar_item(TBR__toolbar_s *toolbar, TBR__item_s *item, int index) {
  // Lists never get items, and nothing is added before the bar exists.
  if (toolbar == nullptr || item == nullptr || toolbar->action_list == nullptr ||
      (toolbar->type & TBR__B_TOOL_TYPE_LIST) != 0)
    return;
  AMX__action_item_s *widget = add_widget(toolbar, item, index);
  // Stored even when null, so an item that got no widget holds no pointer to an old one.
  item->widget = widget;
  // A toolbar read with RELOAD shows every entry as it is built.
  if (widget != nullptr)
    AMX__set_item_visibility(widget, !is_hidden(item) || (toolbar->flags & TBR__FLAG_RELOAD) != 0);
}

void TBR__add_toolbar_items(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr)
    return;
  int added = 0;
  // No more than item_count entries are added, each with index -1.
  for (TBR__item_s *item = toolbar->first_item; item != nullptr && added < toolbar->item_count;
       item = item->next, ++added)
    TBR__add_toolbar_item(toolbar, item, -1);
}

namespace {

// Actions outlive the toolbar that made them: they stop pointing at its
// items, which go with the definition.
void let_go_of_item(TBR__item_s *item) {
  // A dropdown action survives without its cascade and unavailable. Its reset callback is removed
  // only while that callback still points at this item.
  if (item->type == TBR__DROPDOWN_ITEM && item->dropdown != nullptr && item->dropdown->action != nullptr) {
    AMX__action_s *action = item->dropdown->action;
    AMX__set_cascade_list(action, nullptr);
    AMX__set_action_available(action, false, false);
    if (action->reset_data == item) {
      action->reset_cb = nullptr;
      action->reset_data = nullptr;
    }
  }
  if (item->type == TBR__BUTTON_ITEM && item->button != nullptr && item->button->action != nullptr) {
    const AMX_callbacks_record_s *callbacks = item->button->action->callbacks;
    // The callback is cleared only while its first data is this item.
    if (callbacks != nullptr && callbacks->client_data[0] == item)
      AMX__add_action_callback(item->button->action, 0, nullptr, nullptr);
  }
  item->widget = nullptr;
}

} // namespace

void TBR__destroy_toolbar_bar(TBR__toolbar_s *toolbar) {
  if (toolbar == nullptr)
    return;
  // Items are released even when no bar exists.
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    let_go_of_item(item);
  AMX__action_list_s *list = toolbar->action_list;
  if (list == nullptr)
    return;
  // The dropdown that opened this bar no longer opens it.
  if (TBR__item_s *owner = toolbar->owner_item;
      owner != nullptr && owner->type == TBR__DROPDOWN_ITEM && owner->dropdown != nullptr &&
      owner->dropdown->action != nullptr && owner->dropdown->action->cascade_list == list)
    AMX__set_cascade_list(owner->dropdown->action, nullptr);
  // The customize dialog hears of the removal only for toolbar lists.
  if (list->type == AMX_LIST_TOOLBAR)
    AMX__notify_customize_dialog(list, AMX_CUSTOMIZE_LIST_REMOVED);
  AMX__destroy_action_list(list);
  toolbar->action_list = nullptr;
  toolbar->flags &= ~TBR__FLAG_BAR_MADE;
}

void TBR__set_toolbar_vis(TBR__toolbar_s *toolbar, bool visible) {
  if constexpr (kvui::earlier_release)
    if (toolbar != nullptr && !unavailable(toolbar))
      kvui::toolbars::earlier_hooks.native_show(toolbar, visible);
  // An unavailable toolbar is neither shown nor hidden.
  if (toolbar != nullptr && toolbar->action_list != nullptr && !unavailable(toolbar))
    AMX__show_action_list(toolbar->action_list, visible);
}

bool TBR__set_toolbar_vis_hint(TBR__toolbar_s *toolbar, bool visible) {
  if (toolbar == nullptr || toolbar->action_list == nullptr || unavailable(toolbar))
    return false;
  // A visibility stored by the action layer wins over the one asked for; the return value is the
  // visibility before the change.
  bool stored = visible;
  if (AMX__ask_stored_visibility(toolbar->action_list, &stored))
    visible = stored;
  const bool previous = AMX__ask_action_list_visibility(toolbar->action_list);
  AMX__show_action_list(toolbar->action_list, visible);
  return previous;
}

bool TBR__ask_toolbar_vis(TBR__toolbar_s *toolbar) {
  // The earlier release asks its hooks instead of the bar.
  if constexpr (kvui::earlier_release)
    return toolbar != nullptr && !unavailable(toolbar) && kvui::toolbars::earlier_hooks.native_is_shown(toolbar);
  if (toolbar == nullptr || unavailable(toolbar) || toolbar->action_list == nullptr)
    return false;
  return AMX__ask_action_list_visibility(toolbar->action_list);
}

void TBR__set_item_vis(TBR__toolbar_s *toolbar, TBR__item_s *item, bool visible) {
  if (toolbar != nullptr && item != nullptr && toolbar->action_list != nullptr && item->widget != nullptr)
    AMX__set_item_visibility(item->widget, visible);
}

bool TBR__is_item_visible(TBR__toolbar_s *toolbar, TBR__item_s *item) {
  if (toolbar == nullptr || item == nullptr || toolbar->action_list == nullptr || item->widget == nullptr)
    return false;
  return AMX__ask_item_visibility(item->widget);
}

void TBR__remove_toolbar_item_widget(TBR__toolbar_s *toolbar, TBR__item_s *item) {
  // Does nothing without a bar or a widget, and the item holds no widget afterwards.
  if (toolbar == nullptr || item == nullptr || toolbar->action_list == nullptr || item->widget == nullptr)
    return;
  AMX__remove_action_item(item->widget);
  item->widget = nullptr;
}

std::uint32_t TBR__ask_item_toolbar_flags(AMX__action_list_s *list) {
  auto *toolbar = static_cast<TBR__toolbar_s *>(AMX__ask_action_list_data(list));
  // Lists that belong to no loaded toolbar report zero.
  return toolbar != nullptr && TBR__is_loaded_toolbar(toolbar) ? toolbar->load_kind : 0;
}

void TBR__next_float_position(int *x, int *y) {
  cascade_s &c = s.cascade;
  // For a start at (100, 50), asks return (100, 50), (110, 60) and so on up to (230, 180). There
  // the x offset of 130 exceeds 120, so restart is set, and the next ask begins at the start
  // position read again.
  if (c.restart) {
    LAYUI_ask_initial_tool_position(&c.start_x, &c.start_y);
    c.x = c.start_x;
    c.y = c.start_y;
    c.restart = false;
  } else {
    c.x += FLOAT_STEP;
    c.y += FLOAT_STEP;
  }
  if (c.x - c.start_x > FLOAT_CASCADE_WIDTH)
    c.restart = true;
  if (x != nullptr)
    *x = c.x;
  if (y != nullptr)
    *y = c.y;
}
