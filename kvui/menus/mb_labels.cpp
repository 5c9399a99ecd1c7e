// Labels, pop-up labels and bitmaps of buttons as toolbars, pop-ups and
// dialogs ask for them, and labels changed at run time.
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>
#include <kvui/listui.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

constexpr const char *UNKNOWN_LABEL = "Unknown label";
constexpr char MNEMONIC_MARK = '&';

// The instance for the current application, without the task-like filter.
MB_button_instance_s *current_instance(MB_menubar_data_s *menubar, int id) {
  return MB__find_button_instance(menubar, id, current_application(), false);
}

} // namespace

// Only the first '&' is dropped from the plain label: "&File" is stored as "File", and
// mnemonic_label keeps "&File". A native item, once it exists, gets the marked text.
void kvui::menus::MB__set_instance_label(MB_button_instance_s *instance, const std::string &text) {
  std::string label = text;
  if (const std::size_t mark = label.find(MNEMONIC_MARK); mark != std::string::npos)
    label.erase(mark, 1);
  instance->label = label;
  instance->mnemonic_label = text;
  if (instance->native_item != nullptr)
    AMX__set_item_title(instance->native_item, instance->mnemonic_label.c_str());
  // Compiled in only when kvui::earlier_release is true.
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.native_label(instance);
}

bool MB_is_current_app_task_like() { return is_task_like(current_application()); }

const char *MB_ask_label(MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return nullptr;
  // An unknown id, or one with no instance for the current application, also gives null.
  return MB_ask_instance_label(current_instance(menubar, id));
}

const char *MB_ask_label_by_name(MB_menubar_data_s *menubar, const char *name) {
  if (name == nullptr)
    return nullptr;
  const int id = MB_ask_button_id_by_name(name, menubar, 0);
  // Id 0 means no button has that name.
  return id != 0 ? MB_ask_label(menubar, id) : nullptr;
}

// The last argument is not used. Every instance of the button in any customizable menubar gets the
// label, not just the current application's.
void MB_set_label(MB_menubar_data_s *menubar, int id, const char *label, bool) {
  button_obj_s *object = menubar != nullptr && label != nullptr ? MB__get_button_obj_in(menubar, id) : nullptr;
  if (object == nullptr)
    return;
  // Menubars built by code keep the labels of their tables.
  for (MB_button_instance_s *instance : object->instances)
    if (instance->menubar->customizable)
      MB__set_instance_label(instance, label);
}

// Only the one instance found for `application` changes.
void MB_set_single_label_in_app(MB_menubar_data_s *menubar, int id, const char *label, bool,
                                int application) {
  if (menubar == nullptr || label == nullptr)
    return;
  MB_button_instance_s *instance = MB__find_button_instance(menubar, id, application, false);
  if (instance != nullptr && instance->menubar->customizable)
    MB__set_instance_label(instance, label);
}

// A null menubar gives UNKNOWN_LABEL, but an unknown id or a button without instances gives null.
const char *MB_ask_popup_label(MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return UNKNOWN_LABEL;
  const button_obj_s *object = MB__get_button_obj_in(menubar, id);
  if (object == nullptr || object->instances.empty())
    return nullptr;
  const MB_button_instance_s *instance = current_instance(menubar, id);
  // When no instance belongs to the current application, the button's first instance is used.
  if (instance == nullptr)
    instance = object->instances.front();
  if (!instance->popup_label.empty())
    return instance->popup_label.c_str();
  // Fallback order: pop-up label, then label, then button name, then UNKNOWN_LABEL. The warning is
  // printed only at a checking level above 0.
  if (ERROR_ask_checking_level() > 0)
    listUIfprintf(nullptr, "No POPUP_LABEL specified for menubar item, id = %d name is %s\n", id,
                  object->data.name.c_str());
  if (!instance->label.empty())
    return instance->label.c_str();
  if (!object->data.name.empty())
    return object->data.name.c_str();
  return UNKNOWN_LABEL;
}

const char *MB_ask_button_bitmap(MB_menubar_data_s *menubar, int id) {
  // The explicit null test returns whatever ERROR_check decides.
  if (!ERROR_check(menubar != nullptr, "menubar != NULL") || menubar == nullptr)
    return nullptr;
  const button_obj_s *object = MB__get_button_obj_in(menubar, id);
  if (object == nullptr)
    return nullptr;
  if (const MB_button_instance_s *instance = current_instance(menubar, id);
      instance != nullptr && !instance->bitmap.empty())
    return instance->bitmap.c_str();
  // Otherwise the first instance of the button that has a bitmap, in the object's order.
  for (const MB_button_instance_s *instance : object->instances)
    if (!instance->bitmap.empty())
      return instance->bitmap.c_str();
  return nullptr;
}
