// Operations on live actions: each stores what the record keeps, then tells
// the windowing layer. Records without a widget answer neutral values.
#include "kvui/customize/actions/amx_actions_internal.h"

#include <kvui/amx_accel.h>

#include <utility>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"

using namespace kvui::amx;

namespace {

// A record counts as live only when it is not null and has a widget, and nearly every operation in
// this file checks this first. A record without a widget is ignored by setters and answers a
// neutral value to questions.
bool live(const AMX__action_s *action) { return has_widget(action); }

// A typed operation on an action of the wrong type is refused.
bool of_type(const AMX__action_s *action, int type, const char *expression) {
  // An action without a widget is refused quietly. Only a live action of the wrong type reaches
  // ERROR_check and gets a report.
  if (!live(action))
    return false;
  // The type is compared again after ERROR_check, so the answer is false for a wrong type whatever
  // ERROR_check itself returns.
  return ERROR_check(action->type == type, expression) && action->type == type;
}

// Drop-down parameters are kept also while the action has no widget.
bool is_dropdown(const AMX__action_s *action) {
  // Unlike of_type, this test does not ask for a widget, so drop-down parameters can be stored
  // before the widget exists. A null action is refused without a report.
  if (action == nullptr)
    return false;
  // The parameters must also be present, because callers cast and write through action->params
  // without checking again.
  return ERROR_check(action->type == AMX_ACTION_SUBSTDROPDOWN, "action->type == AMX_ACTION_SUBSTDROPDOWN") &&
         action->type == AMX_ACTION_SUBSTDROPDOWN && action->params != nullptr;
}

// The action's widget is always passed as the first argument to the table slot. Nothing happens
// when the action has no widget or when the windowing table or its slot is missing.
template <typename Slot, typename... Args> void pass(AMX__action_s *action, Slot slot, Args... args) {
  if (live(action))
    native_void(slot, action->widget, args...);
}

// `neutral` is the answer in two cases: the action has no widget, or native finds no table or
// slot. For example, AMX__ask_toggle_state on a record without a widget answers 0.
template <typename Result, typename Slot, typename... Args>
Result ask(AMX__action_s *action, Result neutral, Slot slot, Args... args) {
  if (!live(action))
    return neutral;
  return native(slot, neutral, action->widget, args...);
}

} // namespace

// ---- Modes and global options ----
void MT_set_customize_mode(bool on) { native_void(&AMX_manager_table_s::set_customize_mode, on); }
// This answers false when the windowing layer's table or its slot is missing.
bool AMX__ask_customize_mode() { return native(&AMX_manager_table_s::ask_customize_mode, false); }
void AMX__set_formwright_state(bool on) { native_void(&AMX_manager_table_s::set_formwright_state, on); }
void AMX__set_all_icons(int icon_size, int menu_icon_size, bool coloured, bool high_quality) {
  native_void(&AMX_manager_table_s::set_all_icons, icon_size, menu_icon_size, coloured, high_quality);
}
void AMX__set_menu_folding(bool use_folding, bool use_delay) {
  native_void(&AMX_manager_table_s::set_menu_folding, use_folding, use_delay);
}
void AMX__set_screen_tips(bool show, bool show_shortcuts) {
  native_void(&AMX_manager_table_s::set_screen_tips, show, show_shortcuts);
}
void AMX__set_chevron_option(bool on) { native_void(&AMX_manager_table_s::set_chevron_option, on); }
void AMX__set_customize_subdialog_open(bool open) {
  native_void(&AMX_manager_table_s::set_customize_subdialog_open, open);
}

