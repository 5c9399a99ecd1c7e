// Whether the site lets users customize the menubar.
#include <kvui/amx_profiles.h>

#include <strings.h>

#include <unordered_set>

#include "kvui/customize/actions/amx_actions_internal.h"

#include "sitedefaults/cd.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

constexpr const char *ALLOW_MENUBAR_CUSTOMIZATION = "KV_allowMenubarCustomization";
constexpr int VALUE_SIZE = 64;

} // namespace

bool AMX__is_menubar_customization_allowed() {
  // No site default set means allowed. A value readable as a number allows unless it is 0;
  // otherwise false, no or off in any letter case refuse, and anything else allows.
  char value[VALUE_SIZE] = {};
  if (cdUIgetDefault(ALLOW_MENUBAR_CUSTOMIZATION, value, VALUE_SIZE) != 1)
    return true;
  int number = 1;
  if (CD_ask_int_default(ALLOW_MENUBAR_CUSTOMIZATION, &number) == 1)
    return number != 0;
  for (const char *no : {"false", "no", "off"})
    if (::strcasecmp(value, no) == 0)
      return false;
  return true;
}

namespace {

// Whether `list` is `top` or a menu reached from it through cascades.
bool reached_from(const AMX__action_list_s *top, const AMX__action_list_s *list,
                  std::unordered_set<const AMX__action_list_s *> &seen) {
  // top is compared before it is marked seen; seen stops cascades that lead back to a menu already
  // walked.
  if (top == list)
    return true;
  if (!seen.insert(top).second)
    return false;
  for (const AMX__action_item_s *item : top->items)
    if (item->action != nullptr && item->action->cascade_list != nullptr &&
        reached_from(item->action->cascade_list, list, seen))
      return true;
  return false;
}

} // namespace

bool AMX__is_locked_menubar_list(const AMX__action_list_s *list) {
  // Nothing is locked while customization is allowed. Otherwise the menubar itself is locked, and
  // so is any popup menu reached from the current menubar through cascades; other list types never
  // are.
  if (list == nullptr || AMX__is_menubar_customization_allowed())
    return false;
  if (list->type == AMX_LIST_MENUBAR)
    return true;
  if (list->type != AMX_LIST_POPUPMENU)
    return false;
  const AMX__action_list_s *menubar = kvui::amx::state().menubar;
  std::unordered_set<const AMX__action_list_s *> seen;
  return menubar != nullptr && reached_from(menubar, list, seen);
}
