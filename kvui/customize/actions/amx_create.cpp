// Making actions and action lists: the record first, then its native
// widget; a record that gets no widget is freed and never enters the
// session tables.
#include "kvui/customize/actions/amx_actions_internal.h"
#include <kvui/amx_usrcmd.h>

#include <kvui/desc.h>
#include <kvui/mt_init.h>
#include "kvui/customize/user_commands/amx_user_commands_internal.h"

namespace kvui::amx {
namespace {

using create_fn_t = void *(*)(const char *);

// Shared by every single-action create function below: a null name returns null before any record
// exists; otherwise the record is made first and the given table slot builds its native widget
// from the name. If no widget comes back, the record is freed and null returned, so only actions
// with a widget get a type and are registered.
AMX__action_s *create_action(const char *name, int type, create_fn_t AMX_manager_table_s::*slot) {
  if (name == nullptr)
    return nullptr;
  AMX__action_s *action = AMX__new_action(name);
  action->widget = native(slot, static_cast<void *>(nullptr), name);
  if (action->widget == nullptr) {
    AMX__free_action(action);
    return nullptr;
  }
  action->type = type;
  AMX__register_action(action);
  return action;
}

// Same order as create_action, but for lists: the slot arguments are passed through unchanged,
// which lets the panel toolbar add its parent and position. The name is checked separately from
// those arguments.
template <typename Slot, typename... Args>
AMX__action_list_s *create_list(const char *name, int type, Slot slot, Args... args) {
  if (name == nullptr)
    return nullptr;
  AMX__action_list_s *list = AMX__new_action_list(name);
  list->widget = native(slot, static_cast<void *>(nullptr), args...);
  if (list->widget == nullptr) {
    AMX__free_action_list(list);
    return nullptr;
  }
  list->type = type;
  AMX__register_action_list(list);
  return list;
}

// A user command runs its command when it is activated.
void run_usrcmd(AMX__action_s *action, AMX_button_action_cb_s *call_data, void *) {
  // Calls with no data or with a toggle-changed reason do nothing; only an activate reason runs
  // the command.
  if (call_data == nullptr || call_data->reason != AMX_REASON_ACTIVATE || action == nullptr)
    return;
  // Params are set by AMX__create_usrcmd_action right after creation; with null params nothing
  // runs.
  const auto *params = static_cast<const AMX__usrcmd_params_s *>(action->params);
  if (params != nullptr)
    AMX__run_user_command(params->kind, params->command);
}

} // namespace
} // namespace kvui::amx

using namespace kvui::amx;

AMX__action_s *AMX__create_button_action(const char *name) {
  return create_action(name, AMX_ACTION_BUTTON, &AMX_manager_table_s::create_button);
}
AMX__action_s *AMX__create_toggle_action(const char *name) {
  return create_action(name, AMX_ACTION_TOGGLE, &AMX_manager_table_s::create_toggle);
}
AMX__action_s *AMX__create_cascade_action(const char *name) {
  return create_action(name, AMX_ACTION_CASCADE, &AMX_manager_table_s::create_cascade);
}
AMX__action_s *AMX__create_edit_action(const char *name) {
  return create_action(name, AMX_ACTION_EDIT, &AMX_manager_table_s::create_edit);
}
AMX__action_s *AMX__create_combobox_action(const char *name) {
  return create_action(name, AMX_ACTION_COMBOBOX, &AMX_manager_table_s::create_combobox);
}
AMX__action_s *AMX__create_substdropdown_action(const char *name) {
  // Params are allocated only once the widget exists, so a failed creation leaves nothing to free.
  AMX__action_s *action =
      create_action(name, AMX_ACTION_SUBSTDROPDOWN, &AMX_manager_table_s::create_substdropdown);
  if (action != nullptr)
    action->params = new AMX__dropdown_params_s{};
  return action;
}
AMX__action_s *AMX__create_optiondropdown_action(const char *name) {
  return create_action(name, AMX_ACTION_OPTIONDROPDOWN, &AMX_manager_table_s::create_optiondropdown);
}
AMX__action_s *AMX__create_oddbutton_action(const char *name) {
  return create_action(name, AMX_ACTION_ODDBUTTON, &AMX_manager_table_s::create_oddbutton);
}
AMX__action_s *AMX__create_usrcmd_action(const char *name) {
  // A user command is built by the same native slot as a plain button; only its type and the
  // callback below tell it apart.
  AMX__action_s *action = create_action(name, AMX_ACTION_USRCMD, &AMX_manager_table_s::create_button);
  if (action != nullptr) {
    action->params = new AMX__usrcmd_params_s{};
    // Registered at index 0, the callback slot the activate path reads, so activation reaches
    // run_usrcmd.
    AMX__add_action_callback(action, 0, run_usrcmd, nullptr);
  }
  return action;
}
AMX__action_s *AMX__create_label_action(const char *name) {
  return create_action(name, AMX_ACTION_LABEL, &AMX_manager_table_s::create_label);
}
AMX__action_s *AMX__create_progress_action(const char *name) {
  return create_action(name, AMX_ACTION_PROGRESS, &AMX_manager_table_s::create_progress);
}

