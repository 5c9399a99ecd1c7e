// Top levels of a menubar: the top level an application puts in place of
// the menubar's own while it is current, putting a chain of buttons on the
// screen or taking it off, and showing or hiding the entries of one menu
// together.
#include <kvui/amx.h>
#include <kvui/mb_edits.h>

#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

bool one_menu(MB_button_instance_s *const *instances, int count) {
  if (instances == nullptr || count <= 0)
    return false;
  for (int i = 0; i < count; ++i)
    if (instances[i] == nullptr || instances[i]->parent != instances[0]->parent ||
        instances[i]->menubar != instances[0]->menubar)
      return false;
  return true;
}

// The earlier release's native entries of the menu follow the changes in
// runs, once they are all made.
template <typename Change> void in_native_runs(MB_button_instance_s *const *instances, int count, Change change) {
  if constexpr (kvui::earlier_release) {
    {
      const kvui::menus::native_batch_s batch;
      change();
    }
    kvui::menus::earlier_hooks.native_sync_run(instances, count);
  } else {
    change();
  }
}

} // namespace

void MB_init_menubar_build_data(MB__menubar_build_data_s *build) {
  if (build != nullptr)
    *build = MB__menubar_build_data_s{MB_OTHER_MENUBAR, MB_OTHER_MENUBAR, nullptr};
}

MB_root_button_s *MB__find_root_button(MB_menubar_data_s *menubar, int application, bool create) {
  if (menubar == nullptr)
    return nullptr;
  for (MB_root_button_s &record : menubar->root_buttons)
    if (record.application == application)
      return &record;
  if (!create)
    return nullptr;
  return &menubar->root_buttons.emplace_front(MB_root_button_s{application, nullptr, false});
}

MB_button_instance_s *MB__ask_root_button(const MB_menubar_data_s *menubar) {
  return menubar != nullptr ? menubar->first : nullptr;
}

void MB__exchange_root_button(MB_menubar_data_s *menubar, MB_root_button_s *record) {
  if (menubar == nullptr || record == nullptr)
    return;
  MB_button_instance_s *leaving = menubar->first;
  manage_native_chain(leaving, false);
  menubar->first = record->root;
  record->root = leaving;
  record->on_menubar = !record->on_menubar;
}

void MB_set_manage_top_level(MB_button_instance_s *first, bool manage) {
  if (first == nullptr)
    return;
  AMX__hold_layout(true); // laid out once, when the session is idle
  manage_native_chain(first, manage);
}

bool MB__show_button_instances(MB_button_instance_s *const *instances, int count) {
  if (!one_menu(instances, count))
    return false;
  AMX__hold_layout(true); // laid out once, when the session is idle
  const auto each = [&] {
    for (int i = 0; i < count; ++i) {
      MB_button_instance_s *instance = instances[i];
      instance->shown = true;
      instance->suppressed = false;
      if (instance->attributes != nullptr && instance->attributes->type != MB_TYPE_SEPARATOR)
        MB_set_availability(instance->menubar, instance->attributes->button_id, true);
      update_native_visibility(instance);
    }
  };
  in_native_runs(instances, count, each);
  return true;
}

bool MB__hide_button_instances(MB_button_instance_s *const *instances, int count) {
  if (!one_menu(instances, count))
    return false;
  AMX__hold_layout(true); // laid out once, when the session is idle
  const auto each = [&] {
    for (int i = 0; i < count; ++i) {
      MB_button_instance_s *instance = instances[i];
      instance->suppressed = true;
      instance->shown = false;
      update_native_visibility(instance);
    }
  };
  in_native_runs(instances, count, each);
  return true;
}
