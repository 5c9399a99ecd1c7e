// Whether the site lets users customize the menubar.
#include <kvui/amx_profiles.h>

#include <strings.h>

#include "sitedefaults/cd.h"

namespace {

constexpr const char *ALLOW_MENUBAR_CUSTOMIZATION = "KV_allowMenubarCustomization";
constexpr int VALUE_SIZE = 64;

} // namespace

bool AMX__is_menubar_customization_allowed() {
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