AMX__action_list_s *AMX__create_popup_menu(const char *name) {
  return create_list(name, AMX_LIST_POPUPMENU, &AMX_manager_table_s::create_popup_menu, name);
}
AMX__action_list_s *AMX__create_popup_bar(const char *name) {
  return create_list(name, AMX_LIST_POPUPBAR, &AMX_manager_table_s::create_popup_bar, name);
}
AMX__action_list_s *AMX__create_view_popup_menu(const char *name) {
  // Gets the same list type as a popup menu, so code that checks for AMX_LIST_POPUPMENU treats
  // both alike.
  return create_list(name, AMX_LIST_POPUPMENU, &AMX_manager_table_s::create_view_popup_menu, name);
}
AMX__action_list_s *AMX__create_toolbar(const char *name) {
  return create_list(name, AMX_LIST_TOOLBAR, &AMX_manager_table_s::create_toolbar, name);
}
AMX__action_list_s *AMX__create_dialog_bar(const char *name) {
  return create_list(name, AMX_LIST_DIALOGBAR, &AMX_manager_table_s::create_dialog_bar, name);
}
AMX__action_list_s *AMX__create_panel_toolbar(const char *name, void *parent, int position) {
  AMX__action_list_s *list = create_list(name, AMX_LIST_PANELTOOLBAR,
                                         &AMX_manager_table_s::create_panel_toolbar, name, parent, position);
  // Marked not customizable right after creation; a failed creation returns null untouched.
  if (list != nullptr)
    list->customizable = false;
  return list;
}

AMX__action_list_s *AMX__create_menubar() {
  state_s &st = state();
  // Only one menubar per session: a later call still asks the native side to create it, ignores
  // the result and returns the stored list.
  if (st.menubar != nullptr) {
    native(&AMX_manager_table_s::create_menubar, static_cast<void *>(nullptr));
    return st.menubar;
  }
  // The preferences are read before the list is built and applied below whether or not the widget
  // was made.
  const bool folding = LAYUI_ask_use_menu_folding();
  const bool folding_delay = LAYUI_ask_use_menu_folding_delay();
  const bool tips = LAYUI_ask_show_screentips();
  const bool shortcut_tips = LAYUI_ask_show_shortcut_screentips();
  const bool chevron = LAYUI_ask_chevron_option();
  AMX__action_list_s *list = AMX__new_action_list("MenuBar");
  list->widget = native(&AMX_manager_table_s::create_menubar, static_cast<void *>(nullptr));
  if (list->widget == nullptr) {
    AMX__free_action_list(list);
    list = nullptr;
  } else {
    list->type = AMX_LIST_MENUBAR;
    AMX__register_action_list(list);
    st.menubar = list;
    // The title goes through translation; the list's own name stays "MenuBar".
    AMX__set_action_list_title(list, DESC_translate_string("Menu Bar"));
  }
  AMX__set_menu_folding(folding, folding_delay);
  AMX__set_screen_tips(tips, shortcut_tips);
  AMX__set_chevron_option(chevron);
  if (list != nullptr) {
    // First placement: docked at the top and visible, with 200,200 as the floating coordinates.
    AMX__bar_info_s info;
    info.position = AMX_DOCK_TOP;
    info.visible = true;
    info.float_x = 200;
    info.float_y = 200;
    AMX__set_bar_info(list, &info);
  }
  return list;
}