// ---- Titles and images ----
void AMX__set_action_title(AMX__action_s *action, const char *title) {
  if (!live(action))
    return;
  // The record's copy is replaced first, and the widget is then given that copy, not the caller's
  // pointer. This keeps what is shown the same as what is kept.
  replace_string(action->title, title);
  native_void(&AMX_manager_table_s::set_action_title, action->widget, static_cast<const char *>(action->title));
  // Items without a widget or without a title of their own are skipped entirely; their title is
  // not even sent again.
  for (AMX__action_item_s *item : action->items) {
    if (item->widget == nullptr || item->title == nullptr)
      continue;
    // An item that showed the action's name as its own title follows a
    // renaming; any other own title stays on screen.
    if (same_text(item->title, action->name) && !same_text(title, action->name))
      replace_string(item->title, title);
    // Every remaining item has its title sent again, changed or not. For example, when an action
    // named "Save" is retitled "Store", an item titled "Save" becomes "Store", while an item
    // titled "Save As" keeps its title.
    native_void(&AMX_manager_table_s::set_item_title, item->widget, static_cast<const char *>(item->title));
  }
  // This second pass runs after the first loop. A titled drop-down puts its action title on each
  // of its items in a dialog bar, overriding any title those items had of their own.
  if (action->type == AMX_ACTION_SUBSTDROPDOWN && action->title != nullptr) {
    for (AMX__action_item_s *item : action->items)
      if (item->parent != nullptr && item->parent->type == AMX_LIST_DIALOGBAR)
        AMX__set_item_title(item, action->title);
  }
}

void AMX__set_action_image(AMX__action_s *action, const char *image) {
  if (!live(action))
    return;
  // Only the action's widget is told. Unlike a title, a new image is not passed on to the items.
  replace_string(action->image, image);
  native_void(&AMX_manager_table_s::set_action_image, action->widget, static_cast<const char *>(action->image));
}

void AMX__update_accelerator_text(AMX__action_s *action, const char *text) {
  // The accelerator text is passed straight through and is not kept in the record.
  pass(action, &AMX_manager_table_s::set_accelerator_text, text);
}

// The list passed in is returned on every path, so the return value does not show whether anything
// changed.
AMX__action_list_s *AMX__set_cascade_list(AMX__action_s *action, AMX__action_list_s *list) {
  if (!live(action))
    return list;
  // A list without a widget is refused and cascade_list is left as it was. A null list is
  // accepted; it clears the cascade and sends a null widget.
  if (list != nullptr && list->widget == nullptr)
    return list;
  // The record is updated before the windowing layer is told, and only after both guards above
  // have passed.
  action->cascade_list = list;
  native_void(&AMX_manager_table_s::set_cascade_list, action->widget,
              list != nullptr ? list->widget : nullptr);
  return list;
}

// ---- Sensitivity, toggle state, availability ----
void AMX__set_action_sensitivity(AMX__action_s *action, bool sensitive) {
  pass(action, &AMX_manager_table_s::set_action_sensitivity, sensitive);
}
bool AMX__ask_action_sensitivity(AMX__action_s *action) {
  // This answers false for an action without a widget. AMX__change_action_type relies on this call
  // to read the sensitivity from the old widget.
  return ask(action, false, &AMX_manager_table_s::ask_action_sensitivity);
}
void AMX__set_toggle_state(AMX__action_s *action, int state) {
  pass(action, &AMX_manager_table_s::set_toggle_state, state);
}
int AMX__ask_toggle_state(AMX__action_s *action) { return ask(action, 0, &AMX_manager_table_s::ask_toggle_state); }

// Both the record check and the widget check must pass. Otherwise nothing is stored and the answer
// is false.
bool AMX__set_action_available(AMX__action_s *action, bool available, bool show_items) {
  if (!AMX__is_action(action) || !live(action))
    return false;
  // The record's flag is set even when the windowing call below finds no slot. In that case the
  // answer is false although the record has changed.
  action->available = available;
  const bool result = native(&AMX_manager_table_s::set_action_available, false, action->widget, available);
  // Only when an action becomes available, and only if asked, are its items made visible. This
  // applies to items the code placed in toolbars or pop-up menus that have widgets; items from any
  // other origin keep their visibility.
  if (available && show_items) {
    for (AMX__action_item_s *item : action->items) {
      const AMX__action_list_s *list = item->parent;
      if (list != nullptr && list->widget != nullptr && item->origin == AMX_ORIGIN_CODE &&
          (list->type == AMX_LIST_TOOLBAR || list->type == AMX_LIST_POPUPMENU))
        AMX__set_item_visibility(item, true);
    }
  }
  return result;
}

