// Pending: the Customize dialog's mirror of a list's changes, as far as the
// toolbar properties tell it.
#include <kvui/amx_toolbar_properties.h>

#include "kvui/customize/actions/amx_actions_internal.h"

int AMX__notify_customize_dialog(AMX__action_list_s *, int kind) {
  kvui::amx::tell_customize(kind);
  return 0;
}
