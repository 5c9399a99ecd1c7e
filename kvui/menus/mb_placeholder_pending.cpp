// Pending: the menubar's placeholder commands for buttons that profiles name
// before any menu file defines them, until the native menu items answer by
// name themselves. The action the native menus made for the button is
// answered; otherwise one insensitive action of the kind is made and kept.
#include <kvui/amx.h>
#include <kvui/mb.h>

#include "kvui/menus/menus_internal.h"

using kvui::menus::button_obj_s;
using kvui::menus::object_by_name;

namespace {
constexpr int KIND_CASCADE = 'a';
constexpr int KIND_TOGGLE = 'c';
} // namespace

AMX__action_s *MB__ask_placeholder_action(const char *name, int kind) {
  if (name == nullptr)
    return nullptr;
  if (const button_obj_s *object = object_by_name(name); object != nullptr && object->action != nullptr)
    return object->action;
  const int type = kind == KIND_CASCADE  ? AMX_ACTION_CASCADE
                   : kind == KIND_TOGGLE ? AMX_ACTION_TOGGLE
                                         : AMX_ACTION_BUTTON;
  if (AMX__action_s *made = AMX__find_action(name, type))
    return made;
  AMX__action_s *action = type == AMX_ACTION_CASCADE  ? AMX__create_cascade_action(name)
                          : type == AMX_ACTION_TOGGLE ? AMX__create_toggle_action(name)
                                                      : AMX__create_button_action(name);
  AMX__set_action_title(action, name);
  AMX__set_action_sensitivity(action, false);
  return action;
}