// The answer comes from the record, not the widget. It is false for an action without a widget
// even if the stored flag is true.
bool AMX__ask_action_available(AMX__action_s *action) { return live(action) && action->available; }

bool AMX__set_action_customizable(AMX__action_s *action, bool on) {
  // The neutral answer here is true, so an action without a widget, or a missing slot, reports
  // true.
  return ask(action, true, &AMX_manager_table_s::set_action_customizable, on);
}

void AMX__set_action_journal_indicator(AMX__action_s *action, int bits) {
  if (AMX__is_action(action))
    pass(action, &AMX_manager_table_s::set_journal_indicator, bits);
}

AMX_callbacks_record_s *AMX__add_action_callback(AMX__action_s *action, int reason,
                                                 AMX_action_cb_t callback, void *data) {
  // The reason must lie in [0, AMX_CALLBACK_REASONS). For example, with 4 reasons, 4 is refused
  // and null is returned.
  if (!live(action) || reason < 0 || reason >= AMX_CALLBACK_REASONS)
    return nullptr;
  AMX_callbacks_record_s *record = native(&AMX_manager_table_s::add_action_callback,
                                          static_cast<AMX_callbacks_record_s *>(nullptr),
                                          action->widget, reason, callback, data);
  // Only a record that does not yet name an action is linked back to this one. action->callbacks
  // then points to the most recent record linked this way.
  if (record != nullptr && record->action == nullptr) {
    record->action = action;
    action->callbacks = record;
  }
  return record;
}

bool AMX__set_action_reset_callback(AMX__action_s *action, AMX_action_reset_cb_t callback, void *data) {
  // This works without a widget, since the callback is only stored in the record.
  if (action == nullptr)
    return false;
  // Setting a second callback is reported but not refused: the new callback and data replace the
  // old ones.
  ERROR_check(action->reset_cb == nullptr, "action->reset_cb == NULL");
  action->reset_cb = callback;
  action->reset_data = data;
  return true;
}

// ---- A button becoming a toggle, or a toggle a button ----
namespace {

// The item's widget made anew in its place, for the action's new widget,
// showing what the record keeps.
void remake_item_widget(AMX__action_item_s *item, const char *name) {
  AMX__action_list_s *list = item->parent;
  // Items without a widget, or in a list without a widget, keep their old widget.
  if (item->widget == nullptr || list == nullptr || list->widget == nullptr)
    return;
  // The new widget is created first, at the item's index and for the action's current widget. That
  // widget must already be the new one when this runs.
  void *widget = native(&AMX_manager_table_s::add_action_item, static_cast<void *>(nullptr), name, list->widget,
                        item->action->widget, item->index);
  // If creation fails, the old item widget stays in place and the item record is unchanged.
  if (widget == nullptr)
    return;
  // The old widget is removed only once its replacement exists.
  native_void(&AMX_manager_table_s::remove_item, item->widget);
  item->widget = widget;
  // The record is attached to the new widget before its properties are applied. Each property is
  // then taken from the record, not from the old widget.
  native_void(&AMX_manager_table_s::attach_item_record, widget, item);
  native_void(&AMX_manager_table_s::set_item_title, widget, static_cast<const char *>(item->title));
  native_void(&AMX_manager_table_s::set_item_image, widget, static_cast<const char *>(item->image));
  native_void(&AMX_manager_table_s::set_item_style, widget, item->style);
  native_void(&AMX_manager_table_s::set_item_folded, widget, item->folded);
  native_void(&AMX_manager_table_s::set_item_visibility, widget, item->visible);
}

} // namespace

