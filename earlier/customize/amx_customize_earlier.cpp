// The earlier release has no Customize dialog: there is never one open to
// be told of changes to bars and commands.
#include <kvui/amx_customize.h>

#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"

int AMX__notify_customize_dialog(AMX__action_list_s *, int) { return 0; }

void AMX__update_customize_my_buttons(bool, bool, bool) {}

namespace kvui::amx {

void refresh_customize_dialog() {}
void open_customize_dialog() {}

} // namespace kvui::amx
