// Stands in for the dialogs the Customize dialog opens until they are
// built: the toolbar properties and a new role. Each
// notes that it is not there and changes nothing.
#include <kvui/amx_customize.h>
#include <kvui/amx_roles.h>

#include "basesvc/error.h"

void AMX__new_custom_toolbar() { ERROR_note("the Toolbar Properties dialog is not available"); }

void AMX__edit_toolbar_properties(AMX__action_list_s *) {
  ERROR_note("the Toolbar Properties dialog is not available");
}

void AMX__delete_custom_toolbar(AMX__action_list_s *) {
  ERROR_note("the deletion of custom toolbars is not available");
}

char *AMX_create_new_workspace(const char *, const char *) {
  ERROR_note("the Role Properties dialog is not available");
  return nullptr;
}