bool AMX__change_action_type(AMX__action_s *action, int type) {
  const auto push_or_toggle = [](int t) { return t == AMX_ACTION_BUTTON || t == AMX_ACTION_TOGGLE; };
  // Only a button can become a toggle and only a toggle a button; any other pair, or an action
  // without a widget, answers false.
  if (!live(action) || !push_or_toggle(action->type) || !push_or_toggle(type))
    return false;
  // Asking for the current type changes nothing and still counts as success.
  if (action->type == type)
    return true;
  // The new widget is made before anything is touched. If it cannot be made, the check below
  // answers false and leaves the action exactly as it was.
  void *widget = native(type == AMX_ACTION_TOGGLE ? &AMX_manager_table_s::create_toggle
                                                  : &AMX_manager_table_s::create_button,
                        static_cast<void *>(nullptr), static_cast<const char *>(action->name));
  if (widget == nullptr)
    return false;
  // The sensitivity is read from the old widget before the swap, because the record does not keep
  // it.
  const bool sensitive = AMX__ask_action_sensitivity(action);
  // The record keeps its place in the tables under its new widget.
  AMX__unregister_action(action);
  // The old widget is kept aside so it can be destroyed last, after every item has left it.
  void *old_widget = std::exchange(action->widget, widget);
  action->type = type;
  AMX__register_action(action);
  native_void(&AMX_manager_table_s::set_action_title, widget, static_cast<const char *>(action->title));
  // The title is always sent, but the image only when the record has one.
  if (action->image != nullptr)
    native_void(&AMX_manager_table_s::set_action_image, widget, static_cast<const char *>(action->image));
  native_void(&AMX_manager_table_s::set_action_sensitivity, widget, sensitive);
  native_void(&AMX_manager_table_s::set_action_available, widget, action->available);
  // Items are remade only after action->widget holds the new widget, because remake_item_widget
  // reads item->action->widget.
  for (AMX__action_item_s *item : action->items)
    remake_item_widget(item, action->name);
  // Callbacks were given to the old widget: they go with it.
  action->callbacks = nullptr;
  // The old widget is destroyed last; the callbacks given to it go with it.
  native_void(&AMX_manager_table_s::destroy_action, old_widget);
  return true;
}

// ---- Parameters of user commands and drop-downs ----
void AMX__set_usrcmd_kind(AMX__action_s *action, int kind) {
  // Both user-command setters only store values, and need a live action of that type with
  // parameters. The windowing layer is not told.
  if (of_type(action, AMX_ACTION_USRCMD, "action->type == AMX_ACTION_USRCMD") && action->params != nullptr)
    static_cast<AMX__usrcmd_params_s *>(action->params)->kind = kind;
}

void AMX__set_usrcmd_command(AMX__action_s *action, const char *command) {
  if (of_type(action, AMX_ACTION_USRCMD, "action->type == AMX_ACTION_USRCMD") && action->params != nullptr)
    replace_string(static_cast<AMX__usrcmd_params_s *>(action->params)->command, command);
}

void AMX__set_dropdown_show_as_menu(AMX__action_s *action, bool on) {
  if (!is_dropdown(action))
    return;
  auto *params = static_cast<AMX__dropdown_params_s *>(action->params);
  // An unchanged value returns early, so the windowing layer is only called on a real change.
  if (params->show_as_menu == on)
    return;
  params->show_as_menu = on;
  // The value is stored even without a widget, but the layer is told only when there is one.
  pass(action, &AMX_manager_table_s::set_dropdown_show_as_menu, on);
}

void AMX__set_dropdown_columns(AMX__action_s *action, int columns) {
  if (!is_dropdown(action))
    return;
  // Columns are stored and passed on every call, equal or not.
  static_cast<AMX__dropdown_params_s *>(action->params)->columns = columns;
  pass(action, &AMX_manager_table_s::set_dropdown_columns, columns);
}

AMX__action_s *AMX__set_dropdown_current_action(AMX__action_s *dropdown, AMX__action_s *action,
                                                AMX__action_item_s *item) {
  // A drop-down that is refused, for example one without a widget, answers null.
  if (!of_type(dropdown, AMX_ACTION_SUBSTDROPDOWN, "action->type == AMX_ACTION_SUBSTDROPDOWN"))
    return nullptr;
  // A null action or item is sent as a null widget. The layer returns the widget that was current
  // before the call.
  void *before = native(&AMX_manager_table_s::set_dropdown_current_action, static_cast<void *>(nullptr),
                        dropdown->widget, action != nullptr ? action->widget : nullptr,
                        item != nullptr ? item->widget : nullptr);
  // The answer is the action that was current before, found by its widget. It is null when the
  // layer is missing or no registered action has that widget.
  return AMX__find_action_by_widget(before);
}

void AMX__set_cascade_show_as_menu(AMX__action_s *action, bool on) {
  if (of_type(action, AMX_ACTION_CASCADE, "action->type == AMX_ACTION_CASCADE"))
    pass(action, &AMX_manager_table_s::set_cascade_show_as_menu, on);
}
void AMX__set_cascade_columns(AMX__action_s *action, int columns) {
  if (of_type(action, AMX_ACTION_CASCADE, "action->type == AMX_ACTION_CASCADE"))
    pass(action, &AMX_manager_table_s::set_cascade_columns, columns);
}

// ---- Edit fields, combo boxes, option menus, progress meters ----
void AMX__set_edit_field_text(AMX__action_s *action, const char *text) {
  pass(action, &AMX_manager_table_s::set_edit_field_text, text);
}
int AMX__set_combobox_width(AMX__action_s *action, int width) {
  // An action without a widget answers 8 for width, list size and limit alike.
  return ask(action, 8, &AMX_manager_table_s::set_combobox_width, width);
}
int AMX__set_combobox_list_size(AMX__action_s *action, int size) {
  return ask(action, 8, &AMX_manager_table_s::set_combobox_list_size, size);
}
int AMX__set_combobox_limit(AMX__action_s *action, int limit) {
  return ask(action, 8, &AMX_manager_table_s::set_combobox_limit, limit);
}
void AMX__set_combobox_editable(AMX__action_s *action, bool editable) {
  pass(action, &AMX_manager_table_s::set_combobox_editable, editable);
}
void AMX__set_combobox_text(AMX__action_s *action, const char *text) {
  pass(action, &AMX_manager_table_s::set_combobox_text, text);
}
char *AMX__ask_combobox_text(AMX__action_s *action) {
  // This answers null without a widget. Any text that is answered belongs to the caller.
  return ask(action, static_cast<char *>(nullptr), &AMX_manager_table_s::ask_combobox_text);
}
char *AMX__ask_combobox_item(AMX__action_s *action, int index) {
  return ask(action, static_cast<char *>(nullptr), &AMX_manager_table_s::ask_combobox_item, index);
}
void AMX__ask_combobox_text_value(AMX__action_s *action, TEXT_s **text) {
  if (text == nullptr)
    return;
  *text = nullptr;
  // The output is cleared to null before asking, so an action without a widget, or a missing slot,
  // leaves null.
  pass(action, &AMX_manager_table_s::ask_combobox_text_value, text);
}
void AMX__set_combobox_items(AMX__action_s *action, int count, const char *const *strings) {
  pass(action, &AMX_manager_table_s::set_combobox_items, count, strings);
}
void AMX__insert_combobox_items(AMX__action_s *action, int index, int count, const char *const *strings) {
  pass(action, &AMX_manager_table_s::insert_combobox_items, index, count, strings);
}
void AMX__remove_combobox_items(AMX__action_s *action, int first, int last) {
  pass(action, &AMX_manager_table_s::remove_combobox_items, first, last);
}
bool AMX__find_combobox_item(AMX__action_s *action, const char *text, int a, int b) {
  // The neutral answer is true, so an action without a widget reports the text as found.
  return ask(action, true, &AMX_manager_table_s::find_combobox_item, text, a, b);
}
void AMX__set_optionmenu_dimension(AMX__action_s *action, int dimension) {
  pass(action, &AMX_manager_table_s::set_optionmenu_dimension, dimension);
}
void AMX__select_optionmenu_value(AMX__action_s *action, int index) {
  pass(action, &AMX_manager_table_s::select_optionmenu_value, index);
}
void AMX__set_optionmenu_items(AMX__action_s *action, int count, const char *const *labels,
                               const char *const *bitmaps) {
  pass(action, &AMX_manager_table_s::set_optionmenu_items, count, labels, bitmaps);
}
void AMX__set_optionmenu_style(AMX__action_s *action, bool on) {
  pass(action, &AMX_manager_table_s::set_optionmenu_style, on);
}
void AMX__set_optionmenu_item_sensitivity(AMX__action_s *action, int index, bool sensitive) {
  pass(action, &AMX_manager_table_s::set_optionmenu_item_sensitivity, index, sensitive);
}
void AMX__set_optionmenu_item_visibility(AMX__action_s *action, int index, bool visible) {
  pass(action, &AMX_manager_table_s::set_optionmenu_item_visibility, index, visible);
}
void AMX__set_progress_shown(AMX__action_s *action, bool on) {
  // Every progress setter needs a live action of progress type; anything else is refused, and a
  // live action of the wrong type is reported.
  if (of_type(action, AMX_ACTION_PROGRESS, "action->type == AMX_ACTION_PROGRESS"))
    pass(action, &AMX_manager_table_s::set_progress_shown, on);
}
void AMX__set_progress_option(AMX__action_s *action, int option) {
  if (of_type(action, AMX_ACTION_PROGRESS, "action->type == AMX_ACTION_PROGRESS"))
    pass(action, &AMX_manager_table_s::set_progress_option, option);
}
void AMX__set_progress_action_text(AMX__action_s *action, const char *text) {
  if (of_type(action, AMX_ACTION_PROGRESS, "action->type == AMX_ACTION_PROGRESS"))
    pass(action, &AMX_manager_table_s::set_progress_text, text);
}
void AMX__set_progress_action_range(AMX__action_s *action, int low, int high) {
  if (of_type(action, AMX_ACTION_PROGRESS, "action->type == AMX_ACTION_PROGRESS"))
    pass(action, &AMX_manager_table_s::set_progress_range, low, high);
}
void AMX__set_progress_action_value(AMX__action_s *action, int value) {
  if (of_type(action, AMX_ACTION_PROGRESS, "action->type == AMX_ACTION_PROGRESS"))
    pass(action, &AMX_manager_table_s::set_progress_value, value);
}

// ---- Destruction and reset ----
void AMX__destroy_action(AMX__action_s *action) {
  // A null action is ignored. Any other action is destroyed whether or not it has a widget.
  if (action != nullptr)
    destroy_action_record(action);
}

void AMX__reset_action(AMX__action_s *action, std::uint32_t marks, std::uint32_t param_marks) {
  if (action == nullptr)
    return;
  // Actions not created by the user first have their custom edits cleared for the given marks.
  if (action->origin != AMX_ORIGIN_CUSTOM)
    clear_custom_action_edits(action, marks, param_marks);
  // The marks are passed by address: the contents clear the marks they restored. For example,
  // marks 0x3 with only 0x1 restored come back as 0x2.
  reset_action_from_contents(action, &marks, &param_marks);
  // The reset callback runs only when some marks remain and a callback is set.
  if ((marks != 0 || param_marks != 0) && action->reset_cb != nullptr) {
    // The callback gets the remaining marks twice: by value, and as copies it may clear. This
    // function ignores the copies afterward.
    std::uint32_t remaining = marks;
    std::uint32_t remaining_params = param_marks;
    action->reset_cb(action, marks, &remaining, param_marks, &remaining_params, action->reset_data);
  }
}
